/*
 * Parses a repository dump into maps keyed by class and item id, prints them back in the same line
 * forms, and rewrites a set of expected rows so that it compares as text with the actual ones.
 * `AdoptFreshIds` works class by class: `MapClass` pairs the rebuilt lists of both dumps into an
 * id map, `CheckFresh` tests the ids against the counters, and `Renumber` applies the map to the
 * expected rows. Pairing must come before renumbering, because it follows the expected lists under
 * their old ids. `AdoptJoinedDefaults` finds rows by key, so rows of rebuilt lists line up once
 * their fresh ids are adopted.
 */
#include "support/capture/roundtrip_rows.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

namespace roundtrip {

namespace {

// Reading stops at the first thing that is not a number; the row patterns let only digits and
// blanks through, so "0 12 7" gives {0, 12, 7}.
std::vector<ULONG32> Numbers(const std::string& text)
{
    std::vector<ULONG32> numbers;
    std::istringstream in(text);
    for (unsigned long n = 0; in >> n;)
        numbers.push_back(static_cast<ULONG32>(n));
    return numbers;
}

ULONG32 Num(const std::ssub_match& m)
{
    return static_cast<ULONG32>(std::stoul(m.str()));
}

// The rows of a dump, each with the lines of its text.
std::vector<std::string> SplitRows(const std::string& dump)
{
    // A text may span lines, so only a keyword followed by a blank and a digit starts a new row;
    // other lines belong to the row before.
    static const std::regex rowStart("^(class|data|member|text) [0-9]+");
    std::vector<std::string> rows;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        // The first line opens a row whatever it holds, so `back()` is not called on an empty
        // vector and the constructor gets to report a bad line.
        if (rows.empty() || std::regex_search(line, rowStart))
            rows.push_back(line);
        else
            rows.back() += "\n" + line;
    }
    return rows;
}

}  // namespace

TDumpRows::TDumpRows(const std::string& dump)
{
    // The second group keeps everything up to "flags " verbatim as the row's head, so `Print` only
    // has to append the flags and the ids.
    static const std::regex classRow("^class ([0-9]+) (.* flags )([0-9]+) ids ([0-9 ]+)$");
    static const std::regex dataRow("^data ([0-9]+):([0-9]+) '(.*)' tag '(.*)' comment '(.*)' flags ([0-9]+) next "
                                    "([0-9]+) text ([0-9]+) parms ([0-9]+) extra ([0-9]+)$");
    static const std::regex memberRow(
        "^member ([0-9]+):([0-9]+) '(.*)' tag '(.*)' returns '(.*)' call '(.*)' flags ([0-9]+) ids ([0-9 ]+)$");
    // "." does not match a line break in this regex grammar, hence the [\s\S] for texts of several
    // lines.
    static const std::regex textRow("^text ([0-9]+):([0-9]+) flags ([0-9]+) '([\\s\\S]*)'$");
    for (const std::string& row : SplitRows(dump)) {
        std::smatch m;
        if (std::regex_match(row, m, classRow)) {
            classes[Num(m[1])] = {"class " + m[1].str() + " " + m[2].str(), Num(m[3]), Numbers(m[4])};
        } else if (std::regex_match(row, m, dataRow)) {
            data[{Num(m[1]), Num(m[2])}] = {m[3], m[4], m[5], Num(m[6]), Num(m[7]), Num(m[8]), Num(m[9]), Num(m[10])};
        } else if (std::regex_match(row, m, memberRow)) {
            members[{Num(m[1]), Num(m[2])}] = {m[3], m[4], m[5], m[6], Num(m[7]), Numbers(m[8])};
        } else if (std::regex_match(row, m, textRow)) {
            texts[{Num(m[1]), Num(m[2])}] = {Num(m[3]), m[4]};
        } else {
            // The failure is recorded without leaving the loop, so the rows after a bad one are
            // still parsed.
            ADD_FAILURE() << "not a row of a dump: " << row;
        }
    }
}

std::string TDumpRows::Print() const
{
    std::ostringstream out;
    // The maps give a fixed order, by class id and then item id within each kind of row, so the
    // order of rows in the parsed dump has no effect on the comparison.
    for (const auto& [cid, r] : classes) {
        out << r.head << r.flags << " ids";
        for (ULONG32 id : r.ids)
            out << ' ' << id;
        out << '\n';
    }
    for (const auto& [key, r] : data)
        out << "data " << key.first << ':' << key.second << " '" << r.name << "' tag '" << r.tag << "' comment '"
            << r.comment << "' flags " << r.flags << " next " << r.next << " text " << r.text << " parms " << r.parms
            << " extra " << r.extra << '\n';
    for (const auto& [key, r] : members) {
        out << "member " << key.first << ':' << key.second << " '" << r.name << "' tag '" << r.tag << "' returns '"
            << r.returns << "' call '" << r.call << "' flags " << r.flags << " ids";
        for (ULONG32 id : r.ids)
            out << ' ' << id;
        out << '\n';
    }
    for (const auto& [key, r] : texts)
        out << "text " << key.first << ':' << key.second << " flags " << r.flags << " '" << r.text << "'\n";
    return out.str();
}

std::vector<ULONG32> TDumpRows::List(ULONG32 cid, ULONG32 head) const
{
    std::vector<ULONG32> ids;
    std::set<ULONG32> seen;
    // The walk ends at id 0, at an id without a row, or at an id already seen, which keeps a
    // circular chain from looping forever: 4 -> 7 -> 4 gives {4, 7}.
    for (ULONG32 id = head; id != 0 && seen.insert(id).second;) {
        const auto row = data.find({cid, id});
        if (row == data.end())
            break;
        ids.push_back(id);
        id = row->second.next;
    }
    return ids;
}

// ---------------------------------------------------------------- fresh ids

namespace {

// The ids one class's rebuilt rows had in the expected rows and got in the
// actual ones.
struct TIdMap {
    // Data and text ids are counted separately, so data id 5 and text id 5 are different items and
    // need maps of their own.
    std::map<ULONG32, ULONG32> data, text;
    std::vector<std::vector<ULONG32>> lists;  // the fresh ids, list by list

    ULONG32 Data(ULONG32 id) const { return Look(data, id); }
    ULONG32 Text(ULONG32 id) const { return Look(text, id); }
    static ULONG32 Look(const std::map<ULONG32, ULONG32>& map, ULONG32 id)
    {
        // An id without an entry stands for itself. The 0 that ends a list is never entered as a
        // key, so it passes through unchanged.
        const auto found = map.find(id);
        return found != map.end() ? found->second : id;
    }
};

void MapText(TIdMap& map, ULONG32 expected, ULONG32 actual)
{
    // 0 means no text. An entry for it would turn every empty text reference of the class into a
    // real id.
    if (expected != 0 && actual != 0)
        map.text[expected] = actual;
}

// Walks a rebuilt list beside its counterpart; the argument lists of an
// initializer list's rows are rebuilt lists too.
void WalkList(const TDumpRows& expected, const TDumpRows& actual, ULONG32 cid, ULONG32 expectedHead, ULONG32 actualHead,
    int withArguments, TIdMap& map)
{
    const std::vector<ULONG32> from = expected.List(cid, expectedHead);
    const std::vector<ULONG32> to = actual.List(cid, actualHead);
    // The whole actual list is kept, even where it is longer than the expected one, so that
    // `CheckFresh` sees the surplus rows too.
    map.lists.push_back(to);
    // Pairing is by position and stops at the shorter list; expected rows left over get no entry,
    // and the difference in length stays visible in the comparison.
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
        map.data[from[i]] = to[i];
        const TDataRow& e = expected.data.at({cid, from[i]});
        const TDataRow& a = actual.data.at({cid, to[i]});
        MapText(map, e.text, a.text);
        if (withArguments)
            WalkList(expected, actual, cid, e.parms, a.parms, 0, map);
    }
}

TIdMap MapClass(const TDumpRows& expected, const TDumpRows& actual, const TDumpRows& previous, ULONG32 cid)
{
    TIdMap map;
    const TClassRow& e = expected.classes.at(cid);
    const TClassRow& a = actual.classes.at(cid);
    for (int list : {kBaseList, kHeaderIncludes, kSourceIncludes, kFriends, kAccessSpecs, kTemplateParms})
        WalkList(expected, actual, cid, e.ids[list], a.ids[list], 0, map);
    for (const auto& [key, member] : expected.members) {
        const auto other = actual.members.find(key);
        if (key.first != cid || other == actual.members.end())
            continue;
        for (int list : {kParms, kExceptions, kInitializers, kMessages})
            WalkList(expected, actual, cid, member.ids[list], other->second.ids[list], list == kInitializers, map);
    }
    // The kept lists' rows keep their ids; a text they point to (a static
    // initializer) is new unless the row had it before.
    for (int list : {kMemberData, kGlobalData}) {
        for (ULONG32 id : expected.List(cid, e.ids[list])) {
            const auto other = actual.data.find({cid, id});
            const ULONG32 extra = expected.data.at({cid, id}).extra;
            if (other != actual.data.end() && !previous.texts.count({cid, extra}))
                MapText(map, extra, other->second.extra);
        }
    }
    return map;
}

// New ids come from the class's counter: at or past it before the run,
// below it after, each once, growing along each list.
void CheckFresh(const TIdMap& map, ULONG32 cid, const TClassRow& previous, const TClassRow& actual)
{
    // One set serves all rebuilt lists of the class, so an id used in two different lists fails as
    // well as one repeated within a list.
    std::set<ULONG32> dataIds;
    for (const std::vector<ULONG32>& list : map.lists) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_TRUE(dataIds.insert(list[i]).second) << "class " << cid << ": data id " << list[i] << " twice";
            // With a counter of 40 before the run and 43 after it, only 40, 41 and 42 pass.
            EXPECT_GE(list[i], previous.ids[kNextData]) << "class " << cid << ": data id not fresh";
            EXPECT_LT(list[i], actual.ids[kNextData]) << "class " << cid << ": data counter not moved past";
            if (i > 0) {
                EXPECT_LT(list[i - 1], list[i]) << "class " << cid << ": ids out of list order";
            }
        }
    }
    std::set<ULONG32> textIds;
    for (const auto& [from, to] : map.text) {
        EXPECT_TRUE(textIds.insert(to).second) << "class " << cid << ": text id " << to << " twice";
        EXPECT_GE(to, previous.ids[kNextText]) << "class " << cid << ": text id not fresh";
        EXPECT_LT(to, actual.ids[kNextText]) << "class " << cid << ": text counter not moved past";
    }
}

void Renumber(TDumpRows& rows, ULONG32 cid, const TIdMap& map)
{
    // The rows go into a new map because keys cannot be changed in place, and because a fresh id
    // may equal the old id of a row not yet visited.
    std::map<TKey, TDataRow> data;
    for (auto& [key, r] : rows.data) {
        if (key.first != cid) {
            data[key] = r;
            continue;
        }
        r.next = map.Data(r.next);
        r.parms = map.Data(r.parms);
        r.text = map.Text(r.text);
        r.extra = map.Text(r.extra);
        data[{cid, map.Data(key.second)}] = r;
    }
    rows.data = data;
    for (auto& [key, r] : rows.members) {
        if (key.first != cid)
            continue;
        // Only the heads of rebuilt lists are mapped; the member's key and its other ids stay as
        // they were.
        for (int list : {kParms, kExceptions, kInitializers, kMessages})
            r.ids[list] = map.Data(r.ids[list]);
    }
    std::map<TKey, TTextRow> texts;
    for (auto& [key, r] : rows.texts)
        texts[key.first == cid ? TKey{cid, map.Text(key.second)} : key] = r;
    rows.texts = texts;
    TClassRow& cls = rows.classes.at(cid);
    // The heads of the member and global data lists are left out, since the rows of those lists
    // keep their ids.
    for (int list : {kBaseList, kHeaderIncludes, kSourceIncludes, kFriends, kAccessSpecs, kTemplateParms})
        cls.ids[list] = map.Data(cls.ids[list]);
}

}  // namespace

void AdoptFreshIds(TDumpRows& expected, const TDumpRows& actual, const TDumpRows& previous)
{
    for (auto& [cid, cls] : expected.classes) {
        if (!actual.classes.count(cid) || !previous.classes.count(cid)) {
            ADD_FAILURE() << "class " << cid << " is not in every dump";
            continue;
        }
        const TIdMap map = MapClass(expected, actual, previous, cid);
        CheckFresh(map, cid, previous.classes.at(cid), actual.classes.at(cid));
        // `Renumber` edits the class row in place, so `cls` still refers to it when the counters
        // are set below.
        Renumber(expected, cid, map);
        // The member counter is not adopted, so a change in it still shows as a difference.
        for (int counter : {kNextData, kNextText})
            cls.ids[counter] = actual.classes.at(cid).ids[counter];
    }
}

void AdoptJoinedDefaults(TDumpRows& expected, const TDumpRows& actual)
{
    for (auto& [key, row] : expected.data) {
        const auto found = actual.data.find(key);
        const size_t at = row.name.find('=');
        if (found == actual.data.end() || at == std::string::npos)
            continue;
        // For "int b = 1" the "=" is at 6, the last non-blank before it at 4 and the value at 8,
        // which joins to "int b=1".
        const size_t end = row.name.find_last_not_of(" \t", at == 0 ? 0 : at - 1);
        const size_t value = row.name.find_first_not_of(" \t", at + 1);
        const std::string joined = row.name.substr(0, end == std::string::npos ? 0 : end + 1) + "=" +
                                   (value == std::string::npos ? "" : row.name.substr(value));
        // The joined text is taken only when the actual row holds exactly that; any other
        // difference is left for the comparison to show.
        if (joined != row.name && found->second.name == joined)
            row.name = joined;
    }
}

}  // namespace roundtrip
