// The controls' change reports under a real X server: ui_changehelper's
// dialog on a desktop of its own (Xvfb with openbox), moved by a person's
// hands (XTest) at the places its probe tells. Each row moves one control
// once, by a click or by a key, from where the rows before left it; its
// handler wrote down every report with what it read of the control the
// moment the report came. A row holds when the action gave exactly the
// reports it should, each read saw the state the action left, and the probe
// shows that state too. The same rows offscreen, through the toolkit's own
// events, are in changeorder_test.cpp.
//
// The test skips, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing; a failing test leaves a picture of the screen in build/tests/.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "changehelper_ids.h"
#include "support/platform/file_text.h"
#include "support/platform/person.h"

namespace {

const std::string kHelper = ZRVN_TEST_BIN_DIR "/ui_changehelper";


class ChangeReportsOnScreen : public ::testing::Test {
public:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        ASSERT_FALSE(scratch.Path().empty());
        std::optional<TProbeWindow> found = person.StartWithWindow(kHelper, {Reports()}, "^Change Reports$");
        ASSERT_TRUE(found) << person.Why();
        dialog = *found;
        // What the helper's own filling reported is no person's doing.
        NewReports();
    }

    std::string Reports() const { return scratch.At("reports"); }

    // The reports written since the last call.
    std::vector<std::string> NewReports()
    {
        std::vector<std::string> all = TextLines(ReadText(Reports()));
        std::vector<std::string> fresh(
            all.begin() + static_cast<std::ptrdiff_t>(std::min(taken, all.size())), all.end());
        taken = all.size();
        return fresh;
    }

    // The entries of the control `id` of the dialog, or of the first open
    // pop-up that is not a menu (a combo box's dropped list) for 0.
    std::vector<TProbeEntry> Entries(int id)
    {
        std::uint32_t xid = dialog.xid;
        std::string owner = std::to_string(id);
        if (id == 0) {
            std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
            if (!windows)
                return {};
            auto list = std::find_if(
                windows->begin(), windows->end(), [](const TProbeWindow& w) { return w.popup && !w.menu; });
            if (list == windows->end())
                return {};
            xid = list->xid;
            owner.clear();
        }
        std::optional<std::vector<TProbeEntry>> entries = person.Probe().Items(xid, owner);
        return entries ? *entries : std::vector<TProbeEntry>();
    }
    bool ClickEntry(int id, const std::string& text)
    {
        for (const TProbeEntry& entry : Entries(id))
            if (entry.text == text && entry.shown)
                return person.Click(entry);
        ADD_FAILURE() << "no entry \"" << text << "\" shown in " << (id == 0 ? "a dropped list" : std::to_string(id));
        return false;
    }
    bool ClickControl(int id)
    {
        std::optional<TProbeControl> control = person.Control(dialog, id);
        return control && person.Click(*control);
    }

    // What the probe shows of the control `id`: its selected entries, its
    // current entry, its text or its check.
    std::string Shown(int id)
    {
        if (id == IDC_EDIT || id == IDC_CHECK || id == IDC_ONE || id == IDC_TWO) {
            std::optional<TProbeControl> control = person.Control(dialog, id);
            if (!control)
                return "(none)";
            return id == IDC_EDIT ? control->text : "checked " + std::to_string(control->checked);
        }
        std::string shown;
        for (const TProbeEntry& entry : Entries(id))
            if (entry.kind == "combo" ? entry.current : entry.selected)
                shown += (shown.empty() ? "" : " ") + entry.text;
        return shown;
    }

    TScratchDir scratch{"zrvn-change-screen"};
    TPerson person;
    TProbeWindow dialog;
    std::size_t taken = 0;
};

struct TRow {
    const char* name;
    std::function<bool(ChangeReportsOnScreen&, TPerson&)> act;
    std::vector<std::string> reports;  // in order, every report of the action
    int shownId;                       // the control whose state the probe shows
    std::string shown;
};

TEST_F(ChangeReportsOnScreen, EachClickAndKeyReportsOnceAfterTheControlMoved)
{
    // clang-format off
    const TRow rows[] = {
        {"list box, click", [](auto& t, auto&) { return t.ClickEntry(IDC_LIST, "gamma"); },
            {"list LBN_SELCHANGE: sel 2 caret 2"}, IDC_LIST, "gamma"},
        {"list box, Down", [](auto&, auto& p) { return p.Press("Down"); },
            {"list LBN_SELCHANGE: sel 3 caret 3"}, IDC_LIST, "delta"},
        // The click on the closed box drops its list, which reports nothing.
        {"drop-down list, its box", [](auto& t, auto&) { return t.ClickControl(IDC_DROPLIST); },
            {}, IDC_DROPLIST, "alpha"},
        {"drop-down list, click in the dropped list", [](auto& t, auto&) { return t.ClickEntry(0, "gamma"); },
            {"droplist CBN_SELCHANGE: sel 2 text gamma"}, IDC_DROPLIST, "gamma"},
        {"drop-down list, Down", [](auto&, auto& p) { return p.Press("Down"); },
            {"droplist CBN_SELCHANGE: sel 3 text delta"}, IDC_DROPLIST, "delta"},
        // The row that loses the selection and the row that takes it.
        {"report list, click", [](auto& t, auto&) { return t.ClickEntry(IDC_REPORT, "gamma"); },
            {"report LVN_ITEMCHANGED: selected 2 of 1 focused 2", "report LVN_ITEMCHANGED: selected 2 of 1 focused 2"},
            IDC_REPORT, "gamma"},
        {"report list, Up", [](auto&, auto& p) { return p.Press("Up"); },
            {"report LVN_ITEMCHANGED: selected 1 of 1 focused 1", "report LVN_ITEMCHANGED: selected 1 of 1 focused 1"},
            IDC_REPORT, "beta"},
        {"tree, click", [](auto& t, auto&) { return t.ClickEntry(IDC_TREE, "gamma"); },
            {"tree NDN_SINGLECLICK: focus 2 selected 2 of 1"}, IDC_TREE, "gamma"},
        {"tree, Down", [](auto&, auto& p) { return p.Press("Down"); },
            {"tree NDN_SINGLECLICK: focus 3 selected 3 of 1"}, IDC_TREE, "delta"},
        // A click in an edit changes no text.
        {"edit, click", [](auto& t, auto&) { return t.ClickControl(IDC_EDIT); }, {}, IDC_EDIT, ""},
        {"edit, a typed letter", [](auto&, auto& p) { return p.Type("x"); }, {"edit EN_CHANGE: x"}, IDC_EDIT, "x"},
        {"check box, click", [](auto& t, auto&) { return t.ClickControl(IDC_CHECK); },
            {"check BN_CLICKED: check 1"}, IDC_CHECK, "checked 1"},
        {"check box, Space", [](auto&, auto& p) { return p.Press("space"); },
            {"check BN_CLICKED: check 0"}, IDC_CHECK, "checked 0"},
        {"radio button, click", [](auto& t, auto&) { return t.ClickControl(IDC_TWO); },
            {"two BN_CLICKED: one 0 two 1"}, IDC_TWO, "checked 1"},
        {"radio button, Up", [](auto&, auto& p) { return p.Press("Up"); },
            {"one BN_CLICKED: one 1 two 0"}, IDC_ONE, "checked 1"},
    };
    // clang-format on
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.act(*this, person)) << person.Why();
        EXPECT_EQ(NewReports(), row.reports) << "every report of the action, with what its handler read";
        EXPECT_EQ(Shown(row.shownId), row.shown) << "what the probe shows";
    }
    EXPECT_EQ(Shown(IDC_TWO), "checked 0");
    EXPECT_TRUE(person.Shoot("ui_change_reports_xcb")) << person.Why();
    const std::optional<std::uint64_t> count = person.Probe().InputCount();
    ASSERT_TRUE(count) << person.Probe().Error();
    EXPECT_EQ(*count, person.InputExpected()) << "the program took each event the hands sent once";
}

}  // namespace
