#include "docgen/charthelper.h"

#include <sys/socket.h>
#include <unistd.h>

#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "kernel/pathname.h"
#include "platform/spawn.h"

namespace chart_helper {

namespace {

// Texts sent before their answers are read, in a batch or asked ahead.
constexpr std::size_t kTextsAtATime = 32;
constexpr std::size_t kMostPending = 32;

const char* const kProgram = "zrvnchart";

struct THelper {
    std::mutex mutex;
    // Starts the helper: posix_spawn holds its caller until the helper's
    // program is in place (2 ms), so the run's thread goes on meanwhile; it
    // sets `pid` and closes the helper's end of the connection. (A pointer:
    // a forked copy of the process has no such thread, and leaves it be.)
    std::unique_ptr<std::thread> spawner;
    pid_t pid = -1;
    pid_t owner = -1;  // the process that started it
    int socket = -1;
    int nodeSize = -1;
    int connectorsRead = 0;
    std::string connectors[TChartPainter::kConnectorTiles];
    // The texts asked for whose answers are still to be read, in order, and
    // the answers read.
    std::deque<std::string> pending;
    std::unordered_map<std::string, TClassTiles> answered;
    std::string program;  // set by a test; else kProgram in the system folder
};

THelper& Helper()
{
    // Never destroyed: a worker forked by the run may end while the run's
    // thread still uses it.
    static THelper* helper = new THelper;
    return *helper;
}

// Whether the helper runs for `nodeSize` and is this process's; the caller
// holds the mutex.
bool Usable(const THelper& helper, int nodeSize)
{
    return helper.socket >= 0 && helper.nodeSize == nodeSize && helper.owner == ::getpid();
}

// Closes the helper's connection and reaps it; the caller holds the mutex.
// In a forked copy of the process the connection is only closed.
void Close(THelper& helper)
{
    const bool own = helper.owner == ::getpid();
    if (helper.socket >= 0)
        ::close(helper.socket);
    if (own && helper.spawner != nullptr)
        helper.spawner->join();
    if (own)
        helper.spawner.reset();
    else
        static_cast<void>(helper.spawner.release());
    if (helper.pid > 0 && own)
        platform::ReapInBackground(helper.pid);
    helper.socket = -1;
    helper.pid = -1;
    helper.owner = -1;
    helper.nodeSize = -1;
    helper.connectorsRead = 0;
    helper.pending.clear();
    helper.answered.clear();
}

// Sends the requests for `texts`: 1 when all were sent.
int Send(THelper& helper, const std::vector<const std::string*>& texts)
{
    std::string requests;
    for (const std::string* text : texts)
        AppendBlock(requests, *text);
    if (!WriteAll(helper.socket, requests.data(), requests.size(), 1))
        return 0;
    for (const std::string* text : texts)
        helper.pending.push_back(*text);
    return 1;
}

// Reads the connector tiles, then the answers to every text asked for.
int ReadPending(THelper& helper)
{
    if (!helper.connectorsRead) {
        if (!ReadTiles(helper.socket, helper.connectors, TChartPainter::kConnectorTiles))
            return 0;
        helper.connectorsRead = 1;
    }
    while (!helper.pending.empty()) {
        TClassTiles tiles;
        if (!ReadTiles(helper.socket, tiles.tiles, TChartPainter::kClassTiles))
            return 0;
        helper.answered[helper.pending.front()] = std::move(tiles);
        helper.pending.pop_front();
    }
    return 1;
}

std::string ProgramPath(const THelper& helper)
{
    if (!helper.program.empty())
        return helper.program;
    TPathname path;
    if (!SceGetSystemDir(path) || !path.AddFile(kProgram))
        return std::string();
    return path.Path();
}

}  // namespace

int Start(int nodeSize)
{
    THelper& helper = Helper();
    std::lock_guard<std::mutex> hold(helper.mutex);
    if (Usable(helper, nodeSize))
        return 1;
    Close(helper);
    const std::string program = ProgramPath(helper);
    if (program.empty() || !platform::IsProgramFile(program))
        return 0;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return 0;
    // A helper that cannot be started closes its end unused: the first
    // answer then ends early, and the caller draws.
    try {
        helper.spawner = std::make_unique<std::thread>([&helper, program, nodeSize, theirs = ends[1]] {
            const std::string size = NodeSizeArgument(nodeSize);
            const char* const argv[] = {kProgram, size.c_str(), nullptr};
            platform::TSpawnStdio stdio;
            stdio.input = theirs;
            stdio.output = theirs;
            pid_t pid = -1;
            const int rc = platform::SpawnProcess(program.c_str(), argv, nullptr, stdio, pid);
            ::close(theirs);
            if (rc == 0)
                helper.pid = pid;
        });
    } catch (const std::system_error&) {
        ::close(ends[0]);
        ::close(ends[1]);
        return 0;
    }
    helper.owner = ::getpid();
    helper.socket = ends[0];
    helper.nodeSize = nodeSize;
    return 1;
}

int Running(int nodeSize)
{
    THelper& helper = Helper();
    std::lock_guard<std::mutex> hold(helper.mutex);
    return Usable(helper, nodeSize) ? 1 : 0;
}

void Prefetch(int nodeSize, const std::string& text)
{
    THelper& helper = Helper();
    std::lock_guard<std::mutex> hold(helper.mutex);
    if (!Usable(helper, nodeSize) || text.size() > kLongestText || helper.pending.size() >= kMostPending ||
        helper.answered.count(text) != 0)
        return;
    for (const std::string& asked : helper.pending)
        if (asked == text)
            return;
    if (!Send(helper, {&text}))
        Close(helper);
}

int ConnectorTiles(int nodeSize, std::string (&tiles)[TChartPainter::kConnectorTiles])
{
    THelper& helper = Helper();
    std::lock_guard<std::mutex> hold(helper.mutex);
    // The helper sends the connector tiles once, at its start.
    if (!Usable(helper, nodeSize))
        return 0;
    if (!helper.connectorsRead && !ReadTiles(helper.socket, helper.connectors, TChartPainter::kConnectorTiles)) {
        Close(helper);
        return 0;
    }
    helper.connectorsRead = 1;
    for (int n = 0; n < TChartPainter::kConnectorTiles; ++n)
        tiles[n] = helper.connectors[n];
    return 1;
}

int ClassTiles(int nodeSize, const std::vector<std::string>& texts, std::vector<TClassTiles>& tiles)
{
    THelper& helper = Helper();
    std::lock_guard<std::mutex> hold(helper.mutex);
    if (!Usable(helper, nodeSize))
        return 0;
    for (const std::string& text : texts)
        if (text.size() > kLongestText)
            return 0;
    // The answers to the texts asked for ahead, then the others, a batch at
    // a time; a text asked for twice is drawn once.
    std::vector<const std::string*> asked;
    for (std::size_t i = 0; i <= texts.size(); ++i) {
        if (i < texts.size() && helper.answered.count(texts[i]) == 0) {
            bool pending = false;
            for (const std::string* text : asked)
                pending = pending || *text == texts[i];
            for (const std::string& text : helper.pending)
                pending = pending || text == texts[i];
            if (!pending)
                asked.push_back(&texts[i]);
        }
        if (asked.size() == kTextsAtATime || i == texts.size()) {
            if ((!asked.empty() && !Send(helper, asked)) || !ReadPending(helper)) {
                Close(helper);
                return 0;
            }
            asked.clear();
        }
    }
    tiles.assign(texts.size(), TClassTiles());
    for (std::size_t i = 0; i < texts.size(); ++i)
        tiles[i] = helper.answered[texts[i]];
    return 1;
}

void End()
{
    THelper& helper = Helper();
    std::lock_guard<std::mutex> hold(helper.mutex);
    Close(helper);
}

void SetProgram(const std::string& path)
{
    THelper& helper = Helper();
    std::lock_guard<std::mutex> hold(helper.mutex);
    helper.program = path;
}

}  // namespace chart_helper
