// Class foundry project files (".zpj") read as a project window reads them:
// the class list into rows over an in-memory repository that holds Shape
// (77), geo::Circle (12, locked) and Line (5, on hold), the stored identity
// of the project's database against the active one, and the stored column
// layout.
//
// What must hold, whatever the bytes:
// - every entry of the class list either gives a row or is counted as
//   dropped; a row is one of the stored classes, with that class's name and
//   one of the four lock texts, and an entry without a class id never gives
//   one;
// - the identity check says Same exactly for the active identity in any
//   letter case, TakeOver exactly for an empty one, else Incompatible;
// - the stored layout counts its fields (commas + 1), none when empty;
// - the rows written back as a project saves them read back as the same
//   references, and reading them gives the same rows with nothing dropped.
// Points the seeds reach: a row read, an entry dropped, an eight-column
// layout, another database named.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "foundry/projectfile.h"
#include "foundry/projectrow.h"
#include "kernel/profile.h"
#include "kernel/timestamp.h"
#include "model/classref.h"
#include "model/dbuser.h"
#include "platform/ascii.h"
#include "support/fuzzsupport.h"
#include "support/fuzzsystem.h"
#include "support/model/memory_repository.h"
#include "support/model/repository_rows.h"

namespace {

TFuzzPoint rowRead("an entry gives a row");
TFuzzPoint entryDropped("an entry is dropped");
TFuzzPoint eightColumns("a layout of eight columns is stored");
TFuzzPoint otherDatabase("another database is named");

const char kActive[] = "Standard Zorvane Database(/srv/zorvane)";

class TRowReader : public TDatabaseUser {
public:
    explicit TRowReader(TZorvaneDatabase* db) { SetDatabase(db); }
};

TMemoryDatabase& Repository()
{
    static TMemoryDatabase* db = [] {
        auto* made = new TMemoryDatabase(&TFuzzSystem::Get());
        FUZZ_CHECK(made->AttachToName((TFuzzScratch::Dir() + "/repo").c_str()), "the repository is named");
        if (made->Exists())
            FUZZ_CHECK(made->Delete(), "the last run's repository goes");
        FUZZ_CHECK(made->Create() && made->Open(0, 0, nullptr), "the repository opens");
        FUZZ_CHECK(
            AddClassRow(*made, 77, "Shape") && AddClassRow(*made, 12, "geo::Circle") && AddClassRow(*made, 5, "Line"),
            "the classes are stored");
        for (auto [cid, lock] : {std::pair<ULONG32, LOCKSTATE>{12, LOCK_LOCKED}, {5, LOCK_HOLD}}) {
            TZorvaneDatabaseTable& table = *made->GetClassTable();
            FUZZ_CHECK(table.Seek(cid, 0) && table.GetRecord(), "a class is found");
            made->GetClassRecord()->Lock(lock);
            FUZZ_CHECK(table.UpdateRecord(), "a lock is stored");
        }
        return made;
    }();
    return *db;
}

const char* StoredName(ULONG32 cid)
{
    switch (cid) {
    case 77:
        return "Shape";
    case 12:
        return "geo::Circle";
    case 5:
        return "Line";
    default:
        return nullptr;
    }
}

// Reads every entry as the project window adds it: the rows, and the number
// of entries dropped.
std::vector<TProjectRow> ReadRows(TClassRefList& list, int& dropped)
{
    TRowReader reader(&Repository());
    TProfile names;
    names.SetMap(TFuzzSystem::Get().GetProfileMap());
    TIntlInfo intl;
    std::vector<TProjectRow> rows;
    dropped = 0;
    for (int i = 0; i < list.Argc(); ++i) {
        TClassRef ref(list[i]);
        TProjectRow row;
        if (ref.cid == 0 || ReadProjectRow(reader, names, intl, ref.cid, row) == 0) {
            FUZZ_CHECK(ref.cid == 0 || StoredName(ref.cid) == nullptr, "a stored class gives its row");
            reader.ClearError();
            ++dropped;
            continue;
        }
        names.ClearError();
        FUZZ_CHECK(StoredName(row.cid) != nullptr && row.cid == ref.cid, "a row is a stored class");
        FUZZ_CHECK(row.texts[ColName] == StoredName(row.cid), "a row shows its class's name");
        const std::string lock = row.texts[ColLock].c_str();
        FUZZ_CHECK(lock.empty() || lock == "Edit" || lock == "Exclusive" || lock == "Edit*", "a lock text");
        rows.push_back(row);
    }
    return rows;
}

void CheckIdentity(const String& stored)
{
    const TIdentityCheck check = CheckProjectIdentity(stored.c_str(), kActive);
    const bool same = SceAsciiCompareNoCase(stored.c_str(), kActive) == 0;
    FUZZ_CHECK((check == TIdentityCheck::Same) == same, "the active identity in any case is the same");
    FUZZ_CHECK(same || (check == TIdentityCheck::TakeOver) == stored.IsNull(), "only an empty identity is taken over");
    otherDatabase.ReachIf(check == TIdentityCheck::Incompatible);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TFuzzSystem::Get();
    Repository();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = TFuzzScratch::Write("in.zpj", FuzzView(data, size));
    TProjectFile file;
    file.Attach(&TFuzzSystem::Get(), path.c_str());
    TClassRefList list;
    file.ReadClassList(list);
    file.Profile().ClearError();
    String identity;
    file.ReadCompatibleDatabase(identity);
    file.Profile().ClearError();
    CheckIdentity(identity);

    char widths[TProjectFile::ColumnWidthsRoom + 1] = "";
    file.Profile().GetString(TProjectFile::ItemColumnWidths, widths, sizeof widths, "");
    file.Profile().ClearError();
    const int columns = file.StoredColumnCount();
    file.Profile().ClearError();
    int commas = 0;
    for (const char* c = widths; *c != '\0'; ++c)
        commas += *c == ',';
    FUZZ_CHECK(columns == (widths[0] == '\0' ? 0 : commas + 1), "the layout counts its fields");
    eightColumns.ReachIf(columns == 8);

    int dropped = 0;
    const std::vector<TProjectRow> rows = ReadRows(list, dropped);
    FUZZ_CHECK(static_cast<int>(rows.size()) + dropped == list.Argc(), "every entry is a row or dropped");
    rowRead.ReachIf(!rows.empty());
    entryDropped.ReachIf(dropped > 0);

    // Saved as the window saves its rows, and read back.
    TClassRefList saved;
    for (const TProjectRow& row : rows) {
        TClassRef ref;
        ref.bSelected = 1;
        ref.strClassName = row.texts[ColName].c_str();
        ref.cid = row.cid;
        String text;
        ref.Unparse(text, '@', 1);
        saved.Add(text.c_str());
    }
    TProjectFile copy;
    const std::string out = TFuzzScratch::Write("out.zpj", "");
    copy.Attach(&TFuzzSystem::Get(), out.c_str());
    // A profile value holds no line break: an identity read with a lone CR
    // in its line may not be written back, and then the save is refused
    // whole. Every other save is written.
    if (!copy.Save(saved, identity.c_str(), nullptr)) {
        FUZZ_CHECK(std::string_view(identity.c_str()).find_first_of("\r\n") != std::string_view::npos,
            "the rows are written in one save");
        std::ifstream left(out, std::ios::binary);
        FUZZ_CHECK(
            left && left.peek() == std::ifstream::traits_type::eof(), "a refused save leaves the file as it was");
        return 0;
    }
    TClassRefList again;
    FUZZ_CHECK(copy.ReadClassList(again), "the written list reads");
    FUZZ_CHECK(again.Argc() == saved.Argc(), "as many entries as were written");
    for (int i = 0; i < again.Argc(); ++i)
        FUZZ_CHECK(std::string(again[i]) == saved[i], "an entry reads back as written");
    int droppedAgain = 0;
    FUZZ_CHECK(ReadRows(again, droppedAgain).size() == rows.size() && droppedAgain == 0, "the rows read back");
    return 0;
}
