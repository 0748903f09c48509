// Fleet intake project files (".zcp") read into a project's file list, the
// list the Files window shows.
//
// The input is the project file, with "{tree}" standing for a folder of the
// target's own that holds a.h, b.cpp, sub/c.hpp and notes.txt, so that
// entries name files that exist. What must hold:
// - every entry the list reads (the class-reference list of the project
//   file's section) is either listed or counted as not added, and the first
//   one counted is the one reported;
// - the list holds full paths of existing headers and sources, each once,
//   each of the type its extension gives, each one a stored entry can carry;
// - reading the project file was no change of the project, and reading it
//   again adds nothing;
// - the list saved and read back into a new project is the same list, with
//   the icon positions when they were saved.
// Points the seeds reach: a file listed, an entry not added, an entry listed
// twice, an icon position kept.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "intake/fiproject.h"
#include "kernel/profile.h"
#include "model/classref.h"
#include "support/fuzzsupport.h"
#include "support/fuzzsystem.h"

namespace {

TFuzzPoint fileListed("a file is listed");
TFuzzPoint entryNotAdded("an entry is not added");
TFuzzPoint listedTwice("an entry names a file listed already");
TFuzzPoint positionKept("an icon position is kept");

// The folder of files, made once; its path.
const std::string& Tree()
{
    static const std::string tree = [] {
        const std::string dir = TFuzzScratch::Dir() + "/tree";
        ::mkdir(dir.c_str(), 0700);
        ::mkdir((dir + "/sub").c_str(), 0700);
        for (const char* name : {"a.h", "b.cpp", "sub/c.hpp", "notes.txt"})
            TFuzzScratch::Write(std::string("tree/") + name, "");
        return dir;
    }();
    return tree;
}

std::string WithTree(std::string text)
{
    static const std::string mark = "{tree}";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + Tree().size()))
        text.replace(at, mark.size(), Tree());
    return text;
}

TProfile* OpenProfile(const std::string& path)
{
    auto* profile = new TProfile(path.c_str());
    profile->SetMap(TFuzzSystem::Get().GetProfileMap());
    return profile;
}

void CheckList(const TFIProject& project)
{
    std::set<std::string> paths;
    for (int i = 0; i < project.Count(); ++i) {
        const TFIProjectEntry& entry = project.Entry(i);
        FUZZ_CHECK(!entry.path.empty() && entry.path[0] == '/', "an entry is a full path");
        FUZZ_CHECK(paths.insert(entry.path).second, "a file is listed once");
        FUZZ_CHECK(FIIsHeaderOrSource(entry.type) && entry.type == FISourceTypeOf(entry.path.c_str()),
            "an entry is a header or source of the type of its extension");
        FUZZ_CHECK(TFIProject::EntryCarries(entry.path.c_str()), "a stored entry can carry the path");
        FUZZ_CHECK(::access(entry.path.c_str(), F_OK) == 0, "a listed file exists");
        positionKept.ReachIf(entry.posX != -1);
    }
    fileListed.ReachIf(!paths.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::string path = TFuzzScratch::Write("project.zcp", WithTree(in.Rest()));
    std::unique_ptr<TProfile> profile(OpenProfile(path));

    TClassRefList stored;
    stored.nSection = TFIProject::FileListSection;
    stored.nCountItem = TFIProject::FileCountKey;
    const int readable = stored.Load(profile.get());
    profile->ClearError();

    TFIProject project;
    int notAdded = 0;
    std::string first;
    FUZZ_CHECK(project.Load(*profile, notAdded, first) == readable, "the list reads when its entries read");
    CheckList(project);
    FUZZ_CHECK(!project.IsDirty(), "reading the project file is no change");
    if (!readable)
        return 0;
    FUZZ_CHECK(project.Count() + notAdded <= stored.Argc(), "an entry is listed or counted");
    listedTwice.ReachIf(project.Count() + notAdded < stored.Argc());
    if (notAdded > 0) {
        FUZZ_CHECK(!first.empty() && stored.Find(first.c_str(), 0) != -1, "the first entry not added is reported");
        entryNotAdded.Reach();
    }

    int again = 0;
    FUZZ_CHECK(project.Load(*profile, again, first) == 1 && again == notAdded, "reading again counts the same");
    FUZZ_CHECK(!project.IsDirty(), "reading again adds nothing");

    const std::string copy = TFuzzScratch::Dir() + "/copy.zcp";
    TFuzzScratch::Write("copy.zcp", "");
    std::unique_ptr<TProfile> saved(OpenProfile(copy));
    FUZZ_CHECK(project.Save(*saved, true) == 1, "the list saves");
    std::unique_ptr<TProfile> reread(OpenProfile(copy));
    TFIProject back;
    int lost = 0;
    FUZZ_CHECK(back.Load(*reread, lost, first) == 1 && lost == 0, "every saved entry reads back");
    FUZZ_CHECK(back.Count() == project.Count(), "the saved list reads back whole");
    for (int i = 0; i < back.Count(); ++i) {
        const TFIProjectEntry& a = project.Entry(i);
        const TFIProjectEntry& b = back.Entry(i);
        const bool positioned = a.posX != -1 && a.posY != -1;
        FUZZ_CHECK(a.path == b.path && a.type == b.type, "a saved entry reads back as its file");
        FUZZ_CHECK(!positioned || (a.posX == b.posX && a.posY == b.posY), "a saved position reads back");
    }
    return 0;
}
