// Private-profile (INI file) access: the suite's own reader and writer with
// the behaviour of the Windows private-profile functions.
//
// File format: lines of section headers ("[name]") and, under each, key lines
// ("key=value"). Lines whose first non-blank character is ';' or '#' are
// comments; blank lines and comments are kept when a file is rewritten. Files
// may use LF or CRLF line ends and may begin with a UTF-8 byte-order mark,
// which a rewrite keeps; written files use LF. Keys before the first section belong to no section
// and are never read.
//
// Reading: section and key names match without regard to (ASCII) case and are
// trimmed of white space. A value is trimmed of white space at both ends, and
// one pair of enclosing double or single quotes is removed. A key line without
// '=' is listed among the key names but reads as missing. When a section or a
// key occurs more than once, the first occurrence in file order wins.
//
// Writing: a write creates the file, the section and the key as needed and
// replaces the value of an existing key (keeping the key's spelling); a null
// value removes the key, a null key removes the whole section. Removing what
// is not there changes nothing and writes nothing. Every change replaces the
// file atomically: the new text goes to a temporary file in the same folder,
// which is flushed to disk (fsync) and renamed over the file, so a failed or
// interrupted write leaves the old file whole. A symbolic link is written
// through to its target. A file without any write bit in its mode (the
// file's own, or a link's target's) is read-only: a change to it fails with
// EACCES and leaves it as it was. Names and values that the format cannot hold (a line
// break anywhere, '=' in a key, ']' in a section name, an empty name, a key
// that would read as a comment or a section header) are refused.
//
// A `TProfileBatch` holds the writes to one file in memory: until its Commit
// every write to that file changes only the held text, which the reads of the
// file see, and Commit then replaces the file once, atomically; a batch that
// ends without Commit leaves the file as it was. Holding a file that is only
// read spares the reading and parsing of it at every call.
//
// File names are used as given (relative to the current directory). Placing
// bare names in the per-user folder is the caller's business (the kernel's
// `TIniFile` does so). Reads take the file's text from the file cache
// (platform/filecache.h), parsed once per text: a file is read again only
// when it changed, and during a `TReadOnceRun` a file (or its absence) is
// looked at once; every write here is seen by the next read at once. Calls on different files may run on different
// threads; concurrent writers of one file are not serialised (the last rename
// wins, and no file is ever torn).
#pragma once

#include <string>
#include <utility>
#include <vector>

// ---- Calls in the shape of the Windows functions

// GetPrivateProfileString: with a section and a key, the value (or `def`, null
// meaning empty, when the key is missing) cut to size - 1 characters and
// terminated; the result is the count of characters stored. With a null key,
// the section's key names, and with a null section, the file's section names,
// each followed by a NUL and the list by a further NUL; a list that does not
// fit is cut after size - 2 characters, ends in two NULs and the result is
// size - 2. A null buffer or a size below 1 gives 0.
int ProfileGetString(const char* section, const char* key, const char* def, char* buffer, int size, const char* file);

// True when `file` (or a link's target) is a file without any write bit in
// its mode, which every write here leaves as it is (EACCES).
bool ProfileIsReadOnly(const char* file);

// WritePrivateProfileString: writes (or with a null value removes) the key, or
// with a null key removes the section. A null section, key and value has no
// buffered changes to write and succeeds. 1 on success; 0 on failure, with
// errno telling why (EINVAL for a name or value the format cannot hold).
int ProfileWriteString(const char* section, const char* key, const char* value, const char* file);

// WritePrivateProfileSection: replaces the lines of the section with the keys
// of `entries` in their order, where the section is first (later sections of
// that name go); a missing section is added at the end. The whole section is
// written in one pass, however many keys it holds. 1 on success; 0 on
// failure with errno (EINVAL for a name or value the format cannot hold,
// and then nothing is written).
int ProfileWriteSection(
    const char* section, const std::vector<std::pair<std::string, std::string>>& entries, const char* file);

// ---- Calls that report presence separately

// True when the key is present with a value ("key=..."); `value` then holds
// it trimmed and with one pair of enclosing quotes removed. A missing file,
// section or key (or a key line without '=') gives false and an empty value,
// so a stored value is never confused with a default text.
bool ProfileReadValue(const char* file, const char* section, const char* key, std::string& value);

// The key names of a section in file order (every occurrence, trimmed; empty
// when the file or section is missing). False when the section is missing.
bool ProfileKeyNames(const char* file, const char* section, std::vector<std::string>& names);

// The section names of the file in file order (trimmed). False when the file
// cannot be read.
bool ProfileSectionNames(const char* file, std::vector<std::string>& names);

// ---- Writes held in memory

// Holds the writes to one file from Begin until Commit. The file is named as
// the calls name it: the same text (another spelling of the path is another
// file to the calls, and is read and written as usual). One batch at a time
// holds a file; a batch is used by one thread, though calls on other files
// may go on in other threads meanwhile.
class TProfileBatch {
public:
    TProfileBatch() = default;
    TProfileBatch(const TProfileBatch&) = delete;
    TProfileBatch& operator=(const TProfileBatch&) = delete;
    // Discards the held writes.
    ~TProfileBatch();

    // Reads the file (a missing one is empty) and holds it. False with errno
    // when it cannot be read, or EBUSY when another batch holds it.
    bool Begin(const char* file);
    // Replaces the file with the held text when a write changed it, and ends
    // the hold either way. False with errno when the file cannot be replaced,
    // which then stays as it was.
    bool Commit();
    // Ends the hold without writing.
    void Discard();

private:
    std::string file;  // empty when nothing is held
};
