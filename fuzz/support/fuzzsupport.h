// What every fuzz target shares: a check that stops the run with a message,
// a cursor over the fuzzer's bytes, command lines from them, the lines of a
// text, and a private scratch folder for the readers that take files.
//
// A target checks what its reader promises (values unchanged on failure,
// buffers bounded and terminated, round trips), not only that nothing
// crashes: a broken promise aborts, and libFuzzer keeps the input. The code
// that its promises are about holds points that its seeds must reach
// (fuzzreach.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ascii.h"
#include "support/fuzzreach.h"

#define FUZZ_CHECK(cond, what)                                                                                         \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            std::fprintf(stderr, "%s:%d: broken promise: %s (%s)\n", __FILE__, __LINE__, what, #cond);                 \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)

// The fuzzer's own bytes as a text: a reader handed this view reads within
// exactly the input, so a read one past its end leaves the buffer that the
// address sanitizer watches (a copy in a std::string would hold a readable
// NUL there).
inline std::string_view FuzzView(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// A text copied into a buffer of exactly its size and a NUL, for a reader
// that takes a C string: a read past the NUL is past the buffer (a
// std::string may have room after its NUL, which hides such a read).
class TFuzzCText {
public:
    explicit TFuzzCText(std::string_view text) : length(text.size()), bytes(new char[text.size() + 1])
    {
        if (length != 0)
            std::memcpy(bytes.get(), text.data(), length);
        bytes[length] = '\0';
    }
    const char* c_str() const { return bytes.get(); }
    std::size_t size() const { return length; }

private:
    std::size_t length;
    std::unique_ptr<char[]> bytes;
};

// Takes the fuzzer's bytes apart: single bytes for choices, then texts.
class TFuzzInput {
public:
    TFuzzInput(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    std::size_t Left() const { return size - pos; }
    // The next byte, 0 when none is left.
    std::uint8_t Byte() { return pos < size ? data[pos++] : 0; }
    // A text up to the next byte `end` (consumed, not stored) or to the end of
    // the input; embedded zeros become `zero` so the text stays a C string.
    std::string Text(char end = '\0', char zero = ' ')
    {
        std::string text;
        while (pos < size && data[pos] != static_cast<std::uint8_t>(end)) {
            char c = static_cast<char>(data[pos++]);
            text += c == '\0' ? zero : c;
        }
        if (pos < size)
            ++pos;
        return text;
    }
    // The rest of the input as a C string (zeros replaced).
    std::string Rest(char zero = ' ')
    {
        std::string text;
        while (pos < size) {
            char c = static_cast<char>(data[pos++]);
            text += c == '\0' ? zero : c;
        }
        return text;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
};

// A command line: the program's name, then the words of `text` separated
// by `separator`; `FuzzArgv` points into the words, which must outlive it.
inline std::vector<std::string> FuzzWords(const char* program, const std::string& text, char separator)
{
    std::vector<std::string> words = {program};
    std::string word;
    for (char c : text) {
        if (c == separator) {
            words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    words.push_back(word);
    return words;
}

inline std::vector<const char*> FuzzArgv(const std::vector<std::string>& words)
{
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    return argv;
}

// True when `text` holds a control character (a byte below 0x20, or DEL).
inline bool FuzzHoldsControl(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f')
            return true;
    return false;
}

// The promise of a refusal's reason that a program shows a person: there
// is one, it holds no control character and, with `longest`, it stays that
// short.
inline void FuzzCheckReason(const std::string& reason, std::size_t longest = 0)
{
    FUZZ_CHECK(!reason.empty(), "a refusal gives a reason");
    FUZZ_CHECK(!FuzzHoldsControl(reason), "a reason holds no control character");
    FUZZ_CHECK(longest == 0 || reason.size() <= longest, "a reason stays short");
}

// A text shown with its escapes ("\\", "\n", "\r", "\t", "\xHH"), as the
// archive tool shows another member's texts, read back.
inline std::string FuzzUnescaped(const std::string& shown)
{
    std::string text;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] != '\\' || i + 1 >= shown.size()) {
            text += shown[i];
            continue;
        }
        const char e = shown[++i];
        if (e == 'x' && i + 2 < shown.size()) {
            text += static_cast<char>(std::strtoul(shown.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            text += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
        }
    }
    return text;
}

// The lines of a file as they stand, at line feeds (a carriage return before
// a feed stays part of the line), no line after a last feed.
inline std::vector<std::string> FuzzLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        lines.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// `text` without white space at either end, as the INI and option readers
// take a value.
inline std::string FuzzTrimmed(const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    SceAsciiTrim(begin, end);
    return std::string(begin, end);
}

// One scratch folder per fuzzing process, in memory where the machine has
// /dev/shm (a reader's files are written on every run), removed at exit.
class TFuzzScratch {
public:
    static const std::string& Dir()
    {
        static TFuzzScratch scratch;
        return scratch.dir;
    }
    // Writes `content` to the file `name` of the scratch folder; its path.
    static std::string Write(const std::string& name, std::string_view content)
    {
        std::string path = Dir() + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) {
            std::perror(path.c_str());
            std::abort();
        }
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
        return path;
    }
    // The folder `name` of the scratch folder, where a target writes what it
    // makes; with ZRVN_FUZZ_OUT set, that folder instead, which outlives the
    // process, so that a test can look at what a seed made. Made when missing.
    static std::string Output(const std::string& name)
    {
        const char* out = std::getenv("ZRVN_FUZZ_OUT");
        std::string path = out != nullptr && *out != '\0' ? std::string(out) : Dir() + "/" + name;
        ::mkdir(path.c_str(), 0700);
        return path;
    }
    // Reads the whole file; empty when it cannot be read.
    static std::string Read(const std::string& path)
    {
        std::string content;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f)
            return content;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            content.append(buffer, n);
        std::fclose(f);
        return content;
    }

private:
    TFuzzScratch()
    {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/zrvnfuzz.XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        dir = pattern;
    }
    ~TFuzzScratch()
    {
        nftw(
            dir.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return std::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }

    std::string dir;
};
