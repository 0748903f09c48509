// Database aliases: a name for a repository and its folders.
//
// An alias names the folder of the database file, the shared work folder in
// which the classes' DX archive files lie (relative to the database folder
// unless absolute) and a comment. Aliases are stored in the INI section
// "Database Alias", one key per alias, the value being
//     database folder[,shared work folder[,"comment"]]
// with the comment quoted and C-escaped, so that commas, quotes and
// backslashes in it survive. The database folder may instead name a
// server (`IsServerConnect`), whose connection string then holds no comma.
#pragma once

#include "kernel/string.h"

class TIniFile;

class TDbAlias {
public:
    static const char szAliasSection[];  // "Database Alias"

    TDbAlias() = default;
    TDbAlias(const TDbAlias&) = default;
    TDbAlias& operator=(const TDbAlias&) = default;
    ~TDbAlias() = default;

    static const char* GetAliasSection() { return szAliasSection; }

    // Reads key `strName` of the alias section (at most 255 characters; a
    // missing key reads as empty) and parses it; the result is ParseProperties'.
    int Load(TIniFile* ini);
    // Writes key `strName`. The result is the write's: 0 when it failed, the
    // failure being recorded in `ini`.
    int Save(TIniFile* ini);
    // Removes key `strName`; 0 when the file could not be rewritten.
    int Delete(TIniFile* ini);

    // The stored value of the alias.
    String FormatProperties() const;
    // Sets the three folders/comment from a stored value (all empty first).
    // 0 when the comment is malformed or longer than 255 characters (it then
    // stays empty; the folders keep what was read), else 1.
    int ParseProperties(const char* text);

    // The shared work folder as an absolute path (empty when both folders
    // are, and for a server unless the shared folder is absolute).
    String GetVcsDir() const;

    // Whether a database folder names a server rather than a folder: a
    // libpq connection string, as a URI ("postgresql://host/db",
    // "postgres://...") or as key=value settings ("service=zorvane-team",
    // "host=db.example dbname=zorvane"; a first word of letters and '_'
    // before '='). Its credentials stay in libpq's own files.
    static bool IsServerConnect(const char* databaseDir);
    bool NamesServer() const { return IsServerConnect(strDatabaseDir); }

    String strName;
    String strDatabaseDir;
    String strVcsDir;
    String strComment;
};
