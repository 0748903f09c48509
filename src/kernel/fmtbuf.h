// Formatted text buffer of the kernel.
//
// `TFmtBuf` is an output text stream (`std::ostream`, so `std::ios` is its
// virtual base and every `<<` insertion of the stream library applies) with
// printf-style formatting on top. It writes either into a growing buffer of
// its own or into a caller's fixed buffer, in which case the text lands in the
// caller's bytes as it is written and output beyond the end is dropped (the
// stream then sets badbit; `Str` clears it).
//
// `Printf` takes two kinds of format:
//  - a plain printf format, e.g. "%s has %d members";
//  - an ordered format "{" list "}" template, whose list is formatted with the
//    arguments in their order and split at ";" into pieces 0..8, and whose
//    template places piece n where it says "%n", in any order:
//      Printf("{%s;%d}%1 items in %0", "list", 3)  writes  "3 items in list".
//    In the template "%" followed by any other character writes that
//    character ("%%" writes "%"), "%9" and a missing piece write nothing, and
//    a "%" that ends the template writes nothing. A piece cannot hold ";".
//
// The format always comes from the caller (a literal or a resource text);
// never pass data that a user typed as the format: format it with "%s".
//
// One `Printf` formats into a scratch buffer of `PrintfSize()` bytes; a longer
// text is cut to `PrintfSize() - 1` characters. Callers that format longer
// texts raise `PrintfSize` first.
//
// A `TFmtBuf` belongs to one thread. It reports no failures.
#pragma once

#include <cstdarg>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "kernel/string.h"

// The stream buffer under `TFmtBuf`: a growing buffer of its own, or a
// caller's fixed buffer that never grows.
class TFmtStreamBuf : public std::streambuf {
public:
    TFmtStreamBuf();
    TFmtStreamBuf(char* buffer, int size);

    // The characters written since the last `Restart`.
    const char* Begin() const { return pbase(); }
    int Count() const { return static_cast<int>(pptr() - pbase()); }
    // Sets the write position back to the start of the buffer.
    void Restart();

protected:
    int_type overflow(int_type c) override;
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

private:
    std::vector<char> store;  // the growing buffer; unused over a fixed buffer
    bool fixed;
};

class TFmtBuf : public std::ostream {
public:
    // Over a growing memory buffer.
    TFmtBuf();
    // Over the caller's fixed buffer of `size` bytes (nothing is written when
    // `buffer` is null or `size` is not positive).
    TFmtBuf(char* buffer, int size);
    TFmtBuf(const TFmtBuf&) = delete;
    TFmtBuf& operator=(const TFmtBuf&) = delete;
    ~TFmtBuf() override;

    // Formats and appends. The result is the number of characters appended
    // for a plain format, and 0 for an ordered format and a malformed one.
    int Printf(const char* format, ...);
    int VPrintf(const char* format, va_list args);

    void PrintfSize(int size) { printfSize = size; }
    int PrintfSize() const { return printfSize; }

    // The text written since construction or the previous `Str`; it stays
    // valid until the next `Str` or the destruction. The stream is emptied and
    // its error state cleared, so that the next output starts a new text.
    const char* Str();

    // The number of characters written since construction or the previous
    // `Str` (what `ostrstream::pcount` gave).
    int pcount() const { return buf.Count(); }

private:
    // Appends `n` characters of `s` to the stream.
    void Put(const char* s, int n);
    int OrderedPrintf(const char* format, va_list args);
    bool FormatBounded(const char* format, va_list args, std::string& text) const;
    static std::vector<std::string> SplitPieces(const std::string& formatted);
    void WriteTemplate(const char* t, const std::vector<std::string>& pieces);

    TFmtStreamBuf buf;
    String text;
    int printfSize = 1024;
};
