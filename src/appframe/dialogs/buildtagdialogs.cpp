/*
 * Puts dialogs in front of the build-tag database: each question builds a modal dialog and copies
 * the answer out of it after IDOK. The browser keeps its own copy of the definitions in `rows`,
 * sorts that copy and shows it again after each change, while new tags go through the database's
 * own question. The two choice dialogs share a base that attaches the list and guards OK, so they
 * only add rows to it. Both must therefore run the base's `OnInitDialog` before they touch the
 * list.
 */
#include "appframe/dialogs/buildtagdialogs.h"

#include <algorithm>
#include <cstring>

#include "appframe/dialogs/ddx.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/vectors.h"
#include "ui/winapp.h"

namespace {

std::string TrimBlanks(const std::string& text)
{
    // Text of nothing but blanks and tabs has no first character to keep and gives an empty
    // string; " a b " gives "a b".
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

TBuildTagDatabaseWithUI::TBuildTagDatabaseWithUI(TSystem* system) : TBuildTagDatabase(system), system(system) {}

int TBuildTagDatabaseWithUI::UIBrowseTags(String& tag)
{
    // A null database is allowed here: the browser then shows no rows, and its New and Copy do
    // nothing.
    TBuildTagBrowseDialog dialog(AfxGetMainWnd(), system, TBuildTagDatabase::GetSafeInstance(system, 1));
    // A browser left without a choice is a cancel, as without a user; the
    // callers pass over a cancel and report any other failure.
    if (dialog.DoModal() != IDOK)
        return Fail(ESP_CANCELED);
    tag = dialog.GetTag();
    return 1;
}

int TBuildTagDatabaseWithUI::UICreateNewBuildTag(String& tag, const char* expression, const char* file)
{
    if (tag.Len() == 0)
        tag = GetDefaultTagName(nullptr);
    TUICreateBuildTag dialog(AfxGetMainWnd(), system, tag, expression);
    if (dialog.DoModal() != IDOK)
        return 0;
    tag = dialog.GetTag();
    // The dialog only collects the name and expression; the base class defines the tag. The call
    // must stay qualified, since a plain one would come back to this override and open the dialog
    // again.
    return TBuildTagDatabase::UICreateNewBuildTag(tag, dialog.GetExpr(), file);
}

int TBuildTagDatabaseWithUI::UISelectBuildTag(String& tag, const char* tags, const char* expression)
{
    TUISelectBuildTag dialog(AfxGetMainWnd(), system, tags, expression, tag);
    if (dialog.DoModal() != IDOK)
        return 0;
    tag = dialog.GetSelected();
    return 1;
}

int TBuildTagDatabaseWithUI::UISelectTagFile(String& file)
{
    TArgv files;
    GetBuildTagFileList(files);
    // A single file is taken without asking. With no files the dialog opens on an empty list,
    // where OK does nothing, so only a cancel leaves it.
    if (files.Argc() == 1) {
        file = files[0];
        return 1;
    }
    TUISelectTagFile dialog(AfxGetMainWnd(), system, files);
    if (dialog.DoModal() != IDOK)
        return 0;
    file = dialog.GetSelected();
    return 1;
}

BEGIN_MESSAGE_MAP(TBuildTagBrowseDialog, TZorvaneDialog)
ON_BN_CLICKED(112, OnNew)
ON_BN_CLICKED(113, OnCopy)
END_MESSAGE_MAP()

TBuildTagBrowseDialog::TBuildTagBrowseDialog(CWnd* parent, TSystem* system, TBuildTagDatabase* database)
    : TZorvaneDialog(parent, system, 600), database(database)
{}

BOOL TBuildTagBrowseDialog::OnInitDialog()
{
    list.Attach(*this, 100);
    list.SetColumns({"Tag", "Expression"}, {1, 2});
    list.onSelChange = [this] { UpdateButtons(); };
    // `OnOK` of this dialog closes even with no row chosen, so a double click outside the rows has
    // to be stopped here.
    list.onDoubleClick = [this] {
        if (list.Selected() >= 0)
            OnOK();
    };
    list.onHeaderClick = [this](int column) {
        order.Click(column);
        Sort();
    };
    TZorvaneDialog::OnInitDialog();
    Fill();
    Sort();
    return TRUE;
}

void TBuildTagBrowseDialog::Fill()
{
    redraw = 0;
    rows.clear();
    if (database != nullptr)
        database->EnumBuildTags(
            [](const char* name, const char* expression, void* data) {
                // The callback captures nothing; the dialog reaches it through the `data` pointer,
                // which is the `this` passed below.
                static_cast<TBuildTagBrowseDialog*>(data)->rows.emplace_back(name, expression);
                return 1;
            },
            this);
    redraw = 1;
    UpdateButtons();
}

void TBuildTagBrowseDialog::Sort()
{
    // Sorting changes the row numbers, so the selection is carried over by tag name. Before the
    // list is attached there is none to keep.
    int at = list.IsAttached() ? list.Selected() : -1;
    std::string selected = at >= 0 ? list.Text(at, 0) : std::string();
    // A stable sort leaves rows that `Before` ranks as equal in the order they had.
    std::stable_sort(rows.begin(), rows.end(), [this](const auto& a, const auto& b) { return order.Before(a, b); });
    Show(selected);
}

void TBuildTagBrowseDialog::Show(const std::string& select)
{
    if (!list.IsAttached())
        return;
    // While `redraw` is 0, `UpdateButtons` returns at once, so selection changes raised during the
    // refill do not switch the buttons back and forth. One update follows when the rows are in
    // place.
    redraw = 0;
    list.ShowRows(rows, select);
    redraw = 1;
    UpdateButtons();
}

void TBuildTagBrowseDialog::UpdateButtons()
{
    if (!redraw)
        return;
    // OK and Copy (113) both work on the selected row, so they are enabled only while there is
    // one.
    int selected = list.IsAttached() && list.Selected() >= 0;
    EnableChild(IDOK, selected);
    EnableChild(113, selected);
}

void TBuildTagBrowseDialog::OnNew()
{
    Create("");
}

void TBuildTagBrowseDialog::OnCopy()
{
    int at = list.Selected();
    // Only the expression, column 1, is copied; the name starts empty because the copy needs one
    // of its own.
    if (at >= 0)
        Create(list.Text(at, 1).c_str());
}

void TBuildTagBrowseDialog::Create(const char* expression)
{
    if (database == nullptr)
        return;
    String name;
    // A cancelled create dialog returns 0 without setting a status, so status 0 is passed over
    // just like `ESP_CANCELED`.
    if (!database->UICreateNewBuildTag(name, expression, nullptr)) {
        // A refused name or an unwritable data file is shown; a cancel is not.
        if (database->Status() != ESP_CANCELED && database->Status() != 0 && GetSystem() != nullptr)
            GetSystem()->ErrorMsg(*database);
        database->ClearError();
        return;
    }
    // The user may have edited the expression in the dialog, so the row shows what the database
    // holds for the name; the text passed in serves only when the lookup finds nothing.
    const char* stored = database->Lookup(name);
    rows.emplace_back(static_cast<const char*>(name), stored != nullptr ? stored : expression);
    std::stable_sort(rows.begin(), rows.end(), [this](const auto& a, const auto& b) { return order.Before(a, b); });
    // The new row is selected by name, since sorting may have put it anywhere.
    Show(static_cast<const char*>(name));
}

void TBuildTagBrowseDialog::OnOK()
{
    int at = list.Selected();
    if (at >= 0)
        chosen = list.Text(at, 0).c_str();
    EndDialog(IDOK);
}

TUICreateBuildTag::TUICreateBuildTag(CWnd* parent, TSystem* system, const char* tag, const char* expression)
    : TZorvaneDialog(parent, system, 601), expression(String::NullConvert(expression))
{
    // The member is zero-filled and at most 15 of its 16 bytes are written, so it stays
    // terminated; a name of 20 characters is cut to 15. `this->` is needed because the parameter
    // hides the member.
    std::strncpy(this->tag, tag != nullptr ? tag : "", sizeof this->tag - 1);
}

void TUICreateBuildTag::DoDataExchange(CDataExchange* pDX)
{
    TDataExchange dx(pDX, GetSystem());
    // The buffer size of 16 becomes a limit of 15 characters when the dialog is saved.
    DDX_CBStringWithHistory(dx, 111, tag, sizeof tag, "_BuildTag", 1);
    DDX_CBStringWithHistory(dx, 112, expression, "_BuildTagExpr", 1);
}

TUISelectBuildTag::TUISelectBuildTag(
    CWnd* parent, TSystem* system, const char* tags, const char* expression, const char* current)
    : TListChoiceDialog(parent, system, 602), tags(String::NullConvert(tags)), current(String::NullConvert(current)),
      expression(String::NullConvert(expression))
{}

BOOL TUISelectBuildTag::OnInitDialog()
{
    TListChoiceDialog::OnInitDialog();
    std::string text = static_cast<const char*>(tags);
    int preselect = -1;
    // Cuts the text at each ";" and drops empty pieces: "A; B;;C" gives the rows A, B and C. The
    // last piece has no ";" after it, so `end` is npos; `substr` then takes the rest and the loop
    // ends.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(';', start);
        std::string name = TrimBlanks(text.substr(start, end - start));
        if (!name.empty()) {
            int index = list.AddRow({name}, 0);
            // Without a match `preselect` stays -1 and no row starts out selected.
            if (name == static_cast<const char*>(current))
                preselect = index;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    list.Select(preselect);
    SetDlgItemText(111, expression);
    return TRUE;
}


TUISelectTagFile::TUISelectTagFile(CWnd* parent, TSystem* system, TArgv& files)
    : TListChoiceDialog(parent, system, 603), files(files)
{}

BOOL TUISelectTagFile::OnInitDialog()
{
    TListChoiceDialog::OnInitDialog();
    // Relies on a null entry after the last file name to end the loop.
    for (int i = 0; files[i] != nullptr; ++i)
        list.AddRow({files[i]}, i);
    list.Select(-1);
    return TRUE;
}

TListChoiceDialog::TListChoiceDialog(CWnd* parent, TSystem* system, int dialogId)
    : TZorvaneDialog(parent, system, dialogId)
{}

BOOL TListChoiceDialog::OnInitDialog()
{
    TZorvaneDialog::OnInitDialog();
    list.Attach(*this, 100);
    list.SetColumns({"Name"});
    list.ShowHeader(false);
    list.onDoubleClick = [this] { OnOK(); };
    return TRUE;
}

void TListChoiceDialog::OnOK()
{
    int at = list.Selected();
    // Without a selected row the dialog stays open, so IDOK guarantees the caller a name from the
    // list.
    if (at < 0)
        return;
    // The text is copied before the dialog ends, because callers read it after `DoModal` returns,
    // when the list control is gone.
    selected = list.Text(at, 0).c_str();
    EndDialog(IDOK);
}
