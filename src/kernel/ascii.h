// The kernel's name for the ASCII character classes, which are defined in
// the platform layer so that the layer below the kernel shares them.
#pragma once

#include "platform/ascii.h"
