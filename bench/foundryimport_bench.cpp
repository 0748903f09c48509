// The class foundry's Tools > Import... of a DX file into an empty project
// window (the file read, every class stored by the update engine, and the
// window taking a row for each class the run stored), against the same import
// engine over the same file with no window to tell, on the same repository
// on SQLite.
//
// A first import, untimed, stores the file's classes; every round then
// replaces them on each side, in turn: the window's import into a new empty
// project window, the engine's alone with no window and no status dialog
// (the engine's own time), and the engine's alone with the status dialog the
// window's import shows. Offscreen, in this process. The benchmark prints the
// best processor and wall time of each side, the classes each side counted
// (the window's rows, the classes the engine's updater stored) and the ratio
// of the window to the engine's own time.
//
//   foundryimport_bench input.dx
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <QApplication>

#include "appframe/dialogs/progressdialog.h"
#include "foundry/projectwindow.h"
#include "foundrybench_host.h"
#include "kernel/linereader.h"
#include "model/dxreader.h"
#include "model/updateengine.h"

namespace {

constexpr int kRounds = 3;

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The classes the DX file holds.
int ClassesIn(const char* path)
{
    std::ifstream in(path);
    int classes = 0;
    for (std::string line; std::getline(in, line);)
        classes += line.rfind("+Class:", 0) == 0;
    return classes;
}

// The engine's side: an update engine that counts the classes it stores.
class TCountingUpdateEngine : public TUpdateEngine {
public:
    using TUpdateEngine::TUpdateEngine;
    int stored = 0;

    int EndClass(TClassRecord* record) override
    {
        const int ok = TUpdateEngine::EndClass(record);
        stored += ok != 0;
        return ok;
    }
};

int ImportAlone(TFoundryBenchHost& host, const char* path, TZorvaneStatusDialog* status)
{
    TReader reader(path, nullptr);
    if (reader.Error())
        return -1;
    TCountingUpdateEngine updater(&host.Database());
    TImportEngine importer(&host.System(), &reader, &updater, status, 0);
    return importer.Run() ? updater.stored : -1;
}

struct TSide {
    double processor = 1e9;
    double wall = 1e9;
    int classes = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: foundryimport_bench input.dx\n");
        return 2;
    }
    const char* dx = argv[1];
    const int inFile = ClassesIn(dx);
    TFoundryBenchHost host("foundryimport_bench");
    if (!host.Start())
        return 1;
    TFoundryFrame* frame = &host.Frame();
    if (ImportAlone(host, dx, nullptr) <= 0) {
        std::fprintf(stderr, "foundryimport_bench: the first import of %s failed\n", dx);
        return 1;
    }
    TSide window, alone, shown;
    for (int round = 0; round < kRounds; ++round) {
        frame->Open(nullptr, nullptr);
        auto* project = dynamic_cast<TProjectWindow*>(frame->MDIGetActive());
        if (project == nullptr) {
            std::fprintf(stderr, "foundryimport_bench: no project window\n");
            return 1;
        }
        double cpu = ProcessorSeconds();
        double wall = WallSeconds();
        project->ImportFile(dx, 0);
        QCoreApplication::processEvents();
        window.processor = std::min(window.processor, ProcessorSeconds() - cpu);
        window.wall = std::min(window.wall, WallSeconds() - wall);
        window.classes = project->GetList().GetItemCount();
        project->Dirty(0);
        project->Close();
        QCoreApplication::processEvents();

        cpu = ProcessorSeconds();
        wall = WallSeconds();
        alone.classes = ImportAlone(host, dx, nullptr);
        alone.processor = std::min(alone.processor, ProcessorSeconds() - cpu);
        alone.wall = std::min(alone.wall, WallSeconds() - wall);

        // The engine alone with the status dialog of the window's import.
        TZorvaneStatusDialog status(frame, &host.System(), 109);
        cpu = ProcessorSeconds();
        wall = WallSeconds();
        shown.classes = ImportAlone(host, dx, &status);
        shown.processor = std::min(shown.processor, ProcessorSeconds() - cpu);
        shown.wall = std::min(shown.wall, WallSeconds() - wall);
    }
    host.Close();
    const int boxes = host.Boxes();
    if (window.classes != inFile || alone.classes != inFile || shown.classes != inFile || boxes != 0) {
        std::fprintf(stderr,
            "foundryimport_bench: %d classes in the file, %d rows, %d and %d stored alone, %d message boxes\n", inFile,
            window.classes, alone.classes, shown.classes, boxes);
        return 1;
    }
    std::printf("DX file            %s, %d classes, each round replacing them\n", dx, inFile);
    std::printf("best of %2d rounds  processor      wall\n", kRounds);
    std::printf("window's import    %9.3f s  %7.3f s  %d rows\n", window.processor, window.wall, window.classes);
    std::printf("engine alone       %9.3f s  %7.3f s  %d classes stored\n", alone.processor, alone.wall, alone.classes);
    std::printf("  with its dialog  %9.3f s  %7.3f s  %d classes stored\n", shown.processor, shown.wall, shown.classes);
    std::printf("ratio to alone     %9.2f    %7.2f\n", alone.processor > 0 ? window.processor / alone.processor : 0.0,
        alone.wall > 0 ? window.wall / alone.wall : 0.0);
    return 0;
}
