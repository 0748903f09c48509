// The one reader of a UTF-8 character, for the readers that must tell text
// from bytes that are none (comment frames, what a message may show, what a
// desktop file may hold).
#pragma once

// The length of the well-formed UTF-8 character at `p` (before `end`), 0 when
// the bytes there do not form one: overlong forms, surrogates and values past
// U+10FFFF are none. `code` receives its code point.
inline int SceUtf8CharAt(const char* p, const char* end, unsigned& code)
{
    if (p >= end)
        return 0;
    const auto lead = static_cast<unsigned char>(*p);
    int length = 0;
    unsigned min = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if ((c & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (c & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Whether `code` is a control character: C0, DEL or C1.
inline bool SceIsControlCode(unsigned code)
{
    return code < 0x20 || (code >= 0x7F && code < 0xA0);
}
