// The worker processes of a large web run: the class pages written by
// several processes side by side.
//
// A run over many classes forks a few workers before it reads the DX stream.
// Each worker reads the whole stream itself, with its own reader, page writer
// and templates, and writes the pages of its share of the classes; it passes
// over the members of a class whose folder another process has claimed. The
// classes fall into groups by a hash of their folder name; the first process
// to reach a class of a group that nobody has claimed claims the group
// (`Claim`) and writes every class of it, so that two classes that share a
// folder are written by one process, in stream order, as a single process
// would, and a process that is ahead takes more of the work. The run's own
// process reads the stream too. It sets the web up, then lets the workers
// go, and for each class in turn either claims its group and writes it, or
// waits for the word of the worker that claimed it (passing over the
// class's members meanwhile, and reading the class again when the worker
// hands it back); it enters the class in the class list and the hierarchy
// as before, and writes the lists and the charts at the end, after every
// worker has put its pages in place.
// Warnings, progress and the cancel stay with the run's process, in class
// order.
//
// In a replace run a worker also draws the hierarchy charts and tiles of the
// classes of its share once its pages are in place: it knows the whole
// relation, as it read the whole stream. They wait in its batch until the
// run's process has written its lists and says to keep them; a run that is
// cancelled or fails before its charts has them dropped. The run's process
// draws the charts of every share whose worker did not put them in place.
//
// A worker shows nothing: any question, warning or failure ends its share.
// It puts the pages it wrote in place and says so, and the run's process
// writes that class and every later class of the share itself, where the
// user sees the warning and chooses as in a run without workers (the run's
// process puts its files in place last, so its copy of a class a worker left
// half-written wins). A worker that dies without saying that its pages are in
// place fails the run.
//
// Workers are separate processes, not threads, because a run's writers keep
// their state (templates, literals, the thread's output batch) in objects
// that were made for one thread; a forked worker has its own copy of all of
// it. A worker is killed when the run's process dies, and ends with _exit,
// running nothing of its parent's clean-up. The two sides talk over a socket
// pair: the run's process sends "go" or "stop", a worker sends one line per
// class written and one line at its end.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "kernel/esp.h"
#include "kernel/string.h"

class TWebWorkers {
public:
    TWebWorkers() = default;
    TWebWorkers(const TWebWorkers&) = delete;
    TWebWorkers& operator=(const TWebWorkers&) = delete;
    // In the run's process: stops the workers still running and waits for
    // them.
    ~TWebWorkers();

    // The classes of a DX file: its lines that begin a class.
    static long CountClasses(const char* dxFile);
    // The workers for a run of `classes` classes: none below two workers'
    // worth of classes, else one per processor up to a bound.
    static int WorkersFor(long classes);
    // For tests: a worker per `classesPerWorker` classes, at most
    // `maxWorkers` (0: the machine's processors), whatever the machine has.
    // (0, 0) restores the default.
    static void SetPolicy(int classesPerWorker, int maxWorkers);

    // Forks `count` workers. Answers, in a worker, its number (from 0); in
    // the run's process -1. A worker that cannot be forked is left out:
    // `Count` says how many run (0: the run goes on without workers).
    int Start(int count);
    int Count() const { return shares; }
    // The owner of no group yet, and the run's own process as an owner.
    static constexpr int kFree = -1;
    static constexpr int kRunProcess = -2;
    // The owner of the group of the folder `folder`: `claimer` (a worker's
    // number or `kRunProcess`) when the group was free, else the process
    // that claimed it first. Every process claims in stream order, so the
    // first class of a group is the one that decides.
    int Claim(const String& folder, int claimer);
    // The owner of the folder's group so far, or `kFree`; `kRunProcess` for
    // a group handed over (`HandOver`) in this process's knowledge: in the
    // worker that handed it over and, once told, in the run's process.
    int OwnerOf(const String& folder) const;

    // ---- the run's process

    // The web is set up: the workers may write.
    void Go();
    // The workers stop after the class they are writing.
    void StopAll();
    // Worker `k` still writes its share.
    int Writes(int k) const;
    // Waits for worker `k`'s word on class `index` of the folder `folder`,
    // the next class of its share: 1 when its pages are written; 0 when the
    // worker handed the class over (the run's process writes it, as it
    // writes every later class of the group and draws their charts) or has
    // ended before it (the run's process writes that class, and the rest of
    // the share).
    int Written(int k, long index, const String& folder);
    // Waits until every worker has put its pages in place or ended. 1 when
    // none failed; else 0 with the first failure in `failure`.
    int AwaitPages(ESP& failure);
    // The workers put the charts they drew in place (sent instead of a stop).
    void KeepCharts();
    // Waits for every worker to end. 1 when each one put its pages in place;
    // else 0 with the first failure in `failure`.
    int Finish(ESP& failure);
    // After `Finish`: worker `k` put the charts of its share in place.
    int Charted(int k) const;

    // ---- a worker

    // Waits for the run's process: 1 go, 0 stop (or the run's process gone).
    int WaitForGo();
    // The run's process asked the workers to stop.
    int StopAsked();
    // The pages of class `index` are written.
    void Wrote(long index);
    // Class `index`, of the folder `folder`, is the run's process's to write:
    // it needs the user, or its group was handed over before. The worker
    // stays the group's owner to the other processes, writes no more of it
    // and hands over each later class of it, and goes on with the rest of
    // its share. The run's process puts its own pages in place after every
    // worker's.
    void HandOver(const String& folder, long index);
    // The pages of the share are in place.
    void PagesInPlace();
    // Waits for the run's process to say whether the charts drawn are kept:
    // 1 keep, 0 drop (a stop, or the run's process gone).
    int WaitForKeep();
    // The charts of the share are in place.
    void ChartsInPlace();
    // Tells the run's process how the worker's files were put in place
    // (`status` 0: all of them) and ends the process.
    [[noreturn]] void End(int status, const char* diagnostic);

private:
    struct TWorker {
        pid_t pid = -1;
        int fd = -1;
        std::string pending;   // bytes read after the last whole line
        int ended = 0;         // its end line was read, or it is gone
        int pagesInPlace = 0;  // its "p" line was read
        int charted = 0;       // its "c" line was read
        int status = 0;        // the status its end line gave
        std::string diagnostic;
    };
    // The next line from worker `w`; false at its end (the socket closed).
    bool ReadLine(TWorker& w, std::string& line);
    // Takes the status and diagnostic of an end line.
    static void TakeEnd(TWorker& w, const std::string& line);
    // Takes a line read after the worker's last class.
    static void TakeLine(TWorker& w, const std::string& line);
    // The worker's socket closed: gone, with its end line or without.
    static void Gone(TWorker& w);
    // Reads worker `w`'s lines up to its end line, and reaps it.
    void Reap(TWorker& w);
    void Send(char what);
    // In a worker: the next byte from the run's process; 0 when it is gone.
    char WaitForByte();
    void SendLine(const std::string& line);

    // The group of a folder name.
    static int GroupOf(const String& folder);
    void MarkHandedOver(const String& folder);

    std::vector<TWorker> workers;
    // The owners of the groups, in memory shared by every process of the
    // run; null without workers.
    int* owners = nullptr;
    // The groups handed over to the run's process, as this process knows.
    std::vector<char> handedOver;
    // In a worker: its number and its end of the socket pair; -1 in the
    // run's process.
    int self = -1;
    int fd = -1;
    // The number of shares: the workers of the run.
    int shares = 0;
    int stopped = 0;
    int sentGo = 0;
};
