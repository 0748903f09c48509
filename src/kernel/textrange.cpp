#include "kernel/textrange.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

// ---------------------------------------------------------------- TTextRange

TTextRange::operator String() const
{
    if (first == nullptr || last <= first)
        return String();
    // String stops at an embedded NUL; take the characters before it.
    const void* nul = std::memchr(first, '\0', static_cast<size_t>(last - first));
    const char* stop = nul ? static_cast<const char*>(nul) : last;
    return String(first, static_cast<unsigned>(stop - first));
}

const char* TTextRange::FindBOL(const char* p) const
{
    if (p < first || p > last)
        return nullptr;
    while (p > first && p[-1] != '\n')
        --p;
    return p;
}

int TTextRange::GetCol(const char* p, int tabWidth) const
{
    const char* b = FindBOL(p);
    if (b == nullptr || b == p)
        return 0;
    if (tabWidth == 0)
        tabWidth = 4;
    int col = 0;
    for (; b < p; ++b)
        col = (*b == '\t') ? col + (tabWidth - col % tabWidth) : col + 1;
    return col;
}

// -------------------------------------------------------- TCompoundTextRange

TCompoundTextRange::TCompoundTextRange(const TCompoundTextRange& other)
{
    *this = other;
}

TCompoundTextRange& TCompoundTextRange::operator=(const TCompoundTextRange& other)
{
    if (this != &other) {
        Reset();
        Append(other);
        canCombine = other.canCombine;
    }
    return *this;
}

void TCompoundTextRange::Append(const TTextRange& range)
{
    if (range.empty())
        return;
    if (table == nullptr) {
        capacity = 10;
        table = new TTextRange[capacity];
    }
    if (count >= 1 && canCombine && table[count - 1].end() == range.begin()) {
        table[count - 1] = TTextRange(table[count - 1].begin(), range.end());
        return;
    }
    if (count == capacity) {
        TTextRange* bigger = new TTextRange[capacity * 2];
        std::copy(table, table + count, bigger);
        delete[] table;
        table = bigger;
        capacity *= 2;
    }
    table[count++] = range;
}

void TCompoundTextRange::Append(const char* text)
{
    if (text == nullptr || *text == '\0')
        return;
    std::vector<String>& texts = StrVec();
    texts.push_back(String(text));
    // The String's buffer does not move when the vector reallocates: the
    // handles share their representation, so the range stays valid.
    const char* copy = texts.back();
    canCombine = 0;
    Append(TTextRange(copy, copy + std::strlen(copy)));
}

void TCompoundTextRange::Append(const TCompoundTextRange& other)
{
    if (!other.canCombine)
        canCombine = 0;
    for (int i = 0; i < other.count; ++i) {
        if (other.OwnsRange(i))
            Append(other.table[i].begin());
        else
            Append(other.table[i]);
    }
}

int TCompoundTextRange::OwnsRange(int i) const
{
    if (!IsValidRangeIndex(i) || ownedTexts == nullptr)
        return 0;
    const char* b = table[i].begin();
    for (const String& s : *ownedTexts)
        if (static_cast<const char*>(s) == b)
            return 1;
    return 0;
}

void TCompoundTextRange::Reset()
{
    delete[] table;
    table = nullptr;
    delete ownedTexts;
    ownedTexts = nullptr;
    capacity = 0;
    count = 0;
    canCombine = 1;
}

std::vector<String>& TCompoundTextRange::StrVec()
{
    if (ownedTexts == nullptr) {
        ownedTexts = new std::vector<String>();
        ownedTexts->reserve(10);
    }
    return *ownedTexts;
}

// ------------------------------------------------------------ TTextFileRange

int TTextFileRange::Load(const char* name)
{
    Reset();
    if (name == nullptr || *name == '\0')
        return 0;
    // Opened without waiting (a FIFO or device is never waited for; the
    // flag changes nothing for a regular file), and only a regular file is
    // read.
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return 0;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return 0;
    }
    // Read straight into the text's buffer, without a stream's buffer
    // between: at most the size the file had, less when it shrank.
    size_t size = static_cast<size_t>(st.st_size);
    textBuffer = new (std::nothrow) char[size + 1];
    if (textBuffer == nullptr) {
        ::close(fd);
        return 0;
    }
    size_t got = 0;
    bool failed = false;
    while (got < size) {
        const ssize_t n = ::read(fd, textBuffer + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (failed) {
        Reset();
        return 0;
    }
    // Text mode of the original run time: a carriage return that precedes a
    // line feed is dropped, so the text may become shorter than the file.
    // The text before the first carriage return stays where it is.
    const void* firstReturn = got != 0 ? std::memchr(textBuffer, '\r', got) : nullptr;
    size_t out = firstReturn != nullptr ? static_cast<size_t>(static_cast<const char*>(firstReturn) - textBuffer) : got;
    for (size_t in = out; in < got; ++in) {
        if (textBuffer[in] == '\r' && in + 1 < got && textBuffer[in + 1] == '\n')
            continue;
        textBuffer[out++] = textBuffer[in];
    }
    textBuffer[out] = '\0';
    SetRange(textBuffer, textBuffer + out);
    fileName = name;
    return 1;
}

const char* TTextFileRange::MapNext()
{
    const char* from = lineStarts[lineCount - 1];
    const void* lf = std::memchr(from, '\n', static_cast<size_t>(end() - from));
    const char* next = lf ? static_cast<const char*>(lf) + 1 : end();
    if (lineCount == lineCapacity) {
        const char** bigger = new const char*[lineCapacity * 2];
        std::copy(lineStarts, lineStarts + lineCount, bigger);
        delete[] lineStarts;
        lineStarts = bigger;
        lineCapacity *= 2;
    }
    lineStarts[lineCount++] = next;
    return next;
}

void TTextFileRange::Map(const char* p, int* line, int* column)
{
    if (line == nullptr && column == nullptr)
        return;
    if (lineStarts == nullptr) {
        lineCapacity = size() / 25 + 10;
        lineStarts = new const char*[lineCapacity];
        lineStarts[0] = begin();
        lineCount = 1;
    }
    while (lineStarts[lineCount - 1] <= p && lineStarts[lineCount - 1] < end())
        MapNext();
    // The last recorded start is the end of the text without a line feed
    // before it when the text has no final line feed: it starts no line.
    int last = lineCount - 1;
    const char* s = lineStarts[last];
    if (last > 0 && s == end() && s[-1] != '\n')
        --last;
    const char** found = std::upper_bound(lineStarts, lineStarts + last + 1, p);
    int index = static_cast<int>(found - lineStarts) - 1;
    if (index < 0)
        index = 0;
    if (line)
        *line = firstLine + index;
    if (column) {
        int col = 0;
        for (const char* c = lineStarts[index]; c < p; ++c)
            col = (*c == '\t') ? col + (tabWidth - col % tabWidth) : col + 1;
        *column = firstColumn + col;
    }
}

String TTextFileRange::FormatLocation(const char* p, int withColumn)
{
    int line = 0;
    int column = 0;
    Map(p, &line, &column);
    String text(fileName);
    text << "(" << line << ")";
    if (withColumn)
        text << ", column " << column;
    return text;
}

void TTextFileRange::Reset()
{
    delete[] lineStarts;
    lineStarts = nullptr;
    lineCapacity = 0;
    lineCount = 0;
    delete[] textBuffer;
    textBuffer = nullptr;
    fileName = "";
    SetRange(nullptr, nullptr);
}
