// The standard wizards' configuration page used by hand: the program
// zrvnedit on a desktop of its own (Xvfb with openbox), with real clicks and
// keys (XTest) where its probe says things are. A new user opens the Wizard
// Gallery from the View menu on the sample class, picks the property wizard
// on the Members tab, asks for the advanced configuration and on its page
// clicks a variable, types over its value, clicks another and comes back:
// the variable clicked is the one shown and the one typed, the wizard's
// later pages follow it, and Finish keeps it in the user's key store and
// gives the class the method under that name.
//
// The test skips, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing; a failing test leaves a picture of the screen in build/tests/.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kernel/inifile.h"
#include "platform/uiids.h"
#include "support/appframe/person.h"
#include "ui/msgbox.h"
#include "wizards/stdwiz/stdwizres.h"

namespace {

const char kComposer[] = "^Zorvane Class Composer$";
const char kGallery[] = "^Zorvane Wizard Gallery$";
// Where the wizard keeps its persistent variables in the user's key store.
const char kWizardKey[] = "Software\\Zorvane\\AddIns\\ZrvnWiz.zwz\\Wizards\\Property (Get/Set)";

class WizardByHand : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        ASSERT_TRUE(person.StartProgram()) << person.Why();
    }

    // The wizard's sheet, shown as its loop waits: it has no title of its
    // own, and is the shown dialog that is neither the gallery nor the
    // composer.
    std::optional<TProbeWindow> Wizard()
    {
        std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
        EXPECT_TRUE(windows) << person.Probe().Error();
        if (windows)
            for (const TProbeWindow& window : *windows)
                if (window.title.empty() && window.className == "QDialog")
                    return window;
        return std::nullopt;
    }
    bool Click(const TProbeWindow& window, int id)
    {
        std::optional<TProbeControl> control = person.Control(window, id);
        return control && person.Click(*control);
    }
    // Clicks the field and types `text` over what it holds.
    bool TypeOver(const TProbeWindow& window, int id, const std::string& text)
    {
        return Click(window, id) && person.Press("ctrl+a") && person.Type(text);
    }
    bool ClickEntry(const TProbeWindow& window, int owner, const std::string& text)
    {
        std::optional<std::vector<TProbeEntry>> entries = person.Probe().Items(window.xid, std::to_string(owner));
        if (!entries) {
            ADD_FAILURE() << person.Probe().Error();
            return false;
        }
        for (const TProbeEntry& entry : *entries)
            if (entry.text == text && entry.shown)
                return person.Click(entry);
        ADD_FAILURE() << "no entry \"" << text << "\" shown in control " << owner;
        return false;
    }
    std::string TextOf(const TProbeWindow& window, int id)
    {
        std::optional<TProbeControl> control = person.Control(window, id);
        EXPECT_TRUE(control) << person.Why();
        return control ? control->text : "(none)";
    }
    std::string Stored(const char* name)
    {
        char value[256];
        TIniFile(person.User().At("config/zorvane/ZrvnUser.ini").c_str())
            .GetString(kWizardKey, name, value, sizeof value, "<none>");
        return value;
    }

    TProgramPerson person{"zrvnedit", ZRVNAPP_COMPOSER};
};

TEST_F(WizardByHand, TheVariableClickedIsTheOneShownTypedAndKept)
{
    std::optional<TProbeWindow> frame = person.Window(kComposer);
    ASSERT_TRUE(frame) << person.Why();
    std::optional<TProbeEntry> view = person.Item(*frame, "View");
    ASSERT_TRUE(view && person.Click(*view)) << person.Why();
    std::optional<TProbeEntry> gallery = person.MenuItem("Wizard Gallery");
    ASSERT_TRUE(gallery && person.Click(*gallery)) << person.Why();

    std::optional<TProbeWindow> sheet = person.Window(kGallery);
    ASSERT_TRUE(sheet) << person.Why();
    EXPECT_EQ(person.Texts(*sheet, "tab"), (std::vector<std::string>{"Objects", "Members", "Patterns"}));
    std::optional<TProbeEntry> members = person.Item(*sheet, "Members");
    ASSERT_TRUE(members && person.Click(*members)) << person.Why();
    std::optional<TProbeEntry> property = person.Item(*sheet, "Property (Get/Set)");
    ASSERT_TRUE(property) << person.Why();
    ASSERT_TRUE(person.Click(*property) && Click(*sheet, IDOK)) << person.Why();

    // The wizard's first page: the property's name, type and prefix, and
    // the advanced configuration asked for.
    std::optional<TProbeWindow> wizard = Wizard();
    ASSERT_TRUE(wizard) << "no wizard sheet";
    ASSERT_TRUE(Click(*wizard, IDC_STDWIZ_NAME) && person.Type("Count")) << person.Why();
    ASSERT_TRUE(TypeOver(*wizard, IDC_STDWIZ_TYPE, "long")) << person.Why();
    ASSERT_TRUE(Click(*wizard, IDC_STDWIZ_PREFIX) && person.Type("l")) << person.Why();
    ASSERT_TRUE(Click(*wizard, IDC_STDWIZ_FCONFIG)) << person.Why();
    ASSERT_TRUE(Click(*wizard, ID_WIZNEXT)) << person.Why();

    // The configuration page: no variable is selected at first.
    EXPECT_EQ(TextOf(*wizard, IDC_STDWIZ_CONFIG_VALUE), "");
    std::vector<std::string> variables = person.Texts(*wizard, "view");
    EXPECT_NE(std::find(variables.begin(), variables.end(), "Gen To Do"), variables.end());
    ASSERT_TRUE(ClickEntry(*wizard, IDC_STDWIZ_CONFIG_LIST, "Default Get Method"));
    EXPECT_EQ(TextOf(*wizard, IDC_STDWIZ_CONFIG_VALUE), "Get$(Name)");
    ASSERT_TRUE(TypeOver(*wizard, IDC_STDWIZ_CONFIG_VALUE, "Fetch$(Name)")) << person.Why();
    ASSERT_TRUE(ClickEntry(*wizard, IDC_STDWIZ_CONFIG_LIST, "Gen To Do"));
    EXPECT_EQ(TextOf(*wizard, IDC_STDWIZ_CONFIG_VALUE), "1") << "the variable clicked last is shown";
    ASSERT_TRUE(ClickEntry(*wizard, IDC_STDWIZ_CONFIG_LIST, "Default Get Method"));
    EXPECT_EQ(TextOf(*wizard, IDC_STDWIZ_CONFIG_VALUE), "Fetch$(Name)") << "what was typed is that variable's";
    EXPECT_TRUE(person.Shoot("wizard_by_hand_config_xcb")) << person.Why();

    // The data member's page, then the get method's, named as typed.
    ASSERT_TRUE(Click(*wizard, ID_WIZNEXT) && Click(*wizard, ID_WIZNEXT)) << person.Why();
    EXPECT_EQ(TextOf(*wizard, IDC_STDWIZ_NAME), "FetchCount");
    ASSERT_TRUE(Click(*wizard, ID_WIZFINISH)) << person.Why();
    EXPECT_FALSE(Wizard()) << "Finish ended the wizard";
    EXPECT_EQ(Stored("_GetMethod"), "Fetch$(Name)");
    EXPECT_EQ(Stored("GenToDo"), "1");
    EXPECT_EQ(Stored("Name"), "Count");

    // The class shows the new data member, and its member functions the get
    // method under the name typed.
    std::vector<std::string> rows = person.Texts(*frame, "drawn");
    EXPECT_NE(std::find(rows.begin(), rows.end(), "long m_lCount"), rows.end());
    std::optional<TProbeEntry> functions = person.Item(*frame, "Member Functions");
    ASSERT_TRUE(functions && person.Click(*functions) && person.Press("KP_Add")) << person.Why();
    rows = person.Texts(*frame, "drawn");
    EXPECT_NE(std::find(rows.begin(), rows.end(), "FetchCount() -- [Const]"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "SetCount(long lCount_)"), rows.end());
}

}  // namespace
