/*
 * Helpers for timing repository work: import and export run the DX engines and turn a failed
 * engine's state into a line of text through Why. Seconds wraps a piece of work and yields a
 * Timing, KeepBest folds repeated timings into one, and Line and Ratio print the results.
 * TBenchScratch redirects the per-user configuration folder by changing the process environment,
 * so it has to exist before anything reads that variable. ScaledCopy works on DX text alone and
 * needs no repository.
 */
#include "benchrepo.h"

#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kernel/esp.h"
#include "kernel/linereader.h"
#include "kernel/string.h"
#include "model/classref.h"
#include "model/dxreader.h"
#include "model/dxwriter.h"
#include "model/updateengine.h"
#include "rawbaseline.h"

std::string Why(const ESP& esp)
{
    // Location and diagnostic may each be null and are then left out, so the shortest result is
    // just "status N".
    std::string text = "status " + std::to_string(esp.Status());
    if (esp.LocMsg())
        text += std::string(" at ") + esp.LocMsg();
    if (esp.DiagMsg())
        text += std::string(": ") + esp.DiagMsg();
    return text;
}

bool Import(TSystem& system, TZorvaneDatabase& db, const char* file, std::string& error)
{
    TReader reader(file, nullptr);
    if (reader.Error()) {
        error = "cannot read " + std::string(file) + " (" + Why(reader) + ")";
        return false;
    }
    TUpdateEngine engine(&db);
    TImportEngine import(&system, &reader, &engine, nullptr, 0);
    if (!import.Run()) {
        error = "import failed, " + Why(import);
        return false;
    }
    return true;
}

namespace {

double ProcessorSeconds()
{
    timespec now{};
    // This clock sums the processor time of all threads in the process, so the cpu figure can
    // exceed the wall time.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

Timing Seconds(const std::function<bool()>& work, bool& ok)
{
    const double cpu = ProcessorSeconds();
    auto start = std::chrono::steady_clock::now();
    // A time is returned even when the work fails, so callers must look at `ok` before using it.
    ok = work();
    Timing t;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.cpu = ProcessorSeconds() - cpu;
    return t;
}

void KeepBest(Timing& kept, const Timing& t)
{
    // Wall and cpu are kept independently and may come from different runs: 2.0/1.5 followed by
    // 1.8/1.6 leaves 1.8/1.5. A negative value means none yet and is always replaced.
    if (kept.wall < 0 || t.wall < kept.wall)
        kept.wall = t.wall;
    if (kept.cpu < 0 || t.cpu < kept.cpu)
        kept.cpu = t.cpu;
}

bool Export(TZorvaneDatabase& db, const TRepositoryRows& rows, const char* file, std::string& error)
{
    TClassRefList list;
    for (const TClassRecord& row : rows.classes) {
        // Each entry reads "+<qualified name>@<class id>", for example "+Shape@1042".
        String entry("+");
        entry += row.QualifiedName();
        entry += "@";
        entry << static_cast<unsigned long>(row.cid);
        list.Add(entry.C_Str(), 1);
    }
    std::error_code ec;
    TExportOptions options;
    options.OutputFile = std::filesystem::absolute(file, ec).c_str();
    options.Overwrite = Yes;
    options.CreateDirectory = Yes;
    TExportEngine engine(&db, &options, nullptr, 0);
    if (!engine.Run(&list)) {
        error = "export failed, " + Why(engine);
        return false;
    }
    return true;
}

void Line(const char* label, const Timing& t, const std::string& what)
{
    std::printf("%-6s %9.3f s  (cpu %7.3f s)  %s\n", label, t.wall, t.cpu, what.c_str());
}

void Ratio(const char* what, const Timing& time, const Timing& baseline, const char* baselineName)
{
    // A baseline that is zero or still -1 prints 0.00 instead of dividing by it.
    std::printf("ratio  %9.2f    (cpu %7.2f)    %s / %s\n", baseline.wall > 0 ? time.wall / baseline.wall : 0.0,
        baseline.cpu > 0 ? time.cpu / baseline.cpu : 0.0, what, baselineName);
}

TBenchScratch::TBenchScratch(const char* prefix)
{
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp overwrites the X's in place, hence the mutable buffer. On failure `path` stays empty
    // and the environment is left unchanged.
    if (!mkdtemp(pattern.data()))
        return;
    path = pattern;
    setenv("XDG_CONFIG_HOME", (path + "/config").c_str(), 1);
}

TBenchScratch::~TBenchScratch()
{
    // An empty path means no folder was made, so there is nothing to remove.
    if (path.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

// A copy of the DX file `input` holding it `times` times, the classes of the
// k-th copy renamed with the suffix "_k" (k > 0), so that each is new.
bool ScaledCopy(const char* input, int times, const std::string& output, std::string& error)
{
    std::ifstream in(input, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    // A file that cannot be opened sets failbit without eofbit, which is what this catches.
    if (!in && !in.eof()) {
        error = "cannot read " + std::string(input);
        return false;
    }
    const std::string text = whole.str();
    std::ofstream out(output, std::ios::binary);
    for (int k = 0; k < times; ++k) {
        // The first copy is written byte for byte, keeping the original class names.
        if (k == 0) {
            out << text;
            continue;
        }
        const std::string suffix = "_" + std::to_string(k);
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            // +Class:"Name",Replace,Create
            const std::string start = "+Class:\"";
            if (line.compare(0, start.size(), start) == 0) {
                // The search starts after the opening quote, so for k = 2 `+Class:"Foo",Replace`
                // has its closing quote at 11 and becomes `+Class:"Foo_2",Replace`. Other lines
                // pass unchanged, even if they mention a class.
                std::size_t close = line.find('"', start.size());
                if (close != std::string::npos)
                    line.insert(close, suffix);
            }
            out << line << '\n';
        }
    }
    // Closing flushes the buffer first, so that a late write error still shows in the check below.
    out.close();
    if (!out) {
        error = "cannot write " + output;
        return false;
    }
    return true;
}
