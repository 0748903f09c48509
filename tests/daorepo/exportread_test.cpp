// The DX export reads each class of the repository on SQLite in one state
// that begins under the class row's lock: what another handle commits before
// the export holds a class shows in that class's export, whether it came
// between two classes, while the export waited for the row, or while the
// user was asked about the class's lock state. A class that fails leaves no
// snapshot behind: the handle reads the current state afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classref.h"
#include "model/dxwriter.h"
#include "platform/window.h"
#include "support/daorepo/repo_fixture.h"
#include "support/platform/file_text.h"

namespace {

// The calling window of the engine: runs `onClassDone` at each notification.
class TDoneWindow : public TWindowTarget {
public:
    LRESULT SendMessage(UINT, WPARAM, LPARAM) override
    {
        if (onClassDone)
            onClassDone();
        return 0;
    }
    int PostMessage(UINT, WPARAM, LPARAM) override { return 0; }
    void Enable(int) override {}
    int IsEnabled() const override { return 1; }

    std::function<void()> onClassDone;
};

// The scripted dialog with something done while the user reads a warning.
class TAskingDialog : public TScriptedDialog {
public:
    using TScriptedDialog::TScriptedDialog;
    int WarningMsg(ESP& status) override
    {
        if (whileAsked)
            whileAsked();
        return TScriptedDialog::WarningMsg(status);
    }

    std::function<void()> whileAsked;
};

class ExportReadTest : public TRepoFixture {
protected:
    void SetUp() override
    {
        TRepoFixture::SetUp();
        AddClass(1, "A");
        AddClass(2, "B");
        AddMember(1, 1, "OfA");
        other = std::make_unique<TZorvaneDaoDatabase>(&sys.System());
        ASSERT_TRUE(other->AttachToAlias(alias) && other->Open(0, 0, nullptr)) << EspFailure(*other);
        handle = platform::RegisterWindow(&window);
        previousDialog = sys.System().SetESPDialog(&dialog);
        TZorvaneDatabaseTable::SetLockWaitSleep([this](int) {
            if (whileWaiting)
                whileWaiting();
        });
    }

    void TearDown() override
    {
        TZorvaneDatabaseTable::SetLockWaitSleep(nullptr);
        sys.System().SetESPDialog(previousDialog);
        platform::UnregisterWindow(handle);
        if (other)
            other->ForceClose();
        TRepoFixture::TearDown();
    }

    // Another user's commit: a Member row added to class `cid` by the
    // second handle.
    void OtherAddsMember(ULONG32 cid, ULONG32 iid, const char* name)
    {
        TMemberRecord* r = other->GetMemberRecord();
        r->Clear();
        r->cid = cid;
        r->iid = iid;
        r->Name(name);
        ASSERT_TRUE(other->GetMemberTable()->AddRecord()) << EspFailure(*other->GetMemberTable());
    }

    // The second handle takes the class row of `cid`, as a user editing it.
    void OtherHoldsClass(ULONG32 cid)
    {
        TZorvaneDatabaseTable& table = *other->GetClassTable();
        ASSERT_TRUE(table.Seek(cid, 0) && table.LockRecord()) << EspFailure(table);
    }

    template <class F> void ChangeClass(ULONG32 cid, F change)
    {
        TZorvaneDatabaseTable& table = *db->GetClassTable();
        ASSERT_TRUE(table.Seek(cid, 0) && table.GetRecord()) << EspFailure(table);
        change(*db->GetClassRecord());
        ASSERT_TRUE(table.UpdateRecord()) << EspFailure(table);
    }

    // Exports the classes of `entries` into `file` (empty: each class into
    // its own file); the engine's answer, its status in `status`.
    int Export(const std::vector<std::string>& entries, const std::string& file)
    {
        TClassRefList list;
        for (const std::string& entry : entries)
            list.Add(entry.c_str());
        TExportOptions options;
        options.OutputFile = file.c_str();
        options.Overwrite = Yes;
        TExportEngine engine(db.get(), &options, nullptr, 0);
        engine.SetNotifyWnd(handle);
        const int result = engine.Run(&list);
        status = engine.Status();
        return result;
    }

    // The export of class `name` in the DX text: from its Class directive
    // to the next one.
    static std::string ClassPart(const std::string& text, const std::string& name)
    {
        const std::string::size_type begin = text.find("+Class:\"" + name + "\"");
        if (begin == std::string::npos)
            return {};
        return text.substr(begin, text.find("+Class:", begin + 1) - begin);
    }

    std::unique_ptr<TZorvaneDaoDatabase> other;
    TDoneWindow window;
    HWND handle = nullptr;
    TAskingDialog dialog{&sys.System()};
    TESPDialog* previousDialog = nullptr;
    std::function<void()> whileWaiting;
    int status = 0;
};

// When another user commits a change to class B before the export holds B.
enum class Moment { AfterThePreviousClass, WhileTheRowIsWaitedFor, WhileTheUserIsAskedAboutTheLock };

class ExportReadMoment : public ExportReadTest, public ::testing::WithParamInterface<Moment> {};

TEST_P(ExportReadMoment, AChangeCommittedBeforeTheClassIsHeldIsExported)
{
    auto change = [this] { OtherAddsMember(2, 5, "AddedMeanwhile"); };
    switch (GetParam()) {
    case Moment::AfterThePreviousClass:
        window.onClassDone = [&, done = 0]() mutable {
            if (done++ == 0)
                change();
        };
        break;
    case Moment::WhileTheRowIsWaitedFor:
        OtherHoldsClass(2);
        whileWaiting = [&] {
            change();
            ASSERT_TRUE(other->GetClassTable()->UnlockRecord());
        };
        break;
    case Moment::WhileTheUserIsAskedAboutTheLock:
        // Checked out by another user: the export asks, and goes on.
        ChangeClass(2, [](TClassRecord& cls) {
            cls.Lock(LOCK_LOCKED);
            cls.LockOwner("somebody");
        });
        dialog.Answer(1);
        dialog.whileAsked = change;
        break;
    }
    const std::string file = sys.At("all.dx");
    ASSERT_EQ(Export({"+A@1", "+B@2"}, file), 1) << status;
    const std::string text = ReadText(file);
    EXPECT_NE(ClassPart(text, "A").find("OfA"), std::string::npos) << text;
    EXPECT_NE(ClassPart(text, "B").find("AddedMeanwhile"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Moments, ExportReadMoment,
    ::testing::Values(
        Moment::AfterThePreviousClass, Moment::WhileTheRowIsWaitedFor, Moment::WhileTheUserIsAskedAboutTheLock),
    [](const ::testing::TestParamInfo<Moment>& info) {
        switch (info.param) {
        case Moment::AfterThePreviousClass:
            return std::string("AfterThePreviousClass");
        case Moment::WhileTheRowIsWaitedFor:
            return std::string("WhileTheRowIsWaitedFor");
        case Moment::WhileTheUserIsAskedAboutTheLock:
            break;
        }
        return std::string("WhileTheUserIsAskedAboutTheLock");
    });

// A class that fails to load, to lock, to pass the lock check or to be
// written ends the run and leaves no snapshot open.
TEST_F(ExportReadTest, AFailedClassLeavesTheHandleReadingTheCurrentState)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* entry;
        bool ownFile;
        int status;
    };
    const Case cases[] = {
        {"a class that is gone", [] {}, "+Gone@9", false, ESP_RECORD_NOT_FOUND},
        {"a row another user holds", [this] { OtherHoldsClass(2); }, "+B@2", false, ESP_LOCKING_VIOLATION},
        {"a class locked exclusively by another user",
            [this] {
                ChangeClass(2, [](TClassRecord& cls) {
                    cls.Exclusive();
                    cls.LockOwner("somebody");
                });
            },
            "+B@2", false, ESP_CLASS_LOCKED_EXCLUSIVELY},
        {"a class without a source file, written to its own file", [] {}, "+B@2", true, ESP_NO_SOURCE_NAME},
    };
    ULONG32 iid = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        EXPECT_EQ(Export({c.entry}, c.ownFile ? std::string() : sys.At("out.dx")), 0);
        EXPECT_EQ(status, c.status);
        OtherAddsMember(2, ++iid, "Later");
        EXPECT_TRUE(db->GetMemberTable()->Seek(2, iid)) << EspFailure(*db->GetMemberTable());
        // What the case arranged goes, for the next one.
        if (other->GetClassTable()->IsLocked()) {
            ASSERT_TRUE(other->GetClassTable()->UnlockRecord());
        }
        ChangeClass(2, [](TClassRecord& cls) {
            cls.NotLocked();
            cls.LockOwner("");
        });
    }
}

}  // namespace
