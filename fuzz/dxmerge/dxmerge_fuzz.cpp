// Merging DX text into a class open in the class composer, then saving it.
//
// Every run imports a fixture class (bases, a friend, includes, keywords, a
// function with parameters, a data item) into a fresh in-memory repository,
// loads it into a class root as a class window would, and merges the input
// into that tree through the composer's update engine, with the class as the
// only open class (found by "*", by "*CShape", by its name or by its id).
// Promises: the merge ends with the engine idle and, when it failed, with a
// status; no node of the tree carries a status outside 0 to 4; the save
// either stores the class (the tree is then all saved, and the class loads
// again into a tree of saved nodes) or fails and leaves every row of the
// repository as it was; a merged member that the class has already is asked
// about (Yes or No) at most once per merge. Points the seeds reach: a merge
// refused, a merge that changed the class, a merged class stored, a member
// the class has asked about.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "composer/classroot.h"
#include "composer/composerids.h"
#include "composer/editorupdate.h"
#include "kernel/esp.h"
#include "kernel/linereader.h"
#include "model/classref.h"
#include "model/dxreader.h"
#include "model/updateengine.h"
#include "support/fuzzsupport.h"
#include "support/fuzzsystem.h"
#include "support/model/memory_repository.h"
#include "support/model/repository_rows.h"
#include "ui/msgbox.h"

namespace {

TFuzzPoint refused("a merge is refused with its status");
TFuzzPoint changed("a merge changes the class");
TFuzzPoint stored("a merged class is stored and loads again");
TFuzzPoint askedOnce("a member the class has is asked about");

const char* const kFixture = "+DXLevel:2\n"
                             "+Class:\"CShape\",Update,Create\n"
                             "+Name:\"CShape\"\n"
                             "+ClassType:Class\n"
                             "+SourceFile:\"shape.cpp\"\n"
                             "+HeaderFile:\"shape.h\"\n"
                             "+Keywords:\"old\"\n"
                             "+BaseClass:\"CBase\",Public,\"first\",\"\"\n"
                             "+BaseClass:Virtual \"CView\",Protected,\"\",\"\"\n"
                             "+Include:\"a.h\",,Default,\"why\",\"\"\n"
                             "+SourceInclude:\"b.h\",No,Microsoft\n"
                             "+Friend:\"class CPal\"\n"
                             "+Description\n"
                             " A shape.\n"
                             "+Data:0,Update,Create\n"
                             "+Name:\"int $m_nCount\"\n"
                             "+Access:Private\n"
                             "+EndData\n"
                             "+Function:0,Update,Create\n"
                             "+Name:\"Draw\"\n"
                             "+ReturnType:\"void\"\n"
                             "+Access:Public\n"
                             "+FnType:Virtual\n"
                             "+Code\n"
                             " return;\n"
                             "+Parm:\"int $n\",\"count\"\n"
                             "+Exception:\"CException*\"\n"
                             "+EndFunction\n"
                             "+EndClass\n";

// The composer's frame with one class window open: the fixture's.
class TOneClassHost : public TEditorMergeHost {
public:
    TClassRootPropNode* GetActiveClass() override { return root; }
    std::vector<TClassRootPropNode*> GetOpenClasses() override { return {root}; }
    // Opening the open class by its id or name shows it; no other class
    // exists for the frame.
    TClassRootPropNode* OpenClass(const char* reference) override
    {
        TClassRef ref;
        if (!ref.Parse(reference != nullptr ? reference : ""))
            return nullptr;
        if (ref.cid != 0)
            return ref.cid == root->Record().cid ? root : nullptr;
        return std::strcmp(ref.strClassName.c_str(), root->Record().szName) == 0 ? root : nullptr;
    }
    int IsReadOnly(TClassRootPropNode*) override { return 0; }
    void ActivateClass(TClassRootPropNode*) override {}
    void ShowMerged(TClassRootPropNode*, TAbsClassProperty*) override {}

    TClassRootPropNode* root = nullptr;
};

// Every node of the branch that is loaded (nothing more is read) has a
// status of 0 to 4; `saved`: every one is saved (0 or 1).
void CheckStatuses(TAbsClassProperty* node, int saved)
{
    const int own = node->GetOwnStatus();
    FUZZ_CHECK(own >= NODE_EMPTY && own <= NODE_DELETED, "a node's status is 0 to 4");
    if (saved)
        FUZZ_CHECK(own == NODE_EMPTY || own == NODE_UNCHANGED, "a stored class has only saved nodes");
    for (TAbsClassProperty* child : node->Children())
        CheckStatuses(child, saved);
}

// Loads the whole branch from the repository.
void FillAll(TAbsClassProperty* node)
{
    FUZZ_CHECK(node->FillChildren(0), "a stored branch loads");
    for (TAbsClassProperty* child : node->Children())
        FillAll(child);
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
    TSystem& system = TFuzzSystem::Get();
    TMemoryDatabase db(&system);
    FUZZ_CHECK(db.AttachToName("merge"), "the repository is named");
    if (db.Exists())
        FUZZ_CHECK(db.Delete(), "the last run's repository goes");
    FUZZ_CHECK(db.Create() && db.Open(0, 0, nullptr), "an empty repository opens");
    {
        const std::string fixture = TFuzzScratch::Write("fixture.dx", kFixture);
        TReader reader(fixture.c_str(), nullptr);
        TUpdateEngine receiver(&db);
        TImportEngine importer(&system, &reader, &receiver, nullptr, 0);
        FUZZ_CHECK(importer.Run(), "the fixture class imports");
    }
    std::vector<ULONG32> ids;
    FUZZ_CHECK(db.FindClassIdsByName("CShape", ids) && ids.size() == 1, "the fixture class is found");
    const ULONG32 cid = ids[0];

    int readOnly = 0;
    auto root = std::make_unique<TClassRootPropNode>(nullptr, &db, cid, "CShape", &readOnly, nullptr);
    FUZZ_CHECK(root->Load(), "the fixture class loads");
    FillAll(root.get());
    const std::string loaded = DumpRows(db);

    TOneClassHost host;
    host.root = root.get();
    const std::string input = TFuzzScratch::Write("in.dx", FuzzView(data, size));
    // A merged member the class has already is asked about once per merge;
    // the input's length answers Yes (replace) or No (keep the class's).
    int asked = 0;
    TMessageBoxScript outer = SetMessageBoxScript([&](const char*, const char*, UINT type) {
        ++asked;
        FUZZ_CHECK((type & 0xF) == MB_YESNO, "the question has Yes and No");
        return size % 2 == 0 ? IDYES : IDNO;
    });
    {
        TEditorUpdateEngine engine(&host);
        int ok;
        int status;
        {
            TReader reader(input.c_str(), nullptr);
            TImportEngine importer(&system, &reader, &engine, nullptr, 0);
            ok = importer.Run();
            status = importer.Status();
        }
        FUZZ_CHECK(engine.GetState() == TAbsUpdateEngine::StateIdle, "the merge ends its update");
        FUZZ_CHECK(asked <= 1, "one question per merge");
        askedOnce.ReachIf(asked == 1);
        FUZZ_CHECK(ok ? status == 0 : status != 0, "a merge that fails has a status");
        refused.ReachIf(!ok);
    }
    SetMessageBoxScript(outer);
    CheckStatuses(root.get(), 0);
    FUZZ_CHECK(DumpRows(db) == loaded, "a merge writes nothing to the repository");
    changed.ReachIf(root->GetStatus() != NODE_UNCHANGED);

    if (!root->SaveBranch()) {
        FUZZ_CHECK(root->Status() != 0, "a failed save has a status");
        FUZZ_CHECK(DumpRows(db) == loaded, "a failed save leaves the class as it was");
        return 0;
    }
    CheckStatuses(root.get(), 1);
    root.reset();
    auto again = std::make_unique<TClassRootPropNode>(nullptr, &db, cid, "CShape", &readOnly, nullptr);
    FUZZ_CHECK(again->Load(), "the stored class loads again");
    FillAll(again.get());
    CheckStatuses(again.get(), 1);
    stored.Reach();
    return 0;
}
