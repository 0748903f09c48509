/*
 * Lets the user pick files or a folder and hands the choice back as path text. TFileBrowseDialog
 * collects its settings through setters, copies them into the base dialog when DoModal starts, and
 * after IDOK writes the normalized path or paths into the window it was given. TSelectDir runs a
 * folder dialog of its own, in which ShowFolder refills the lists and a posted message then copies
 * the folder into the directory name. OnOK settles which text counts, and Choose stores it as the
 * object's path and can change to that directory.
 */
#include "appframe/dialogs/filedialogs.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "kernel/help.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "platform/ascii.h"
#include "platform/resmodule.h"
#include "platform/uiids.h"
#include "ui/combobox.h"
#include "ui/dialog.h"
#include "ui/listbox.h"

namespace {

// Room for one path as long as the system allows and its NUL (the common
// dialog's 260 of the Windows heritage would cut a long one).
constexpr unsigned kMinBuffer = SCE_MAX_PATH + 1;
constexpr int kMaxDefExt = 3;

// String `id` of the current resource module; none for 0.
class TResourceText {
public:
    // Id 0 or a string that does not load leaves Get() null rather than empty. The difference
    // matters to the setters: a null title becomes "Select File", and a null default file is
    // replaced by the window's text.
    explicit TResourceText(int id)
    {
        char buffer[1024] = "";
        if (id != 0 && platform::LoadString(nullptr, static_cast<std::uint32_t>(id), buffer, sizeof buffer) > 0) {
            text = buffer;
            given = true;
        }
    }
    const char* Get() const { return given ? text.c_str() : nullptr; }

private:
    std::string text;
    bool given = false;
};

TPathname Normalized(const std::string& path)
{
    TPathname normal(path.c_str(), 0);
    normal.Normalize();
    return normal;
}

}  // namespace

// --- TFileBrowseDialog ------------------------------------------------------------

TFileBrowseDialog::TFileBrowseDialog(CWnd*, const char* defFileName, const char* titleText, const char* filters,
    const char* defExt, CWnd* window, int open)
    : CFileDialog(open ? TRUE : FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR, nullptr, window)
{
    // Must come before SetDefFile, which reads the text of this window when no default name is
    // given.
    SetWndToUpdate(window);
    SetDefFile(defFileName);
    SetTitle(titleText);
    SetFilters(filters);
    SetDefExt(defExt);
}

// The temporary TResourceText objects live until the delegated constructor returns, so the
// pointers from Get() are valid for the whole time the setters copy from them.
TFileBrowseDialog::TFileBrowseDialog(
    CWnd* unused, const char* defFileName, int titleId, int filtersId, int defExtId, CWnd* window, int open)
    : TFileBrowseDialog(unused, defFileName, TResourceText(titleId).Get(), TResourceText(filtersId).Get(),
          TResourceText(defExtId).Get(), window, open)
{}

void TFileBrowseDialog::SetDefFile(const char* name)
{
    std::string text;
    if (name != nullptr)
        text = name;
    else if (wndToUpdate != nullptr)
        text = wndToUpdate->GetWindowText();
    if (text.size() > static_cast<std::size_t>(SCE_MAX_PATH))
        text.resize(SCE_MAX_PATH);
    defFile = text.c_str();
}

void TFileBrowseDialog::SetTitle(const char* text)
{
    title = text != nullptr ? text : "Select File";
}

void TFileBrowseDialog::SetFilters(const char* list)
{
    filterList.clear();
    if (list == nullptr)
        return;
    std::string text = list;
    while (!text.empty() && text.back() == '|')
        text.pop_back();
    // Trailing bars were stripped first, so the list ends in exactly two however it was written:
    // "Text|*.txt" and "Text|*.txt|" both become "Text", NUL, "*.txt", NUL, NUL. The result is
    // assigned as a whole string, since a C string would end at the first NUL.
    text += "||";
    std::replace(text.begin(), text.end(), '|', '\0');
    filterList = text;
}

void TFileBrowseDialog::SetDefExt(const char* ext)
{
    std::string text = ext != nullptr ? ext : "";
    if (!text.empty() && text.front() == '.')
        text.erase(0, 1);
    // With the dot already removed, ".html" is cut to "htm" here.
    if (text.size() > static_cast<std::size_t>(kMaxDefExt))
        text.resize(kMaxDefExt);
    defExtension = text.c_str();
}

void TFileBrowseDialog::SetBufferSize(unsigned size)
{
    // A smaller request is raised to the minimum, so a path of SCE_MAX_PATH characters still fits
    // with its NUL.
    bufferSize = std::max(size, kMinBuffer);
}

void TFileBrowseDialog::EnableMultiSelect(int on)
{
    if (on)
        m_ofn.Flags |= OFN_ALLOWMULTISELECT;
    else
        m_ofn.Flags &= ~static_cast<std::uint32_t>(OFN_ALLOWMULTISELECT);
}

void TFileBrowseDialog::OnInitDone()
{
    CFileDialog::OnInitDone();
    SetControlText(IDOK, okText.c_str());
}

int TFileBrowseDialog::DoModal()
{
    // The settings reach the base dialog only now, so the setters take effect up to this call. The
    // title is passed as a pointer into `title`, which must not change while the dialog runs.
    m_ofn.lpstrTitle = title.c_str();
    defaultExt = defExtension.c_str();
    // The layer's dialog takes the filter in its '|' form.
    filter = filterList;
    std::replace(filter.begin(), filter.end(), '\0', '|');
    pathName = defFile.c_str();
    int result = CFileDialog::DoModal();
    if (result == IDOK && wndToUpdate != nullptr) {
        // With multiple selection the paths are quoted, even if just one was picked; a
        // single-selection path goes in without quotes. After a cancel the window keeps its text
        // and is not given the focus.
        String text = (m_ofn.Flags & OFN_ALLOWMULTISELECT) ? GetQuotedPaths() : GetNormalizedPath();
        wndToUpdate->SetWindowText(text.c_str());
        wndToUpdate->SetFocus();
    }
    return result;
}

String TFileBrowseDialog::GetNormalizedPath() const
{
    return Normalized(GetPathName()).Path();
}

int TFileBrowseDialog::GetNormalizedPaths(TArgv& paths) const
{
    // Counts the paths that were accepted, not the length of `paths`, which may already hold
    // entries.
    int added = 0;
    if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT)) {
        if (!GetPathName().empty())
            added += paths.Add(Normalized(GetPathName()).Path()) ? 1 : 0;
        return added;
    }
    for (const std::string& path : GetPathNames())
        added += paths.Add(Normalized(path).Path()) ? 1 : 0;
    return added;
}

String TFileBrowseDialog::GetQuotedPaths() const
{
    TArgv paths;
    GetNormalizedPaths(paths);
    String quoted;
    for (int i = 0; i < paths.Argc(); ++i) {
        if (i > 0)
            quoted << " ";
        // The quotes keep a path with spaces in one piece: /a and /b c become "/a" "/b c".
        quoted << "\"" << paths[i] << "\"";
    }
    return quoted;
}

// --- TSelectDir -----------------------------------------------------------------

namespace {

// The "Change Directory" dialog of a `TSelectDir`.
class TSelectDirDialog : public CDialog {
public:
    enum {
        IdShownDir = 1088,
        IdFileList = 1120,
        IdFolderList = 1121,
        IdFileType = 1136,
        IdRoot = 1137,
        IdFileName = 1152,
        IdReadOnly = 1040,
        IdHelp = 1038,
        IdName = 1280,
    };
    // Puts the folder shown into the directory name.
    enum : UINT { MsgFollow = WM_USER + 10 };
    // The file name the dialog shows: no file is being chosen.
    static constexpr const char* kPlaceholder = "_._$$";
    // The most the directory name gives.
    static constexpr int kMaxName = 256;

    // `start` must not be null, as it initialises a std::string. `history` is a list of strings
    // ended by a null pointer, or null for none, and is read when the dialog opens.
    TSelectDirDialog(CWnd* parent, TSystem* system, unsigned long helpContext, char** history, const char* start)
        : CDialog(kTemplate, parent), system(system), helpContext(helpContext), history(history), folder(start)
    {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    const std::string& GetChosen() const { return chosen; }

protected:
    LRESULT OnFollow(WPARAM, LPARAM);
    // Posted, so the name is updated after the list box has finished reporting the click.
    void OnFolderSelected() { PostMessage(MsgFollow); }
    void OnFolderOpened();
    void OnRootChosen();
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    static constexpr UINT kTemplate = 104;

    CListBox* List(int id) const { return dynamic_cast<CListBox*>(GetDlgItem(id)); }
    CComboBox* Combo(int id) const { return dynamic_cast<CComboBox*>(GetDlgItem(id)); }
    void ShowFolder(const std::string& dir);

    TSystem* system;
    unsigned long helpContext;
    char** history;
    std::string folder;  // the folder the lists show
    std::string chosen;
};

BEGIN_MESSAGE_MAP(TSelectDirDialog, CDialog)
ON_MESSAGE(TSelectDirDialog::MsgFollow, OnFollow)
ON_LBN_SELCHANGE(TSelectDirDialog::IdFolderList, OnFolderSelected)
ON_LBN_DBLCLK(TSelectDirDialog::IdFolderList, OnFolderOpened)
ON_CBN_SELCHANGE(TSelectDirDialog::IdRoot, OnRootChosen)
ON_BN_CLICKED(ID_HELP, OnHelp)
END_MESSAGE_MAP()

// The sub-folders of `dir` that are not hidden, in the suite's name order.
std::vector<std::string> Entries(const std::string& dir, bool folders)
{
    std::vector<std::string> names;
    std::error_code error;
    // The error_code forms keep an unreadable folder from throwing: the list then holds just what
    // was read so far. The kind of an entry has an error of its own, so one entry that cannot be
    // examined does not end the loop; it counts as not a folder and lands among the files.
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        std::error_code kindError;
        if (name.empty() || name.front() == '.' || it->is_directory(kindError) != folders)
            continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(),
        [](const std::string& a, const std::string& b) { return SceCompareNames(a.c_str(), b.c_str()) < 0; });
    return names;
}

BOOL TSelectDirDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Each list comes with its first entry selected; the directory name then
    // follows the folder shown.
    if (CComboBox* name = Combo(IdName)) {
        for (char** entry = history; entry != nullptr && *entry != nullptr; ++entry)
            name->AddString(*entry);
        if (name->GetCount() > 0)
            name->SetCurSel(0);
    }
    if (CComboBox* root = Combo(IdRoot))
        root->SetCurSel(root->AddString("/"));
    if (CComboBox* types = Combo(IdFileType))
        types->SetCurSel(types->AddString("All Files (*)"));
    SetDlgItemText(IdFileName, kPlaceholder);
    // Files and their types play no part in choosing a folder.
    for (int id : {IdFileName, IdFileList, IdFileType})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(FALSE);
    if (CWnd* readOnly = GetDlgItem(IdReadOnly))
        readOnly->ShowWindow(SW_HIDE);
    // The template is the old file dialog's, whose own Help button (1038)
    // stands beside the framework's ID_HELP: one Help is shown, the
    // framework's, and only with a help context.
    if (CWnd* fileDialogHelp = GetDlgItem(IdHelp))
        fileDialogHelp->ShowWindow(SW_HIDE);
    if (CWnd* help = GetDlgItem(ID_HELP); help != nullptr && helpContext == 0)
        help->ShowWindow(SW_HIDE);
    ShowFolder(folder);
    // Until this message is handled the name box shows the newest selected entry of `history`;
    // then the starting folder replaces it.
    PostMessage(MsgFollow);
    return TRUE;
}

void TSelectDirDialog::ShowFolder(const std::string& dir)
{
    // OnInitDialog passes `folder` itself as `dir`. The conditional builds a new string before the
    // assignment, and from here on only `folder` is read. An empty name means the root, which gets
    // no ".." entry.
    folder = dir.empty() ? "/" : dir;
    SetDlgItemText(IdShownDir, folder.c_str());
    // A program's changes of a list box's entries and selection are not
    // reported: refilling the folders tells the dialog of no selection.
    if (CListBox* folders = List(IdFolderList)) {
        folders->ResetContent();
        if (folder != "/")
            folders->AddString("..");
        for (const std::string& name : Entries(folder, true))
            folders->AddString(name.c_str());
    }
    if (CListBox* files = List(IdFileList)) {
        files->ResetContent();
        for (const std::string& name : Entries(folder, false))
            files->AddString(name.c_str());
    }
}

LRESULT TSelectDirDialog::OnFollow(WPARAM, LPARAM)
{
    // Replaces whatever the name box holds, with the folder shown and not the entry selected in
    // the list.
    SetDlgItemText(IdName, folder.c_str());
    return 0;
}

void TSelectDirDialog::OnFolderOpened()
{
    CListBox* folders = List(IdFolderList);
    int opened = folders != nullptr ? folders->GetCurSel() : LB_ERR;
    if (opened == LB_ERR)
        return;
    std::string name;
    folders->GetText(opened, name);
    std::filesystem::path next(folder);
    // From /usr/lib, ".." leads to /usr and "local" to /usr/lib/local. The name was copied out of
    // the list first, because ShowFolder empties it.
    next = name == ".." ? next.parent_path() : next / name;
    ShowFolder(next.lexically_normal().string());
    PostMessage(MsgFollow);
}

void TSelectDirDialog::OnRootChosen()
{
    ShowFolder("/");
    PostMessage(MsgFollow);
}

void TSelectDirDialog::OnHelp()
{
    if (helpContext != 0 && system != nullptr && system->HelpGetEngine() != nullptr)
        system->HelpGetEngine()->Context(static_cast<ULONG32>(helpContext));
}

void TSelectDirDialog::OnOK()
{
    // The folder shown beside "Directory name:" has the focus first: a name
    // typed there is the one chosen, as one typed into the box below is.
    const std::string shown = GetDlgItemText(IdShownDir);
    // A shown directory that differs from `folder` was typed over and wins: with `folder` at /usr
    // and /tmp typed there, /tmp is chosen whatever the name box says. Otherwise the name box
    // decides. Either text is cut to 256 characters.
    chosen = (shown != folder ? shown : GetDlgItemText(IdName)).substr(0, kMaxName);
    EndDialog(IDOK);
}

}  // namespace

TSelectDir::TSelectDir() : TSelectDir(nullptr) {}

TSelectDir::TSelectDir(const char* path)
{
    if (path != nullptr)
        Path(path);
    else
        GetDir();
}

int TSelectDir::Choose(CWnd* parent, TSystem* system, unsigned long helpContext, int changeDir, char** history)
{
    std::string start = Path();
    std::error_code error;
    // A path that is empty, missing or not a folder gives way to the current directory. The
    // error_code form makes a failed check count as "not a folder" instead of throwing.
    if (start.empty() || !std::filesystem::is_directory(start, error)) {
        TPathname current;
        current.GetDir();
        start = current.Path();
    }
    TSelectDirDialog dialog(parent, system, helpContext, history, start.c_str());
    // A cancel returns 0 with ESP_CANCELED set and leaves the stored path as it was. After a
    // choice the result is 1, or that of ChangeDir when `changeDir` is set; the new path is stored
    // before that call.
    if (dialog.DoModal() != IDOK)
        return Fail(ESP_CANCELED), 0;
    Path(dialog.GetChosen().c_str());
    return changeDir ? ChangeDir() : 1;
}
