// The MDI frame's status panes, its commands with their update handlers and
// the lists it keeps in its menus (TZorvaneMDIFrame, appframe/frame/mdiframe.h).
#include "appframe/frame/mdiframe.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "appframe/app/appmodule.h"
#include "appframe/frame/framedialogs.h"
#include "appframe/frame/learningcenter.h"
#include "appframe/frame/mdichild.h"
#include "appframe/frame/recentfiles.h"
#include "codegen/helpconfig.h"
#include "kernel/ascii.h"
#include "kernel/espoptions.h"
#include "kernel/fmtbuf.h"
#include "kernel/history.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/vectors.h"
#include "platform/window.h"

namespace {

// The text of a recent-file entry as the menu takes it, whatever text type
// the list hands out (a string already, or anything with `toStdString`).
inline std::string MenuText(const std::string& text)
{
    return text;
}
template <class T> std::string MenuText(const T& text)
{
    return text.toStdString();
}

}  // namespace

// Status panes

void TZorvaneMDIFrame::SizePane(UINT id, const String& text)
{
    int index = statusBar.CommandToIndex(id);
    if (index < 0)
        return;
    UINT paneId = 0;
    UINT style = 0;
    int width = 0;
    statusBar.GetPaneInfo(index, paneId, style, width);
    width = statusBar.GetPaneTextExtent(index, text.c_str()).cx;
    // Four is added to the measured width as slack, so a text 60 wide gets 64; a text with no
    // width gets 130, which keeps the pane visible.
    statusBar.SetPaneInfo(index, paneId, style, width > 0 ? width + 4 : 130);
}

void TZorvaneMDIFrame::OnUpdateModifiedPane(CCmdUI* ui)
{
    ui->Enable(IsActiveDirty());
}

void TZorvaneMDIFrame::OnUpdateProjectPane(CCmdUI* ui)
{
    TSystem* system = GetSystem();
    TProfile* project = system ? system->GetProjectProfile() : nullptr;
    std::string text;
    if (project != nullptr) {
        TPathname file(project->ProfilePath().c_str());
        text = file.Path();
        // Cuts the path down to the bare name: "work/shop.v2.ini" becomes "shop.v2". The folder
        // goes first, so that a dot in it can't be taken for the start of the extension.
        std::string::size_type slash = text.rfind('/');
        if (slash != std::string::npos)
            text.erase(0, slash + 1);
        std::string::size_type dot = text.rfind('.');
        if (dot != std::string::npos)
            text.erase(dot);
    } else {
        text = system ? system->UIStringOr(IdPaneProject, "<None>").c_str() : "<None>";
    }
    TESPOptions* options = system ? system->GetESPOptions(1) : nullptr;
    if (options != nullptr && options->QuietMode)
        text += " -- Quiet Mode";
    text += " ";
    ui->Enable(TRUE);
    ui->SetText(text.c_str());
    SizePane(IdPaneProject, String(text.c_str()));
}

void TZorvaneMDIFrame::OnUpdateSelectionPane(CCmdUI* ui)
{
    TSystem* system = GetSystem();
    if (selectionFormat.Length() == 0)
        selectionFormat = system ? system->UIStringOr(IdPaneSelection, "{%d;%d}%0 of %1 items selected.")
                                 : String("{%d;%d}%0 of %1 items selected.");
    // selectionPaneSized holds the length in characters of the longest text the pane was sized
    // for, with 0 for not sized yet. Two five-digit counts set the first width, before the active
    // child is looked at, so the pane has its size even with nothing to show.
    if (!selectionPaneSized) {
        TFmtBuf widest;
        widest.Printf(selectionFormat.c_str(), 99999, 99999);
        const String text(widest.Str());
        SizePane(IdPaneSelection, text);
        selectionPaneSized = static_cast<int>(text.Length());
    }
    TZorvaneMDIChild* child = GetActiveZorvaneMDIChild();
    int selected = 0;
    int total = 0;
    if (child == nullptr || !child->GetSelectionStatus(selected, total)) {
        ui->SetText("");
        ui->Enable(FALSE);
        return;
    }
    TFmtBuf format;
    format.Printf(selectionFormat.c_str(), selected, total);
    const String text(format.Str());
    // Counts beyond the widest foreseen widen the pane, so that the text
    // shows whole.
    const int length = static_cast<int>(text.Length());
    if (length > selectionPaneSized) {
        SizePane(IdPaneSelection, text);
        selectionPaneSized = length;
    }
    ui->Enable(TRUE);
    ui->SetText(text.c_str());
}

String TZorvaneMDIFrame::GetPaneTip(UINT id)
{
    String tip;
    // The address of the local travels as a message parameter. This works because SendMessage
    // returns only after the handler has run; a posted message would outlive the string.
    SendMessage(WmGetToolTipText, reinterpret_cast<WPARAM>(&tip), static_cast<LPARAM>(id));
    return tip;
}

LRESULT TZorvaneMDIFrame::OnGetToolTipText(WPARAM wParam, LPARAM lParam)
{
    // Reads the parameters as GetPaneTip packs them: the string to fill, then the pane's id. On a
    // return of 0 the string stays as it was, which for GetPaneTip means empty.
    auto* tip = reinterpret_cast<String*>(wParam);
    TSystem* system = GetSystem();
    if (tip == nullptr || system == nullptr)
        return 0;
    int id = static_cast<int>(lParam);
    String dir = GetProjectWorkingDir(GetUserProfile(1), true);
    // The project pane's tip shows the working folder when there is one. Otherwise the tip is the
    // string numbered one above the pane's id, as the id itself numbers the pane's text.
    if (id == static_cast<int>(IdPaneProject) && dir.Length() > 0) {
        TFmtBuf text;
        text.Printf(system->UIStringOr(IdsActiveProjectDir, "Active Project (Current Dir=%s)").c_str(), dir.c_str());
        *tip = text.Str();
    } else {
        *tip = system->UIStringOr(id + 1, "");
    }
    return 1;
}

// Commands

void TZorvaneMDIFrame::OnExit()
{
    // Sent, unlike the posted close of the Quit command, so the closing runs before this returns.
    SendMessage(WM_CLOSE);
}

void TZorvaneMDIFrame::OnCmdCommonChDir()
{
    TSystem* system = GetSystem();
    // A folder chosen here is stored, not changed to: the dialog opens at the
    // one the settings name, else at the current folder.
    String dir = GetProjectWorkingDir(GetUserProfile(1), true);
    if (dir.Length() > 0) {
        TPathname full(dir.c_str());
        full.Fullpath();
        dir = full.Path();
    }
    ESP result;
    // The dialog runs its own message loop, in which this frame can be closed. The handle in a
    // local can still be tested afterwards, and no member may be touched before that test.
    const HWND self = m_hWnd;
    const bool chosen = FrameDialogs().selectDir(this, dir, 7104, workingDirHistory.c_str(), result);
    if (!platform::IsWindow(self))
        return;  // closed while the dialog ran
    // A folder that is not there would be the working folder of every later
    // start, where nothing can be written: it is refused as a change of
    // directory to it is.
    std::error_code error;
    // The error_code form reports a missing or unreadable folder as false instead of throwing. The
    // test stands ahead of both the history and the setting, so a refused folder reaches neither.
    if (chosen && !std::filesystem::is_directory(dir.c_str(), error)) {
        result.Fail(ESP_CANT_CHANGE_DIRECTORY, dir.c_str());
        if (system)
            system->ErrorMsg(result);
        return;
    }
    if (!chosen) {
        if (result.Status() != ESP_CANCELED && system)
            system->ErrorMsg(result);
        return;
    }
    if (system)
        if (TArgv* history = system->GetHistory(workingDirHistory.c_str()))
            history->Add(dir.c_str());
    SetProjectWorkingDir(GetUserProfile(1), dir.c_str());
}

void TZorvaneMDIFrame::OnPreferences()
{
    Preferences();
}

void TZorvaneMDIFrame::OnToolTips()
{
    TZorvaneToolBar* first = FindToolBar(0);
    // Taken from the first bar before the loop changes it, so the initialized bars end up alike
    // even when they differed.
    int on = first && !first->HasToolTips();
    for (TZorvaneToolBar& bar : toolBars)
        if (bar.IsInitialized())
            bar.EnableToolTips(on);
}

void TZorvaneMDIFrame::OnUpdateToolTips(CCmdUI* ui)
{
    TZorvaneToolBar* first = FindToolBar(0);
    ui->Enable(first != nullptr);
    ui->SetCheck(first && first->HasToolTips());
}

void TZorvaneMDIFrame::OnProjectDict()
{
    TSystem* system = GetSystem();
    if (system && system->GetProjectProfile())
        FrameDialogs().captureDict(this, system->GetProjectProfile(), 600, nullptr);
}

void TZorvaneMDIFrame::OnUpdateProjectDict(CCmdUI* ui)
{
    ui->Enable(GetSystem() && GetSystem()->GetProjectProfile());
}

void TZorvaneMDIFrame::OnCloseAll()
{
    // Named, so that it lasts until CloseAll has returned; a temporary would be gone before the
    // closing began.
    TCloseRound round(*this);
    CloseAll();
}

void TZorvaneMDIFrame::OnUpdateChildCommand(CCmdUI* ui)
{
    ui->Enable(GetActiveZorvaneMDIChild() != nullptr);
}

int TZorvaneMDIFrame::HelpContents()
{
    TSystem* system = GetSystem();
    return system ? system->HelpDisplayContents(nullptr) : 0;
}

int TZorvaneMDIFrame::HelpOnCommand(int id)
{
    TSystem* system = GetSystem();
    return system ? system->HelpDisplay(1, id, system->GetHelpfile()) : 0;
}

int TZorvaneMDIFrame::HelpOnWindow()
{
    TZorvaneMDIChild* child = GetActiveZorvaneMDIChild();
    // The active child gets the first say; the contents stand in when there is none or it has no
    // help to give. The result is 1 either way.
    if (child == nullptr || !child->HelpOnWindow())
        HelpContents();
    return 1;
}

void TZorvaneMDIFrame::OnHelpContents()
{
    HelpContents();
}

void TZorvaneMDIFrame::OnUsingHelp()
{
    if (TSystem* system = GetSystem())
        system->HelpDisplayHelpOnHelp();
}

void TZorvaneMDIFrame::OnAbout()
{
    FrameDialogs().about(this, aboutTabMask);
}

void TZorvaneMDIFrame::OnHelpSearch()
{
    if (TSystem* system = GetSystem())
        system->HelpSearch(nullptr, nullptr);
}

void TZorvaneMDIFrame::OnCustomHelp()
{
    if (THelpConfigOptions* options = GetHelpConfigOptions())
        FrameDialogs().customHelp(this, options);
}

void TZorvaneMDIFrame::OnHelpFinder()
{
    if (TSystem* system = GetSystem())
        system->HelpDisplayFinder(nullptr);
}

void TZorvaneMDIFrame::OnLearningCenter()
{
    TZorvaneLearningCenter center;
    center.ShowContents();
}

TZorvaneToolBar* TZorvaneMDIFrame::FindToolBar(int id)
{
    // An id of 0 matches the first initialized bar, which the tool tip commands use as the one
    // that speaks for the rest.
    for (TZorvaneToolBar& bar : toolBars)
        if (bar.IsInitialized() && (id == 0 || bar.GetID() == id))
            return &bar;
    return nullptr;
}

void TZorvaneMDIFrame::OnToolBar(UINT id)
{
    if (TZorvaneToolBar* bar = FindToolBar(static_cast<int>(id)))
        bar->Show(!bar->IsWindowVisible());
}

void TZorvaneMDIFrame::OnUpdateToolBar(CCmdUI* ui)
{
    TZorvaneToolBar* bar = FindToolBar(static_cast<int>(ui->m_nID));
    ui->Enable(bar != nullptr);
    ui->SetCheck(bar && bar->IsWindowVisible());
}

void TZorvaneMDIFrame::OnRunProgram(UINT id)
{
    if (app != nullptr)
        app->OnCmdExecZorvaneApp(id);
}

void TZorvaneMDIFrame::OnRecentFile(UINT id)
{
    // Item ids run on from ID_FILE_MRU_FIRST in list order, so the first id plus 2 is entry 2,
    // counted from 0. The check keeps the id of the placeholder, which has no file behind it, from
    // being opened.
    int index = static_cast<int>(id - ID_FILE_MRU_FIRST);
    if (app && app->HaveRecentFile(index))
        Open(app->GetRecentFile(index).c_str(), nullptr);
}

// Disabled without a list, and on the placeholder of an empty one.
void TZorvaneMDIFrame::OnUpdateRecentFile(CCmdUI* ui)
{
    ui->Enable(app && app->HaveRecentFile(static_cast<int>(ui->m_nID - ID_FILE_MRU_FIRST)));
}

THelpConfigOptions* TZorvaneMDIFrame::GetHelpConfigOptions()
{
    // Created on first use and then handed out again, so a profile that can't be loaded is
    // reported once and not at each menu update. Without a user profile the options stay as
    // constructed.
    if (helpConfig)
        return helpConfig.get();
    helpConfig = std::make_unique<THelpConfigOptions>();
    TProfile* user = GetUserProfile(0);
    if (user && !helpConfig->Load(user)) {
        if (TSystem* system = GetSystem())
            system->InfoMsg(*user);
        // Cleared only after the message, which is given the profile to report from; the reset
        // drops whatever a half-done load left behind.
        user->ClearError();
        helpConfig->Reset();
    }
    return helpConfig.get();
}

void TZorvaneMDIFrame::OnCustomHelpFile(UINT id)
{
    THelpConfigOptions* options = GetHelpConfigOptions();
    int index = static_cast<int>(id - ID_HELP_CUSTOM_FIRST);
    if (options && index < options->GetNumHelpfiles())
        if (TSystem* system = GetSystem())
            system->HelpDisplayContents(options->GetFile(index).c_str());
}

void TZorvaneMDIFrame::OnUpdateCustomHelp(CCmdUI* ui)
{
    THelpConfigOptions* options = GetHelpConfigOptions();
    // The placeholder carries the first id, thus index 0, and with no files 0 < 0 leaves it
    // disabled.
    ui->Enable(options && static_cast<int>(ui->m_nID - ID_HELP_CUSTOM_FIRST) < options->GetNumHelpfiles());
}

void TZorvaneMDIFrame::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu)
{
    // Both lists are rebuilt before the base class runs, since that calls the update handlers for
    // the items then in the pop-up. Pop-ups without these id ranges pass through unchanged.
    UpdateRecentFileMenu(popup);
    UpdateCustomHelpMenu(popup);
    CMDIFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
}

// Replaces the items firstId..lastId of the pop-up (when it has any) by the
// entries, at the place of the first; without entries by the placeholder,
// disabled: the text the first of them had in the menu resource.
void TZorvaneMDIFrame::ReplaceMenuRange(
    CMenu* popup, UINT firstId, UINT lastId, String& placeholder, const std::function<TMenuEntries()>& entries)
{
    // Separators report id 0 and submenus -1 as a UINT, which fall outside a range of ordinary
    // command ids, so they survive the replacement.
    auto inRange = [popup, firstId, lastId](int position) {
        UINT id = popup->GetMenuItemID(position);
        return id >= firstId && id <= lastId;
    };
    const int count = popup->GetMenuItemCount();
    int first = 0;
    while (first < count && !inRange(first))
        ++first;
    if (first >= count)
        return;
    // Captured only once, while the resource's own item is still there; on later calls the first
    // item may be an entry. This has to come before the deletion.
    if (placeholder.Length() == 0) {
        std::string text;
        popup->GetMenuString(static_cast<UINT>(first), text, MF_BYPOSITION);
        placeholder = text.c_str();
    }
    // The new items take the place of the first run of old ones.
    for (int position = count - 1; position >= 0; --position)
        if (inRange(position))
            popup->DeleteMenu(static_cast<UINT>(position), MF_BYPOSITION);
    // Still the right place, since nothing ahead of the first match was removed. The deletion ran
    // from the end so that the positions still to be visited did not shift.
    UINT at = static_cast<UINT>(first);
    auto add = [&](const std::string& text, UINT id, bool enabled) {
        popup->InsertMenu(at++, MF_BYPOSITION | MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, text.c_str());
    };
    TMenuEntries list = entries();
    // The placeholder takes firstId so that the next call finds the range again; a pop-up left
    // with no item in the range could never be refilled.
    if (list.empty())
        add(placeholder.c_str(), firstId, false);
    for (const auto& [text, id] : list)
        add(text, id, true);
}

// The first nine configured help files, sorted by description.
void TZorvaneMDIFrame::UpdateCustomHelpMenu(CMenu* popup)
{
    ReplaceMenuRange(popup, ID_HELP_CUSTOM_FIRST, ID_HELP_CUSTOM_LAST, customHelpPlaceholder, [this]() {
        TMenuEntries entries;
        THelpConfigOptions* options = GetHelpConfigOptions();
        // Cut to nine before sorting, so the configuration order decides which files appear, and
        // each number stays one digit.
        int count = std::min(options ? options->GetNumHelpfiles() : 0, 9);
        std::vector<int> order(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            order[static_cast<std::size_t>(i)] = i;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return SceCompareNames(options->GetDescription(a).c_str(), options->GetDescription(b).c_str()) < 0;
        });
        for (int n = 0; n < count; ++n) {
            int index = order[static_cast<std::size_t>(n)];
            const String description = options->GetDescription(index);
            // The ampersand marks the digit as the access key; those in the description are
            // doubled to show as themselves: "R&D" in first place gives "&1 R&&D".
            std::string text = "&" + std::to_string(n + 1) + " ";
            for (const char* c = description.c_str(); *c != '\0'; ++c)
                text += *c == '&' ? std::string("&&") : std::string(1, *c);
            // The id keeps the configured index while the number shows the sorted place: file 3
            // sorted first reads 1 but has the first id plus 3, which OnCustomHelpFile turns back
            // into 3.
            entries.emplace_back(text, ID_HELP_CUSTOM_FIRST + static_cast<UINT>(index));
        }
        return entries;
    });
}

// The entries of the program's recent-file list.
void TZorvaneMDIFrame::UpdateRecentFileMenu(CMenu* popup)
{
    ReplaceMenuRange(popup, ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, recentFilePlaceholder, [this]() {
        TMenuEntries entries;
        if (TRecentFileList* list = app ? app->GetRecentFileList() : nullptr)
            for (const auto& [text, id] : list->MenuEntries(ID_FILE_MRU_FIRST))
                entries.emplace_back(MenuText(text), id);
        return entries;
    });
}
