// What the DX writer writes, the DX reader reads back the same.
//
// The input is a DX file. It is imported into an empty in-memory repository
// (DX reader, update engine); when the import accepts it, every class is
// exported (A), by name, or by class id when two classes share a name (the
// import may leave two classes of one name: each "+Class" by name that finds
// none creates one), unless a class is locked by another user (the writer
// asks, the answer is no). A is imported into a second empty repository and
// exported again (B), and B into a third (C). Item ids are given in the
// order items arrive, and the writer orders a class's items otherwise than
// an input may, so A and B may differ in the ids of their "+Data:" lines
// only; B and C, both written from what the writer wrote, are the same byte
// for byte. Promises: A and B differ at most in those ids, B and C not at
// all, and every import of an export succeeds and finds as many classes as
// were exported. The input is also imported with every line through the
// reader's general parser, into a repository of its own: both imports end
// alike (result, failure, location) and leave the same rows. Points the
// seeds reach: a file refused, a class exported and read back byte for
// byte.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kernel/esp.h"
#include "kernel/linereader.h"
#include "kernel/status.h"
#include "model/dxreader.h"
#include "model/updateengine.h"
#include "support/fuzzsupport.h"
#include "support/fuzzsystem.h"
#include "support/model/dx_export.h"
#include "support/model/memory_repository.h"
#include "support/model/repository_rows.h"

namespace {

TFuzzPoint refused("a file is refused");
TFuzzPoint roundTrip("a class is exported and read back byte for byte");

// A fresh, empty, open repository named `name` (one left by the last run is
// deleted first).
void OpenEmpty(TMemoryDatabase& db, const std::string& name)
{
    FUZZ_CHECK(db.AttachToName(name.c_str()), "the repository is named");
    if (db.Exists())
        FUZZ_CHECK(db.Delete(), "the last run's repository goes");
    FUZZ_CHECK(db.Create() && db.Open(0, 0, nullptr), "an empty repository opens");
}

// 1 when the whole file was applied; the failure, when one is given. With
// `general`, every line goes through the reader's general parser.
int Import(TZorvaneDatabase& db, const std::string& file, std::string* failure = nullptr, bool general = false)
{
    TReader reader(file.c_str(), nullptr);
    FUZZ_CHECK(!reader.Error(), "the file opens");
    TUpdateEngine receiver(&db);
    receiver.SetClock([] { return LONG32(0x6b2eb64e); });
    TImportEngine importer(&TFuzzSystem::Get(), &reader, &receiver, nullptr, 0);
    importer.GeneralParserOnly(general ? 1 : 0);
    const int ok = importer.Run();
    if (failure)
        *failure = std::to_string(ok) + " " + std::to_string(importer.Status()) + " " +
                   (importer.DiagMsg() ? importer.DiagMsg() : "") + " " + (importer.LocMsg() ? importer.LocMsg() : "");
    return ok;
}

// Every class of the repository into `file`; the count. -1 when the writer
// refused a class that another user has locked for editing: it asks before
// it exports one, and the fuzz system answers no.
int Export(TZorvaneDatabase& db, const std::string& file)
{
    int classes = 0;
    ESP failure;
    if (ExportAllClasses(db, file, classes, failure))
        return classes;
    const int status = failure.Status();
    FUZZ_CHECK(status == ESP_CLASS_LOCKED || status == ESP_CLASS_LOCKED_EXCLUSIVELY, "what was imported exports");
    return -1;
}

// Imports `from` into an empty repository and exports it to `to`; the text.
std::string Again(
    TMemoryDatabase& db, const std::string& name, const std::string& from, const std::string& to, int classes)
{
    OpenEmpty(db, name);
    FUZZ_CHECK(Import(db, from), "an export imports");
    FUZZ_CHECK(Export(db, to) == classes, "as many classes as were exported");
    return TFuzzScratch::Read(to);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Long text blocks go to temporary files of the scratch folder.
    setenv("TMP", TFuzzScratch::Dir().c_str(), 1);
    TFuzzSystem::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = TFuzzScratch::Write("in.dx", FuzzView(data, size));
    TMemoryDatabase first(&TFuzzSystem::Get());
    OpenEmpty(first, "first");
    std::string failure, generalFailure;
    const int imported = Import(first, input, &failure);
    {
        TMemoryDatabase general(&TFuzzSystem::Get());
        OpenEmpty(general, "general");
        Import(general, input, &generalFailure, true);
        FUZZ_CHECK(failure == generalFailure, "both ways of reading end alike");
        FUZZ_CHECK(DumpRows(first) == DumpRows(general), "both ways of reading store the same rows");
    }
    if (refused.ReachIf(!imported))
        return 0;
    const std::string a = TFuzzScratch::Dir() + "/a.dx";
    const int classes = Export(first, a);
    if (classes < 0)
        return 0;
    const std::string textA = TFuzzScratch::Read(a);

    TMemoryDatabase second(&TFuzzSystem::Get());
    const std::string textB = Again(second, "second", a, TFuzzScratch::Dir() + "/b.dx", classes);
    FUZZ_CHECK(WithoutDataIds(textA) == WithoutDataIds(textB), "the export reads back the same");
    TMemoryDatabase third(&TFuzzSystem::Get());
    const std::string textC =
        Again(third, "third", TFuzzScratch::Dir() + "/b.dx", TFuzzScratch::Dir() + "/c.dx", classes);
    FUZZ_CHECK(textB == textC, "the writer's file exports byte for byte as it was");
    roundTrip.ReachIf(classes > 0);
    return 0;
}
