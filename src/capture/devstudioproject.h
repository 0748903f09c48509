// The reader of Developer Studio project files (".dsp"): the file names a
// project lists and its simple macro definitions, nothing else of the format.
//
// Two kinds of lines are read. A line whose first seven characters are
// "SOURCE=" in any letter case names a file: the rest of the line, trimmed,
// with one kind of enclosing quote removed and every `\` turned into `/`
// (the format writes Windows separators). A line that begins with a letter
// and holds "=" defines a macro, the text before the first "=" its name and
// the text after it its value, both trimmed; the definition goes into the
// reader's dictionary as a literal. A value that ends in a backslash is
// continued on the next lines: it defines nothing, and the lines that
// continue it are not read at all. Every other line is ignored. Lines may
// end in LF or CRLF and may be of any length.
//
// Names are kept once each, in byte order, and come back in that order.
// `ExpandName` turns a name into the path it stands for: its macros expanded
// through the dictionary and, when relative, taken relative to the project
// file's folder, so that callers need not change the process's current
// directory (which `ChangeToProjectDir` does for those that want it).
//
// Failures follow the ESP protocol: the file reader's and the path's are
// taken over. One thread per reader.
#pragma once

#include <set>
#include <string>

#include "kernel/esp.h"
#include "kernel/linereader.h"
#include "kernel/string.h"
#include "model/dictionary.h"

class TDevStudioProjectReader : public virtual ESP {
public:
    // What `ExpandName` made of a name.
    enum class NameResult {
        Path,     // the path is in `path`
        Skipped,  // "$(InputPath)", which names no file of the project
        Failed,   // a macro could not be expanded, or the path not
                  // formed: the failure is held
    };

    TDevStudioProjectReader() = default;
    TDevStudioProjectReader(const TDevStudioProjectReader&) = delete;
    TDevStudioProjectReader& operator=(const TDevStudioProjectReader&) = delete;

    // Names the project file, adding ".dsp" when the name has no extension.
    int Open(const char* path);
    // Reads the named file (after `Open(path)` when a path is given); 1 on
    // success. Names and definitions of an earlier read are kept.
    int Read(const char* path = nullptr);
    // Makes the project file's folder the process's current directory.
    int ChangeToProjectDir();
    // The project file's full path.
    const char* GetPath() const { return reader.GetName(); }

    // Iteration over the names in byte order.
    void First() { position = names.begin(); }
    int Next(String& name);
    int GetCount() const { return static_cast<int>(names.size()); }

    // The macros defined by the file.
    TGenDictionary& GetDictionary() { return dictionary; }

    // The path `name` stands for: a name holding "$(" is expanded with the
    // dictionary; a relative result is joined to the project file's folder
    // and the full path formed (its "." and ".." resolved). Failed leaves the
    // dictionary's or the path's failure on this reader, with the name as
    // its location when it has none.
    NameResult ExpandName(const char* name, String& path);

private:
    int ParseLines();
    // Reads one whole line, however many pieces of the buffer it takes.
    int GetWholeLine(std::string& line);
    // One line; `continued` says whether the line before ended a
    // definition's value with a backslash, and is set for the next line.
    void ParseLine(const std::string& line, bool& continued);
    void AddName(std::string name);
    // Takes over `failure` for the name `name`.
    NameResult NameFailed(ESP& failure, const char* name);

    TFileReader reader;
    TGenDictionary dictionary;
    std::set<std::string> names;
    std::set<std::string>::const_iterator position = names.end();
};
