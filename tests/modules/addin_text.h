// The text getters of the test add-ins, by the interface's two-call rule:
// the length plus one, and the text copied, cut and terminated, when there
// is a buffer.
#pragma once

#include <cstring>

inline int CopyAddInText(const char* text, char* buffer, int size)
{
    int length = static_cast<int>(std::strlen(text));
    if (buffer != nullptr && size > 0) {
        int n = length < size - 1 ? length : size - 1;
        std::memcpy(buffer, text, static_cast<std::size_t>(n));
        buffer[n] = '\0';
    }
    return length + 1;
}
