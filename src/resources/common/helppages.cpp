/*
 * Builds HTML help pages as strings and puts them on disk. ContentsPage sets a heading, an
 * optional introduction and a list of links between Head and Tail. Write and MakeFreshFolder
 * return false on failure, after a message on standard error that starts with the program's name.
 * MakeFreshFolder deletes what the folder held, so it has to run before pages are written there.
 */
#include "resources/common/helppages.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "kernel/helpfile.h"

namespace helppages {

// Each input character is handled once, so an added ampersand is not escaped again: the three
// characters A&B become seven.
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

std::string ContentsPage(
    const std::string& title, const std::string& intro, const std::vector<std::pair<ULONG32, std::string>>& entries)
{
    std::ostringstream out;
    Head(out, title);
    out << "<h1>" << Escape(title.c_str()) << "</h1>\n";
    // Unlike the title and the entry texts, `intro` is inserted as markup, so the caller escapes
    // any plain text in it.
    if (!intro.empty())
        out << "<p>" << intro << "</p>\n";
    out << "<ul>\n";
    for (const auto& [context, text] : entries)
        out << "<li><a href=\"" << SceHelpContextPage(context) << "\">" << Escape(text.c_str()) << "</a></li>\n";
    out << "</ul>\n";
    Tail(out);
    return out.str();
}

bool Write(const char* program, const std::filesystem::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
    // Closing flushes the buffer, so the one test below covers a failed open, write or flush.
    out.close();
    if (!out) {
        std::cerr << program << ": cannot write " << file.string() << '\n';
        return false;
    }
    return true;
}

bool MakeFreshFolder(const char* program, const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    // create_directories returns true only when it made a folder, so one that survived remove_all
    // counts as a failure.
    if (!std::filesystem::create_directories(folder, error)) {
        std::cerr << program << ": cannot create " << folder.string() << ": " << error.message() << '\n';
        return false;
    }
    return true;
}

}  // namespace helppages
