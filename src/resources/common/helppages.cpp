#include "resources/common/helppages.h"

#include <fstream>
#include <iostream>

namespace helppages {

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

bool Write(const char* program, const std::filesystem::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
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
    if (!std::filesystem::create_directories(folder, error)) {
        std::cerr << program << ": cannot create " << folder.string() << ": " << error.message() << '\n';
        return false;
    }
    return true;
}

}  // namespace helppages
