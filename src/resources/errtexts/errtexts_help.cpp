// Builds the message help from the message table: a program of the build, run
// once per build, never installed. Given the system directory, it writes the
// HTML form of the message library's help file there (kernel/helpfile.h): the
// folder "ZrvnMsg/" with a contents page that lists every code by area, and
// one page per help topic with the code and its text. The folder is written
// afresh, so a code that leaves the table leaves no page behind.
//
//     errtexts_help <system directory>
//
// Exit status 0 on success; 1 with a line on standard error otherwise.
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "kernel/helpfile.h"
#include "resources/common/helppages.h"
#include "resources/errtexts/errtexts_table.h"

namespace fs = std::filesystem;
using helppages::Escape;
using helppages::Head;
using helppages::Tail;

namespace {

constexpr const char* kProgram = "errtexts_help";
constexpr const char* kTitle = "Zorvane Message Help";

std::string TopicPage(const errtexts::TMessageText& message)
{
    std::string title = "Message " + std::to_string(message.status);
    std::ostringstream out;
    Head(out, title);
    const errtexts::TMessageGroup* group = errtexts::GroupOf(message.status);
    out << "<p><a href=\"" << kHelpContentsPage << "\">" << kTitle << "</a>: " << Escape(group->title) << "</p>\n"
        << "<h1>" << title << "</h1>\n"
        << "<p class=\"message\">" << Escape(message.text) << "</p>\n";
    Tail(out);
    return out.str();
}

std::string ContentsPage()
{
    std::ostringstream out;
    Head(out, kTitle);
    out << "<h1>" << kTitle << "</h1>\n";
    for (const errtexts::TMessageGroup& group : errtexts::kMessageGroups) {
        out << "<h2>" << Escape(group.title) << " (" << group.first << "-" << group.last << ")</h2>\n<ul>\n";
        for (const errtexts::TMessageText& message : errtexts::kMessageTexts) {
            if (errtexts::GroupOf(message.status) != &group)
                continue;
            out << "<li>";
            if (ULONG32 topic = errtexts::MessageTopic(message))
                out << "<a href=\"" << SceHelpContextPage(topic) << "\">" << message.status << "</a>";
            else
                out << message.status;
            out << " " << Escape(message.text) << "</li>\n";
        }
        out << "</ul>\n";
    }
    Tail(out);
    return out.str();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: errtexts_help <system directory>\n";
        return 1;
    }
    fs::path folder = fs::path(argv[1]) / SceHelpHtmlFolder(errtexts::kHelpfileName);
    if (!helppages::MakeFreshFolder(kProgram, folder))
        return 1;
    if (!helppages::Write(kProgram, folder / kHelpContentsPage, ContentsPage()))
        return 1;
    for (const errtexts::TMessageText& message : errtexts::kMessageTexts)
        if (ULONG32 topic = errtexts::MessageTopic(message))
            if (!helppages::Write(kProgram, folder / SceHelpContextPage(topic), TopicPage(message)))
                return 1;
    return 0;
}
