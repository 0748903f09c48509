// The bounded copy of a text into a caller's buffer.
//
// Every call in the shape of the Windows "fill this buffer of `size` bytes"
// functions (profile strings, resource strings, identification records, the
// fixed fields of records) copies through this one function: at most
// size - 1 bytes, always terminated, never a byte past the buffer. It is
// inline so that the libraries that link nothing of the suite (the resource
// and user-name libraries) share it too.
#pragma once

#include <cstddef>
#include <cstring>

// Copies at most size - 1 of the `length` bytes at `text` into `buffer` and
// terminates it; the result is the count of bytes stored. A null buffer or a
// size below 1 stores nothing and gives 0; a null text stores the empty text.
inline int SceCopyCut(char* buffer, int size, const char* text, std::size_t length)
{
    if (buffer == nullptr || size < 1)
        return 0;
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    const std::size_t n = text == nullptr ? 0 : (length < room ? length : room);
    if (n > 0)
        std::memmove(buffer, text, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// The same for a terminated text, which is read no further than fits.
inline int SceCopyCut(char* buffer, int size, const char* text)
{
    const std::size_t room = size > 0 ? static_cast<std::size_t>(size) : 0;
    return SceCopyCut(buffer, size, text, text == nullptr ? 0 : strnlen(text, room));
}
