// The ids of the user-interface library are named once, in platform/uiids.h:
// no source or test of src/ and tests/ writes one of its command ids as a
// number. The check reads the header as text, so it follows every id added
// there, and scans every C++ file of the two trees.
//
// What counts as a command id: a value that the header names from 0x2000 up
// (the commands, the sheet's controls and the MFC frame's own ids), or one
// inside a range that the header bounds with a ..._FIRST and a ..._LAST name.
// The menus, tool bars and accelerator tables (numbers below 256) are left
// out: small numbers are everywhere.
//
// What is scanned: code and comments. Texts in quotes are left out (a file's
// contents, a dump or a message shows the number the user sees), and so are
// hex numbers outside 0xE000-0xEFFF: the tree writes ids in decimal, but for
// the MFC frame's own, and its hex numbers are masks, colours and character
// codes. A number that stands for a size is no id: an array bound, the count
// of a repeated character, or the value given to a name that says size,
// chunk or buffer. The few other numbers that happen to equal an id are in
// the allow list below, each with its reason; an entry that no longer
// matches fails the check too, so the list stays as short as the tree needs.
// The header itself and this file, whose cases write ids as numbers on
// purpose, are not scanned.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/uiids.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = ZRVN_SOURCE_DIR;
const fs::path kHeader = kSourceDir / "src/platform/uiids.h";
// This check, whose cases and allow list write ids as numbers on purpose.
const std::string kThisFile = "tests/build/commandids_test.cpp";

// Ids below this are the menus, tool bars and accelerator tables.
constexpr std::uint32_t kFirstCommandId = 0x2000;
// The MFC frame's own ids, the only ones written in hex.
constexpr std::uint32_t kFirstHexId = 0xE000;
constexpr std::uint32_t kLastHexId = 0xEFFF;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// A number token at `at` (a pp-number: digits, letters, '.', '\''), or
// nothing. `value` is set for a plain decimal or hex integer with an optional
// u/l suffix; `hex` says which it was.
struct TNumber {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::optional<std::uint64_t> value;
    bool hex = false;
};

TNumber ReadNumber(std::string_view text, std::size_t at)
{
    TNumber number{at, at, std::nullopt, false};
    std::size_t end = at;
    while (end < text.size() && (IsWordChar(text[end]) || text[end] == '.' || text[end] == '\''))
        ++end;
    number.end = end;
    std::string_view token = text.substr(at, end - at);
    while (!token.empty() && std::string_view("uUlL").find(token.back()) != std::string_view::npos)
        token.remove_suffix(1);
    number.hex = token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X');
    std::string_view digits = number.hex ? token.substr(2) : token;
    if (digits.empty() || digits.size() > 12)
        return number;
    std::uint64_t value = 0;
    for (char c : digits) {
        int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : number.hex && std::isxdigit(static_cast<unsigned char>(c))
                        ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                        : -1;
        if (digit < 0)
            return number;
        value = value * (number.hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    }
    number.value = value;
    return number;
}

// The command ids of the header: each value with the name a reader should
// use for it (a range's member as "<first> + n").
class TCommandIds {
public:
    explicit TCommandIds(const std::string& header)
    {
        std::map<std::string, std::uint32_t> named;
        std::istringstream lines(header);
        const std::string_view lead = "inline constexpr std::uint32_t ";
        for (std::string line; std::getline(lines, line);) {
            if (line.compare(0, lead.size(), lead) != 0)
                continue;
            std::size_t equals = line.find(" = ", lead.size());
            if (equals == std::string::npos)
                continue;
            TNumber number = ReadNumber(line, equals + 3);
            if (!number.value || number.end >= line.size() || line[number.end] != ';')
                continue;  // a value made from other names
            named[line.substr(lead.size(), equals - lead.size())] = static_cast<std::uint32_t>(*number.value);
        }
        for (const auto& [name, value] : named) {
            byName[name] = value;
            if (value >= kFirstCommandId && !IsRangeBound(name))
                names[value] = name;
        }
        for (const auto& [name, first] : named) {
            std::size_t at = name.find("FIRST");
            if (at == std::string::npos || first < kFirstCommandId)
                continue;
            auto last = named.find(std::string(name).replace(at, 5, "LAST"));
            if (last == named.end())
                continue;
            for (std::uint32_t value = first; value <= last->second; ++value)
                if (!names.count(value))
                    names[value] = value == first          ? name
                                   : value == last->second ? last->first
                                                           : name + " + " + std::to_string(value - first);
        }
    }

    // The name of a command id, or nothing for a number that is none.
    std::optional<std::string> NameOf(std::uint64_t value) const
    {
        auto found = names.find(value);
        return found == names.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    // The value the header gives a name, or nothing.
    std::optional<std::uint32_t> ValueOf(const std::string& name) const
    {
        auto found = byName.find(name);
        return found == byName.end() ? std::nullopt : std::optional<std::uint32_t>(found->second);
    }
    std::size_t Count() const { return names.size(); }

private:
    static bool IsRangeBound(const std::string& name)
    {
        return name.find("FIRST") != std::string::npos || name.find("LAST") != std::string::npos;
    }

    std::map<std::uint64_t, std::string> names;
    std::map<std::string, std::uint32_t> byName;
};

// The text with the inside of every string and character literal blanked,
// raw strings included; comments and line breaks stay where they are.
std::string BlankLiterals(std::string_view text)
{
    std::string out(text);
    std::size_t i = 0;
    auto blank = [&out](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < out.size(); ++k)
            if (out[k] != '\n')
                out[k] = ' ';
    };
    while (i < text.size()) {
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string_view::npos)
                break;
            continue;
        }
        if (text.compare(i, 2, "/*") == 0) {
            std::size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 2;
            continue;
        }
        if (text.compare(i, 2, "R\"") == 0 && (i == 0 || !IsWordChar(text[i - 1]))) {
            std::size_t open = text.find('(', i + 2);
            if (open != std::string_view::npos) {
                std::string close = ")" + std::string(text.substr(i + 2, open - i - 2)) + "\"";
                std::size_t end = text.find(close, open);
                end = end == std::string_view::npos ? text.size() : end + close.size();
                blank(i + 1, end);
                i = end;
                continue;
            }
        }
        char c = text[i];
        // A quote after a digit is a digit separator (1'000).
        if ((c == '"' || c == '\'') &&
            !(c == '\'' && i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1])))) {
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != c && text[end] != '\n')
                end += text[end] == '\\' ? 2 : 1;
            blank(i + 1, std::min(end, text.size()));
            i = end + 1;
            continue;
        }
        ++i;
    }
    return out;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Whether the number [begin, end) of `line` stands for a size: an array
// bound, the count of a repeated character, or the value given to a name
// that says size, chunk or buffer.
bool IsSize(std::string_view line, std::size_t begin, std::size_t end)
{
    std::size_t before = line.find_last_not_of(' ', begin == 0 ? std::string_view::npos : begin - 1);
    std::size_t after = line.find_first_not_of(' ', end);
    bool bound = before != std::string_view::npos && line[before] == '[' && after != std::string_view::npos &&
                 line[after] == ']';
    bool repeatCount = line.substr(end, 3) == ", '";
    bool named = false;
    if (before != std::string_view::npos && before > 0 && (line[before] == '=' || line[before] == '{') &&
        line[before - 1] != '=' && line[before - 1] != '!' && line[before - 1] != '<' && line[before - 1] != '>') {
        std::size_t nameEnd = line.find_last_not_of(' ', before - 1);
        std::size_t nameBegin = nameEnd;
        while (nameBegin != std::string_view::npos && nameBegin > 0 && IsWordChar(line[nameBegin - 1]))
            --nameBegin;
        if (nameEnd != std::string_view::npos) {
            std::string name = Lower(line.substr(nameBegin, nameEnd - nameBegin + 1));
            named = name.find("size") != std::string::npos || name.find("chunk") != std::string::npos ||
                    name.find("buffer") != std::string::npos;
        }
    }
    return bound || repeatCount || named;
}

struct TFinding {
    int line;
    std::uint64_t value;
    std::string name;

    bool operator==(const TFinding&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TFinding& f)
{
    return out << "line " << f.line << ": " << f.value << " (" << f.name << ")";
}

// The command ids that a C++ text writes as numbers.
std::vector<TFinding> Scan(const TCommandIds& ids, std::string_view text)
{
    std::vector<TFinding> found;
    std::istringstream lines(BlankLiterals(text));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        for (std::size_t at = 0; at < line.size();) {
            bool starts = std::isdigit(static_cast<unsigned char>(line[at])) &&
                          (at == 0 || (!IsWordChar(line[at - 1]) && line[at - 1] != '.'));
            if (!starts) {
                ++at;
                continue;
            }
            TNumber token = ReadNumber(line, at);
            at = token.end;
            if (!token.value || (token.hex && (*token.value < kFirstHexId || *token.value > kLastHexId)))
                continue;
            std::optional<std::string> name = ids.NameOf(*token.value);
            if (name && !IsSize(line, token.begin, token.end))
                found.push_back({number, *token.value, *name});
        }
    }
    return found;
}

const TCommandIds& HeaderIds()
{
    static const TCommandIds ids(ReadFile(kHeader));
    return ids;
}

// Numbers of other meanings that equal a command id, by file (relative to
// the source folder).
struct TAllowed {
    const char* file;
    std::vector<std::uint64_t> values;
    const char* reason;
};

const TAllowed kAllowed[] = {
    {"src/daorepo/textitems.h", {8192}, "the default chunk size of a text item"},
    {"src/model/database.h", {8192}, "the default chunk size of a text item"},
    {"src/model/database.cpp", {8192}, "the default chunk size of a text item"},
    {"tests/model/database_test.cpp", {8192}, "the default chunk size of a text item"},
    {"tests/daorepo/textitems_test.cpp", {8192}, "the default chunk size of a text item"},
    {"tests/support/model/repository_contract.cpp", {8192}, "the default chunk size of a text item"},
    {"src/kernel/outputfile.cpp", {8192}, "the default buffer size of an output file"},
    {"tests/kernel/outputfile_test.cpp", {8192}, "the default buffer size of an output file"},
    {"src/editkit/kitmenu.h", {10639, 10690}, "lines of the kit's menu file, as the file holds them"},
    {"src/resources/optnames/optnames_table.cpp", {10597, 10598, 10599, 10600, 10601},
        "the numbers of the profile items"},
    {"tests/ui/dataexchange_test.cpp", {9001}, "the id of the test's own dialog template"},
    {"tests/ui/dialog_test.cpp", {9101, 9102, 9103}, "the ids of the test's own dialog templates"},
};

TEST(CommandIds, TheHeaderIsReadAsTheCompilerReadsIt)
{
    const TCommandIds& ids = HeaderIds();
    struct Case {
        const char* name;
        std::uint32_t value;
    };
    const Case named[] = {
        {"ID_APP_EXIT", ID_APP_EXIT},
        {"ID_FILE_MRU_FIRST", ID_FILE_MRU_FIRST},
        {"ID_KIT_MENU_LAST", ID_KIT_MENU_LAST},
        {"ID_WINDOW_CASCADE", ID_WINDOW_CASCADE},
        {"ID_HELP", ID_HELP},
        {"AFX_IDM_LAST_MDICHILD", AFX_IDM_LAST_MDICHILD},
        {"IDM_COMPOSER_TEXT", IDM_COMPOSER_TEXT},
        {"ID_SEPARATOR", ID_SEPARATOR},
    };
    for (const Case& c : named)
        EXPECT_EQ(ids.ValueOf(c.name), c.value) << c.name;
    EXPECT_EQ(ids.ValueOf("AFX_MDICHILD_LIST_MAX"), std::nullopt) << "made from other names";

    struct Member {
        std::uint64_t value;
        std::optional<std::string> name;
    };
    const Member members[] = {
        {ID_APP_EXIT, "ID_APP_EXIT"},
        {ID_HELP, "ID_HELP"},
        {ID_KIT_ABOUT, "ID_KIT_ABOUT"},  // a range's first with a name of its own
        {ID_FILE_MRU_FIRST, "ID_FILE_MRU_FIRST"},
        {ID_FILE_MRU_FIRST + 3, "ID_FILE_MRU_FIRST + 3"},
        {ID_FILE_MRU_LAST, "ID_FILE_MRU_LAST"},
        {AFX_IDM_FIRST_MDICHILD + 8, "AFX_IDM_LAST_MDICHILD"},
        {ID_KIT_MENU_FIRST + 4, "ID_KIT_MENU_FIRST + 4"},
        {ID_FILE_MRU_LAST + 1, std::nullopt},  // between two ranges
        {ID_APP_EXIT + 1, std::nullopt},
        {IDM_COMPOSER_TEXT, std::nullopt},  // below the commands
        {IDT_COMPOSER_STANDARD, std::nullopt},
    };
    for (const Member& m : members)
        EXPECT_EQ(ids.NameOf(m.value), m.name) << m.value;
    EXPECT_GT(ids.Count(), 300u);
}

TEST(CommandIds, TheScanFindsIdsInCodeAndCommentsButNoOtherNumber)
{
    struct Case {
        const char* text;
        std::vector<std::uint64_t> found;
    };
    const Case cases[] = {
        {"ON_COMMAND(8192, OnExit)", {8192}},
        {"frame->OnCommand(MAKEWPARAM(8293, 0), 0);", {8293}},
        {"{0, 9472, \"&New Project\"},", {9472}},
        {"const UINT kAbout = 8284u;", {8284}},
        {"// the Help button (57670) shows", {57670}},
        {"/* the commands 8302 to 8310 */", {8302, 8310}},
        {"EXPECT_EQ(id, 0xE132);", {ID_WINDOW_CASCADE}},
        {"ON_COMMAND_RANGE(65280, 65288, OnWindow)", {65280, 65288}},
        {"EXPECT_EQ(text, \"child move 8972\");", {}},
        {"char c = '8'; int n = 8192;", {8192}},
        {"auto raw = R\"(8192\n9472)\";", {}},
        {"char buffer[8192];", {}},
        {"std::string big(8192, 'x');", {}},
        {"static constexpr int kBufferSize = 8192;", {}},
        {"int chunkSize{8192}; bool same = bufferSize == 8192;", {8192}},
        {"{8192, kRows, std::size(kRows)},", {8192}},
        {"LoadString(module, 8192, buffer, sizeof buffer);", {8192}},
        {"int timeout = 10000, status = 9999;", {}},
        {"x = 957670 + 18192 + 8192.5 + 1'8192;", {}},
        {"int x8192 = ID_APP_EXIT, y = ID_KIT_MENU_FIRST + 4;", {}},
        {"rgb & 0xFF00; mask = 0x2000;", {}},
        {"{8000, 8191, 12000, 57343}", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint64_t> found;
        for (const TFinding& f : Scan(HeaderIds(), c.text))
            found.push_back(f.value);
        EXPECT_EQ(found, c.found) << c.text;
    }
    // Lines count from 1, and a literal over several lines keeps them.
    EXPECT_EQ(Scan(HeaderIds(), "int a;\nauto s = R\"(\n)\";\nON_COMMAND(8962, OnSave)\n"),
        (std::vector<TFinding>{{4, 8962, "ID_FILE_SAVE_CLASS"}}));
}

TEST(CommandIds, NoFileOfTheTreeWritesACommandIdAsANumber)
{
    const TCommandIds& ids = HeaderIds();
    std::set<std::pair<std::string, std::uint64_t>> allowed, used;
    for (const TAllowed& a : kAllowed)
        for (std::uint64_t value : a.values)
            allowed.insert({a.file, value});
    std::ostringstream report;
    int files = 0;
    for (const char* tree : {"src", "tests"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSourceDir / tree)) {
            const fs::path& path = entry.path();
            std::string relative = fs::relative(path, kSourceDir).generic_string();
            std::string extension = path.extension().string();
            if (!entry.is_regular_file() || path == kHeader || relative == kThisFile ||
                relative.rfind("tests/data/", 0) == 0 ||
                (extension != ".h" && extension != ".cpp" && extension != ".cc"))
                continue;
            ++files;
            for (const TFinding& f : Scan(ids, ReadFile(path))) {
                if (allowed.count({relative, f.value})) {
                    used.insert({relative, f.value});
                    continue;
                }
                report << relative << ":" << f.line << ": " << f.value << " is " << f.name << "\n";
            }
        }
    }
    EXPECT_GT(files, 500) << "the walk found too few files under " << kSourceDir;
    EXPECT_EQ(report.str(), "") << "write these ids by their names of platform/uiids.h";
    for (const auto& entry : allowed)
        EXPECT_TRUE(used.count(entry)) << "the allow list's entry " << entry.first << " " << entry.second
                                       << " matches nothing any more: drop it";
}

}  // namespace
