// Path names and directories.
//
// `TPathname` is the path type of the whole suite: one path text, split on each
// call into directory, file and extension parts (nothing is stored twice). It
// builds paths from parts, finds files along directory lists (lists may come
// from environment variables), matches paths against wildcard patterns, makes
// unique temporary files and performs the file operations the suite needs on a
// single path. Beside it are the finders of the suite's own folders: the
// per-user folders and the system directory (the kernel library's folder).
//
// Paths are POSIX. The separator is `/`; normalising turns `\` into `/` and
// trims white space, and both characters end the directory part of a text that
// was stored without normalising. There are no drive letters: `:` is an
// ordinary character and drive parts are always empty. A path text holds at
// most `SCE_MAX_PATH` (4095) bytes; every operation that would make it longer
// fails with status ESP_PATH_TOO_LONG and leaves the text as it was (except
// `File`/`Ext`, which have already cut the old part off).
//
// Failures follow the ESP protocol: a failing operation records its status
// (and for most the path as diagnostic text) in the object and returns 0.
// Objects are used by one thread; the current directory is process-wide.
#pragma once

#include "kernel/esp.h"
#include "kernel/string.h"
#include "kernel/types.h"
#include "platform/resmodule.h"

// Longest path text in bytes (the terminating zero not counted).
constexpr int SCE_MAX_PATH = 4095;

// The single "drive" of the POSIX root, as `SceGetDisk` reports it (C).
constexpr int SCE_ROOT_DISK = 2;

class TPathname : public virtual ESP {
public:
    // Sets the normalising flag, then stores the text through `Path`.
    TPathname(const char* path = nullptr, int autoNormalize = 1);
    // Copies text and flag; the copy starts without a recorded failure.
    TPathname(const TPathname& other);
    // Copies text, flag and the other's status.
    TPathname& operator=(const TPathname& other);
    ~TPathname() override = default;

    // Byte-wise comparisons of the texts (case matters).
    int operator==(const TPathname& other) const;
    int operator!=(const TPathname& other) const;
    int operator<(const TPathname& other) const;
    int operator>(const TPathname& other) const;
    int operator<=(const TPathname& other) const;
    int operator>=(const TPathname& other) const;

    operator const char*() const { return path; }
    const char* Path() const { return path; }
    int Len() const { return path.Len(); }
    int Length() const { return path.Len(); }

    // Sets the flag only; the current text is not touched.
    void AutoNormalize(int on) { autoNormalize = on; }
    int AutoNormalize() const { return autoNormalize; }

    // Replaces the text (normalised when the flag is set); status
    // ESP_PATH_TOO_LONG when too long, the old text staying.
    int Path(const char* text);
    // `\` becomes `/`, white space is trimmed from both ends. Doubled
    // separators and the components . and .. stay.
    void Normalize();

    // The file part: everything after the last separator.
    const char* File() const;
    // Replaces the file part; null removes it (the separator stays).
    int File(const char* name);
    // The extension from the last dot of the file part, dot included, or "".
    const char* Ext() const;
    // Replaces the extension; the caller gives the dot. Null removes it.
    int Ext(const char* ext);
    // `File(name)` only when the file part is empty.
    int DefFile(const char* name);
    // `Ext(ext)` only when the extension is empty.
    int DefExt(const char* ext);

    // Appends `/` unless the text is empty or already ends in a separator.
    int AddPathSep();
    // Removes one trailing separator, except from the root "/".
    void TrimPrefix();
    // `TrimPrefix`, `AddPathSep`, then `File(name)`; 1 when both were added.
    int AddFile(const char* name);

    // Makes the text absolute: the text is normalised, the current directory
    // is put before a relative path, and the components ., .. and doubled
    // separators are resolved in the text (symbolic links are not followed,
    // the file need not exist). Status ESP_NO_FULL_PATH on failure.
    int Fullpath();
    // Sets the text to the current directory; status ESP_CANT_GET_DIRECTORY
    // when unreadable.
    int GetDir();
    // A path is relative unless its normalised text begins with a separator.
    // With one root and no drives the flag changes nothing: a rooted path is
    // fully absolute.
    int IsRelative(int noDriveIsRelative) const;

    // 0 for the empty path; 1 when the file or directory exists, or when the
    // thread's batch of atomic replacements holds a new file for it.
    int Exists() const;
    // Deletes the file; a missing file is success. Status ESP_CANT_DELETE_FILE.
    int Delete();
    // Renames the file without ever replacing an existing target; on success
    // the text becomes the new name. Status ESP_CANT_RENAME_FILE, diagnostic
    // "old -> new".
    int Rename(const char* newName);
    // 1 when the file's mode has no write bit. Missing file: status
    // ESP_FILE_NOT_FOUND.
    int IsReadOnly();
    // Clears every write bit (on) or sets the owner's write bit (off). Status
    // ESP_CANT_CHANGE_ATTRIBUTES.
    int ReadOnly(int on);
    // The modification time in seconds since 1970 (UTC). Status
    // ESP_CANT_GET_TIMESTAMP, result 0, also when the time does not fit 32
    // bits.
    LONG32 ModTime();
    // Sets access and modification time. Status ESP_CANT_SET_TIMESTAMP.
    int ModTime(LONG32 t);
    // Makes the text the current directory. Status ESP_CANT_CHANGE_DIRECTORY.
    int ChangeDir();
    // Makes the directory part current; this object's status is not touched.
    int ChangeFileDir();

    // Finds the file along a directory list: elements are separated by `;`
    // or `:`, an empty element is the current directory, and a list that
    // begins with `?` is taken from the environment variable named by the rest.
    // The name is read normalised; an absolute one is only tested for
    // existence. Status ESP_FILE_NOT_FOUND / ESP_FILENAME_REQUIRED.
    int Search(const char* dirList, int noDriveIsRelative);
    // Searches each list of a null-terminated array until one succeeds.
    int Search(const char* const* dirLists, int noDriveIsRelative);

    // Wildcard match (`*`, `?`, case-insensitive) of the file part against the
    // pattern's file part, then of the directory parts when the pattern has
    // one. Status ESP_REGEX_NO_MATCH (no match) or ESP_REGEX_SYNTAX (pattern
    // syntax).
    int Match(const char* pattern);

    // Creates a new, empty, unique file (`SceCreateTempFile`: exclusively,
    // mode 0600) in $TMP, else $TMPDIR, else `dir`, else /tmp, with extension
    // `ext` (null: "._$$"); the text becomes its absolute path. When `fd` is
    // not null the descriptor, open for reading and writing, is handed to the
    // caller (who closes it), so the file need not be opened again by name.
    int CreateTmp(const char* dir, const char* ext, int* fd = nullptr);

private:
    // Index of the first character of the file part.
    int FileStart() const;
    // Index of the extension's dot, or the length when there is none.
    int ExtStart() const;
    // Stores `text` unchecked as the new text (normalised when asked).
    void Store(const char* text, int normalize);
    // Search of one list whose text has been resolved.
    int SearchList(const char* list, const char* name);

    String path;
    int autoNormalize;
};

// The current "drive": always the single root (`SCE_ROOT_DISK`).
int SceGetDisk();
// Drives do not exist: does nothing.
void SceSetDisk(int drive);
// Changes the current directory; the empty text is success. 1 or 0, no status.
// A working folder held on the thread (`TWorkingFolder`) changes with it.
int SceChangeDir(const char* path);

// While one lives on the thread, the current directory that `Fullpath` puts
// before a relative path and `GetDir` answers is the one read when it was
// made (or by the last `SceChangeDir` since), not read again for every path:
// a run that names many files relative to the current directory asks for it
// once. Only for runs that change the directory through `SceChangeDir`, if at
// all. Holds nest; the innermost answers.
class TWorkingFolder {
public:
    TWorkingFolder();
    TWorkingFolder(const TWorkingFolder&) = delete;
    TWorkingFolder& operator=(const TWorkingFolder&) = delete;
    ~TWorkingFolder();

    // The held folder of the thread; null when none is held or it could not
    // be read (every path then reads it again).
    static const String* Held();

private:
    friend int SceChangeDir(const char* path);
    // Reads the folder again (after a change of the current directory).
    void Refresh();

    String folder;
    TWorkingFolder* before;
};
// Creates the directory and every missing parent (mode 0777 less the umask).
// An existing directory is failure, as callers test for existence first.
int SceRecursiveMakeDir(const char* path);

// The per-user folder that stands for the Windows directory:
// $XDG_CONFIG_HOME/zorvane (an absolute XDG_CONFIG_HOME only), else
// ~/.config/zorvane. When `create` is set it is created with mode 0700 when
// missing. Status ESP_CANT_GET_DIRECTORY on `dir` when it cannot be determined
// or created.
int SceGetUserDir(TPathname& dir, int create = 1);
// The per-user folder of data the suite keeps for the user (such as the
// version-control archive): $XDG_DATA_HOME/zorvane (an absolute
// XDG_DATA_HOME only), else ~/.local/share/zorvane; otherwise as
// `SceGetUserDir`.
int SceGetUserDataDir(TPathname& dir, int create = 1);

// The module of the kernel library itself.
HINSTANCE GetSystemInstance();
// The folder of the file of `module` (null: the program itself) into `dir`.
// Status ESP_MODULE_FILE_NAME with `caller` on `dir` when the file name
// cannot be read.
int SceGetModuleDir(HINSTANCE module, TPathname& dir, const char* caller);
// The system directory: the folder of the kernel library, beside which every
// program, library, plug-in and default INI file of the suite sits. The one
// way the kernel finds it (the system object's own `GetSystemDir` asks the
// same of its module). Status ESP_MODULE_FILE_NAME on `dir` when the
// library's file name cannot be read.
int SceGetSystemDir(TPathname& dir);
