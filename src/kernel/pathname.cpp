// Path names and directories on POSIX file systems.
#include "kernel/pathname.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

#include "kernel/regex.h"
#include "platform/atomicfile.h"
#include "platform/fileio.h"

namespace {

bool IsSep(char c)
{
    return c == '/' || c == '\\';
}

// Separators of a directory list: `;` as the stored lists write them, `:` as
// POSIX variables such as PATH do.
bool IsListSep(char c)
{
    return c == ';' || c == ':';
}

std::size_t TextLength(const char* s)
{
    return s ? std::strlen(s) : 0;
}

// The current directory as the system tells it, or an empty text when it
// cannot be read.
String ReadCurrentDir()
{
    std::vector<char> buf(SCE_MAX_PATH + 1);
    if (!getcwd(buf.data(), buf.size()))
        return String();
    return String(buf.data());
}

thread_local TWorkingFolder* heldFolder = nullptr;

// The current directory: the thread's held one, else read.
String CurrentDir()
{
    if (const String* held = TWorkingFolder::Held())
        return *held;
    return ReadCurrentDir();
}

// The text as `Normalize` leaves it. Every function that reads the parts of
// a path (absolute or not, its components) reads this form: a text stored
// without normalising may hold `\` separators and blanks at its ends.
String NormalizedText(const char* text)
{
    TPathname normal(text, 0);
    normal.Normalize();
    return String(normal.Path());
}

// True when an absolute path has nothing to resolve: no empty, "." or ".."
// component, but for the empty one after a last separator.
bool IsResolved(const char* abs)
{
    if (abs[0] != '/')
        return false;
    for (const char* p = abs + 1;; ++p) {
        const char* start = p;
        while (*p && *p != '/')
            ++p;
        const std::size_t length = static_cast<std::size_t>(p - start);
        if (length == 0)
            return *p == '\0';
        if (start[0] == '.' && (length == 1 || (length == 2 && start[1] == '.')))
            return false;
        if (*p == '\0')
            return true;
    }
}

// Resolves ., .. and doubled separators of an absolute path in its text.
String ResolveAbsolute(const char* abs, bool keepTrailingSep)
{
    // Most paths are resolved already (every page of a web is named so):
    // they are taken as they stand, with the trailing separator as asked.
    if (IsResolved(abs)) {
        std::size_t length = std::strlen(abs);
        if (length > 1 && abs[length - 1] == '/')
            --length;
        if (length == 1)
            return String("/");
        String out(abs, static_cast<unsigned>(length));
        if (keepTrailingSep)
            out << "/";
        return out;
    }
    std::vector<String> parts;
    const char* p = abs;
    while (*p) {
        while (*p == '/')
            ++p;
        const char* start = p;
        while (*p && *p != '/')
            ++p;
        String part(start, static_cast<unsigned>(p - start));
        if (part.Len() == 0 || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    String out;
    for (const String& part : parts)
        out << "/" << part;
    if (out.Len() == 0)
        out = "/";
    else if (keepTrailingSep)
        out << "/";
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction, assignment, comparison

TPathname::TPathname(const char* text, int autoNormalize) : autoNormalize(autoNormalize)
{
    Path(text);
}

TPathname::TPathname(const TPathname& other) : ESP(), path(other.path), autoNormalize(other.autoNormalize) {}

TPathname& TPathname::operator=(const TPathname& other)
{
    if (this != &other) {
        ESP::operator=(other);
        path = other.path;
        autoNormalize = other.autoNormalize;
    }
    return *this;
}

int TPathname::operator==(const TPathname& o) const
{
    return std::strcmp(path, o.path) == 0;
}
int TPathname::operator!=(const TPathname& o) const
{
    return std::strcmp(path, o.path) != 0;
}
int TPathname::operator<(const TPathname& o) const
{
    return std::strcmp(path, o.path) < 0;
}
int TPathname::operator>(const TPathname& o) const
{
    return std::strcmp(path, o.path) > 0;
}
int TPathname::operator<=(const TPathname& o) const
{
    return std::strcmp(path, o.path) <= 0;
}
int TPathname::operator>=(const TPathname& o) const
{
    return std::strcmp(path, o.path) >= 0;
}

// ---------------------------------------------------------------------------
// Setting and building the text

void TPathname::Store(const char* text, int normalize)
{
    // A copy first: `text` may point into this path's own buffer.
    String copy(text);
    path = copy;
    if (normalize)
        Normalize();
}

int TPathname::Path(const char* text)
{
    if (TextLength(text) > static_cast<std::size_t>(SCE_MAX_PATH))
        return Fail(ESP_PATH_TOO_LONG, text);
    Store(text, autoNormalize);
    return 1;
}

void TPathname::Normalize()
{
    if (path.Len() == 0)
        return;
    char* p = path.C_Str();
    for (; *p; ++p)
        if (*p == '\\')
            *p = '/';
    path.Trim(TrimBoth, 0);
}

int TPathname::FileStart() const
{
    const char* text = path;
    for (int i = path.Len() - 1; i >= 0; --i)
        if (IsSep(text[i]))
            return i + 1;
    return 0;
}

int TPathname::ExtStart() const
{
    const char* text = path;
    const int len = path.Len();
    const int start = FileStart();
    for (int i = len - 1; i >= start; --i)
        if (text[i] == '.')
            return i;
    return len;
}

const char* TPathname::File() const
{
    return static_cast<const char*>(path) + FileStart();
}

const char* TPathname::Ext() const
{
    return static_cast<const char*>(path) + ExtStart();
}

int TPathname::File(const char* name)
{
    // A copy first: `name` may point into this path's own buffer.
    String part(name);
    path.Left(static_cast<unsigned>(FileStart()));
    if (!name)
        return 1;
    if (path.Len() + part.Len() > SCE_MAX_PATH)
        return Fail(ESP_PATH_TOO_LONG, String(path) + part);
    path += part;
    return 1;
}

int TPathname::Ext(const char* ext)
{
    String part(ext);
    path.Left(static_cast<unsigned>(ExtStart()));
    if (!ext)
        return 1;
    if (path.Len() + part.Len() > SCE_MAX_PATH)
        return Fail(ESP_PATH_TOO_LONG, String(path) + part);
    path += part;
    return 1;
}

int TPathname::DefFile(const char* name)
{
    return *File() ? 1 : File(name);
}

int TPathname::DefExt(const char* ext)
{
    return *Ext() ? 1 : Ext(ext);
}

int TPathname::AddPathSep()
{
    const int len = path.Len();
    if (len == 0 || IsSep(path.Char(len - 1)))
        return 1;
    if (len + 1 > SCE_MAX_PATH)
        return Fail(ESP_PATH_TOO_LONG, path);
    path += '/';
    return 1;
}

void TPathname::TrimPrefix()
{
    const int len = path.Len();
    if (len > 1 && IsSep(path.Char(len - 1)))
        path.Left(static_cast<unsigned>(len - 1));
}

int TPathname::AddFile(const char* name)
{
    String part(name);
    TrimPrefix();
    const int sep = AddPathSep();
    const int file = File(part);
    return sep && file;
}

int TPathname::Fullpath()
{
    // Normalised first, then resolved: a `\` is a separator for `.` and `..`
    // as well, and blanks trimmed later would uncover a last `.` component.
    const String normal = NormalizedText(path);
    String abs;
    if (normal.Len() > 0 && normal.Char(0) == '/') {
        abs = normal;
    } else {
        abs = CurrentDir();
        if (abs.Len() == 0)
            return Fail(ESP_NO_FULL_PATH);
        abs << "/" << normal;
    }
    const int len = normal.Len();
    const bool trailing = len > 0 && normal.Char(len - 1) == '/';
    String full = ResolveAbsolute(abs, trailing);
    if (full.Len() > SCE_MAX_PATH)
        return Fail(ESP_NO_FULL_PATH, full);
    // Not normalised again: trimming now would turn a last component that
    // ends in blanks (".  ", "a ") into another one.
    Store(full, 0);
    return 1;
}

int TPathname::GetDir()
{
    String dir = CurrentDir();
    if (dir.Len() == 0)
        return Fail(ESP_CANT_GET_DIRECTORY);
    return Path(dir);
}

int TPathname::IsRelative(int /*noDriveIsRelative*/) const
{
    // The same reading as Fullpath's: blanks before the first separator go.
    const String normal = NormalizedText(path);
    return normal.Len() == 0 || normal.Char(0) != '/';
}

// ---------------------------------------------------------------------------
// Operations on the file system

int TPathname::Exists() const
{
    if (path.Len() == 0)
        return 0;
    struct stat st;
    // A file handed to the thread's batch of replacements is there to its
    // writers, though it takes its name only when the batch commits.
    return stat(path, &st) == 0 || TAtomicBatch::IsPending(path);
}

int TPathname::Delete()
{
    if (path.Len() == 0)
        return 1;
    if (unlink(path) == 0 || errno == ENOENT || errno == ENOTDIR)
        return 1;
    return Fail(ESP_CANT_DELETE_FILE, path);
}

int TPathname::Rename(const char* newName)
{
    String diag;
    diag << path << " -> " << String::NullConvert(newName);
    TPathname target(newName, autoNormalize);
    if (target.Error() || target.Len() == 0 || path.Len() == 0)
        return Fail(ESP_CANT_RENAME_FILE, diag);

    // The target is never replaced: a rename onto an existing file fails and
    // leaves both files as they were.
    if (!SceRenameNoReplace(path, target.Path()))
        return Fail(ESP_CANT_RENAME_FILE, diag);
    return Path(target.Path());
}

int TPathname::IsReadOnly()
{
    struct stat st;
    if (path.Len() == 0 || stat(path, &st) != 0)
        return Fail(ESP_FILE_NOT_FOUND, path);
    // The mode bits decide: an access test would let root write anything.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

int TPathname::ReadOnly(int on)
{
    struct stat st;
    if (path.Len() == 0 || stat(path, &st) != 0)
        return Fail(ESP_CANT_CHANGE_ATTRIBUTES, path);
    mode_t mode = st.st_mode & 07777;
    mode = on ? (mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    if (chmod(path, mode) != 0)
        return Fail(ESP_CANT_CHANGE_ATTRIBUTES, path);
    return 1;
}

LONG32 TPathname::ModTime()
{
    struct stat st;
    if (path.Len() == 0 || stat(path, &st) != 0)
        return Fail(ESP_CANT_GET_TIMESTAMP, path);
    // Time stamps are 32 bits: a time that does not fit fails, never wraps.
    if (st.st_mtime < std::numeric_limits<LONG32>::min() || st.st_mtime > std::numeric_limits<LONG32>::max())
        return Fail(ESP_CANT_GET_TIMESTAMP, path);
    return static_cast<LONG32>(st.st_mtime);
}

int TPathname::ModTime(LONG32 t)
{
    struct timespec times[2];
    times[0].tv_sec = t;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    if (path.Len() == 0 || utimensat(AT_FDCWD, path, times, 0) != 0)
        return Fail(ESP_CANT_SET_TIMESTAMP, path);
    return 1;
}

int TPathname::ChangeDir()
{
    if (!SceChangeDir(path))
        return Fail(ESP_CANT_CHANGE_DIRECTORY, path);
    return 1;
}

int TPathname::ChangeFileDir()
{
    TPathname dir(path);
    dir.File(nullptr);
    dir.TrimPrefix();
    return dir.ChangeDir();
}

// ---------------------------------------------------------------------------
// Searching and matching

int TPathname::SearchList(const char* list, const char* name)
{
    const char* p = list;
    while (*p) {
        // One element: up to the next separator, at most SCE_MAX_PATH bytes
        // (a longer one goes on as a further element).
        const char* start = p;
        while (*p && !IsListSep(*p) && p - start < SCE_MAX_PATH)
            ++p;
        String element(start, static_cast<unsigned>(p - start));
        if (IsListSep(*p))
            ++p;
        TPathname candidate(element);
        if (!candidate.AddFile(name))
            continue;
        if (candidate.Exists())
            return Path(candidate);
    }
    return Fail(ESP_FILE_NOT_FOUND);
}

int TPathname::Search(const char* dirList, int noDriveIsRelative)
{
    if (path.Len() == 0)
        return Fail(ESP_FILENAME_REQUIRED);
    if (!IsRelative(noDriveIsRelative))
        return TPathname(NormalizedText(path)).Exists() ? 1 : Fail(ESP_FILE_NOT_FOUND);

    // Each element gets the name with `/` separators, as Fullpath reads it.
    const String name = NormalizedText(path);

    String list;
    if (dirList && dirList[0] == '?') {
        const char* value = std::getenv(dirList + 1);
        if (!value)
            return Fail(ESP_FILE_NOT_FOUND);
        list = value;
    } else {
        list = dirList;
    }
    if (list.Len() == 0)
        return Fail(ESP_FILE_NOT_FOUND);
    return SearchList(list, name);
}

int TPathname::Search(const char* const* dirLists, int noDriveIsRelative)
{
    // An empty table is a failed search too, with its status.
    if (!dirLists || !dirLists[0])
        return Fail(ESP_FILE_NOT_FOUND);
    // The failures of the lists tried before the one that finds the file are
    // not left behind as a stale status of a successful search.
    const int clearAtEntry = !Error();
    for (const char* const* list = dirLists; *list; ++list) {
        if (Search(*list, noDriveIsRelative)) {
            if (clearAtEntry)
                ClearError();
            return 1;
        }
    }
    return 0;
}

int TPathname::Match(const char* pattern)
{
    TPathname subject(path, 1);
    TPathname pat(pattern, 1);

    TRegEx files;
    if (!files.Compile(pat.File()))
        return TheFailure(files);
    if (!files.Match(subject.File(), 1))
        return TheFailure(files);

    subject.File(nullptr);
    pat.File(nullptr);
    if (pat.Len() == 0)
        return 1;

    TRegEx dirs;
    if (!dirs.Compile(pat.Path()))
        return TheFailure(dirs);
    if (!dirs.Match(subject.Path(), 1))
        return TheFailure(dirs);
    return 1;
}

// ---------------------------------------------------------------------------
// Temporary files

int TPathname::CreateTmp(const char* dir, const char* ext, int* fd)
{
    if (fd)
        *fd = -1;
    if (!ext)
        ext = "._$$";
    const char* where = std::getenv("TMP");
    if (!where || !*where)
        where = std::getenv("TMPDIR");
    if (!where || !*where)
        where = dir ? dir : "/tmp";

    // The longest name of the sequence must fit, so that no name tried can
    // make the path too long.
    if (!Path(where) || !AddFile("ffffffff") || !Ext(ext))
        return 0;
    File(nullptr);
    std::string made;
    const int h = SceCreateTempFile(Path(), ext, made);
    if (h < 0) {
        if (errno == EEXIST)
            return Fail(ESP_GENERAL_FAILURE);  // every name of the sequence is taken
        Path(made.c_str());
        return Fail(ESP_CANT_OPEN_OUTPUT, path);
    }
    if (!Path(made.c_str()) || !Fullpath()) {
        close(h);
        unlink(made.c_str());
        return 0;
    }
    if (fd)
        *fd = h;
    else
        close(h);
    return 1;
}

// ---------------------------------------------------------------------------
// Free functions

int SceGetDisk()
{
    return SCE_ROOT_DISK;
}

void SceSetDisk(int /*drive*/) {}

int SceChangeDir(const char* path)
{
    if (!path || !*path)
        return 1;
    if (chdir(path) != 0)
        return 0;
    // Every hold of the thread, as each answers once the ones inside it end.
    for (TWorkingFolder* held = heldFolder; held != nullptr; held = held->before)
        held->Refresh();
    return 1;
}

TWorkingFolder::TWorkingFolder() : folder(ReadCurrentDir()), before(heldFolder)
{
    heldFolder = this;
}

TWorkingFolder::~TWorkingFolder()
{
    heldFolder = before;
}

const String* TWorkingFolder::Held()
{
    return heldFolder != nullptr && heldFolder->folder.Len() > 0 ? &heldFolder->folder : nullptr;
}

void TWorkingFolder::Refresh()
{
    folder = ReadCurrentDir();
}

namespace {

// Makes `dir` after its missing parents. A parent that exists already (for
// instance reached twice through a doubled separator) is fine; only the
// directory the caller asked for fails when it exists.
int MakeDir(const char* dir, bool requested, mode_t mode)
{
    TPathname parent(dir);
    parent.File(nullptr);
    parent.TrimPrefix();
    if (parent.Len() > 1 || (parent.Len() == 1 && parent.Path()[0] != '/')) {
        struct stat st;
        if (stat(parent, &st) != 0) {
            if (errno != ENOENT || !MakeDir(parent, false, mode))
                return 0;
        } else if (S_ISREG(st.st_mode)) {
            return 0;
        }
    }
    if (mkdir(dir, mode) == 0)
        return 1;
    if (!requested && errno == EEXIST) {
        struct stat st;
        return stat(dir, &st) == 0 && S_ISDIR(st.st_mode);
    }
    return 0;
}

int MakeDirs(const char* path, mode_t mode)
{
    if (!path || !*path)
        return 1;
    TPathname dir(path);
    if (dir.Len() == 0)
        return 1;
    // A trailing separator names the same directory; without trimming it the
    // directory would be made as its own parent and then reported as existing.
    dir.TrimPrefix();
    return MakeDir(dir, true, mode);
}

}  // namespace

int SceRecursiveMakeDir(const char* path)
{
    return MakeDirs(path, 0777);
}

namespace {

// `$<variable>/zorvane` (an absolute value only), else `~/<fallback>/zorvane`;
// created with mode 0700 when `create` is set and it is missing.
int GetUserFolder(TPathname& dir, const char* variable, const char* fallback, int create)
{
    String base;
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            const struct passwd* pw = getpwuid(geteuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (!home || home[0] != '/')
            return dir.Fail(ESP_CANT_GET_DIRECTORY);
        base = home;
        base << "/" << fallback;
    }
    TPathname folder(base);
    if (!folder.AddFile("zorvane"))
        return dir.TheFailure(folder);
    if (create) {
        struct stat st;
        if (stat(folder, &st) != 0) {
            if (!MakeDirs(folder, 0700))
                return dir.Fail(ESP_CANT_GET_DIRECTORY, folder);
        } else if (!S_ISDIR(st.st_mode)) {
            return dir.Fail(ESP_CANT_GET_DIRECTORY, folder);
        }
    }
    dir = folder;
    return 1;
}

// The module's file name. A null module is the program itself.
int ModuleFileName(HINSTANCE module, char* buffer, int size)
{
    return platform::GetModuleFileName(module != nullptr ? module : platform::GetModuleHandle(nullptr), buffer, size);
}

}  // namespace

int SceGetUserDir(TPathname& dir, int create)
{
    return GetUserFolder(dir, "XDG_CONFIG_HOME", ".config", create);
}

int SceGetUserDataDir(TPathname& dir, int create)
{
    return GetUserFolder(dir, "XDG_DATA_HOME", ".local/share", create);
}

int SceGetModuleDir(HINSTANCE module, TPathname& dir, const char* caller)
{
    // The design read the name into 256 characters; POSIX paths may be longer.
    char file[SCE_MAX_PATH + 1];
    if (ModuleFileName(module, file, sizeof file) == 0)
        return dir.Fail(ESP_MODULE_FILE_NAME, caller);
    TPathname path(file);
    if (path.Error() || !path.File(nullptr))
        return dir.TheFailure(path);
    return dir.Path(path);
}

HINSTANCE GetSystemInstance()
{
    static HINSTANCE instance = [] {
        Dl_info info{};
        if (!::dladdr(reinterpret_cast<void*>(&GetSystemInstance), &info) || info.dli_fname == nullptr)
            return static_cast<HINSTANCE>(nullptr);
        // Already loaded: this only hands out its handle.
        return reinterpret_cast<HINSTANCE>(::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD));
    }();
    return instance;
}

int SceGetSystemDir(TPathname& dir)
{
    return SceGetModuleDir(GetSystemInstance(), dir, "SceGetSystemDir()");
}
