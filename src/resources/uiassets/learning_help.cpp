// Builds the learning center's help set: a program of the build, run once
// per build, never installed. Given the system directory, it writes the
// folder "ZrvnCntr/" there (kernel/helpfile.h, kernel/learninghelp.h): the
// contents page, which Help > Learning Center opens, and the page of each
// quick tour, which a program opens on its first start.
//
//     learning_help <system directory>
//
// Exit status 0 on success; 1 with a line on standard error otherwise.
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/helpfile.h"
#include "kernel/learninghelp.h"
#include "resources/common/helppages.h"

namespace fs = std::filesystem;

namespace {

// Handed to the helppages calls that make the folder and write the pages. The usage line in main
// spells the name out again, so a rename has to touch both.
constexpr const char* kProgram = "learning_help";
// Title of the contents page and text of the link at the top of each tour. TourPage writes it into
// the HTML unescaped, so it has to stay free of &, < and >.
constexpr const char* kTitle = "Zorvane Learning Center";

// A quick tour: its context, its title and its steps, each a paragraph.
struct TTour {
    // Names the tour's page through SceHelpContextPage and its entry on the contents page, so two
    // tours must not share a context.
    ULONG32 context;
    std::string title;
    std::vector<std::string> steps;
};

// The one list that both the contents page and the tour pages come from; a tour added here gets
// its page and its entry together. The vector is built at the first call and lives until the
// program ends, so the reference stays valid.
const std::vector<TTour>& Tours()
{
    // Neighbouring literals join into one string and only a comma starts a new step: the suite
    // tour's eight literals make three paragraphs. A comma dropped between steps would merge two
    // of them without an error.
    static const std::vector<TTour> tours = {
        {HELP_TOUR_SUITE, "A quick tour of Zorvane",
            {"Zorvane keeps the classes of a C++ team in a shared repository. Each class is designed once, as a "
             "tree of its members, data, texts and build tags, and the suite generates its code and its "
             "documentation from that design.",
                "The Class Composer edits the classes of a repository; the Class Foundry runs the batch tools over "
                "the classes of a project; the Fleet Intake parses existing source trees for import; the Auxiliary "
                "File Generator writes ordinary files from templates.",
                "Every program opens this learning center again from its Help menu, and each has a tour of its "
                "own that opens the first time it starts."}},
        {HELP_TOUR_COMPOSER, "A quick tour of the Class Composer",
            {"Open a class of the repository: its window shows the class as a tree of its base classes, member "
             "functions, data and texts.",
                "Double-click a node to edit its properties; Insert adds a node of the same kind, and the "
                "property pages' New button saves the node and starts the next one.",
                "The editor windows show the generated code of a class beside its design."}},
        {HELP_TOUR_FOUNDRY, "A quick tour of the Class Foundry",
            {"The Class Foundry lists the classes of a project (a .zpj file) and runs the batch tools over a "
             "selection of them.",
                "Generate code, documentation or the HTML class web; capture the changes of edited sources back "
                "into the repository; check classes in and out; export and import them as DX files.",
                "Each tool first shows its options sheet, then a progress dialog, and reports what it did."}},
        {HELP_TOUR_INTAKE, "A quick tour of the Fleet Intake",
            {"The Fleet Intake parses whole source trees into DX files: choose the files by hand, by directory "
             "or from a project, and the capture dictionary that knows the project's macros.",
                "Its windows list the files, the classes found and the log of everything it could not take over.",
                "The DX files go to the Class Foundry, which imports them into the repository."}},
    };
    return tours;
}

std::string TourPage(const TTour& tour)
{
    std::ostringstream out;
    helppages::Head(out, tour.title);
    // The link is a bare page name, which works because main writes the contents page and the
    // tours into the same folder.
    out << "<p><a href=\"" << kHelpContentsPage << "\">" << kTitle << "</a></p>\n<h1>"
        << helppages::Escape(tour.title.c_str()) << "</h1>\n";
    // Steps are plain text: each is escaped on its way out, so markup typed into a step would not
    // act as markup.
    for (const std::string& step : tour.steps)
        out << "<p>" << helppages::Escape(step.c_str()) << "</p>\n";
    helppages::Tail(out);
    return out.str();
}

// Passes on just the context and title of each tour, in the order of Tours(), which makes that the
// order of the entries.
std::string ContentsPage()
{
    std::vector<std::pair<ULONG32, std::string>> entries;
    for (const TTour& tour : Tours())
        entries.emplace_back(tour.context, tour.title);
    return helppages::ContentsPage(kTitle, "Short tours of the suite and of each of its programs.", entries);
}

}  // namespace

int main(int argc, char** argv)
{
    // A call without an argument gives argc 1 and one with two gives 3; both end here, before
    // anything on disk is touched.
    if (argc != 2) {
        std::cerr << "usage: learning_help <system directory>\n";
        return 1;
    }
    fs::path folder = fs::path(argv[1]) / SceHelpHtmlFolder(kLearningCenterHelpFile);
    // The folder has to exist before the first page goes into it, and || skips the write when
    // making it failed. main adds no message of its own on failure.
    if (!helppages::MakeFreshFolder(kProgram, folder) ||
        !helppages::Write(kProgram, folder / kHelpContentsPage, ContentsPage()))
        return 1;
    // Stops at the first page that fails and leaves the earlier ones in place. A full run writes
    // five pages: the contents page and four tours.
    for (const TTour& tour : Tours())
        if (!helppages::Write(kProgram, folder / SceHelpContextPage(tour.context), TourPage(tour)))
            return 1;
    return 0;
}
