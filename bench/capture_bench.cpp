// The capture's throughput over a whole header tree: every file parsed into
// one symbol table, then every captured class exported as DX into memory,
// against Universal Ctags indexing the same files in the same run. Prints
// both times and the ratio, and for each tool the files read whole and the
// classes and functions found.
//
//   capture_bench [tree [dictionary.ini]]
//
// By default the tree is the FLTK headers (/usr/include/FL, Debian
// libfltk1.3-dev) with FL_EXPORT as a modifier; a named tree is read with the
// words of the [CaptureDictionary] section of the named INI file. Headers
// are the files ending in .h, .H, .hh, .hpp or .hxx below the tree. Ctags is
// /usr/bin/ctags unless ZRVN_CTAGS names another.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "capture/capturedict.h"
#include "capture/captureparser.h"
#include "capture/ficaptureoptions.h"
#include "capture/fiexport.h"
#include "capture/symboltable.h"
#include "capture/tokens.h"
#include "kernel/capturelog.h"
#include "kernel/inifile.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

struct Counts {
    double exportTime = 0;  // of the capture's total
    int filesWhole = 0;
    int classes = 0;
    int functions = 0;
};

std::vector<std::string> Headers(const fs::path& tree)
{
    static const std::set<std::string> extensions = {".h", ".H", ".hh", ".hpp", ".hxx"};
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(tree)) {
        if (entry.is_regular_file() && extensions.count(entry.path().extension().string()) != 0)
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Parse, symbol table and DX export of every file; the DX text's size in
// `bytes`.
Counts Capture(const std::vector<std::string>& files, TAbsCaptureDict& dictionary, size_t& bytes)
{
    Counts counts;
    TFICaptureOptions options;
    TCaptureLogfile log(nullptr);
    TCaptureSymbolTable table(nullptr);
    TCaptureParser parser(&options, &table, &dictionary, &log);
    table.SetCaptureParser(&parser);
    for (const std::string& file : files) {
        if (!table.OpenFile(file.c_str(), 1, 0))
            continue;
        parser.ClearError();
        counts.filesWhole += parser.Parse() == 1 ? 1 : 0;
        table.CloseFile();
    }
    const auto exportStart = Clock::now();
    std::ostringstream dx;
    TFIExportEngine engine(&table, &options, &log, dx);
    for (CsrClass* cls : table.GetClassList()) {
        if (!engine.ExportClass(cls))
            std::fprintf(stderr, "capture_bench: class %s failed with status %d\n", cls->name, engine.Status());
        if (cls->classType != CLASSTYPE_FNGROUP)
            ++counts.classes;
        counts.functions += cls->functions.Count();
    }
    bytes = dx.str().size();
    counts.exportTime = Seconds(exportStart);
    table.Reset();
    return counts;
}

// Runs ctags over the files into `tags`; false when it cannot be run.
bool RunCtags(const std::string& ctags, const std::string& list, const std::string& tags)
{
    std::vector<std::string> args = {
        ctags, "--languages=C++", "--langmap=C++:+.H", "--kinds-C++=+p", "--fields=+K", "-f", tags, "-L", list};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, ctags.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The kinds of the tags file: classes and structs, functions and prototypes,
// and the files that have a tag.
Counts CountTags(const std::string& tags)
{
    Counts counts;
    std::set<std::string> files;
    std::ifstream in(tags);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '!')
            continue;
        const size_t first = line.find('\t');
        const size_t second = line.find('\t', first + 1);
        const size_t fields = line.find(";\"\t");
        if (first == std::string::npos || second == std::string::npos || fields == std::string::npos)
            continue;
        files.insert(line.substr(first + 1, second - first - 1));
        const std::string rest = line.substr(fields + 3);
        const std::string kind = rest.substr(0, rest.find('\t'));
        if (kind == "class" || kind == "struct")
            ++counts.classes;
        else if (kind == "function" || kind == "prototype")
            ++counts.functions;
    }
    counts.filesWhole = static_cast<int>(files.size());
    return counts;
}

}  // namespace

int main(int argc, char** argv)
{
    const fs::path tree = argc > 1 ? argv[1] : "/usr/include/FL";
    const char* ctagsEnv = std::getenv("ZRVN_CTAGS");
    const std::string ctags = ctagsEnv != nullptr && *ctagsEnv != '\0' ? ctagsEnv : "/usr/bin/ctags";
    std::error_code error;
    if (!fs::is_directory(tree, error)) {
        std::fprintf(stderr, "capture_bench: %s is no folder (install libfltk1.3-dev or name a tree)\n", tree.c_str());
        return 1;
    }
    TIniFile ini(argc > 2 ? argv[2] : nullptr);
    TCaptureDictTable dictionary(argc > 2 ? &ini : nullptr);
    if (argc <= 2)
        dictionary.Add("FL_EXPORT", TK_MODIFIER);
    const std::vector<std::string> files = Headers(tree);

    size_t bytes = 0;
    const auto captureStart = Clock::now();
    const Counts capture = Capture(files, dictionary, bytes);
    const double captureTime = Seconds(captureStart);

    const fs::path work = fs::temp_directory_path() / ("zrvn-capturebench-" + std::to_string(::getpid()));
    fs::create_directories(work);
    const std::string list = (work / "files").string();
    const std::string tags = (work / "tags").string();
    {
        std::ofstream out(list);
        for (const std::string& file : files)
            out << file << '\n';
    }
    const auto ctagsStart = Clock::now();
    const bool ran = RunCtags(ctags, list, tags);
    const double ctagsTime = Seconds(ctagsStart);
    const Counts indexed = ran ? CountTags(tags) : Counts{};
    fs::remove_all(work, error);
    if (!ran) {
        std::fprintf(stderr, "capture_bench: %s could not be run\n", ctags.c_str());
        return 1;
    }

    std::printf("tree               %s, %zu headers\n", tree.c_str(), files.size());
    std::printf("capture            %.3f s: %d files read whole, %d classes, %d functions, %zu bytes of DX\n",
        captureTime, capture.filesWhole, capture.classes, capture.functions, bytes);
    std::printf("  of which export  %.3f s\n", capture.exportTime);
    std::printf("ctags              %.3f s: %d files with tags, %d classes, %d functions\n", ctagsTime,
        indexed.filesWhole, indexed.classes, indexed.functions);
    std::printf("ratio to ctags     %.2f\n", captureTime / ctagsTime);
    return 0;
}
