#include "composer/templatefolders.h"

#include <filesystem>

#include "kernel/pathname.h"

namespace {

// The folder as the kernel's search reads it (trimmed, '\\' as '/'), kept
// when the search takes it for the folder it names: not empty (the current
// folder), not a variable's name, not a list.
void AddFolder(const std::string& folder, std::vector<std::string>& out)
{
    const std::string read = TPathname(folder.c_str()).Path();
    if (!read.empty() && read[0] != '?' && read.find_first_of(";:") == std::string::npos)
        out.push_back(read);
}

// The elements of a directory list (separated by ';' or ':').
void AddListElements(const char* list, std::vector<std::string>& out)
{
    if (list == nullptr)
        return;
    std::string element;
    for (const char* p = list;; ++p) {
        if (*p == ';' || *p == ':' || *p == '\0') {
            AddFolder(element, out);
            element.clear();
            if (*p == '\0')
                break;
        } else {
            element += *p;
        }
    }
}

}  // namespace

std::vector<std::string> ZrvnTemplateFolders(
    const char* zrvnwiz, const char* zorvane, const std::string& systemDir, const std::string& userDir)
{
    std::vector<std::string> folders;
    AddListElements(zrvnwiz, folders);
    AddListElements(zorvane, folders);
    if (!systemDir.empty()) {
        AddFolder(systemDir, folders);
        AddFolder((std::filesystem::path(systemDir) / "AddIns").string(), folders);
    }
    AddFolder(userDir, folders);
    return folders;
}
