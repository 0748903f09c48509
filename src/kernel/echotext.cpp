// Outside texts as messages repeat them.
#include "kernel/echotext.h"

#include "platform/utf8.h"

namespace {

std::string Hex(unsigned char byte)
{
    const char digits[] = "0123456789abcdef";
    return std::string("\\x") + digits[byte >> 4] + digits[byte & 0x0F];
}

// The escaped form of the character or byte at `p`, and its length in bytes.
std::string EscapedAt(const char* p, const char* end, int& length)
{
    unsigned code = 0;
    length = SceUtf8CharAt(p, end, code);
    if (length == 0) {
        length = 1;
        return Hex(static_cast<unsigned char>(*p));
    }
    if (!SceIsControlCode(code))
        return code == '\\' ? std::string("\\\\") : std::string(p, static_cast<std::size_t>(length));
    switch (code) {
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    default: {
        std::string shown;
        for (int i = 0; i < length; ++i)
            shown += Hex(static_cast<unsigned char>(p[i]));
        return shown;
    }
    }
}

}  // namespace

std::string SceEchoText(std::string_view text, std::size_t limit)
{
    std::string shown;
    std::size_t characters = 0;
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p < end;) {
        int length = 0;
        std::string piece = EscapedAt(p, end, length);
        // An escape counts its characters; a UTF-8 character counts one.
        const std::size_t counted = piece[0] == '\\' ? piece.size() : 1;
        if (characters + counted > limit)
            return shown + "... (" + std::to_string(text.size()) + " bytes)";
        characters += counted;
        shown += piece;
        p += length;
    }
    return shown;
}
