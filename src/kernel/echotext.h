// A text from outside (a command-line argument, a URL) as a message may
// repeat it: every character that is not printable shown as an escape, so
// that no control character or escape sequence reaches the terminal, and the
// whole cut to a readable length.
//
// Kept as they are: printable ASCII and well-formed UTF-8 characters that
// are no control characters. Shown escaped: a backslash as "\\", tab, line
// feed and carriage return as "\t", "\n", "\r", every other control
// character (C0, DEL, C1) and every byte that is not UTF-8 as "\xHH" (the
// bytes of a C1 character each). A text longer than `limit` characters of
// the escaped form is cut after them and ends with "..." and its whole
// length in bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kEchoTextLimit = 80;

std::string SceEchoText(std::string_view text, std::size_t limit = kEchoTextLimit);
