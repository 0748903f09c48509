#include "kernel/textblock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ext/stdio_filebuf.h>
#include <sstream>
#include <vector>

#include "platform/fileio.h"

const unsigned TTextBlock::uInitStrBufSize = 1024;
const unsigned TTextBlock::uCopyBufSize = 16384;
const unsigned TTextBlock::uLineBufSize = 32761;
const LONG32 TTextBlock::lMaxMaxRAM = 65536;
LONG32 TTextBlock::lDefaultMaxRAM = 65536;

namespace {

std::unique_ptr<std::iostream> NewMemoryStream()
{
    return std::make_unique<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
}

}  // namespace

// ---------------------------------------------------------------- TTextBlock

TTextBlock::TTextBlock()
{
    Init(0);
}

TTextBlock::TTextBlock(LONG32 limit)
{
    Init(limit);
}

TTextBlock::TTextBlock(const TTextBlock& other)
{
    Init(other.maxRAM);
    *this = other;
}

TTextBlock::~TTextBlock()
{
    Release();
}

void TTextBlock::Init(LONG32 limit)
{
    bufCapacity = uInitStrBufSize;
    length = 0;
    if (limit <= 0)
        maxRAM = lDefaultMaxRAM;
    else if (limit > lMaxMaxRAM)
        maxRAM = lMaxMaxRAM;
    else
        maxRAM = limit;
}

unsigned TTextBlock::CalcBufLen(unsigned n)
{
    unsigned len = uInitStrBufSize;
    while (len < n)
        len *= 2;
    return len;
}

void TTextBlock::Release()
{
    stream.reset();
    fileBuf.reset();  // closes the descriptor
    fd = -1;
    if (tmpPath) {
        tmpPath->Delete();
        tmpPath.reset();
    }
}

void TTextBlock::Flush()
{
    if (InMemory() && stream) {
        // A block in memory keeps its stream for the next text: a reader that
        // fills one block again and again makes it once.
        auto& memory = static_cast<std::stringstream&>(*stream);
        memory.str(std::string());
        memory.clear();
    } else {
        Release();
    }
    bufCapacity = uInitStrBufSize;
    length = 0;
}

std::iostream& TTextBlock::Stream() const
{
    // Most blocks of a model stay empty and are never read: their memory
    // stream (costly to make, for its locale) is made when first needed.
    if (!stream)
        stream = NewMemoryStream();
    return *stream;
}

int TTextBlock::Append(const char* data, size_t n)
{
    if (n == 0)
        return 1;
    if (InMemory()) {
        std::iostream& memory = Stream();
        memory.clear();
        memory.write(data, static_cast<std::streamsize>(n));
        return memory.good() ? 1 : 0;
    }
    // On disk the bytes go straight to the descriptor, so that a failed
    // write is seen at once; a partly written line is cut off again. The
    // reading stream's state is cleared as in memory, so that a reader that
    // ran to the end goes on with the new lines.
    stream->clear();
    if (SceWriteAllAt(fd, data, n, length))
        return 1;
    if (::ftruncate(fd, length) != 0) {
        // The file now holds bytes beyond the text; nothing more can be
        // trusted to it.
        stream->setstate(std::ios::badbit);
    }
    return 0;
}

int TTextBlock::AddLine(const char* line)
{
    if (line == nullptr)
        line = "";
    return AddLine(line, std::strlen(line));
}

int TTextBlock::AddLine(const char* line, size_t n)
{
    bool addFeed = (n == 0 || line[n - 1] != '\n');
    size_t total = n + (addFeed ? 1 : 0);
    if (InMemory() && static_cast<size_t>(length) + total > bufCapacity) {
        unsigned newCap = CalcBufLen(static_cast<unsigned>(length + total));
        if (static_cast<LONG32>(newCap) > maxRAM || newCap < static_cast<unsigned>(length + total)) {
            if (!ForceToDisk())
                return 0;
        } else {
            bufCapacity = newCap;
        }
    }
    if (InMemory()) {
        // In memory the line and its feed go straight into the stream; a
        // write that fails there leaves the stream bad, and the block with it.
        std::iostream& memory = Stream();
        memory.clear();
        std::streambuf& bytes = *memory.rdbuf();
        if (bytes.sputn(line, static_cast<std::streamsize>(n)) != static_cast<std::streamsize>(n) ||
            (addFeed && bytes.sputc('\n') == std::char_traits<char>::eof())) {
            memory.setstate(std::ios::badbit);
            return 0;
        }
        length += static_cast<LONG32>(total);
        return 1;
    }
    if (stream->bad())
        return 0;
    // On disk the line and its feed are written as one piece, so that a
    // failure never leaves half a line in the text; the piece is built in
    // room kept from line to line.
    thread_local std::string piece;
    piece.assign(line, n);
    if (addFeed)
        piece += '\n';
    if (!Append(piece.data(), piece.size()))
        return 0;
    length += static_cast<LONG32>(total);
    return 1;
}

int TTextBlock::ForceToDisk()
{
    if (!InMemory())
        return stream->bad() ? 0 : 1;
    auto path = std::make_unique<TPathname>(nullptr, 1);
    int newFd = -1;
    if (!path->CreateTmp(nullptr, nullptr, &newFd))
        return 0;
    std::string text = stream ? static_cast<std::stringstream*>(stream.get())->str() : std::string();
    if (!SceWriteAllAt(newFd, text.data(), static_cast<size_t>(length), 0)) {
        ::close(newFd);
        path->Delete();
        return 0;
    }
    auto buf = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(newFd, std::ios::in | std::ios::binary);
    if (!buf->is_open()) {
        ::close(newFd);
        path->Delete();
        return 0;
    }
    stream.reset();
    bufCapacity = 0;
    fd = newFd;
    fileBuf = std::move(buf);
    stream = std::make_unique<std::iostream>(fileBuf.get());
    tmpPath = std::move(path);
    return 1;
}

int TTextBlock::ForceToMemory()
{
    if (InMemory())
        return Stream().good() ? 1 : 0;
    if (length > maxRAM)
        return 0;
    auto memory = NewMemoryStream();
    std::vector<char> chunk(uCopyBufSize);
    off_t offset = 0;
    for (;;) {
        ssize_t got = ::pread(fd, chunk.data(), chunk.size(), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return 0;
        if (got == 0)
            break;
        memory->write(chunk.data(), got);
        offset += got;
    }
    if (!memory->good())
        return 0;
    Release();
    stream = std::move(memory);
    bufCapacity = CalcBufLen(static_cast<unsigned>(length));
    return 1;
}

std::istream& TTextBlock::GetInputStream() const
{
    std::iostream& text = Stream();
    text.clear();
    text.seekg(0);
    return text;
}

TTextBlock& TTextBlock::operator=(const TTextBlock& other)
{
    if (this == &other)
        return *this;
    Flush();
    maxRAM = other.maxRAM;
    if (other.length == 0)
        return *this;
    // Lines of any length are copied whole.
    std::istream& in = other.GetInputStream();
    std::string line;
    while (std::getline(in, line)) {
        if (!AddLine(line.c_str()))
            break;
    }
    return *this;
}

// ------------------------------------------------------------ TTextMergeUtil

namespace {

// One line of a merge input; a carriage return before the line feed is
// dropped, so inputs with CRLF line ends merge into LF lines.
bool ReadLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

}  // namespace

TTextMergeUtil::TTextMergeUtil() = default;

void TTextMergeUtil::SetStreams(std::istream& m, std::istream& u, TTextBlock& out)
{
    master = &m;
    update = &u;
    output = &out;
}

void TTextMergeUtil::ResetStreams()
{
    master = nullptr;
    update = nullptr;
    output = nullptr;
}

int TTextMergeUtil::IsMarkerLine(const char* line)
{
    if (markersFound >= markerLimit)
        return 0;
    String text(line);
    text.Trim(TrimBoth, 0);
    text.Left(static_cast<unsigned>(marker.Len()));
    return text == marker ? 1 : 0;
}

int TTextMergeUtil::WriteLine(const char* line)
{
    return output ? output->AddLine(line) : 0;
}

int TTextMergeUtil::CopyToMarker(std::istream& in, String& markerLine)
{
    std::string line;
    while (ReadLine(in, line)) {
        if (IsMarkerLine(line.c_str())) {
            markerLine = line.c_str();
            ++markersFound;
            return 1;
        }
        if (!WriteLine(line.c_str()))
            return -1;
    }
    return 0;
}

int TTextMergeUtil::Copy(std::istream& in)
{
    std::string line;
    while (ReadLine(in, line))
        if (!WriteLine(line.c_str()))
            return -1;
    return 1;
}

int TTextMergeUtil::CopyUpdate()
{
    update->clear();
    update->seekg(0);
    return Copy(*update);
}

int TTextMergeUtil::Merge()
{
    if (!master || !update || !output)
        return 0;
    markersFound = 0;
    String markerLine;
    int found;
    while ((found = CopyToMarker(*master, markerLine)) == 1) {
        if (insertBefore) {
            if (CopyUpdate() < 0 || !WriteLine(markerLine))
                return 0;
        } else {
            if (!WriteLine(markerLine) || CopyUpdate() < 0)
                return 0;
        }
    }
    if (found < 0)
        return 0;
    if (markersFound == 0 && CopyUpdate() < 0)
        return 0;
    return 1;
}

int TTextMergeUtil::Merge(std::istream& m, std::istream& u, TTextBlock& out)
{
    SetStreams(m, u, out);
    return Merge();
}
