// The rows of a project window: the columns, a row's texts, the sort order.
#include "foundry/projectitem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "kernel/regtext.h"
#include "platform/ascii.h"

namespace {

const COLUMNDESC kColumns[ProjectColumnCount] = {
    {"Name", 20},
    {"Stage", 5},
    {"Owner", 8},
    {"Lock", 4},
    {"Lock Owner", 8},
    {"Keywords", 30},
    {"Modify Time", 16},
    {"Create Time", 16},
};

int CompareNumbers(long a, long b)
{
    return a == b ? 0 : (a < b ? -1 : 1);
}

int CompareColumn(const TProjectItem& a, const TProjectItem& b, int column, const TStringAtomTable& atoms)
{
    return SceCompareNames(atoms.GetSafeAtomValue(a.GetAtom(column)), atoms.GetSafeAtomValue(b.GetAtom(column)));
}

// One text of a column, folded, for ranking.
struct TFoldedText {
    std::uint64_t head;  // the first eight folded bytes, the first highest
    std::uint32_t offset;
    std::uint32_t size;
    const char* text;  // as stored
    TStringAtom atom;
};

constexpr std::size_t kAtoms = std::size_t{kInvalidAtom} + 1;

// The rank of each distinct text of `column` among the rows, by atom, in
// the order of `SceCompareNames`: equal texts share a rank, a text after
// another has a higher one; `ranked` marks the atoms ranked. Each distinct
// text (an atom) is folded and ranked once, however many rows share it.
void RankAtoms(const std::vector<const TProjectItem*>& items, int column, const TStringAtomTable& atoms,
    std::vector<std::uint32_t>& rankOf, std::vector<char>& ranked)
{
    ranked.assign(kAtoms, 0);
    rankOf.assign(kAtoms, 0);
    std::string folded;
    std::vector<TFoldedText> texts;
    for (const TProjectItem* item : items) {
        const TStringAtom atom = item->GetAtom(column);
        if (ranked[atom])
            continue;
        ranked[atom] = 1;
        const char* text = atoms.GetSafeAtomValue(atom);
        const std::size_t size = std::strlen(text);
        TFoldedText entry{0, static_cast<std::uint32_t>(folded.size()), static_cast<std::uint32_t>(size), text, atom};
        for (std::size_t i = 0; i < size; ++i) {
            const auto c = static_cast<unsigned char>(SceAsciiLower(static_cast<unsigned char>(text[i])));
            folded.push_back(static_cast<char>(c));
            if (i < 8)
                entry.head |= static_cast<std::uint64_t>(c) << (56 - 8 * i);
        }
        texts.push_back(entry);
    }
    // The folded texts in byte order (a shorter text before a longer one it
    // begins), as the folded comparison orders them; then the stored bytes.
    auto order = [&folded](const TFoldedText& a, const TFoldedText& b) {
        if (a.head != b.head)
            return a.head < b.head ? -1 : 1;
        const std::uint32_t common = std::min(a.size, b.size);
        if (common > 8)
            if (int d = std::memcmp(folded.data() + a.offset + 8, folded.data() + b.offset + 8, common - 8))
                return d;
        if (a.size != b.size)
            return a.size < b.size ? -1 : 1;
        return std::strcmp(a.text, b.text);
    };
    std::sort(texts.begin(), texts.end(), [&](const TFoldedText& a, const TFoldedText& b) { return order(a, b) < 0; });
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0 && order(texts[i - 1], texts[i]) != 0)
            ++rank;
        rankOf[texts[i].atom] = rank;
    }
}

// Each row's rank of its text in `column` from the ranks by atom.
std::vector<std::uint32_t> RowRanks(
    const std::vector<const TProjectItem*>& items, int column, const std::vector<std::uint32_t>& rankOf)
{
    std::vector<std::uint32_t> ranks;
    ranks.reserve(items.size());
    for (const TProjectItem* item : items)
        ranks.push_back(rankOf[item->GetAtom(column)]);
    return ranks;
}

// The same for the name column, the ranks kept in `names` and used again
// while they stand.
std::vector<std::uint32_t> NameRanks(
    const std::vector<const TProjectItem*>& items, const TStringAtomTable& atoms, TProjectNameRanks& names)
{
    bool stand = names.atomsMade == atoms.AtomsMade() && names.ranked.size() == kAtoms;
    for (std::size_t row = 0; stand && row < items.size(); ++row)
        stand = names.ranked[items[row]->GetAtom(ColName)] != 0;
    if (!stand) {
        RankAtoms(items, ColName, atoms, names.rankOf, names.ranked);
        names.atomsMade = atoms.AtomsMade();
    }
    return RowRanks(items, ColName, names.rankOf);
}

}  // namespace

const COLUMNDESC* ProjectColumns()
{
    return kColumns;
}

void TProjectItem::Assign(const TProjectRow& row, TStringAtomTable& atoms)
{
    kind = static_cast<unsigned long>(row.type);
    stage = row.stage;
    modifyTime = row.modifyTime;
    createTime = row.createTime;
    for (int column = 0; column < ProjectColumnCount; ++column) {
        atoms.DeleteSafeAtom(GetAtom(column));
        SetAtom(column, atoms.AddAtomA(row.texts[column].c_str()));
    }
}

int CompareProjectItems(const TProjectItem& a, const TProjectItem& b, int key, const TStringAtomTable& atoms)
{
    int result = 0;
    if (key == TZorvaneMDIListView::SortByStatus || key == TZorvaneMDIListView::SortBySelection)
        result = CompareNumbers(static_cast<long>(a.flag), static_cast<long>(b.flag));
    else if (key == TZorvaneMDIListView::SortByType)
        result = CompareNumbers(static_cast<long>(a.kind), static_cast<long>(b.kind));
    else if (key == ColModifyTime)
        result = CompareNumbers(a.modifyTime, b.modifyTime);
    else if (key == ColCreateTime)
        result = CompareNumbers(a.createTime, b.createTime);
    else if (key >= ColName && key < ColModifyTime)
        result = CompareColumn(a, b, key, atoms);
    if (result != 0 || key == ColName)
        return result;
    return CompareColumn(a, b, ColName, atoms);
}

std::vector<int> ProjectSortOrder(const std::vector<const TProjectItem*>& items, int key, bool reversed,
    const TStringAtomTable& atoms, TProjectNameRanks* names)
{
    // Each row as its key, the rank of its name and its place: ordered by
    // the first two (both the other way round when reversed) and then by
    // the place, which is the stable sort's order.
    struct TKeyed {
        long key;
        std::uint32_t name;
        int row;
    };
    TProjectNameRanks once;
    const std::vector<std::uint32_t> nameRanks = NameRanks(items, atoms, names != nullptr ? *names : once);
    std::vector<std::uint32_t> texts;
    if (key > ColName && key < ColModifyTime) {
        std::vector<std::uint32_t> rankOf;
        std::vector<char> ranked;
        RankAtoms(items, key, atoms, rankOf, ranked);
        texts = RowRanks(items, key, rankOf);
    }
    std::vector<TKeyed> keyed;
    keyed.reserve(items.size());
    for (std::size_t row = 0; row < items.size(); ++row) {
        const TProjectItem& item = *items[row];
        long first = 0;
        if (key == TZorvaneMDIListView::SortByStatus || key == TZorvaneMDIListView::SortBySelection)
            first = static_cast<long>(item.flag);
        else if (key == TZorvaneMDIListView::SortByType)
            first = static_cast<long>(item.kind);
        else if (key == ColModifyTime)
            first = item.modifyTime;
        else if (key == ColCreateTime)
            first = item.createTime;
        else if (!texts.empty())
            first = texts[row];
        keyed.push_back({first, nameRanks[row], static_cast<int>(row)});
    }
    std::sort(keyed.begin(), keyed.end(), [reversed](const TKeyed& a, const TKeyed& b) {
        if (a.key != b.key)
            return (a.key < b.key) != reversed;
        if (a.name != b.name)
            return (a.name < b.name) != reversed;
        return a.row < b.row;
    });
    std::vector<int> order;
    order.reserve(keyed.size());
    for (const TKeyed& entry : keyed)
        order.push_back(entry.row);
    return order;
}
