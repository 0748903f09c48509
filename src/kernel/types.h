// Fixed-width integer aliases of the kernel.
//
// The suite was designed for a 32-bit model in which `long` and `unsigned long`
// are 32 bits wide. Every id, flag word, time stamp and record field keeps that
// width here, whatever the width of `long` on the host: use these aliases where
// the design says `long` or `unsigned long`.
#pragma once

#include <cstddef>
#include <cstdint>

using LONG32 = std::int32_t;    // the design's `long`
using ULONG32 = std::uint32_t;  // the design's `unsigned long`
using BOOL32 = int;             // non-zero for success/true, 0 for failure/false
