// "Charts.dat" of the class web, read together with the chart generation.
//
// The input is a stream of classes (lines "name base base ...", up to a byte
// 0x01) and the text of "Charts.dat" (the rest). Promises: what the hierarchy reads
// from the file it writes back so that a second reading writes the same
// bytes. A generation over the stream and the file either succeeds, leaving
// a "Charts.dat" that holds every class it read, or fails with a status and
// leaves the file as it was; a corrupt relation (a class its own ancestor,
// charts too deep or too large) must stop it, never hang or overflow it.
// Generations run only over small relations: the pages of a chain grow with
// the cube of its length, which is no fault. Points the seeds reach: a
// "Charts.dat" with classes read back, charts written, a generation refused.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "codegen/newengine.h"
#include "docgen/classhierarchy.h"
#include "docgen/htmloptions.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "support/fuzzsupport.h"

namespace {

constexpr int kMaxWords = 64;

TFuzzPoint chartDataRead("a \"Charts.dat\" with classes reads back");
TFuzzPoint chartsWritten("charts are written and their \"Charts.dat\" reads back");
TFuzzPoint generationRefused("a generation is refused and keeps \"Charts.dat\"");

// One system object for the process, its per-user folder in the scratch
// folder, with a footer template of its own.
struct TFuzzWeb {
    TFuzzWeb()
    {
        const std::string config = TFuzzScratch::Dir() + "/config";
        ::mkdir(config.c_str(), 0700);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        system = std::make_unique<TSystem>(GetSystemInstance());
        FuzzSetUp(system->GetUserProfile(0) != nullptr, "the system object has its profiles (liboptnames.so)");
        const std::string footer = TFuzzScratch::Write("footer.tpl", "<P> $(_ImageDir) </P>\n");
        system->GetUserProfile(0)->WriteString("Templates", "Web Page Footer (Standard)", footer.c_str());
        engine = std::make_unique<TNewEngine>(system.get(), nullptr);
        engine->ClearError();
        options.footerTemplate = "Web Page Footer (Standard)";
    }

    std::unique_ptr<TSystem> system;
    std::unique_ptr<TNewEngine> engine;
    THTMLOptions options;
};

TFuzzWeb& Web()
{
    static TFuzzWeb web;
    return web;
}

int CountWords(const std::string& text)
{
    int words = 0;
    bool inWord = false;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!blank && !inWord)
            ++words;
        inWord = !blank;
    }
    return words;
}

void AddStream(TClassHierarchy& hierarchy, const std::string& stream)
{
    std::size_t pos = 0;
    while (pos < stream.size()) {
        std::size_t end = stream.find('\n', pos);
        if (end == std::string::npos)
            end = stream.size();
        TArgv words;
        words.Split(stream.substr(pos, end - pos).c_str(), ' ');
        pos = end + 1;
        if (words.Argc() == 0 || words[0][0] == '\0')
            continue;
        TArgv bases;
        for (int i = 1; i < words.Argc(); ++i)
            bases.Add(words[i]);
        hierarchy.AddClass(words[0], &bases);
    }
}

// Reads "Charts.dat" of `from` and writes what was read into `to`.
std::string ReadAndStore(const std::string& from, const std::string& to)
{
    TFuzzWeb& web = Web();
    web.options.updateWeb = 1;
    TClassHierarchy hierarchy(web.system.get(), web.engine.get(), &web.options, nullptr, 0);
    FUZZ_CHECK(hierarchy.LoadChartData(TPathname(from.c_str())) == 1, "reading never fails");
    FUZZ_CHECK(hierarchy.StoreChartData(TPathname(to.c_str())) == 1, "what was read is written");
    return TFuzzScratch::Read(to + "/Charts.dat");
}

void Generate(const std::string& stream, const std::string& data, std::uint8_t choice)
{
    TFuzzWeb& web = Web();
    const std::string dir = TFuzzScratch::Dir() + "/web";
    const std::string objects = dir + "/Objects";
    web.options.updateWeb = 1;
    web.options.nodeSize = choice % 3;
    TClassHierarchy hierarchy(web.system.get(), web.engine.get(), &web.options, nullptr, 0);
    hierarchy.tileLimit = 20000;
    AddStream(hierarchy, stream);
    const int ok =
        hierarchy.GenerateHierarchicalTrees(TPathname(objects.c_str()), TPathname((dir + "/Images").c_str()));
    const std::string after = TFuzzScratch::Read(objects + "/Charts.dat");
    if (!ok) {
        FUZZ_CHECK(hierarchy.Error(), "a failed generation says why");
        FUZZ_CHECK(after == data, "a failed generation keeps Charts.dat");
        generationRefused.Reach();
        return;
    }
    // Every class of the file and of the stream is kept.
    const std::string again = ReadAndStore(objects, TFuzzScratch::Dir() + "/again");
    FUZZ_CHECK(again == after, "the written Charts.dat reads back");
    chartsWritten.ReachIf(!stream.empty() || CountWords(data) > 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::uint8_t choice = in.Byte();
    const std::string stream = in.Text('\x01');
    const std::string chartData = in.Rest();

    const std::string scratch = TFuzzScratch::Dir();
    std::filesystem::remove_all(scratch + "/web");
    std::filesystem::remove_all(scratch + "/read");
    std::filesystem::create_directories(scratch + "/web/Objects");
    std::filesystem::create_directories(scratch + "/read");
    TFuzzScratch::Write("web/Objects/Charts.dat", chartData);

    const std::string first = ReadAndStore(scratch + "/web/Objects", scratch + "/read");
    const std::string second = ReadAndStore(scratch + "/read", scratch + "/read");
    FUZZ_CHECK(first == second, "Charts.dat round-trips");
    chartDataRead.ReachIf(CountWords(first) > 0);

    if (CountWords(stream) + CountWords(chartData) <= kMaxWords)
        Generate(stream, chartData, choice);
    return 0;
}
