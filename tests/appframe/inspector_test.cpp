// Inspector menus: reading inspector resources, building the pop-up
// (separators, grayed and checked entries, toggles and choice lists only in
// extended menus, command ids that stay aligned) and dispatching the chosen
// entry to the object, with the menu tracked for real.
#include "appframe/views/inspector.h"

#include <QApplication>
#include <QMenu>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/system.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/loaded_library.h"
#include "support/qt/recording_window.h"
#include "ui/qt/menuqt.h"

namespace {

// An object whose menu is filled by `fill` and that records its commands.
class TObject : public TInspectableObject {
public:
    CWnd* GetInspectorOwner() override { return &owner; }
    // Runs the test's `fill` even when `answer` is 0, so a refusing object has still filled its
    // menu. The return value decides what follows: on 0, Execute drops the menu without tracking
    // it.
    int InitInspectorMenu(TInspectorMenu* menu) override
    {
        fill(menu);
        return answer;
    }
    void InspectorCommand(TInspectorMenuItem* item) override
    {
        // The values are copied out of the item, so a test can still check them after the menu and
        // its items are gone.
        chosen.push_back({item->GetCommand(), item->GetStateHiWord(), item->GetStateLoWord()});
    }
    void NotifyMenuDelete() override { ++deletes; }

    struct TChoice {
        int command;
        unsigned hi;
        unsigned lo;
    };
    TRecordingWindow owner;
    // Does nothing but is not empty: calling an empty std::function would throw from
    // InitInspectorMenu.
    std::function<void(TInspectorMenu*)> fill = [](TInspectorMenu*) {};
    int answer = 1;
    std::vector<TChoice> chosen;
    int deletes = 0;
};

// One line per entry: "-" for a separator, else the id, the text, and "(gray)"
// or "(check)" as they apply.
std::vector<std::string> Entries(TInspectorMenu* menu)
{
    // Reads what the Qt menu really shows, not what was added, so dropped entries are simply
    // absent. The marks are appended in a fixed order, gray before check, as in "8313 &Hide
    // (gray)".
    std::vector<std::string> lines;
    for (QAction* action : AfxQMenuOf(&menu->GetMenu())->actions()) {
        if (action->isSeparator()) {
            lines.push_back("-");
            continue;
        }
        std::string line = std::to_string(AfxItemID(action)) + " " + action->text().toStdString();
        if (!action->isEnabled())
            line += " (gray)";
        if (action->isChecked())
            line += " (check)";
        lines.push_back(line);
    }
    return lines;
}

using Lines = std::vector<std::string>;

class InspectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running. The module is checked before
        // the scope is built from it.
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        ASSERT_NE(strings.module, nullptr);
        scope = std::make_unique<TResourceModuleScope>(strings.module);
    }
    void TearDown() override { scope.reset(); }

    // A menu filled from resource 40, not yet tracked.
    TInspectorMenu* FromResource(int extended)
    {
        // Called from Init, through InitInspectorMenu. The resource lives no longer than this
        // call, so its records may be used just while the menu is being filled. A failed ASSERT
        // here leaves the lambda alone; the test itself goes on.
        object.fill = [this](TInspectorMenu* menu) {
            TInspectorResource resource;
            ASSERT_TRUE(resource.Load(40, strings.module));
            for (const INSPECTORITEM* record = resource.FindFirstItem(); record; record = resource.FindNextItem()) {
                TInspectorMenuItem item(
                    record->GetType(), record->GetCommand(), record->GetLabel(), 0, record->GetFormat(), 0);
                // Whether the record is enabled is not part of the item, so it is passed beside
                // it.
                menu->AddItem(item, record->IsEnabled());
            }
        };
        // CreateInstance alone leaves the menu empty; Init is what calls `fill`. The caller has to
        // end the menu with DestroyInstance, since it is not executed here.
        TInspectorMenu* menu = TInspectorMenu::CreateInstance(CPoint{10, 10}, &object, &sys.System(), extended);
        EXPECT_TRUE(menu->Init());
        return menu;
    }

    TSystemFixture sys;
    TLoaded strings{std::string(ZRVN_TEST_MODULE_DIR) + "/libzrvntest_inspector.so"};
    std::unique_ptr<TResourceModuleScope> scope;
    // Declared last, so it is destroyed first. A menu keeps using the object, so a test has to end
    // its menu before it returns.
    TObject object;
};

TEST_F(InspectorTest, ResourcesReadAsTypedRecordsUpToTheEndRecord)
{
    TInspectorResource resource;
    ASSERT_TRUE(resource.Load(40, strings.module));
    std::vector<int> types, enabled;
    for (const INSPECTORITEM* record = resource.FindFirstItem(); record; record = resource.FindNextItem()) {
        types.push_back(record->GetType());
        enabled.push_back(record->IsEnabled());
    }
    // In order: a command, a separator, a disabled command, a toggle and a choice list. The menu
    // tests below expect their entries from these five records.
    EXPECT_EQ(types, (std::vector<int>{1, 0, 1, 2, 3}));
    EXPECT_EQ(enabled, (std::vector<int>{1, 1, 0, 1, 1}));

    // The same object is loaded again and again. Resource 41 has no record before its end, 42 has
    // one, and the failed load of 43 must not leave 42 in place.
    ASSERT_TRUE(resource.Load(41, strings.module));
    EXPECT_EQ(resource.FindFirstItem(), nullptr);
    ASSERT_TRUE(resource.Load(42, strings.module));
    ASSERT_NE(resource.FindFirstItem(), nullptr);
    EXPECT_EQ(resource.FindNextItem(), nullptr);  // bit 15 does not hide the end
    EXPECT_FALSE(resource.Load(43, strings.module));
    EXPECT_FALSE(resource.IsLoaded());

    // A type outside the known ones reads as a separator, so an odd record cannot become a
    // command.
    INSPECTORITEM odd{{5, 0, 0, 0}};
    EXPECT_EQ(odd.GetType(), IMIT_SEPARATOR);
    // Bit 15 disables the record and is masked off the type: 0x8001 gives type 1, a command, and
    // not enabled.
    INSPECTORITEM grayed{{0x8001, 0, 0, 0}};
    EXPECT_EQ(grayed.GetType(), IMIT_COMMAND);
    EXPECT_FALSE(grayed.IsEnabled());
}

TEST_F(InspectorTest, APlainMenuDropsTogglesAndChoiceListsWithoutUsingIds)
{
    TInspectorMenu* menu = FromResource(0);
    // The toggle and the choice list that follow Hide in the resource leave no entry and no
    // trailing separator.
    EXPECT_EQ(Entries(menu), (Lines{"8312 &Show", "-", "8313 &Hide (gray)"}));
    menu->DestroyInstance();
}

TEST_F(InspectorTest, AnExtendedMenuShowsTogglesAndChoiceLists)
{
    TInspectorMenu* menu = FromResource(1);
    Lines lines = Entries(menu);
    ASSERT_GE(lines.size(), 6u);
    // The resource holds one separator record, the second. The "-" after Wrap is therefore put
    // there by the menu itself, to set off the choice list.
    EXPECT_EQ(
        Lines(lines.begin(), lines.begin() + 5), (Lines{"8312 &Show", "-", "8313 &Hide (gray)", "8314 &Wrap", "-"}));
    // The choice list's first name, formatted, checked as the current value 0.
    EXPECT_EQ(lines[5].substr(0, 11), "8315 Flag: ") << lines[5];
    EXPECT_NE(lines[5].find("(check)"), std::string::npos);
    EXPECT_NE(lines.back(), "-");
    menu->DestroyInstance();
}

TEST_F(InspectorTest, ChoiceListsCheckTheCurrentValueAndCallOnlyForAnotherOne)
{
    object.fill = [](TInspectorMenu* menu) {
        // The state packs two numbers: the high word 3 is how many choices there are, the low word
        // 1 is the current one, counted from 0. So three entries appear and the second is checked.
        TInspectorMenuItem item(IMIT_CHOICELIST, 8404, 1, (3ul << 16) | 1ul, 0, 0);
        menu->AddItem(item, 1);
    };
    TInspectorMenu* menu = TInspectorMenu::CreateInstance(CPoint{0, 0}, &object, &sys.System(), 1);
    ASSERT_TRUE(menu->Init());
    Lines lines = Entries(menu);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].find("(check)"), std::string::npos);
    EXPECT_NE(lines[1].find("(check)"), std::string::npos);
    // The second entry is the current value already, so the object hears nothing.
    menu->OnCmdInspector(ID_INSPECTOR_FIRST + 1);
    EXPECT_TRUE(object.chosen.empty());
    menu->OnCmdInspector(ID_INSPECTOR_FIRST + 2);
    ASSERT_EQ(object.chosen.size(), 1u);
    EXPECT_EQ(object.chosen[0].command, 8404);
    // For the object the high word now carries the new choice, 2, while the low word still holds
    // the old value, 1.
    EXPECT_EQ(object.chosen[0].hi, 2u);
    EXPECT_EQ(object.chosen[0].lo, 1u);
    menu->OnCmdInspector(ID_INSPECTOR_FIRST + 3);  // beyond every item
    EXPECT_EQ(object.chosen.size(), 1u);
    menu->DestroyInstance();
}

TEST_F(InspectorTest, SeparatorsNeverComeFirstTwiceOrLast)
{
    object.fill = [](TInspectorMenu* menu) {
        TInspectorMenuItem show(IMIT_COMMAND, 1, 5001, 1, 0, 0), hide(IMIT_COMMAND, 2, 5002, 0, 0, 0);
        // Of these four separators one survives: the first has nothing before it, the next two
        // fall together, and the last has nothing after it. None of them uses up an id, so Hide
        // still gets 8313.
        menu->AddSeparator();
        menu->AddItem(show, 1);
        menu->AddSeparator();
        menu->AddSeparator();
        menu->AddItem(hide, 1);
        menu->AddSeparator();
    };
    TInspectorMenu* menu = TInspectorMenu::CreateInstance(CPoint{0, 0}, &object, &sys.System(), 0);
    ASSERT_TRUE(menu->Init());
    EXPECT_EQ(Entries(menu), (Lines{"8312 &Show (check)", "-", "8313 &Hide"}));
    menu->DestroyInstance();
}

TEST_F(InspectorTest, EnableMasksAndEmptyLabels)
{
    // An entry ends up enabled when (enable & itemEnabled) | force is not 0. The second case fails
    // on the item, 1 & 0, and the fourth passes by force alone.
    struct Case {
        int enable;
        int force;
        int itemEnabled;
        bool gray;
    } cases[] = {{0, 0, 1, true}, {1, 0, 0, true}, {1, 0, 1, false}, {0, 1, 0, false}};
    for (const Case& c : cases) {
        object.fill = [&c](TInspectorMenu* menu) {
            // The masks are set before the items are added.
            menu->SetEnableMasks(c.enable, c.force);
            // `own` has label 0 and yet shows a text, so that text is not looked up by the label.
            TInspectorMenuItem blank(IMIT_COMMAND, 7, 4999, 0, 0, 0), own(IMIT_COMMAND, 8401, 0, 0, 0, 0);
            menu->AddItem(blank, c.itemEnabled);
            menu->AddItem(own, c.itemEnabled);
        };
        TInspectorMenu* menu = TInspectorMenu::CreateInstance(CPoint{0, 0}, &object, &sys.System(), 0);
        ASSERT_TRUE(menu->Init());
        // The blank label took ID_INSPECTOR_FIRST without an entry.
        EXPECT_EQ(Entries(menu), (Lines{std::string("8313 &Own Text") + (c.gray ? " (gray)" : "")}));
        // The id leads back to the right item although the entry before it is missing from the
        // menu.
        ASSERT_NE(menu->FindItem(ID_INSPECTOR_FIRST + 1), nullptr);
        EXPECT_EQ(menu->FindItem(ID_INSPECTOR_FIRST + 1)->GetCommand(), 8401);
        menu->DestroyInstance();
    }
}

TEST_F(InspectorTest, ExecuteTracksDispatchesAndDeletesTheMenu)
{
    TInspectorMenu* menu = FromResource(0);
    // A menu that was never tracked must stand a Reset and still be destroyed normally. The
    // deletions are counted from after this one.
    menu->Reset();
    menu->DestroyInstance();
    int deletesBefore = object.deletes;

    int activeWhileShown = -1;
    object.fill = [&](TInspectorMenu* filled) {
        TInspectorMenuItem show(IMIT_COMMAND, 8401, 5001, 0, 0, 0);
        filled->AddItem(show, 1);
        QMenu* popup = AfxQMenuOf(&filled->GetMenu());
        // aboutToShow comes before the menu's own loop runs, so the choice is queued and takes
        // place inside that loop. Without it Execute would wait for a user.
        QObject::connect(popup, &QMenu::aboutToShow, popup, [popup, &activeWhileShown] {
            QMetaObject::invokeMethod(
                popup,
                [popup, &activeWhileShown] {
                    activeWhileShown = TInspectorMenu::IsActive();
                    // Triggers the entry as a click would, then closes the popup so that the loop
                    // ends and Execute returns.
                    popup->actions().first()->trigger();
                    popup->close();
                },
                Qt::QueuedConnection);
        });
    };
    // The pointer is not kept, because Execute sees to the deletion itself; DestroyInstance must
    // not follow.
    TInspectorMenu::CreateInstance(CPoint{5, 5}, &object, &sys.System(), 0)->Execute();
    EXPECT_EQ(activeWhileShown, 1);
    ASSERT_EQ(object.chosen.size(), 1u);
    EXPECT_EQ(object.chosen[0].command, 8401);
    // The close was posted: once it is through, the menu is gone.
    QApplication::processEvents();
    EXPECT_EQ(object.deletes, deletesBefore + 1);
    EXPECT_FALSE(TInspectorMenu::IsActive());

    // An object that refuses deletes the menu at once.
    object.answer = 0;
    TInspectorMenu::CreateInstance(CPoint{5, 5}, &object, &sys.System(), 0)->Execute();
    EXPECT_EQ(object.deletes, deletesBefore + 2);
}

}  // namespace
