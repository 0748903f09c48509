// The chart helper's own side, and the wire form of its connection
// (docgen/charthelper.h). The helper program links this file, the painter
// and the image encoder, and nothing that writes files.
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "docgen/charthelper.h"
#include "docgen/htmloptions.h"

namespace chart_helper {

// Loops because one call may take only part of the data. A nonzero `socketEnd` needs a real
// socket, as `send` fails on other descriptors.
int WriteAll(int fd, const char* data, std::size_t size, int socketEnd)
{
    while (size > 0) {
        // A helper that ended must not end the update with SIGPIPE.
        const ssize_t n = socketEnd ? ::send(fd, data, size, MSG_NOSIGNAL) : ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 1;
}

int ReadAll(int fd, char* data, std::size_t size)
{
    std::size_t have = 0;
    while (have < size) {
        const ssize_t n = ::read(fd, data + have, size - have);
        if (n < 0 && errno == EINTR)
            continue;
        // The end of the stream before the first byte gives -1, an orderly end between blocks; an
        // end after 2 of 4 bytes gives 0, as a read error does.
        if (n <= 0)
            return n == 0 && have == 0 ? -1 : 0;
        have += static_cast<std::size_t>(n);
    }
    return 1;
}

void AppendBlock(std::string& message, const std::string& bytes)
{
    // The length travels in this machine's byte order and the width of `TLength`, so both ends
    // must agree on them.
    const TLength length = static_cast<TLength>(bytes.size());
    message.append(reinterpret_cast<const char*>(&length), sizeof length);
    message += bytes;
}

int ReadBlock(int fd, std::string& bytes, TLength longest)
{
    TLength length = 0;
    const int got = ReadAll(fd, reinterpret_cast<char*>(&length), sizeof length);
    if (got <= 0)
        return got;
    // Checked before the resize, so that a damaged length cannot ask for a huge buffer.
    if (length > longest)
        return 0;
    bytes.resize(length);
    // Once a length has arrived its bytes are owed, so an end of the stream here is a failure (0),
    // not -1. An empty block succeeds.
    return ReadAll(fd, bytes.data(), length) == 1 ? 1 : 0;
}

int ReadTiles(int fd, std::string* tiles, int count)
{
    for (int n = 0; n < count; ++n)
        if (ReadBlock(fd, tiles[n], kLongestTile) != 1)
            return 0;
    return 1;
}

std::string NodeSizeArgument(int nodeSize)
{
    switch (nodeSize) {
    case THTMLOptions::NodeMedium:
        return "medium";
    case THTMLOptions::NodeSmall:
        return "small";
    default:
        return "large";
    }
}

int NodeSizeOfArgument(const char* argument)
{
    // Goes through `NodeSizeArgument` so that the words are spelled in one place. An unknown word
    // gives -1, though an unknown size there becomes "large".
    for (int size : {THTMLOptions::NodeLarge, THTMLOptions::NodeMedium, THTMLOptions::NodeSmall})
        if (argument != nullptr && NodeSizeArgument(size) == argument)
            return size;
    return -1;
}

// The connector tiles go out once, before any text is read; then each text block is answered by
// its class tiles in index order. The other side must read in that order. Returns 0 when the input
// ends between texts, 1 at any failure.
int Serve(int nodeSize, int in, int out)
{
    TChartPainter painter;
    painter.SetFont(TChartPainter::NodeSizeFont(nodeSize));
    std::string connectors[TChartPainter::kConnectorTiles];
    painter.EncodeConnectorTiles(connectors);
    std::string answer;
    for (const std::string& tile : connectors)
        AppendBlock(answer, tile);
    if (!WriteAll(out, answer.data(), answer.size(), 0))
        return 1;
    std::string text;
    for (;;) {
        const int got = ReadBlock(in, text, kLongestText);
        if (got < 0)
            return 0;
        if (got == 0)
            return 1;
        painter.SetText(text.c_str());
        std::string tiles[TChartPainter::kClassTiles];
        painter.EncodeClassTiles(tiles);
        answer.clear();
        for (const std::string& tile : tiles)
            AppendBlock(answer, tile);
        if (!WriteAll(out, answer.data(), answer.size(), 0))
            return 1;
    }
}

}  // namespace chart_helper
