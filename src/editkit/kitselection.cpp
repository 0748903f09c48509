// The selection kinds by name, the names of exports, and the installed interface of keymap modules
// (editkit/kitapi.h): the parts of the interface that need no editor.
#include <algorithm>
#include <map>
#include <sstream>

#include "editkit/kit.h"
#include "editkit/kitapi.h"

namespace {

// Held but not owned: nothing here deletes it, so the object must outlive its installation.
TKitApi* installedApi = nullptr;

}  // namespace

TKitSelection KitSelectionOfName(const std::string& name)
{
    static const std::map<std::string, TKitSelection> kinds{{"SELECTION_EXCLUSIVE", TKitSelection::Exclusive},
        {"SELECTION_INCLUSIVE", TKitSelection::Inclusive}, {"SELECTION_LINE", TKitSelection::Line},
        {"SELECTION_COLUMN", TKitSelection::Column}};
    // The match is exact and case-sensitive; an unknown name gives None, for which
    // KitSelectionText answers an empty text.
    const auto found = kinds.find(name);
    return found != kinds.end() ? found->second : TKitSelection::None;
}

std::string KitSelectionText(
    TKitSelection kind, int firstLine, int firstColumn, int lastLine, int lastColumn, const TKitLineSource& lineOf)
{
    if (kind == TKitSelection::None)
        return {};
    // Columns and lines are 1-based; a column past a line's end selects
    // nothing of it.
    const auto part = [&lineOf](int line, int from, int to) {
        const std::string text = lineOf(line);
        const std::size_t begin = static_cast<std::size_t>(std::max(from, 1) - 1);
        // Takes the columns from `from` up to but not including `to`: of "hello", 2 and 4 give
        // "el". The test for a start past the end must come first, since substr throws there.
        if (begin >= text.size() || to <= from)
            return std::string();
        return text.substr(begin, static_cast<std::size_t>(to - from));
    };
    std::string text;
    if (kind == TKitSelection::Line) {
        for (int line = firstLine; line <= lastLine; ++line)
            text += lineOf(line) + "\n";
        return text;
    }
    if (kind == TKitSelection::Column) {
        const int left = std::min(firstColumn, lastColumn);
        const int right = std::max(firstColumn, lastColumn);
        // The two columns may come in either order and both are included: 5 and 2 take columns 2
        // to 5. A line too short still adds its newline, so the block keeps its row count.
        for (int line = firstLine; line <= lastLine; ++line)
            text += part(line, left, right + 1) + "\n";
        return text;
    }
    // Exclusive ends before the last position, inclusive takes it.
    const int end = lastColumn + (kind == TKitSelection::Inclusive ? 1 : 0);
    if (firstLine == lastLine)
        return part(firstLine, firstColumn, end);
    // The first line runs from its column to its end, the last from column 1. With lines "abc" and
    // "de", from 1,2 to 2,2 gives "bc", a newline and "d"; inclusive gives "de" at the end.
    text = part(firstLine, firstColumn, static_cast<int>(lineOf(firstLine).size()) + 1) + "\n";
    for (int line = firstLine + 1; line < lastLine; ++line)
        text += lineOf(line) + "\n";
    return text + part(lastLine, 1, end);
}

std::string KitExportName(const char* prototype)
{
    static const char* const types[] = {"int", "long", "DWORD", "LPSTR", "LPCSTR", "HWND", "BOOL", "UINT", "void"};
    const auto isType = [](const std::string& word) {
        return std::find(std::begin(types), std::end(types), word) != std::end(types);
    };
    std::istringstream words(prototype != nullptr ? prototype : "");
    std::string first, second;
    words >> first >> second;
    // Words split at blanks only: "int Foo" gives "Foo", "Foo" gives itself, and "int" alone, two
    // type words or a null prototype give an empty name.
    if (!isType(first))
        return first;
    return isType(second) ? std::string() : second;
}

TKitApi& KitApi()
{
    // With nothing installed the editor's own instance answers, so KitSetApi with null returns to
    // it.
    return installedApi != nullptr ? *installedApi : TEditKit::Instance();
}

void KitSetApi(TKitApi* api)
{
    installedApi = api;
}
