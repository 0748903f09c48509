// The class foundry's batch runner over 1,700 selected classes on a
// repository on SQLite: Generate Code run from a project window (the rows'
// references collected, the code generator run, and every 1124 it sends
// relayed by the frame to two project windows that each refresh the row),
// against the same engine over the same class list with no window at all.
//
// Both run in this process, in turn, round after round, offscreen, each
// writing into a folder of its own; the benchmark prints the best processor
// time of each and their ratio, and the files and bytes each side wrote in
// its last round, which must be the same and not none.
//
//   foundrytools_bench [classes]
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QApplication>

#include "codegen/cppengine.h"
#include "codegen/cppoptions.h"
#include "foundry/projectwindow.h"
#include "foundrybench_host.h"
#include "model/classref.h"
#include "support/model/class_builder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultClasses = 1700;
constexpr int kRounds = 5;
// Generate Code's flag word.
constexpr unsigned kGenerateCode = 0x800f;

bool StoreClasses(TZorvaneDatabase& db, int count)
{
    if (!db.BeginTrans())
        return false;
    for (int i = 0; i < count; ++i) {
        const std::string name = "ns" + std::to_string(i % 13) + "::Class" + std::to_string(i);
        TClassBuilder cls(static_cast<ULONG32>(i + 1), name.c_str());
        if (!cls.Store(db)) {
            db.Rollback();
            return false;
        }
    }
    return db.CommitTrans() != 0;
}

TCppOptions BenchOptions()
{
    TCppOptions options;
    options.LegalTemplate = "";
    options.CreateOutputDir = Yes;
    options.OverwriteModified = Yes;
    return options;
}

// Generate Code from the project window (as the runner does once the sheet
// is skipped); 1 when the engine ran without a failure.
int RunFromWindow(TProjectWindow& window, TZorvaneDatabase& db, const fs::path& out)
{
    fs::create_directories(out);
    if (::chdir(out.c_str()) != 0)
        return -1;
    TCppOptions options = BenchOptions();
    TCppEngine engine(&db, &options, nullptr, 0);
    window.RunEngine(&engine, kGenerateCode, 0);
    return engine.Error() ? 0 : 1;
}

// The same engine over the same list with no window to tell.
int RunAlone(TZorvaneDatabase& db, TClassRefList& list, const fs::path& out)
{
    fs::create_directories(out);
    if (::chdir(out.c_str()) != 0)
        return -1;
    TCppOptions options = BenchOptions();
    TCppEngine engine(&db, &options, nullptr, 0);
    return engine.Run(&list) && !engine.Error() ? list.Argc() : -1;
}

// The files under `folder` and their bytes.
struct TWritten {
    int files = 0;
    std::uintmax_t bytes = 0;
};

TWritten WrittenUnder(const fs::path& folder)
{
    TWritten written;
    std::error_code error;
    for (fs::recursive_directory_iterator at(folder, error), end; !error && at != end; at.increment(error))
        if (at->is_regular_file(error)) {
            ++written.files;
            written.bytes += at->file_size(error);
        }
    return written;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultClasses;
    TFoundryBenchHost host("foundrytools_bench");
    if (!host.Start())
        return 1;
    TFoundryFrame* frame = &host.Frame();
    TZorvaneDatabase* db = &host.Database();
    if (!StoreClasses(*db, count)) {
        std::fprintf(stderr, "foundrytools_bench: the repository could not be filled\n");
        return 1;
    }
    // Two windows list every class; the first has them all selected.
    frame->Open(nullptr, nullptr);
    TProjectWindow* first = frame->FindProjectWindow(nullptr);
    frame->Open(nullptr, nullptr);
    TProjectWindow* second = nullptr;
    for (TZorvaneMDIChildIter child(frame); !!child; ++child)
        if (auto* window = dynamic_cast<TProjectWindow*>(static_cast<TZorvaneMDIChild*>(child)); window != first)
            second = window;
    if (first == nullptr || second == nullptr) {
        std::fprintf(stderr, "foundrytools_bench: the project windows could not be made\n");
        return 1;
    }
    TClassRefList list;
    for (int i = 1; i <= count; ++i) {
        const std::string ref = "@" + std::to_string(i);
        first->AddClass(ref.c_str());
        second->AddClass(ref.c_str());
    }
    first->SelectAll(1);
    first->CollectClassRefs(&list, kGenerateCode);
    const fs::path root = host.At("gen");

    double windows = 1e9, alone = 1e9;
    int fromWindow = 0, fromEngine = 0;
    for (int round = 0; round < kRounds; ++round) {
        double start = ProcessorSeconds();
        fromWindow = RunFromWindow(*first, *db, root / ("window" + std::to_string(round)));
        windows = std::min(windows, ProcessorSeconds() - start);
        start = ProcessorSeconds();
        fromEngine = RunAlone(*db, list, root / ("alone" + std::to_string(round)));
        alone = std::min(alone, ProcessorSeconds() - start);
    }
    const TWritten byWindow = WrittenUnder(root / ("window" + std::to_string(kRounds - 1)));
    const TWritten byEngine = WrittenUnder(root / ("alone" + std::to_string(kRounds - 1)));
    const int firstRows = first->GetList().GetItemCount();
    const int secondRows = second->GetList().GetItemCount();
    if (::chdir("/") != 0)
        return 1;
    host.Close();
    const int boxes = host.Boxes();
    // A failure of a run would have been shown in a message box.
    if (fromWindow != 1 || fromEngine != count || firstRows != count || secondRows != count || boxes != 0 ||
        byWindow.files == 0 || byWindow.files != byEngine.files || byWindow.bytes != byEngine.bytes) {
        std::fprintf(stderr,
            "foundrytools_bench: %d classes alone of %d, rows %d and %d, %d message boxes, files %d and %d\n",
            fromEngine, count, firstRows, secondRows, boxes, byWindow.files, byEngine.files);
        return 1;
    }
    std::printf("classes            %d selected, two project windows\n", count);
    std::printf("best of %2d rounds  processor\n", kRounds);
    std::printf("from the window    %9.3f s  %d files, %ju bytes\n", windows, byWindow.files,
        static_cast<std::uintmax_t>(byWindow.bytes));
    std::printf("engine alone       %9.3f s  %d files, %ju bytes\n", alone, byEngine.files,
        static_cast<std::uintmax_t>(byEngine.bytes));
    std::printf("ratio to alone     %9.2f\n", alone > 0 ? windows / alone : 0.0);
    return 0;
}
