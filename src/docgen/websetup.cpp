// The web set-up of the page writer: the web directory made absolute, the
// start page checked, the "Objects" folder of an earlier generation cleared
// in replace mode, then the site pages written.
//
// Clearing works on descriptors (openat, fstatat, unlinkat), so that a
// symbolic link met on the way is removed as a link and never followed, even
// when it is put in place while the folder is being cleared, and a folder on
// another file system (a mount point inside the web) is left alone. The
// class folders of a large web are emptied by a few threads at once; the
// clearing is over before the set-up goes on.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "docgen/htmloptions.h"
#include "docgen/webwriter.h"
#include "kernel/outputfile.h"
#include "kernel/system.h"
#include "platform/workshare.h"

namespace {

// The files through which an earlier generation marks its "Objects" folder.
const char kClassListPage[] = "List.htm";
const char kClassListFile[] = "ObjectsList.dat";

bool Hidden(const char* name)
{
    return name[0] == '.';
}

bool ReadOnly(const struct stat& st)
{
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool MarksAWeb(const TPathname& objects)
{
    for (const char* marker : {kClassListPage, kClassListFile}) {
        TPathname path(objects);
        if (path.AddFile(marker) && path.Exists())
            return true;
    }
    return false;
}

struct TDirEntry {
    std::string name;
    struct stat st;  // the entry itself, a link not followed
};

// The entries of the directory open as `fd`, but "." and "..". False when it
// cannot be listed. An entry that goes away meanwhile is left out.
bool ListEntries(int fd, std::vector<TDirEntry>& entries)
{
    const int listing = dup(fd);  // closedir closes its own descriptor
    DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
    if (dir == nullptr) {
        if (listing >= 0)
            close(listing);
        return false;
    }
    rewinddir(dir);
    while (const dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        TDirEntry entry{e->d_name, {}};
        if (fstatat(fd, e->d_name, &entry.st, AT_SYMLINK_NOFOLLOW) == 0)
            entries.push_back(entry);
    }
    closedir(dir);
    return true;
}

// A folder to be emptied: a real directory (no link), not hidden, on the
// file system of the folder being cleared.
bool Descends(const TDirEntry& entry, dev_t device)
{
    return S_ISDIR(entry.st.st_mode) && !Hidden(entry.name.c_str()) && entry.st.st_dev == device;
}

bool EmptyDirectory(int fd, dev_t device, bool shareOut);

// The folders of the cleared folder itself are shared out among helper
// threads once it holds this many: each class's folder is emptied on its own,
// and most of the cost is the kernel's work of freeing the files, which
// threads do side by side. At most this many helpers join the clearing
// thread.
constexpr std::size_t kShareOutFolders = 16;
constexpr unsigned kMaxHelpers = 3;

void EmptySubfolder(int fd, const TDirEntry& entry, dev_t device)
{
    const int sub = openat(fd, entry.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0)
        return;
    EmptyDirectory(sub, device, false);
    close(sub);
}

// Empties every folder of `entries` that the clearing descends into, with
// helper threads when `shareOut` and there are many. Nothing is shared but
// the list and the descriptor, which are only read; every folder is done
// when this returns.
void EmptySubfolders(int fd, const std::vector<TDirEntry>& entries, dev_t device, bool shareOut)
{
    std::vector<const TDirEntry*> folders;
    for (const TDirEntry& entry : entries)
        if (Descends(entry, device))
            folders.push_back(&entry);
    const unsigned helpers = shareOut && folders.size() >= kShareOutFolders ? kMaxHelpers : 0;
    SceShareWork(
        folders.size(), helpers, [&](unsigned, std::size_t index) { EmptySubfolder(fd, *folders[index], device); });
}

// Empties the directory open as `fd`: first the contents of its folders
// (shared out among helper threads with `shareOut`), then the folders that
// may go (not read-only), then every other entry but a read-only file. Single
// removals that fail are left as they are.
bool EmptyDirectory(int fd, dev_t device, bool shareOut)
{
    std::vector<TDirEntry> entries;
    if (!ListEntries(fd, entries))
        return false;
    EmptySubfolders(fd, entries, device, shareOut);
    for (const TDirEntry& entry : entries)
        if (Descends(entry, device) && !ReadOnly(entry.st))
            unlinkat(fd, entry.name.c_str(), AT_REMOVEDIR);
    for (const TDirEntry& entry : entries) {
        const bool keep = S_ISDIR(entry.st.st_mode) || (S_ISREG(entry.st.st_mode) && ReadOnly(entry.st));
        if (!keep)
            unlinkat(fd, entry.name.c_str(), 0);
    }
    return true;
}

}  // namespace

TPathname TWebPageWriter::SitePath(const char* name) const
{
    TPathname path(options->webDirectory);
    path.AddFile(name);
    return path;
}

TPathname TWebPageWriter::ObjectsPath(const char* name) const
{
    TPathname path(webPath);
    path.AddFile(name);
    return path;
}

int TWebPageWriter::LocateWeb()
{
    // An empty web directory would put the web into the current folder.
    if (webPath.Len() == 0)
        return Fail(ESP_NO_OUTPUT_DIRECTORY, "web directory");
    if (webPath.IsRelative(1)) {
        if (!webPath.Fullpath())
            return TheFailure(webPath);
        options->webDirectory = webPath.Path();
    }
    return webPath.AddFile("Objects") ? 1 : TheFailure(webPath);
}

int TWebPageWriter::SetUpWeb()
{
    if (!LocateWeb() || !CheckWebStart() || !MakeWebFolder(webPath))
        return 0;
    if (!options->updateWeb)
        ClearObjectsDirectory(webPath);
    return WriteStartPage() && WriteStyleSheet() && WriteHomePage() && WriteAboutPage() && CopySiteResources() &&
           ReadClassListFile();
}

int TWebPageWriter::CheckWebStart()
{
    TPathname start = SitePath(options->startPage);
    if (start.Error())
        return TheFailure(start);
    const int existed = start.Exists();
    TOutputFile file(start.Path());
    if (!file.Open(*system, Prompt, Yes))
        return TheFailure(file);
    if (!options->updateWeb && MarksAWeb(webPath) && !Warn(ESP_WILL_REPLACE_WEB_SITE, options->webDirectory)) {
        file.Close(1);
        return 0;
    }
    // The file was opened to have the web directory made and to show that
    // the start page can be written; an existing page stays as it is until
    // the set-up writes the new one.
    if (existed) {
        file.Close(1);
        return 1;
    }
    return file.Close(0) ? 1 : TheFailure(file);
}

int TWebPageWriter::ClearObjectsDirectory(const TPathname& directory)
{
    // Only a folder that an earlier generation marked as its own is
    // emptied; what cannot be deleted stays, and the set-up goes on.
    if (MarksAWeb(directory) && !DeleteDirectoryContents(directory))
        ClearError();
    return 1;
}

int TWebPageWriter::DeleteDirectoryContents(const TPathname& directory)
{
    struct stat st;
    if (lstat(directory.Path(), &st) != 0 && errno == ENOENT)
        return 1;
    const int fd = open(directory.Path(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Fail(ESP_CANT_DELETE_FILE, directory.Path());
    const bool listed = fstat(fd, &st) == 0 && EmptyDirectory(fd, st.st_dev, true);
    close(fd);
    return listed ? 1 : Fail(ESP_CANT_DELETE_FILE, directory.Path());
}
