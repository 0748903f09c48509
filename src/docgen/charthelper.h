// The chart helper: the suite's program `zrvnchart`, which draws the chart
// tiles of a small web update in a process of its own.
//
// The tiles are drawn with libgd, which takes about 17 ms to load with the
// fifty-odd libraries it needs. An update of a few classes is done in about
// that time, so the load decides how long it takes. Loaded on a thread of the
// update's process beside the pages, the load took 24 ms and held up the
// pages by as much: every page that the loader maps, relocates or protects
// has to be dropped from the address caches of each processor that runs a
// thread of the process, which costs a virtual machine a call of its host
// each time. A process of its own loads it in the time that it takes alone,
// while the update writes its pages undisturbed; linked from libgd's archive
// where the system has one, it needs none of those libraries and is ready a
// millisecond or two after it starts.
//
// The helper is the same painter (`TChartPainter`) over the same libgd, so
// its tiles are the bytes that the update would draw itself. It is started
// for one node size (`THTMLOptions::nodeSize`), draws the connector tiles at
// once, and then the class tiles of each text that it is sent, in order.
// It writes no file: the update puts the tiles in place through its own
// batch. The helper ends when its input ends.
//
// When the helper cannot be started, or fails or ends in the middle of an
// answer, the call answers 0, the helper is given up for the run, and the
// caller draws the tiles itself: the helper only ever saves time.
//
// One helper per process at a time; it belongs to the process that started
// it, so a forked worker of the run never sees it. Not for use by several
// threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "docgen/chartpainter.h"

namespace chart_helper {

// The class tiles of one text.
struct TClassTiles {
    std::string tiles[TChartPainter::kClassTiles];
};

// Starts the helper for charts of `nodeSize`, unless one runs already: 1
// when a helper runs for that node size afterwards.
int Start(int nodeSize);
// Whether this process's helper runs for `nodeSize`.
int Running(int nodeSize);
// Asks the helper for the class tiles of `text` ahead, so that they are
// drawn while the update writes its pages; nothing when no helper runs for
// `nodeSize`. A text asked for once is drawn once.
void Prefetch(int nodeSize, const std::string& text);
// The connector tiles that the helper drew at its start.
int ConnectorTiles(int nodeSize, std::string (&tiles)[TChartPainter::kConnectorTiles]);
// The class tiles of each of `texts`, in order, into `tiles` (resized): those
// asked for ahead, and the others asked for now.
int ClassTiles(int nodeSize, const std::vector<std::string>& texts, std::vector<TClassTiles>& tiles);
// Ends this process's helper, if any: its input is closed, and it is reaped
// once it has ended.
void End();

// The program started as the helper: "zrvnchart" in the system directory
// unless set (a test runs a missing or failing one). Empty restores it.
void SetProgram(const std::string& path);

// The wire form of the connection. A request is a text's length (4 bytes,
// in the machine's order: both ends run on one machine) and its bytes; an
// answer is the length and bytes of each tile, in the same way.
using TLength = std::uint32_t;
// The longest text sent: a class's name; a longer one is drawn by the
// caller. The requests that the helper has not read yet (a few dozen) then
// always fit in the connection's buffer, so the update never waits to send
// to a helper that waits to send its answers.
constexpr TLength kLongestText = 1024;
// The longest tile accepted: the tile of a box of the longest text is far
// smaller.
constexpr TLength kLongestTile = 64 * 1024 * 1024;
// Writes all `size` bytes (on a socket, without SIGPIPE): 1, or 0 at a
// failure.
int WriteAll(int fd, const char* data, std::size_t size, int socketEnd);
// Reads exactly `size` bytes: 1; 0 at a failure or an early end; -1 when the
// input ended before the first byte.
int ReadAll(int fd, char* data, std::size_t size);
// Appends `bytes` as a block (its length, then the bytes) to `message`.
void AppendBlock(std::string& message, const std::string& bytes);
// Reads one block of at most `longest` bytes into `bytes`: as ReadAll.
int ReadBlock(int fd, std::string& bytes, TLength longest);
// Reads `count` tiles: 1, or 0.
int ReadTiles(int fd, std::string* tiles, int count);

// The helper's own side: the argument that names `nodeSize`, and the node
// size that an argument names (-1 for none).
std::string NodeSizeArgument(int nodeSize);
int NodeSizeOfArgument(const char* argument);

// Serves one helper's input and output (descriptors `in` and `out`) for
// `nodeSize`: the connector tiles first, then the class tiles of each text
// read. 0 when the input ended cleanly, else 1 (a malformed request, or an
// answer that could not be written).
int Serve(int nodeSize, int in, int out);

}  // namespace chart_helper
