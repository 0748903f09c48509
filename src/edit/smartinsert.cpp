/*
 * Turns the facts gathered about a text's owner and class into a tree of menu items, and a chosen
 * item's text into what is inserted. Build drops the old state and adds the groups in menu order.
 * AddText gives each text item the next id, which is also its place in one shared list of texts,
 * so submenus and snippets draw on the same stock of ids as the top level. TextOf reverses that
 * step, and PrepareInsertion works on the text alone.
 */
#include "edit/smartinsert.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "model/dictionary.h"
#include "platform/profileapi.h"

namespace {

// The position is the number: 10 gives "a" and 35 gives "z", so kLastNumber must stay the last
// index of this string.
constexpr const char* kNumberCharacters = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr int kLastNumber = 35;
// Values of "SmartIns.ini" are read as into a buffer of 512 bytes.
constexpr std::size_t kSnippetValueSize = 511;

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

// A useful type's label: "@" removed, "&" doubled, trimmed.
std::string TypeLabel(const std::string& type)
{
    std::string label;
    for (char c : type) {
        if (c == '@')
            continue;
        label += c;
        if (c == '&')
            label += '&';
    }
    return Trimmed(label);
}

// The order of the sorted lists: ASCII case-insensitive, upper case first
// on a tie.
bool SortedBefore(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int la = std::tolower(static_cast<unsigned char>(a[i]));
        const int lb = std::tolower(static_cast<unsigned char>(b[i]));
        if (la != lb)
            return la < lb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    // The set of useful types treats two strings as the same when neither sorts before the other.
    // This byte comparison keeps "Foo" and "foo" as two entries, "Foo" first.
    return a < b;
}

}  // namespace

std::string TSmartInsertMenu::Caption(int number, const std::string& label)
{
    if (number < 0 || number > kLastNumber)
        return label;
    return std::string("&") + kNumberCharacters[number] + ")  " + label;
}

void TSmartInsertMenu::Clear()
{
    items.clear();
    texts.clear();
    built = false;
}

const std::string* TSmartInsertMenu::TextOf(std::uint32_t id) const
{
    // With three texts, ids 9131 to 9133 name one and 9134 gives null. The pointer goes into the
    // list itself, so it holds only until the menu is cleared, rebuilt or added to.
    if (id < ID_SMART_INSERT_FIRST || id - ID_SMART_INSERT_FIRST >= texts.size())
        return nullptr;
    return &texts[id - ID_SMART_INSERT_FIRST];
}

bool TSmartInsertMenu::AddText(std::vector<TSmartInsertItem>& into, const std::string& caption, const std::string& text)
{
    const std::uint32_t id = ID_SMART_INSERT_FIRST + static_cast<std::uint32_t>(texts.size());
    // With 119 texts the next id is 9250, the last one; with 120 it would be 9251 and the item is
    // refused.
    if (id > ID_SMART_INSERT_LAST)
        return false;
    texts.push_back(text);
    into.push_back(TSmartInsertItem{TSmartInsertItem::Text, caption, id, {}});
    return true;
}

void TSmartInsertMenu::AddSubmenu(
    std::vector<TSmartInsertItem>& into, const std::string& caption, std::vector<TSmartInsertItem> submenu)
{
    // An empty submenu is dropped, which also happens when the ids ran out before its first item.
    if (!submenu.empty())
        into.push_back(TSmartInsertItem{TSmartInsertItem::Submenu, caption, 0, std::move(submenu)});
}

void TSmartInsertMenu::Build(const TSmartInsertSources& sources)
{
    Clear();
    built = true;
    const TSmartInsertItem separator{TSmartInsertItem::Separator, {}, 0, {}};

    // The parameters, numbered from 1, and their list.
    std::string list;
    std::set<std::string, decltype(&SortedBefore)> usefulTypes(&SortedBefore);
    // Names and types are paired by index, so the shorter list sets the limit.
    const std::size_t parsed = std::min(sources.parameterNames.size(), sources.parameterTypes.size());
    for (std::size_t i = 0; i < parsed; ++i) {
        const std::string& name = sources.parameterNames[i];
        AddText(items, Caption(static_cast<int>(i) + 1, name), name);
        list += (list.empty() ? "" : ", ") + name;
        std::string type = sources.parameterTypes[i];
        // A "$" left in the type would make PrepareInsertion expand the text through the
        // dictionary. As "@" it marks the caret's place, and TypeLabel drops it from the caption.
        std::replace(type.begin(), type.end(), '$', '@');
        usefulTypes.insert(type);
    }
    // With a single parameter the list would only repeat the item above.
    if (parsed >= 2) {
        items.push_back(separator);
        AddText(items, "&Parameter List", list);
    }
    if (!items.empty())
        items.push_back(separator);

    std::string defaultCall, delegatedCall;
    if (sources.isFunction) {
        const std::string& name = sources.functionName;
        AddText(items, "&Function Name", name);
        if (!sources.functionGroup)
            AddText(items, "&Qualified Name", sources.qualifiedClass + "::" + name);
        if (!sources.nameSpace.empty())
            AddText(items, "&Namespace", sources.nameSpace);
        // For a function f with parameters a and b this is "f(a, b)", without parameters "f()".
        defaultCall = name + "(" + list + ")";
        if (sources.baseClassesValid)
            delegatedCall = "_Inherited::" + name + "(" + list + ")";
    }
    if (sources.returnTypeValid && !Trimmed(sources.returnType).empty())
        AddText(items, "&Return Type", Trimmed(sources.returnType));
    if (!defaultCall.empty())
        AddText(items, "&Default Function Call", defaultCall);
    if (!delegatedCall.empty())
        AddText(items, "De&legated Function Call", delegatedCall);

    for (const std::string& base : sources.baseClasses)
        usefulTypes.insert(base);
    for (const std::string& argument : sources.templateArguments)
        usefulTypes.insert(argument);
    // A value that starts with "*" is left out. An empty one gets into the set but is dropped
    // below, as its label is empty.
    for (const std::string& exception : sources.exceptions)
        if (exception.empty() || exception[0] != '*')
            usefulTypes.insert(exception);
    std::vector<TSmartInsertItem> types;
    int number = 1;
    for (const std::string& type : usefulTypes) {
        const std::string label = TypeLabel(type);
        // The number moves on only when an item was added, so a type without a label leaves no gap
        // in the numbering.
        if (!label.empty() && AddText(types, Caption(number, label), type))
            ++number;
    }
    AddSubmenu(items, "&Useful Types", std::move(types));

    std::vector<TSmartInsertItem> classes;
    number = 1;
    for (const std::string& name : sources.openClasses)
        if (AddText(classes, Caption(number, name), name))
            ++number;
    AddSubmenu(items, "&Open Classes", std::move(classes));

    // The snippets come last and get the ids that the other groups left over.
    if (!sources.snippetsFile.empty())
        AddSnippets(sources.snippetsFile, items);
}

void TSmartInsertMenu::AddSnippets(const std::string& iniFile, std::vector<TSmartInsertItem>& into)
{
    std::vector<std::string> sections;
    if (!ProfileSectionNames(iniFile.c_str(), sections))
        return;
    bool separated = false;
    for (const std::string& section : sections) {
        std::vector<std::string> keys;
        if (!ProfileKeyNames(iniFile.c_str(), section.c_str(), keys) || keys.empty())
            continue;
        if (!separated) {
            into.push_back(TSmartInsertItem{TSmartInsertItem::Separator, {}, 0, {}});
            separated = true;
        }
        std::vector<TSmartInsertItem> submenu;
        for (const std::string& key : keys) {
            std::string value;
            ProfileReadValue(iniFile.c_str(), section.c_str(), key.c_str(), value);
            // The cut comes before the trimming, so blanks at the start of a long value count
            // towards the 511 bytes.
            if (value.size() > kSnippetValueSize)
                value.resize(kSnippetValueSize);
            value = Trimmed(value);
            // A key without a value serves as a separator line within its section's submenu.
            if (value.empty())
                submenu.push_back(TSmartInsertItem{TSmartInsertItem::Separator, {}, 0, {}});
            else
                AddText(submenu, key, value);
        }
        AddSubmenu(into, section, std::move(submenu));
    }
}

int PrepareInsertion(const std::string& text, const TGenDictionary* dictionary, TSmartInsertion& out, ESP& failure)
{
    out = TSmartInsertion{};
    std::string expanded = text;
    if (dictionary != nullptr && text.find('$') != std::string::npos) {
        // Working on a copy keeps the switched-off environment and the added time variables out of
        // the generator's own dictionary.
        TGenDictionary copy(*dictionary);
        copy.UseEnvironment(false);
        copy.AddTimeVariables(0);
        String result;
        if (!copy.Expand(text.c_str(), result))
            return failure.TheFailure(copy);
        expanded = result.c_str();
    }
    // Searched after the expansion, so an "@" that a variable brought in counts too. "f(@, b)"
    // becomes "f(, b)" with caretBack 4; a second "@" stays in the text.
    const std::size_t at = expanded.find('@');
    if (at != std::string::npos) {
        expanded.erase(at, 1);
        out.caretBack = 0;
        // Characters, not bytes: UTF-8 continuation bytes do not count.
        for (std::size_t i = at; i < expanded.size(); ++i)
            if ((static_cast<unsigned char>(expanded[i]) & 0xC0) != 0x80)
                ++out.caretBack;
    }
    out.text = std::move(expanded);
    return 1;
}
