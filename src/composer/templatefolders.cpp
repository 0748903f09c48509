#include "composer/templatefolders.h"

#include <filesystem>

namespace {

// Whether the kernel's search takes `folder` as the folder it names.
bool IsSearchedAsIs(const std::string& folder)
{
    return !folder.empty() && folder[0] != '?' && folder.find_first_of(";:") == std::string::npos;
}

void AddFolder(const std::string& folder, std::vector<std::string>& out)
{
    if (IsSearchedAsIs(folder))
        out.push_back(folder);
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
