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
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "kernel/helpfile.h"
#include "resources/errtexts/errtexts_table.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTitle = "Zorvane Message Help";

std::string Escape(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += *p;
        }
    }
    return out;
}

void Head(std::ostream& out, const std::string& title)
{
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" << Escape(title.c_str())
        << "</title>\n</head>\n<body>\n";
}

void Tail(std::ostream& out)
{
    out << "</body>\n</html>\n";
}

bool Write(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "errtexts_help: cannot write " << file.string() << '\n';
        return false;
    }
    return true;
}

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
    std::error_code error;
    fs::remove_all(folder, error);
    if (!fs::create_directories(folder, error)) {
        std::cerr << "errtexts_help: cannot create " << folder.string() << ": " << error.message() << '\n';
        return 1;
    }
    if (!Write(folder / kHelpContentsPage, ContentsPage()))
        return 1;
    for (const errtexts::TMessageText& message : errtexts::kMessageTexts)
        if (ULONG32 topic = errtexts::MessageTopic(message))
            if (!Write(folder / SceHelpContextPage(topic), TopicPage(message)))
                return 1;
    return 0;
}
