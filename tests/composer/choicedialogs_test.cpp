// The choice dialogs of the include-file, custom-code and general-information
// categories, driven offscreen: each of their 18 buttons, chosen and
// confirmed, gives its index; the initial choice is kept within the group;
// Cancel leaves no choice; a function group's custom-code dialog offers only
// the positions it has. Through the categories' Define, each button adds
// the node kind it names, and Cancel adds nothing.
#include <memory>
#include <set>

#include "composer/choicedialogs.h"
#include "composer/fixedcategories.h"
#include "support/composer/sheet_fixture.h"

namespace {

class ChoiceDialogs : public TClassSheetTest {};

// An id without a case of its own falls to the general dialog, so a new dialog kind needs a case
// here or it would be tested as the wrong class.
std::unique_ptr<TAbsClassPropertyChoiceDialog> Make(int dialogId, TAbsClassProperty* node, int initialId)
{
    switch (dialogId) {
    case IDD_CHOICE_INCLUDE_FILE:
        return std::make_unique<TIncludeFileCategoryPropNodeChoiceDialog>(node, initialId);
    case IDD_CHOICE_CUSTOM_CODE:
        return std::make_unique<TCustomCodeCategoryPropNodeChoiceDialog>(node, initialId);
    default:
        return std::make_unique<TGeneralCategoryPropNodeChoiceDialog>(node, initialId);
    }
}

// Runs the dialog; `inside` acts from inside its loop and must end it.
int RunChoice(TAbsClassPropertyChoiceDialog& dialog, int dialogId, const std::function<void(CDialog&)>& inside)
{
    // The hook has to be in place before DoModal, which returns only once the dialog has ended.
    AfxSetDialogHook(dialogId, [inside](CDialog& running) { inside(running); });
    int result = dialog.DoModal();
    // An empty hook replaces the callback, which refers to the caller's local variables and must
    // not run for a later dialog with the same id.
    AfxSetDialogHook(dialogId, {});
    return result;
}

// Button ids run from `first` to `last`, both included: 2 + 9 + 7 = 18 buttons, the total the test
// below counts up to.
const struct {
    int dialogId;
    int first;
    int last;
    const char* caption;
} kDialogs[] = {
    {IDD_CHOICE_INCLUDE_FILE, 101, 102, "New Include File"},
    {IDD_CHOICE_CUSTOM_CODE, 101, 109, "Custom Code"},
    {IDD_CHOICE_GENERAL_INFORMATION, 101, 107, "General Information"},
};

TEST_F(ChoiceDialogs, EveryButtonGivesItsIndex)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    int buttons = 0;
    for (const auto& d : kDialogs) {
        for (int id = d.first; id <= d.last; ++id) {
            SCOPED_TRACE(std::to_string(d.dialogId) + ":" + std::to_string(id));
            // Start from another button, so that the choice is the click's.
            auto dialog = Make(d.dialogId, root.get(), id == d.first ? d.last : d.first);
            std::string caption;
            int checked = 0;
            ASSERT_EQ(RunChoice(*dialog, d.dialogId,
                          [&](CDialog& running) {
                              caption = running.GetWindowText();
                              Click(running, id);
                              // Counted after the click and before OK, over the whole group: a sum
                              // of 1 shows that the button checked at the start was released when
                              // the other was clicked.
                              for (int other = d.first; other <= d.last; ++other)
                                  checked += running.IsDlgButtonChecked(other) == BST_CHECKED ? 1 : 0;
                              Click(running, IDOK);
                          }),
                IDOK);
            EXPECT_EQ(caption, d.caption);
            EXPECT_EQ(checked, 1);
            // The selection is an index from 0, not a button id: in the general dialog button 105
            // gives 105 - 101 = 4.
            EXPECT_EQ(dialog->GetSelection(), id - d.first);
            ++buttons;
        }
    }
    // Fails if a row of the table is lost or shortened, which the loops alone would pass over in
    // silence.
    EXPECT_EQ(buttons, 18);
}

TEST_F(ChoiceDialogs, InitialChoiceIsKeptWithinTheGroup)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // An id below 101 becomes the first button and one above 107 the last: 0 gives index 0, 200
    // gives 107 - 101 = 6, and 105 inside the range gives 4.
    const struct {
        int initialId;
        int selection;
    } cases[] = {{0, 0}, {101, 0}, {105, 4}, {107, 6}, {200, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initialId);
        TGeneralCategoryPropNodeChoiceDialog dialog(root.get(), c.initialId);
        // Asked before the dialog has run, so the limits must already hold without any button
        // having been created.
        EXPECT_EQ(dialog.GetSelection(), c.selection);
        bool shown = false;
        ASSERT_EQ(RunChoice(dialog, IDD_CHOICE_GENERAL_INFORMATION,
                      [&](CDialog& running) {
                          shown = running.IsDlgButtonChecked(101 + c.selection) == BST_CHECKED;
                          Click(running, IDOK);
                      }),
            IDOK);
        EXPECT_TRUE(shown);
        EXPECT_EQ(dialog.GetSelection(), c.selection);
    }
}

TEST_F(ChoiceDialogs, FunctionGroupOffersOnlyItsPositions)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // The plain class is the control case: the same dialog over the same record must have nothing
    // disabled, so what is disabled in the second round comes from the class type.
    for (CLASSTYPE type : {CLASSTYPE_CLASS, CLASSTYPE_FNGROUP}) {
        SCOPED_TRACE(type);
        // Set before the dialog is constructed, so that the dialog sees the type whenever it reads
        // it.
        Record().ClassType(type);
        TCustomCodeCategoryPropNodeChoiceDialog dialog(root.get(), 101);
        std::vector<int> disabled;
        RunChoice(dialog, IDD_CHOICE_CUSTOM_CODE, [&](CDialog& running) {
            for (int id = 101; id <= 109; ++id)
                if (!Enabled(running, id))
                    disabled.push_back(id);
            Click(running, IDCANCEL);
        });
        // Of the nine positions a function group keeps five: 101, 102, 104, 108 and 109.
        const std::vector<int> expected =
            type == CLASSTYPE_FNGROUP ? std::vector<int>{103, 105, 106, 107} : std::vector<int>{};
        EXPECT_EQ(disabled, expected);
    }
}

// The category, its Define command, its dialog and, per button from 101,
// the type of the node the choice adds (under the category).
TEST_F(ChoiceDialogs, EachChoiceDefinesTheNodeItNames)
{
    const struct {
        int category;
        int command;
        int dialogId;
        // The order is that of the buttons: entry 0 belongs to button 101, so the general dialog's
        // button 104 stands for entry 3, NODETYPE_KEYWORDS.
        std::vector<int> added;
    } kinds[] = {
        {NODETYPE_INCLUDE_FILES, ID_DEFINE_INCLUDE_FILE, IDD_CHOICE_INCLUDE_FILE,
            {NODETYPE_HEADER_INCLUDES, NODETYPE_SOURCE_INCLUDES}},
        {NODETYPE_CUSTOM_CODE, ID_DEFINE_CUSTOM_CODE, IDD_CHOICE_CUSTOM_CODE,
            {1630, 1631, 1632, 1633, 1634, 1635, 1636, 1637, 1638}},
        {NODETYPE_GENERAL_INFORMATION, ID_DEFINE_GENERAL_INFORMATION, IDD_CHOICE_GENERAL_INFORMATION,
            {NODETYPE_DESCRIPTION, NODETYPE_SOURCE_FILE, NODETYPE_HEADER_FILE, NODETYPE_KEYWORDS, NODETYPE_OWNER,
                NODETYPE_HISTORY, NODETYPE_SAMPLE_CODE}},
    };
    int buttons = 0;
    for (const auto& kind : kinds) {
        // Index -1 is the Cancel round. It leaves through `continue` before the counter, so the
        // buttons still add up to 18.
        for (int index = -1; index < static_cast<int>(kind.added.size()); ++index) {
            SCOPED_TRACE(std::to_string(kind.dialogId) + ":" + std::to_string(101 + index));
            ASSERT_NO_FATAL_FAILURE(Open());
            TAbsClassProperty* category = Category(kind.category);
            ASSERT_NE(category, nullptr);
            // The children are filled before they are counted; otherwise those the class already
            // has could pass for nodes added by the choice.
            category->FillChildren(0);
            const size_t before = category->Children().size();
            // A set holds a type once, so inserting the chosen type changes nothing when the
            // category already has such a node.
            std::set<int> expected;
            for (TAbsClassProperty* child : category->Children())
                expected.insert(child->GetTypeId());
            // Define creates its own dialog, so RunChoice cannot be used and the hook is set by
            // hand around the call.
            AfxSetDialogHook(kind.dialogId, [index](CDialog& running) {
                if (index < 0) {
                    Click(running, IDCANCEL);
                    return;
                }
                Click(running, 101 + index);
                Click(running, IDOK);
            });
            const int defined = category->DoDefine(kind.command);
            AfxSetDialogHook(kind.dialogId, {});
            if (index < 0) {
                EXPECT_FALSE(defined);
                EXPECT_EQ(category->Status(), ESP_CANCELED);
                EXPECT_EQ(category->Children().size(), before);
                continue;
            }
            EXPECT_TRUE(defined) << EspFailure(*category);
            // A property the class has already is edited, not made twice.
            expected.insert(kind.added[static_cast<size_t>(index)]);
            // The actual types go into a multiset, which keeps duplicates: a second node of a type
            // already present would show as one entry too many, where a set would hide it.
            std::multiset<int> types;
            for (TAbsClassProperty* child : category->Children())
                types.insert(child->GetTypeId());
            EXPECT_EQ(types, std::multiset<int>(expected.begin(), expected.end()));
            ++buttons;
        }
    }
    EXPECT_EQ(buttons, 18);
}

}  // namespace
