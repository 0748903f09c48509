#include "kernel/fmtbuf.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/ascii.h"

namespace {

// The ordered format keeps its pieces in a vector of fixed capacity 10 that
// never grows and so holds nine of them (0 to 8); texts rely on "%9" writing
// nothing and on a tenth piece being dropped.
constexpr std::size_t kMaxPieces = 9;

constexpr std::size_t kFirstGrowth = 64;

}  // namespace

// ---------------------------------------------------------------- TFmtStreamBuf

TFmtStreamBuf::TFmtStreamBuf() : fixed(false)
{
    setp(nullptr, nullptr);
}

TFmtStreamBuf::TFmtStreamBuf(char* buffer, int size) : fixed(true)
{
    if (buffer != nullptr && size > 0) {
        setp(buffer, buffer + size);
    } else {
        setp(nullptr, nullptr);
    }
}

void TFmtStreamBuf::Restart()
{
    setp(pbase(), epptr());
}

TFmtStreamBuf::int_type TFmtStreamBuf::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    // A fixed buffer drops what does not fit; the stream sets badbit.
    if (fixed) {
        return traits_type::eof();
    }
    const int used = Count();
    const std::size_t grown = store.empty() ? kFirstGrowth : store.size() * 2;
    store.resize(grown);
    setp(store.data(), store.data() + store.size());
    pbump(used);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

// Positions run over what has been written: tellp() gives the count, and
// seekp() may move back over written text to overwrite it.
TFmtStreamBuf::pos_type TFmtStreamBuf::seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which)
{
    if (!(which & std::ios_base::out)) {
        return pos_type(off_type(-1));
    }
    off_type base = 0;
    if (dir == std::ios_base::cur || dir == std::ios_base::end) {
        base = Count();
    }
    return seekpos(pos_type(base + off), which);
}

TFmtStreamBuf::pos_type TFmtStreamBuf::seekpos(pos_type pos, std::ios_base::openmode which)
{
    const off_type target = off_type(pos);
    if (!(which & std::ios_base::out) || target < 0 || target > Count()) {
        return pos_type(off_type(-1));
    }
    setp(pbase(), epptr());
    pbump(static_cast<int>(target));
    return pos;
}

// ---------------------------------------------------------------- TFmtBuf

TFmtBuf::TFmtBuf() : std::ostream(nullptr)
{
    rdbuf(&buf);
}

TFmtBuf::TFmtBuf(char* buffer, int size) : std::ostream(nullptr), buf(buffer, size)
{
    rdbuf(&buf);
}

TFmtBuf::~TFmtBuf() = default;

int TFmtBuf::Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = VPrintf(format, args);
    va_end(args);
    return n;
}

int TFmtBuf::VPrintf(const char* format, va_list args)
{
    if (format == nullptr) {
        return 0;
    }
    if (format[0] == '{') {
        return OrderedPrintf(format, args);
    }
    std::string text;
    if (!FormatBounded(format, args, text)) {
        return 0;
    }
    Put(text.data(), static_cast<int>(text.size()));
    return static_cast<int>(text.size());
}

// Bounded: a text longer than the scratch buffer (`printfSize`) is cut,
// never written past its end.
bool TFmtBuf::FormatBounded(const char* format, va_list args, std::string& text) const
{
    std::vector<char> scratch(printfSize > 0 ? printfSize : 1);
    int n = std::vsnprintf(scratch.data(), scratch.size(), format, args);
    if (n < 0) {
        return false;
    }
    if (n >= static_cast<int>(scratch.size())) {
        n = static_cast<int>(scratch.size()) - 1;
    }
    text.assign(scratch.data(), static_cast<std::size_t>(n));
    return true;
}

// "{list}template": the list is formatted with the arguments into pieces
// ended by ";", and the template writes piece i for each "%i".
int TFmtBuf::OrderedPrintf(const char* format, va_list args)
{
    const char* close = std::strchr(format + 1, '}');
    if (close == nullptr) {
        return 0;
    }
    std::string list(format + 1, close);
    if (!list.empty() && list.back() != ';') {
        list += ';';
    }
    std::string formatted;
    if (!FormatBounded(list.c_str(), args, formatted)) {
        return 0;
    }
    WriteTemplate(close + 1, SplitPieces(formatted));
    return 0;
}

// Every ";" ends a piece; a text after the last ";" (only when the scratch
// buffer cut the list) is a piece of its own. Pieces beyond the ninth are
// dropped.
std::vector<std::string> TFmtBuf::SplitPieces(const std::string& formatted)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < formatted.size() && pieces.size() < kMaxPieces) {
        std::size_t end = formatted.find(';', start);
        if (end == std::string::npos) {
            end = formatted.size();
        }
        pieces.push_back(formatted.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// Copies the template, "%" and a digit writing that piece (nothing when there
// is no such piece) and "%" before any other character writing that
// character; a "%" that ends the template writes nothing.
void TFmtBuf::WriteTemplate(const char* t, const std::vector<std::string>& pieces)
{
    for (; *t != '\0'; ++t) {
        if (*t != '%') {
            Put(t, 1);
            continue;
        }
        ++t;
        if (*t == '\0') {
            break;
        }
        if (SceAsciiIsDigit(*t)) {
            const std::size_t index = static_cast<std::size_t>(*t - '0');
            if (index < pieces.size()) {
                Put(pieces[index].data(), static_cast<int>(pieces[index].size()));
            }
        } else {
            Put(t, 1);
        }
    }
}

void TFmtBuf::Put(const char* s, int n)
{
    if (n > 0) {
        write(s, n);
    }
}

const char* TFmtBuf::Str()
{
    put('\0');
    const char* begin = buf.Begin();
    const std::size_t length = begin != nullptr ? strnlen(begin, static_cast<std::size_t>(buf.Count())) : 0;
    text.Assign(begin != nullptr ? begin : "", static_cast<unsigned>(length));
    buf.Restart();
    clear();
    return text;
}
