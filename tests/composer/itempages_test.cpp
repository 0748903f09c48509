// The string page and the build-tag page over a class stored in a
// repository on SQLite: each string kind's template names its history and
// its code string, and the build-tag page stores the style digit with the
// text, refuses a text too long for the field and formats its sample.
#include <QCoreApplication>

#include <cstring>

#include "composer/fieldref.h"
#include "composer/itempages.h"
#include "composer/normalize.h"
#include "model/itemrecords.h"
#include "support/composer/sheet_fixture.h"

namespace {

// The tests share one pattern: open the class, run a sheet with a callback that types and clicks
// while the sheet is up, then check the record, the history and the dialogs once RunSheet has
// returned. A callback has to close its sheet, with OK or Cancel, for RunSheet to come back.
class ItemPages : public TClassSheetTest {
protected:
    // Stores the four strings before opening, so the tree is loaded with known values. The
    // fatal-failure macros return only from this helper, which is why callers wrap the call in the
    // same macro again.
    void OpenWithStrings()
    {
        ASSERT_NO_FATAL_FAILURE(Store([](TClassRecord& record) {
            record.PrimaryFile("shape.cpp");
            record.HeaderFile("shape.h");
            record.Keywords("geometry");
            record.Owner("ann");
        }));
        ASSERT_NO_FATAL_FAILURE(Open());
    }
    // Goes through the general information category to the string item below it. Callers check the
    // result for null before building a sheet on it.
    TAbsClassProperty* StringNode(int typeId) { return Child(Child(root.get(), NODETYPE_GENERAL_INFORMATION), typeId); }
};

// The template decides the history and the codes: the owner's node is also
// shown on the return-type, call-type and comment templates.
TEST_F(ItemPages, StringPageAppliesItsTemplatesCodes)
{
    // Rows with dialogId 0 expect the history of the node's own kind; the three owner rows with
    // 239 to 241 expect the history of the template instead. Stored text is the cleaned form: "b;
    // a ;b" loses its blanks and its second b and is sorted, giving "a;b", and " int ;; " loses
    // blanks and semicolons, giving "int".
    const struct {
        int typeId;
        unsigned dialogId;
        const char* typed;
        const char* stored;
        const char* history;
    } cases[] = {
        {NODETYPE_SOURCE_FILE, 0, "src\\shape.cpp", "src/shape.cpp", "_Source File"},
        {NODETYPE_HEADER_FILE, 0, "inc\\*.h", "inc/*.h", "_Source File"},
        {NODETYPE_KEYWORDS, 0, "b; a ;b", "a;b", "_Keywords"},
        {NODETYPE_OWNER, 0, "  carol  ", "carol", "_Owner"},
        {NODETYPE_OWNER, 239, " int ;; ", "int", "_Return Type"},
        {NODETYPE_OWNER, 240, " __cdecl ", "__cdecl", "_Call Type"},
        {NODETYPE_OWNER, 241, " // note ", "note", "_Comment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " on " + std::to_string(c.dialogId));
        // Each pass stores and opens the class afresh, so no case starts from the text a previous
        // one left in the node. The history is not reset between passes.
        ASSERT_NO_FATAL_FAILURE(OpenWithStrings());
        TAbsClassProperty* node = StringNode(c.typeId);
        ASSERT_NE(node, nullptr);
        TStringPropNodeDialog sheet(node, c.dialogId);
        // Starts at the value the check below rejects, so a callback that never ran cannot pass.
        bool hasNew = true;
        ASSERT_EQ(RunSheet(sheet,
                      [&](TAbsClassPropertyDialog& s) {
                          hasNew = s.GetDlgItem(ID_APPLY_NOW) != nullptr;
                          Type(Page(s, 0), 101, c.typed);
                          PressOK(s);
                      }),
            IDOK);
        EXPECT_FALSE(hasNew);
        EXPECT_STREQ(node->GetFieldBuffer()->GetString(), c.stored);
        EXPECT_EQ(History(sys.System(), c.history).rfind(c.stored, 0), 0u) << History(sys.System(), c.history);
        root.reset();
    }
}

// Typed text stays in the control until OK: after Cancel the node still holds "ann" and "carol"
// has not entered the history.
TEST_F(ItemPages, StringPageCancelLeavesValueAndHistory)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithStrings());
    TAbsClassProperty* node = StringNode(NODETYPE_OWNER);
    ASSERT_NE(node, nullptr);
    TStringPropNodeDialog sheet(node);
    EXPECT_EQ(RunSheet(sheet,
                  [&](TAbsClassPropertyDialog& s) {
                      Type(Page(s, 0), 101, "carol");
                      PressCancel(s);
                  }),
        IDCANCEL);
    EXPECT_STREQ(node->GetFieldBuffer()->GetString(), "ann");
    EXPECT_EQ(History(sys.System(), "_Owner"), "");
}

// Zero-based position in the class sheet, used both to fetch the page and to compare with the
// active index.
constexpr int kBuildTagPage = 3;

TEST_F(ItemPages, BuildTagStoresStyleDigitAndText)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TClassRootPropNodeDialog sheet(root.get());
    ASSERT_EQ(RunSheet(sheet,
                  [&](TAbsClassPropertyDialog& s) {
                      CDialog& page = Page(s, kBuildTagPage);
                      Type(page, 100, "DEBUG");
                      // The style boxes are disabled while the tag is empty, so the text change
                      // must be handled before the clicks on 103 and 104 can take effect.
                      QCoreApplication::processEvents();
                      Click(page, 103);
                      Click(page, 104);
                      PressOK(s);
                  }),
        IDOK);
    // "0" + ifdef (2) + invert (4).
    EXPECT_STREQ(static_cast<const char*>(Record().szBuildTag), "6DEBUG");
    // The history gets the bare text; the style digit exists only in the stored field.
    EXPECT_EQ(History(sys.System(), "_BuildTag"), "DEBUG");
}

// The style digit shares the field with the text, so these fifteen characters would need sixteen.
// OK is refused, and nothing is stored, not even a shortened tag.
TEST_F(ItemPages, BuildTagRefusesFifteenCharacters)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TClassRootPropNodeDialog sheet(root.get());
    bool stayed = false;
    EXPECT_EQ(RunSheet(sheet,
                  [&](TAbsClassPropertyDialog& s) {
                      Type(Page(s, kBuildTagPage), 100, "FIFTEEN_CHARS_X");
                      PressOK(s);
                      // Has to be read inside the callback, before Cancel closes the sheet. The
                      // refusal must also leave the tag page in front.
                      stayed = s.IsWindowVisible() && s.GetActiveIndex() == kBuildTagPage;
                      PressCancel(s);
                  }),
        IDCANCEL);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(Record().szBuildTag.IsClear());
}

// The sample and which style boxes may be used, as the tag text changes.
TEST_F(ItemPages, BuildTagSampleFollowsTheText)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // Set before the sheet is built, so the page starts from it. The leading 1 is the look-up
    // style and the rest is the tag text.
    Record().szBuildTag.Set("1NOSUCHTAG");
    TClassRootPropNodeDialog sheet(root.get());
    struct TState {
        std::string sample;
        bool lookup;
        bool ifdef;
        bool label;
    };
    std::vector<TState> states;
    RunSheet(sheet, [&](TAbsClassPropertyDialog& s) {
        CDialog& page = Page(s, kBuildTagPage);
        // Lets pending events run before reading, so that the sample and the boxes reflect the
        // latest text. Control 106 is the sample; 102, 103 and 105 are the look-up, ifdef and
        // label boxes.
        auto note = [&] {
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            states.push_back(
                {page.GetDlgItem(106)->GetWindowText(), Enabled(page, 102), Enabled(page, 103), Enabled(page, 105)});
        };
        note();
        Type(page, 100, "");
        note();
        Type(page, 100, "VERBOSE");
        note();
        PressCancel(s);
    });
    // Guards the indexing below: a callback that did not run to its end would leave fewer entries.
    ASSERT_EQ(states.size(), 3u);
    // A look-up tag that is not defined: formatted without look-up, look-up
    // box disabled.
    EXPECT_EQ(states[0].sample.rfind("#if ", 0), 0u) << states[0].sample;
    EXPECT_NE(states[0].sample.find("NOSUCHTAG"), std::string::npos) << states[0].sample;
    EXPECT_FALSE(states[0].lookup);
    EXPECT_TRUE(states[0].ifdef);
    // No text: nothing to style, no sample.
    EXPECT_EQ(states[1].sample, "");
    EXPECT_FALSE(states[1].lookup || states[1].ifdef || states[1].label);
    EXPECT_EQ(states[2].sample.rfind("#if ", 0), 0u);
    EXPECT_TRUE(states[2].ifdef && states[2].label);
}

// A data item of one kind over a record of its own, which can insert another
// of its kind.
class TDataTestNode : public TTestNode {
public:
    // The name "old" is a marker: finding it after a refused input shows that the record was not
    // touched.
    explicit TDataTestNode(int typeId) : TTestNode(typeId, "item") { record.Name("old"); }
    int CanInsert() override { return 1; }
    TDataRecord* GetDataRecord(int) override { return &record; }
    const char* GetBuildTag() override { return record.szBuildTag; }
    TDataRecord record;
};

// Each data kind's template names its histories; a valid "New..." stores
// the item, closes the sheet as OK and asks the tree for the next item; an
// empty name keeps the page open with status 1028.
TEST_F(ItemPages, DataPagesStoreAndAskForTheNextItem)
{
    const struct {
        int typeId;
        unsigned dialogId;
        const char* history;
    } kinds[] = {
        {NODEKIND_FRIEND, 205, "_Friend"},
        {NODEKIND_PARAMETER, 210, "_Parm"},
        {NODEKIND_EXCEPTION, 211, "_Exception"},
        {NODEKIND_TEMPLATE_ARGUMENT, 213, "_Template Argument"},
    };
    ASSERT_NO_FATAL_FAILURE(Open());
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.history);
        EXPECT_EQ(TDataPropGeneralPage::TemplateOf(kind.typeId), kind.dialogId);
        auto* node = new TDataTestNode(kind.typeId);
        ASSERT_TRUE(root->AddChildNode(node));
        node->SetStatus(NODE_NEW);
        // The refused input comes first, while the record still says "old". "  ;" has nothing left
        // once blanks and semicolons go; " int   x ;; " becomes "int   x", with its inner blanks
        // kept.
        for (const char* typed : {"  ;", " int   x ;; "}) {
            const bool valid = std::strchr(typed, 'x') != nullptr;
            // Dialogs and window messages are counted per pass, so leftovers from the previous
            // input or kind must go first.
            sys.Dialog().Clear();
            host->window.messages.clear();
            TDataPropNodeDialog sheet(node);
            std::string caption;
            bool stayed = false;
            int result = RunSheet(sheet, [&](TAbsClassPropertyDialog& s) {
                caption = s.GetWindowText();
                CDialog& page = Page(s, 0);
                Type(page, 198, typed);
                Type(page, 199, "  // x ");
                s.PressButton(PSBTN_APPLYNOW);
                // Gives the sheet time to close, leaving early when it does. The bound matters for
                // the refused name, where the sheet stays up and the loop would otherwise never
                // end.
                for (int i = 0; i < 50 && s.IsWindowVisible(); ++i)
                    QCoreApplication::processEvents();
                stayed = s.IsWindowVisible();
                if (stayed)
                    PressCancel(s);
            });
            EXPECT_EQ(caption.rfind("New ", 0), 0u) << caption;
            EXPECT_EQ(sheet.GetPageCount(), 2);
            EXPECT_EQ(stayed, !valid);
            EXPECT_EQ(result, valid ? IDOK : IDCANCEL);
            // The request for the next item may reach the host window only after the sheet has
            // closed, so a valid pass waits for it, again with a bound.
            for (int i = 0; i < 50 && valid && host->window.Of(WM_COMMAND).empty(); ++i)
                QCoreApplication::processEvents();
            EXPECT_EQ(host->window.Of(WM_COMMAND).size(), valid ? 1u : 0u);
            if (valid) {
                EXPECT_STREQ(node->record.szName, "int   x");
                EXPECT_STREQ(node->record.szLineComment, "x");
                // Full equality, not a prefix, shows that the refused text left no entry of its
                // own.
                EXPECT_EQ(History(sys.System(), kind.history), "int   x");
                EXPECT_EQ(sys.Dialog().Count(), 0);
            } else {
                EXPECT_STREQ(node->record.szName, "old");
                ASSERT_EQ(sys.Dialog().Count(), 1);
                EXPECT_EQ(sys.Dialog().Last().status, ESP_INVALID_INPUT);
            }
        }
    }
}

// A function of one kind over a member record of its own.
class TMemberTestNode : public TTestNode {
public:
    TMemberTestNode(int typeId, const char* stored) : TTestNode(typeId, "fn") { record.SetDefaults(7, 1, stored); }
    TMemberRecord* GetMemberRecord(int) override { return &record; }
    const char* GetBuildTag() override { return record.szBuildTag; }
    TMemberRecord record;
};

// Names by kind: the prefix once, no trailing "()", an emptied constructor
// name stored as "*"; the static box of a global function stores the
// static function type.
TEST_F(ItemPages, FunctionPagesStoreNamesByKind)
{
    // Traced by row: "  Draw() " loses blanks and parentheses, "operator   +" is reduced to one
    // blank, and "==" gains the prefix to become "operator ==". Only the global function row ticks
    // the static box, so the others must keep FN_NORMAL.
    const struct {
        int typeId;
        const char* stored;
        const char* typed;
        const char* name;
        const char* history;
        bool checkStatic;
        FNTYPE fnType;
    } cases[] = {
        {NODEKIND_MEMBER_FUNCTION, "Old", "  Draw() ", "Draw", "_FnName", false, FN_NORMAL},
        {NODEKIND_CONSTRUCTOR, "*", "", "*", "_CtorDesc", false, FN_NORMAL},
        {NODEKIND_OPERATOR, "operator -", "operator   +", "operator +", "_OpName", false, FN_NORMAL},
        {NODEKIND_GLOBAL_FUNCTION, "g", "helper", "helper", "_FnName", true, FN_STATIC},
        {NODEKIND_GLOBAL_OPERATOR, "operator -", "==", "operator ==", "_OpName", false, FN_NORMAL},
    };
    ASSERT_NO_FATAL_FAILURE(Open());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* node = new TMemberTestNode(c.typeId, c.stored);
        ASSERT_TRUE(root->AddChildNode(node));
        TFunctionBasePropNodeDialog sheet(node);
        ASSERT_EQ(RunSheet(sheet,
                      [&](TAbsClassPropertyDialog& s) {
                          CDialog& page = Page(s, 0);
                          Type(page, 101, c.typed);
                          Type(page, 100, "  bool ");
                          if (c.checkStatic)
                              Click(page, 109);
                          PressOK(s);
                          // If OK was refused, cancelling ends the sheet, so the case fails on its
                          // result instead of waiting forever.
                          if (s.IsWindowVisible())
                              PressCancel(s);
                      }),
            IDOK);
        EXPECT_STREQ(node->record.szName, c.name);
        EXPECT_EQ(node->record.FnType(), c.fnType);
        // The constructor row types nothing, so there is no entry to look for. For the others the
        // expected entry is the normalized name, at the front because rows share "_FnName" and
        // "_OpName".
        if (*c.typed != '\0') {
            EXPECT_EQ(History(sys.System(), c.history)
                          .rfind(NormalizeFunctionName(c.typed, FunctionNamePrefix(c.typeId)).c_str(), 0),
                0u);
        }
    }
}

// Unlike a constructor, whose empty name becomes "*", a member function with a blank name is
// refused: one dialog appears, the sheet stays up and the record keeps "Old".
TEST_F(ItemPages, FunctionNameIsRequiredForMemberFunctions)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* node = new TMemberTestNode(NODEKIND_MEMBER_FUNCTION, "Old");
    ASSERT_TRUE(root->AddChildNode(node));
    TFunctionBasePropNodeDialog sheet(node);
    bool stayed = false;
    EXPECT_EQ(RunSheet(sheet,
                  [&](TAbsClassPropertyDialog& s) {
                      Type(Page(s, 0), 101, "  ");
                      PressOK(s);
                      stayed = s.IsWindowVisible();
                      PressCancel(s);
                  }),
        IDCANCEL);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_INVALID_INPUT);
    EXPECT_STREQ(node->record.szName, "Old");
}

}  // namespace
