// The walk over a folder that a user adds to a fleet intake project.
#include "intake/fifolder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "capture/sourcetypes.h"

namespace {

struct FolderEntry {
    std::string path;
    bool isFolder;
};

// The entries of `folder` that are not hidden, in byte order of their names.
std::vector<FolderEntry> VisibleEntries(const std::string& folder)
{
    std::vector<FolderEntry> found;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return found;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0)
            continue;
        // A link to a file counts as the file; a link to a folder is left.
        if (S_ISLNK(status.st_mode) && (::stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)))
            continue;
        if (S_ISDIR(status.st_mode) || S_ISREG(status.st_mode))
            found.push_back({path, S_ISDIR(status.st_mode)});
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.path < b.path; });
    return found;
}

// A name without an extension is a header only when the user names that
// file: in a folder such files are make files, read-me texts and programs.
bool HasExtension(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

void CollectFiles(const std::string& folder, bool recurse, std::vector<std::string>& files)
{
    for (const FolderEntry& entry : VisibleEntries(folder)) {
        if (entry.isFolder) {
            if (recurse)
                CollectFiles(entry.path, recurse, files);
        } else if (HasExtension(entry.path) && FISourceTypeOf(entry.path.c_str()) != TFISourceType::Unknown) {
            files.push_back(entry.path);
        }
    }
}

std::string WithoutTrailingSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

}  // namespace

std::vector<std::string> FIFolderFiles(const std::string& folder, bool recurse)
{
    std::vector<std::string> files;
    CollectFiles(WithoutTrailingSlash(folder), recurse, files);
    return files;
}

bool FIFolderHasSubfolders(const std::string& folder)
{
    const std::vector<FolderEntry> entries = VisibleEntries(WithoutTrailingSlash(folder));
    return std::any_of(entries.begin(), entries.end(), [](const FolderEntry& entry) { return entry.isFolder; });
}
