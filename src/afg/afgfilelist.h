// The files that the Auxiliary File Generator is to generate, with the
// template chosen for each.
//
// `TAFGFileList` keeps the targets (full path names) in the order typed and a
// template name per target (empty while none is chosen), and a cursor over
// them. Taking over the typed text again keeps the template of every file
// that is still named: words are marked in turn (`Mark`), a file typed twice
// is listed once, and what was not marked is removed afterwards.
//
// `TakeOver` reads the text of the "Files to generate" field: words
// separated by blanks (quotes group), each a file name; a word beginning with
// '.' replaces the extension of the name before it ("main.cpp .h" names
// main.cpp and main.h); a relative name lies in the output directory.
//
// `SummaryText` is the text of the wizard's last page: per file its path,
// with its template below while there are fewer than 10 files, and an empty
// line after each while there are fewer than 5.
#pragma once

#include <string>
#include <vector>

class TAFGFileList {
public:
    void ResetMarks();
    void Mark(const char* name);
    void RemoveUnmarked();

    // Cursor moves; 0 when there is nowhere to go.
    int First();
    int Next();
    int Prev();
    int Cursor() const { return cursor; }

    const char* Target() const;
    const char* Template() const;
    void SetTemplate(const char* name);
    // Takes entry `index` out; the cursor goes to the first entry.
    void RemoveEntry(int index);
    int Count() const { return static_cast<int>(targets.size()); }
    const std::string& TargetAt(int i) const { return targets[i]; }
    const std::string& TemplateAt(int i) const { return templates[i]; }

    // Rebuilds the list from the typed text; 0 when it names no file (the
    // list is then empty) or cannot be split into words.
    int TakeOver(const char* text, const char* outputDir);
    std::string SummaryText() const;

private:
    std::vector<std::string> targets;
    std::vector<std::string> templates;
    int cursor = -1;
    int markCount = 0;
};
