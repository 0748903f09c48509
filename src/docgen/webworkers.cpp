#include "docgen/webworkers.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kernel/status.h"

namespace {

// A worker's share below this many classes costs more in parsing the whole
// stream than it saves.
constexpr int kClassesPerWorker = 64;
// More workers than this gain nothing on the disks we write to: the run's
// own process and the file system's journal set the pace.
constexpr int kMaxWorkers = 8;

int classesPerWorker = kClassesPerWorker;
int maxWorkers = 0;

// The processors this process may run on (its affinity mask, which a run
// under taskset or in a container's share of the machine narrows), else the
// machine's: a worker beyond them only parses the stream once more.
long ProcessorsToRunOn()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return ::sysconf(_SC_NPROCESSORS_ONLN);
}

// A worker's lines: "w <class number>" for a class written, "h <class
// number>" for one handed over to the run's process, "p" when the
// pages of its share are in place, "c" when its charts are, and at its end
// "e <status> <diagnostic>". The run's process sends single bytes: go, stop,
// and keep (the charts drawn).
constexpr char kWrote = 'w';
constexpr char kHandedOver = 'h';
constexpr char kPagesInPlace = 'p';
constexpr char kChartsInPlace = 'c';
constexpr char kEnd = 'e';
constexpr char kGo = 'g';
constexpr char kStop = 's';
constexpr char kKeep = 'k';

// The groups of folders that the processes claim: many more than there are
// workers, so that claiming evens out the work.
constexpr int kFolderGroups = 1024;

bool WriteAllTo(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t put = ::send(fd, data, size, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

TWebWorkers::~TWebWorkers()
{
    if (self >= 0)
        return;
    StopAll();
    for (TWorker& w : workers)
        Reap(w);
    if (owners != nullptr)
        ::munmap(owners, sizeof(int) * kFolderGroups);
}

long TWebWorkers::CountClasses(const char* dxFile)
{
    static const char kClassLine[] = "\n+Class:";
    const int in = ::open(dxFile, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return 0;
    long classes = 0;
    // The buffer starts with a line feed so that the first line counts too;
    // the tail of each read is kept so that a line split by two reads counts.
    const std::size_t keep = sizeof kClassLine - 2;
    std::vector<char> buffer(1 << 16);
    buffer[0] = '\n';
    std::size_t have = 1;
    for (;;) {
        const ssize_t got = ::read(in, buffer.data() + have, buffer.size() - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        have += static_cast<std::size_t>(got);
        const char* const end = buffer.data() + have;
        // The C library's search, which looks at many bytes at a time: the
        // count is made before the workers start, with the run's process
        // alone at work.
        for (const char* at = buffer.data(); at < end;) {
            const void* found = ::memmem(at, static_cast<std::size_t>(end - at), kClassLine, sizeof kClassLine - 1);
            if (found == nullptr)
                break;
            ++classes;
            at = static_cast<const char*>(found) + 1;
        }
        const std::size_t tail = std::min(keep, have);
        std::memmove(buffer.data(), end - tail, tail);
        have = tail;
    }
    ::close(in);
    return classes;
}

int TWebWorkers::WorkersFor(long classes)
{
    long processors = maxWorkers > 0 ? maxWorkers : ProcessorsToRunOn();
    if (maxWorkers == 0)
        processors = std::min<long>(processors, kMaxWorkers);
    const long workers = std::min(processors, classes / classesPerWorker);
    return workers >= 2 ? static_cast<int>(workers) : 0;
}

void TWebWorkers::SetPolicy(int perWorker, int most)
{
    classesPerWorker = perWorker > 0 ? perWorker : kClassesPerWorker;
    maxWorkers = most > 0 ? most : 0;
}

int TWebWorkers::Start(int count)
{
    if (count < 2)
        return -1;
    // The owners of the groups, shared by the run's process and the workers
    // it forks.
    void* shared =
        ::mmap(nullptr, sizeof(int) * kFolderGroups, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        return -1;
    owners = static_cast<int*>(shared);
    for (int g = 0; g < kFolderGroups; ++g)
        owners[g] = kFree;
    const pid_t parent = ::getpid();
    for (int k = 0; k < count; ++k) {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
            break;
        const pid_t pid = ::fork();
        if (pid < 0) {
            ::close(pair[0]);
            ::close(pair[1]);
            break;
        }
        if (pid == 0) {
            // The worker dies with the run's process, and keeps no end of
            // the sockets of the workers before it.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(1);
            for (TWorker& w : workers)
                ::close(w.fd);
            workers.clear();
            ::close(pair[0]);
            fd = pair[1];
            self = k;
            shares = count;
            return k;
        }
        ::close(pair[1]);
        TWorker w;
        w.pid = pid;
        w.fd = pair[0];
        workers.push_back(w);
    }
    // Each worker took its share of `count`: with one missing the run goes
    // on without workers. One worker alone would only add its parsing to the
    // run's.
    if (workers.size() != static_cast<std::size_t>(count) || count < 2) {
        StopAll();
        for (TWorker& w : workers)
            Reap(w);
        workers.clear();
        stopped = 0;
        ::munmap(owners, sizeof(int) * kFolderGroups);
        owners = nullptr;
        return -1;
    }
    shares = count;
    return -1;
}

int TWebWorkers::GroupOf(const String& folder)
{
    // FNV-1a over the folder name's bytes.
    std::uint32_t hash = 2166136261u;
    for (const char* c = folder.c_str(); *c != '\0'; ++c)
        hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
    return static_cast<int>(hash % static_cast<std::uint32_t>(kFolderGroups));
}

int TWebWorkers::Claim(const String& folder, int claimer)
{
    if (owners == nullptr)
        return claimer;
    int owner = kFree;
    __atomic_compare_exchange_n(&owners[GroupOf(folder)], &owner, claimer, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
    return owner == kFree ? claimer : owner;
}

int TWebWorkers::OwnerOf(const String& folder) const
{
    if (owners == nullptr)
        return kFree;
    const int group = GroupOf(folder);
    if (!handedOver.empty() && handedOver[group])
        return kRunProcess;
    return __atomic_load_n(&owners[group], __ATOMIC_ACQUIRE);
}

void TWebWorkers::Send(char what)
{
    for (TWorker& w : workers)
        if (!w.ended)
            WriteAllTo(w.fd, &what, 1);
}

void TWebWorkers::Go()
{
    if (!sentGo && !stopped)
        Send(kGo);
    sentGo = 1;
}

void TWebWorkers::StopAll()
{
    if (!stopped)
        Send(kStop);
    stopped = 1;
}

void TWebWorkers::KeepCharts()
{
    if (!stopped)
        Send(kKeep);
    stopped = 1;
}

int TWebWorkers::Writes(int k) const
{
    return k >= 0 && k < Count() && !workers[k].ended;
}

bool TWebWorkers::ReadLine(TWorker& w, std::string& line)
{
    for (;;) {
        const std::size_t end = w.pending.find('\n');
        if (end != std::string::npos) {
            line.assign(w.pending, 0, end);
            w.pending.erase(0, end + 1);
            return true;
        }
        char chunk[512];
        const ssize_t got = ::read(w.fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        w.pending.append(chunk, static_cast<std::size_t>(got));
    }
}

int TWebWorkers::Written(int k, long index, const String& folder)
{
    if (!Writes(k))
        return 0;
    TWorker& w = workers[k];
    std::string line;
    bool read = ReadLine(w, line);
    // A worker that gave up its share puts its pages in place before it
    // ends.
    while (read && line == std::string(1, kPagesInPlace)) {
        TakeLine(w, line);
        read = ReadLine(w, line);
    }
    if (read && line.size() > 2 && (line[0] == kWrote || line[0] == kHandedOver) &&
        std::atol(line.c_str() + 2) == index) {
        if (line[0] == kWrote)
            return 1;
        MarkHandedOver(folder);
        return 0;
    }
    if (read && !line.empty() && line[0] == kEnd) {
        TakeEnd(w, line);
    } else if (read) {
        // A word about another class: the two sides no longer agree on the
        // stream. The worker is stopped and its word is not taken.
        ::kill(w.pid, SIGKILL);
        w.ended = 1;
        w.status = ESP_GENERAL_FAILURE;
        w.diagnostic = "a web worker lost its place in the stream";
    }
    Reap(w);
    return 0;
}

void TWebWorkers::TakeEnd(TWorker& w, const std::string& line)
{
    w.ended = 1;
    w.status = std::atoi(line.c_str() + 2);
    const std::size_t text = line.find(' ', 2);
    if (text != std::string::npos)
        w.diagnostic = line.substr(text + 1);
}

void TWebWorkers::TakeLine(TWorker& w, const std::string& line)
{
    if (line.empty())
        return;
    if (line[0] == kEnd)
        TakeEnd(w, line);
    else if (line[0] == kPagesInPlace)
        w.pagesInPlace = 1;
    else if (line[0] == kChartsInPlace)
        w.charted = 1;
}

void TWebWorkers::Gone(TWorker& w)
{
    if (w.ended)
        return;
    // Gone without its end line: its files may not be in place.
    w.ended = 1;
    w.status = ESP_GENERAL_FAILURE;
    w.diagnostic = w.pagesInPlace ? "a web worker ended without putting its charts in place"
                                  : "a web worker ended without putting its pages in place";
}

void TWebWorkers::Reap(TWorker& w)
{
    if (w.pid < 0)
        return;
    std::string line;
    while (!w.ended && ReadLine(w, line))
        TakeLine(w, line);
    Gone(w);
    ::close(w.fd);
    w.fd = -1;
    int ignored;
    while (::waitpid(w.pid, &ignored, 0) < 0 && errno == EINTR) {}
    w.pid = -1;
}

int TWebWorkers::AwaitPages(ESP& failure)
{
    int result = 1;
    for (TWorker& w : workers) {
        std::string line;
        while (!w.ended && !w.pagesInPlace) {
            if (!ReadLine(w, line))
                Gone(w);
            else
                TakeLine(w, line);
        }
        if (w.status != 0 && result) {
            failure.Fail(w.status, w.diagnostic.c_str());
            result = 0;
        }
    }
    return result;
}

int TWebWorkers::Charted(int k) const
{
    return k >= 0 && k < Count() && workers[k].charted && workers[k].status == 0;
}

int TWebWorkers::Finish(ESP& failure)
{
    int result = 1;
    for (TWorker& w : workers) {
        Reap(w);
        if (w.status != 0 && result) {
            failure.Fail(w.status, w.diagnostic.c_str());
            result = 0;
        }
    }
    return result;
}

char TWebWorkers::WaitForByte()
{
    char what = 0;
    for (;;) {
        const ssize_t got = ::read(fd, &what, 1);
        if (got < 0 && errno == EINTR)
            continue;
        return got == 1 ? what : 0;
    }
}

int TWebWorkers::WaitForGo()
{
    if (WaitForByte() == kGo)
        return 1;
    stopped = 1;
    return 0;
}

int TWebWorkers::WaitForKeep()
{
    return WaitForByte() == kKeep ? 1 : 0;
}

int TWebWorkers::StopAsked()
{
    if (stopped)
        return 1;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0)
        stopped = 1;  // "stop", or the run's process gone
    return stopped;
}

void TWebWorkers::SendLine(const std::string& line)
{
    WriteAllTo(fd, line.data(), line.size());
}

void TWebWorkers::PagesInPlace()
{
    SendLine({kPagesInPlace, '\n'});
}

void TWebWorkers::ChartsInPlace()
{
    SendLine({kChartsInPlace, '\n'});
}

void TWebWorkers::Wrote(long index)
{
    SendLine(std::string(1, kWrote) + " " + std::to_string(index) + "\n");
}

void TWebWorkers::MarkHandedOver(const String& folder)
{
    if (handedOver.empty())
        handedOver.assign(kFolderGroups, 0);
    handedOver[GroupOf(folder)] = 1;
}

void TWebWorkers::HandOver(const String& folder, long index)
{
    MarkHandedOver(folder);
    SendLine(std::string(1, kHandedOver) + " " + std::to_string(index) + "\n");
}

void TWebWorkers::End(int status, const char* diagnostic)
{
    std::string text = diagnostic != nullptr ? diagnostic : "";
    std::replace(text.begin(), text.end(), '\n', ' ');
    SendLine(std::string(1, kEnd) + " " + std::to_string(status) + " " + text + "\n");
    ::_exit(0);
}
