// Builds the help of the user-interface library from its help map: a program
// of the build, run once per build, never installed. Given the system
// directory, it writes the folder "Zorvane/" there (kernel/helpfile.h): a
// contents page listing the topics by kind, and one page per non-zero topic
// of the map's tables and of the What's-This table, titled from the string of
// the command or property node where the library has one.
//
//     uiassets_help <system directory>
//
// Exit status 0 on success; 1 with a line on standard error otherwise.
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "kernel/helpfile.h"
#include "resources/common/helppages.h"
#include "resources/uiassets/uiassets.h"
#include "resources/uiassets/uiassets_tables.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgram = "uiassets_help";
constexpr const char* kTitle = "Zorvane Help";

// The first line of string `id`, or empty.
std::string StringText(int id)
{
    for (const TResStringEntry* e = uiassets::kUiStrings; e->text != nullptr; ++e)
        if (static_cast<int>(e->id) == id) {
            std::string text = e->text;
            return text.substr(0, text.find('\n'));
        }
    return {};
}

struct TTopic {
    std::string kind;
    std::string title;
};

void AddTable(std::map<ULONG32, TTopic>& topics, const THelpfileStaticImp::ContextTableEntry* table,
    const std::string& kind, bool withString)
{
    for (; table->id != 0; ++table) {
        if (table->topic == 0 || topics.count(table->topic))
            continue;
        std::string title = kind + " " + std::to_string(table->id);
        std::string text = withString ? StringText(table->id) : std::string();
        topics[table->topic] = {kind, text.empty() ? title : title + ": " + text};
    }
}

void AddWhatsThis(std::map<ULONG32, TTopic>& topics)
{
    topics[uiassets::kSaveSettingsTopic] = {"Control", "Save settings"};
    topics[uiassets::kHelpButtonTopic] = {"Control", "Help"};
    const ULONG32* group = THelpfile_UIASSETS::aWhatsThisMapTable;
    while (group[0] != 0) {
        const ULONG32* pair = group + 2;
        for (; pair[0] != 0 || pair[1] != 0; pair += 2)
            if (pair[1] != uiassets::kNoWhatsThisTopic && !topics.count(pair[1]))
                topics[pair[1]] = {
                    "Control", "Dialog " + std::to_string(group[0]) + ", control " + std::to_string(pair[0])};
        group = pair + 2;
    }
}

std::string Page(const TTopic& topic)
{
    std::ostringstream out;
    helppages::Head(out, topic.title);
    out << "<p><a href=\"" << kHelpContentsPage << "\">" << kTitle << "</a>: " << helppages::Escape(topic.kind.c_str())
        << "</p>\n<h1>" << helppages::Escape(topic.title.c_str()) << "</h1>\n";
    helppages::Tail(out);
    return out.str();
}

std::string ContentsPage(const std::map<ULONG32, TTopic>& topics)
{
    std::vector<std::pair<ULONG32, std::string>> entries;
    for (const auto& [topic, entry] : topics)
        entries.emplace_back(topic, entry.title);
    return helppages::ContentsPage(kTitle, "", entries);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: uiassets_help <system directory>\n";
        return 1;
    }
    std::map<ULONG32, TTopic> topics;
    AddTable(topics, THelpfile_UIASSETS::CommandMap, "Command", true);
    AddTable(topics, THelpfile_UIASSETS::DialogBoxMap, "Dialog", false);
    AddTable(topics, THelpfile_UIASSETS::MdiTypeMap, "Window type", false);
    AddTable(topics, THelpfile_UIASSETS::PropertyNodeTypeMap, "Property", true);
    AddWhatsThis(topics);
    fs::path folder = fs::path(argv[1]) / SceHelpHtmlFolder(uiassets::kHelpfileName);
    if (!helppages::MakeFreshFolder(kProgram, folder))
        return 1;
    if (!helppages::Write(kProgram, folder / kHelpContentsPage, ContentsPage(topics)))
        return 1;
    for (const auto& [topic, entry] : topics)
        if (!helppages::Write(kProgram, folder / SceHelpContextPage(topic), Page(entry)))
            return 1;
    return 0;
}
