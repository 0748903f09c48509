// MFC and ClassWizard classes written by the C++ generator and captured back
// by the capture engine: the framework information of the repository (the
// class's MFC kind and flags, every member's MFC kind and message entries,
// every data item's MFC kind) comes back as it was stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "capture/captureengine.h"
#include "codegen/cppoptions.h"
#include "codegen/tooloptions.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "model/buildtagdb.h"
#include "model/classref.h"
#include "support/capture/scripted_capture_ui.h"
#include "support/codegen/cpp_harness.h"
#include "support/codegen/generator_fixture.h"
#include "support/kernel/esp_failure.h"
#include "support/model/class_builder.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

// Checks that MFC information survives a trip from the repository to C++ files and back.
// Hand-built classes are stored and generated by Generate, then Capture reads the generated files
// into the same repository. MfcRows turns the framework data into text, once between the two steps
// and once after, and the two texts must match. Generate has to come first, since it fills the
// list of class records from which Capture names what to read. MfcRows relies on ForEachRow, which
// walks a table from its first record, stops early if a record can't be read, and clears the
// table's error afterwards.
template <class F> void ForEachRow(TZorvaneDatabaseTable& table, F each)
{
    for (int ok = table.MoveFirst(); ok; ok = table.MoveNext()) {
        if (!table.GetRecord())
            break;
        each();
    }
    table.ClearError();
}

// The framework information of the repository, one sorted line per class,
// member and data item that has any: item ids and list rows may be made
// anew by an import, names and kinds may not change.
std::string MfcRows(TZorvaneDatabase& db)
{
    // Keyed by class id and item id; the value is the item's text and the id of the next item in
    // its list. The member pass can then follow a message list here without moving the data
    // table's cursor.
    std::map<std::pair<ULONG32, ULONG32>, std::pair<std::string, ULONG32>> data;
    std::map<ULONG32, std::string> classNames;
    std::vector<std::string> lines;
    // The class pass goes first because the data and member passes take class names from the map
    // it fills. With another order their lines would start with an empty name.
    ForEachRow(*db.GetClassTable(), [&] {
        const TClassRecord& r = *db.GetClassRecord();
        classNames[r.cid] = r.szName;
        std::ostringstream line;
        line << "class " << r.szName << " kind " << r.MfcType() << " map " << r.MfcUsesMessageMap() << " stdafx "
             << r.MfcUsesStdAfx() << " wizard " << r.MfcClassWiz();
        lines.push_back(line.str());
    });
    ForEachRow(*db.GetDataTable(), [&] {
        const TDataRecord& r = *db.GetDataRecord();
        // Recorded before the type test below, since message entries are parameter rows and would
        // otherwise be missing when the member pass looks for them.
        data[{r.cid, r.iid}] = {r.szName, r.iidNext};
        if (r.Type() != DAT_MEMBERDATA)
            return;
        // By the declared name: the import's declaration text is a matter of
        // its own.
        const auto& item = static_cast<const TMemberDataRecord&>(r);
        if (item.MfcType() != MFCDATA_BASIC)
            lines.push_back(classNames[r.cid] + " data " + static_cast<const char*>(item.GetName()) + " kind " +
                            std::to_string(item.MfcType()));
    });
    ForEachRow(*db.GetMemberTable(), [&] {
        const TMemberRecord& r = *db.GetMemberRecord();
        std::string line = classNames[r.cid] + " member " + r.szName + " kind " + std::to_string(r.MfcType());
        // Follows the list from its first id until the next id is 0 or has no row. Testing with
        // count first keeps operator[] from adding empty entries. For OnFileOpen in the first test
        // this appends " | ON_COMMAND(ID_FILE_OPEN, *) | ON_COMMAND(ID_OPEN, *)", so the order of
        // the entries is compared too.
        for (ULONG32 iid = r.iidMessageList; iid != 0 && data.count({r.cid, iid}); iid = data[{r.cid, iid}].second)
            line += " | " + data[{r.cid, iid}].first;
        // A handler of basic kind still gets a line if it has message entries, as OnFileOpen does
        // with kind 0. A basic member without entries is left out.
        if (r.MfcType() != MFCMEMBER_BASIC || r.iidMessageList != 0)
            lines.push_back(line);
    });
    // Sorting makes the text independent of table order, which can shift when the capture gives
    // items new ids.
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class MfcRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // half-prepared fixture.
        ASSERT_TRUE(gen.Ready()) << gen.Why();
        TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&gen.System()), 1);
        cpp.LegalTemplate = "";
        cpp.CreateOutputDir = Yes;
        cpp.OverwriteModified = Yes;
        cpp.ModifiedOnly = 0;
        capture.CaptureFile = "_capture.dx";
        capture.OverwriteExisting = Yes;
        capture.CreateOutputDir = Yes;
        capture.ModifiedOnly = 0;
        // The project names the framework's macros (the generator marks
        // handlers with afx_msg) and its entry prototypes.
        const char* const words[] = {"DECLARE_DYNAMIC,MfcDeclareMacro", "DECLARE_DYNCREATE,MfcDeclareMacro",
            "DECLARE_SERIAL,MfcDeclareMacro", "DECLARE_MESSAGE_MAP,MfcDeclareMacro",
            "IMPLEMENT_DYNAMIC,MfcImplementMacro", "IMPLEMENT_DYNCREATE,MfcImplementMacro",
            "IMPLEMENT_SERIAL,MfcImplementMacro", "BEGIN_MESSAGE_MAP,MfcBeginMap", "END_MESSAGE_MAP,MfcEndMap",
            "afx_msg,Ignore"};
        // Each word is stored under its own number, "0" to "9" for these ten, so that no entry
        // replaces another.
        int key = 0;
        for (const char* word : words)
            ASSERT_TRUE(gen.SetUserSetting("CaptureDictionary", std::to_string(key++).c_str(), word));
        const std::string messages = gen.Sys().At("messages.txt");
        WriteText(messages, "ON_COMMAND(id, memberFxn)\nON_WM_PAINT()\nON_WM_SIZE()\n");
        ASSERT_TRUE(gen.SetUserSetting("Options", "MessageData0", messages.c_str()));
        const std::string tags = gen.Sys().At("tags.dat");
        WriteText(tags, "; Zorvane Build Tag Data File\n");
        ASSERT_TRUE(gen.SetUserSetting("Options", "BuildTagData0", tags.c_str()));
    }

    // Saves the options to the user profile before the generator runs. Each record is copied only
    // after its builder has been stored, so the copies show the classes as they stood after Store.
    void Generate()
    {
        ASSERT_TRUE(cpp.Save(gen.System().GetUserProfile(0))) << EspFailure(*gen.System().GetUserProfile(0));
        for (TClassBuilder& b : builders) {
            ASSERT_TRUE(b.Store(gen.Db())) << b.Class().ClassName();
            classes.push_back(b.Class());
        }
        ASSERT_EQ(RunCppGenerator(gen, cpp, classes), 0);
    }

    // Returns the engine's status, 0 for success, and leaves the explanation in `failure` for the
    // caller's assertion message. On any other status that text also holds each class's generated
    // header and source and the capture log, as the cause may lie in the generated code.
    int Capture()
    {
        TClassRefList list;
        for (const TClassRecord& cls : classes) {
            // The entry is a plus sign, the qualified name, an @ and the class id: a class with
            // qualified name TDoc and id 1 gives "+TDoc@1".
            String entry("+");
            entry << cls.QualifiedName() << '@' << static_cast<unsigned long>(cls.cid);
            list.Add(entry.C_Str(), 1);
        }
        TCaptureEngine engine(&gen.Db(), &capture, nullptr, 0);
        engine.Run(&list);
        failure = EspFailure(engine);
        if (engine.Status() != 0) {
            for (const TClassRecord& cls : classes) {
                TPathname file;
                cpp.GetFileName(file, cls, GENFILE_HEADER, 0);
                failure += "\n" + gen.ReadFile(file.Path());
                cpp.GetFileName(file, cls, GENFILE_SOURCE, 0);
                failure += "\n" + gen.ReadFile(file.Path());
            }
            failure += ReadText(gen.At("_capture.log"));
        }
        for (const std::string& line : TextLines(ReadText(gen.At("_capture.log")))) {
            // The log must be free of messages even when the status is 0. Searching backwards from
            // position 0 can match only at the start of the line, so a severity word further in
            // doesn't count.
            for (const char* severity : {"Error ", "Warning ", "Info "})
                EXPECT_NE(line.rfind(severity, 0), 0u) << line;
        }
        return engine.Status();
    }

    // The returned reference points into `builders` and holds until that vector reallocates. Tests
    // therefore reserve the number of classes they add before the first call.
    TClassBuilder& Add(ULONG32 cid, const char* name, MFC_TYPE kind, const char* base)
    {
        builders.emplace_back(cid, name);
        TClassBuilder& b = builders.back();
        b.Class().MfcType(kind);
        b.Class().iidBaseList = b.List(DAT_BASECLASS, {TRow(base).Public()});
        return b;
    }

    // Declared first, so the time zone is set before the generator fixture is constructed and
    // restored after it is destroyed.
    TEnvOverride tz{"TZ", "UTC"};
    TGeneratorFixture gen{"zrvn-mfcroundtrip"};
    TScriptedCaptureUI ui;
    TCppOptions cpp;
    TCaptureOptions capture;
    std::vector<TClassBuilder> builders;
    std::vector<TClassRecord> classes;
    std::string failure;
};

TEST_F(MfcRoundTrip, SerialDynamicAndDynCreateClassesWithMessageMaps)
{
    builders.reserve(3);
    TClassBuilder& doc = Add(1, "TDoc", MFC_SERIAL, "CObject");
    doc.Class().MfcUsesMessageMap(1);
    TMemberRecord& open = doc.Function("OnFileOpen", "void");
    open.Protected();
    // Two entries on one handler, so the trip has to keep a list of more than one row, in order.
    open.iidMessageList =
        doc.List(DAT_PARAMETER, {TRow("ON_COMMAND(ID_FILE_OPEN, *)"), TRow("ON_COMMAND(ID_OPEN, *)")});
    TMemberRecord& paint = doc.Function("OnPaint", "void");
    paint.Protected();
    paint.iidMessageList = doc.List(DAT_PARAMETER, {TRow("ON_WM_PAINT()")});
    // A class with neither message map nor members: it contributes its class line alone.
    Add(2, "TDyn", MFC_DYNAMIC, "CWnd");
    TClassBuilder& create = Add(3, "TCreate", MFC_DYNCREATE, "CWnd");
    create.Class().MfcUsesMessageMap(1);
    TMemberRecord& size = create.Function("OnSize", "void");
    size.Public();
    // Parameters and message entries are both stored as parameter rows; just the list head that
    // points to them tells them apart.
    size.iidParmList = create.List(DAT_PARAMETER, {TRow("UINT nType"), TRow("int cx"), TRow("int cy")});
    size.iidMessageList = create.List(DAT_PARAMETER, {TRow("ON_WM_SIZE()")});
    Generate();
    // Taken after Generate has stored the classes and before Capture can change them.
    const std::string before = MfcRows(gen.Db());
    ASSERT_EQ(Capture(), 0) << failure;
    EXPECT_EQ(ui.Questions(), std::vector<std::string>{});
    EXPECT_EQ(MfcRows(gen.Db()), before);
    // Equal texts alone would also pass if the entries had been missing from both, so this pins
    // one full line.
    EXPECT_NE(before.find("TDoc member OnFileOpen kind 0 | ON_COMMAND(ID_FILE_OPEN, *) | ON_COMMAND(ID_OPEN, *)"),
        std::string::npos)
        << before;
}

// Data, virtual and message members of a ClassWizard class are read inside
// their regions and keep their kinds. The dispatch and event regions are
// custom-code regions: their text is kept whole (as custom code of the access
// section), so their members are not read again and keep what the repository
// holds; the text they leave in the class's custom code is not checked here.
TEST_F(MfcRoundTrip, ClassWizardClassWithDataVirtualMessageDispatchAndEventMembers)
{
    builders.reserve(1);
    TClassBuilder& b = Add(20, "TDlg", MFC_DYNCREATE, "CDialog");
    b.Class().MfcClassWiz(1);
    b.Class().MfcUsesMessageMap(1);
    b.Class().iidMemberDataList =
        b.List(DAT_MEMBERDATA, {TRow("CString $m_name").Public().Mfc(MFCDATA_DDX), TRow("int $m_plain").Private()});
    // Has a message entry but is given no MFC kind, unlike OnPaint below, which has both.
    TMemberRecord& run = b.Function("Run", "void");
    run.Public();
    run.iidMessageList = b.List(DAT_PARAMETER, {TRow("ON_COMMAND(ID_FILE_OPEN, *)")});
    TMemberRecord& ddx = b.Function("DoDataExchange", "void");
    ddx.Protected();
    ddx.Virtual();
    ddx.MfcType(MFCMEMBER_VIRTUAL);
    ddx.iidParmList = b.List(DAT_PARAMETER, {TRow("CDataExchange* pDX")});
    TMemberRecord& paint = b.Function("OnPaint", "void");
    paint.Protected();
    paint.MfcType(MFCMEMBER_MSGMAP);
    paint.iidMessageList = b.List(DAT_PARAMETER, {TRow("ON_WM_PAINT()")});
    b.Function("~").Virtual();
    TMemberRecord& method = b.Function("Refresh", "void");
    method.Public();
    method.MfcType(MFCMEMBER_DISPATCH);
    TMemberRecord& event = b.Function("FireClick", "void");
    event.Protected();
    event.MfcType(MFCMEMBER_EVENT);
    Generate();
    const std::string before = MfcRows(gen.Db());
    ASSERT_EQ(Capture(), 0) << failure;
    EXPECT_EQ(ui.Questions(), std::vector<std::string>{});
    EXPECT_EQ(MfcRows(gen.Db()), before);
    // Pins the stored flags themselves: kind 2 is the MFC_DYNCREATE passed to Add, and stdafx is 0
    // because the test never sets it.
    EXPECT_NE(before.find("class TDlg kind 2 map 1 stdafx 0 wizard 1"), std::string::npos) << before;
}

}  // namespace
