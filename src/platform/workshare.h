// Work shared out among a few threads: the pieces of a long step that need
// nothing of each other (emptying the folders of an old class web, drawing
// and encoding chart tiles) done side by side, the step over when every piece
// is done.
//
// `SceShareWork` runs `work(helper, index)` once for every index below
// `count`, on the calling thread and on at most `helpers` more threads (never
// more than the machine has processors besides the caller's); `helper` is
// the number of the thread doing the piece, 0 for the caller, below
// `SceWorkThreads(helpers)`, so that a caller can keep one set of tools per
// thread. Pieces are taken in index order, each by one thread; a thread that
// cannot be started leaves its share to the others. The call returns when
// every piece has run. `work` must not throw, and whatever it touches besides
// its own piece and its thread's tools must be safe to use from several
// threads at once.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

// The threads that `SceShareWork` may use with `helpers`: the caller's and
// the helpers that the machine's processors allow.
unsigned SceWorkThreads(unsigned helpers);

void SceShareWork(
    std::size_t count, unsigned helpers, const std::function<void(unsigned helper, std::size_t index)>& work);

// Threads made ahead of the work they will be given.
//
// Making a thread takes the dynamic loader's lock (for the thread's own
// storage), which a library being loaded holds for the whole of its load: a
// run that loads a large library on one thread while its own thread starts
// others would wait for the load at each start. A run that will start a few
// threads while such a load goes on makes them first, as a reserve
// (`TThreadReserve`), then starts the load. `SceStartThread` gives a job to a
// thread of the reserve while one is left, else starts a new thread.
//
// A reserve is the process's while it lives (one at a time; a second one
// made while the first lives stays empty). Its threads that were not given
// a job end with it.
class TThreadReserve {
public:
    explicit TThreadReserve(unsigned count);
    TThreadReserve(const TThreadReserve&) = delete;
    TThreadReserve& operator=(const TThreadReserve&) = delete;
    ~TThreadReserve();

private:
    bool installed = false;
};

// A thread running one job: a thread of the reserve or a new one. Joined by
// `Join` or at its end.
class TJobThread {
public:
    TJobThread();
    TJobThread(TJobThread&& other) noexcept;
    TJobThread& operator=(TJobThread&& other) noexcept;
    ~TJobThread();

    bool Joinable() const;
    void Join();

    struct TParked;

private:
    friend TJobThread SceStartThread(std::function<void()> job);
    std::unique_ptr<TParked> parked;
};

// Runs `job` on a thread of the reserve, or on a new thread; throws
// std::system_error when no thread could be made, as std::thread does.
TJobThread SceStartThread(std::function<void()> job);
