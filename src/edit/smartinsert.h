// The smart-insert menu of a text window: what it offers and what an item
// inserts, apart from the window that shows it.
//
// `TSmartInsertMenu::Build` makes the items from what the window gathered
// of the text's owner and its class (`TSmartInsertSources`): the
// parameters, their joined list, the function's names and calls, the
// return type, the useful types, the open classes and the user's snippets
// of "SmartIns.ini". Items carry the command ids ID_SMART_INSERT_FIRST
// (9131) on, one each, so the menu holds at most 120 items in all; an item
// that would get a later id is left out. Numbered items read "&1)  name",
// numbers 0-9 then a-z, and a number past 35 shows the label alone.
//
// `PrepareInsertion` turns an item's text into what is inserted: "$" texts
// are expanded through a copy of the generator's dictionary that never
// reads the environment, and the first "@" is removed and tells where the
// caret ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/esp.h"

class TGenDictionary;

inline constexpr std::uint32_t ID_SMART_INSERT_FIRST = 9131;
inline constexpr std::uint32_t ID_SMART_INSERT_LAST = 9250;

struct TSmartInsertItem {
    enum Kind { Text, Separator, Submenu };
    Kind kind = Text;
    std::string caption;
    std::uint32_t id = 0;                 // Text items only
    std::vector<TSmartInsertItem> items;  // Submenu only
};

// What the window found; a list is empty when its category is missing or
// not valid, and holds only the values of valid children.
struct TSmartInsertSources {
    std::vector<std::string> parameters;      // declarations, in order
    std::vector<std::string> parameterNames;  // the name of each that parsed
    std::vector<std::string> parameterTypes;  // the type of each that parsed
    bool isFunction = false;                  // the owner is a member or global function or operator
    std::string functionName;
    bool functionGroup = false;  // the class is a function group
    std::string qualifiedClass;
    std::string nameSpace;
    bool baseClassesValid = false;
    bool returnTypeValid = false;
    std::string returnType;
    std::vector<std::string> baseClasses;        // values
    std::vector<std::string> templateArguments;  // member-data names
    std::vector<std::string> exceptions;         // values
    std::vector<std::string> openClasses;        // class names, in the frame's order
    std::string snippetsFile;                    // "SmartIns.ini" found, else empty
};

class TSmartInsertMenu {
public:
    // Builds the items anew.
    void Build(const TSmartInsertSources& sources);
    // Forgets the items and their texts (the window was deactivated).
    void Clear();
    bool IsBuilt() const { return built; }
    const std::vector<TSmartInsertItem>& Items() const { return items; }
    // The text of item `id`; null for an id that names none.
    const std::string* TextOf(std::uint32_t id) const;
    // How many ids were given out.
    int Count() const { return static_cast<int>(texts.size()); }

    // "&" + the number's character + ")" + two blanks + the label; the label
    // alone for a number outside 0-35.
    static std::string Caption(int number, const std::string& label);
    // Appends the snippets of an INI file: a separator before the first
    // section that has keys, then one submenu per such section.
    void AddSnippets(const std::string& iniFile, std::vector<TSmartInsertItem>& into);

private:
    // A text item; false (nothing added) when no id is left.
    bool AddText(std::vector<TSmartInsertItem>& into, const std::string& caption, const std::string& text);
    static void AddSubmenu(
        std::vector<TSmartInsertItem>& into, const std::string& caption, std::vector<TSmartInsertItem> submenu);

    std::vector<TSmartInsertItem> items;
    std::vector<std::string> texts;
    bool built = false;
};

// The text to insert and how many characters stood after the first "@" (0
// when there was none), which the caret moves back by.
struct TSmartInsertion {
    std::string text;
    int caretBack = 0;
};

// Prepares `text` for insertion: a text with "$" is expanded through a copy
// of `dictionary` (with the time variables added; names that are not in it
// fail rather than read the environment). Without a dictionary a "$" text is
// inserted as it is. 0 with the reason in `failure` when expansion fails.
int PrepareInsertion(const std::string& text, const TGenDictionary* dictionary, TSmartInsertion& out, ESP& failure);
