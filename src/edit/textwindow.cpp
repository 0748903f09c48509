/*
 * Edits one text of a class in an editor window and keeps the kit's buffer, the node and the class
 * window's title in step. AfterCreate loads the node's text block into the kit, edits come back
 * through the bridge's change callback to SyncModified, and StoreBuffer writes the lines to the
 * block when the window goes. Activation takes over the bridge's callbacks and the completion,
 * which are shared by all text windows; deactivation gives them up and drops the smart-insert
 * menu. BeforeDestroy has to let go of these hooks and store the buffer before it clears the node.
 */
#include "edit/textwindow.h"

#include <cctype>
#include <cstring>
#include <istream>

#include "codegen/newengine.h"
#include "codegen/parmdecl.h"
#include "composer/classroot.h"
#include "composer/composerids.h"
#include "edit/classwindow.h"
#include "edit/editorframe.h"
#include "editkit/kit.h"
#include "editkit/kitwindow.h"
#include "kernel/pathname.h"
#include "kernel/system.h"
#include "model/classrecord.h"
#include "model/classref.h"
#include "model/itemrecords.h"
#include "platform/uiids.h"
#include "resources/editorbridge/editorbridge.h"
#include "ui/listctrl.h"
#include "ui/msgbox.h"

// Undo is mapped as a range of one id because a range handler is passed the id, which
// OnCmdEditorCommand needs to find the kit's command.
BEGIN_MESSAGE_MAP(TTextPropNodeWindow, TZorvaneMDIChild)
ON_MESSAGE(WM_MDIACTIVATE, OnMdiActivate)
ON_COMMAND(ID_WINDOW_CLASS_TREE, OnCmdClassTree)
ON_COMMAND_RANGE(ID_EDIT_CUT, ID_EDIT_PASTE, OnCmdEditorCommand)
ON_COMMAND_RANGE(ID_TREE_UNDO_RELOAD, ID_TREE_UNDO_RELOAD, OnCmdEditorCommand)
ON_COMMAND_RANGE(ID_KIT_MARK_BRACE, ID_KIT_WRAP_PARAGRAPH, OnCmdApi)
ON_UPDATE_COMMAND_UI_RANGE(ID_KIT_MARK_BRACE, ID_KIT_WRAP_PARAGRAPH, OnUpdApi)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdSelection)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdSelection)
ON_UPDATE_COMMAND_UI(ID_KIT_APPEND, OnUpdSelection)
ON_UPDATE_COMMAND_UI(ID_KIT_COMMENT, OnUpdSelection)
ON_UPDATE_COMMAND_UI(ID_KIT_COMMENT_BOX, OnUpdSelection)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdPaste)
ON_UPDATE_COMMAND_UI(ID_KIT_ERASE, OnUpdPaste)
ON_UPDATE_COMMAND_UI(ID_TREE_UNDO_RELOAD, OnUpdUndo)
ON_UPDATE_COMMAND_UI(ID_KIT_REDO, OnUpdRedo)
ON_UPDATE_COMMAND_UI(ID_KIT_WORD_WRAP, OnUpdWordWrap)
ON_UPDATE_COMMAND_UI(ID_HELP_ACTIVE_WINDOW, OnUpdHelpActiveWindow)
ON_COMMAND(ID_FILE_SAVE_CLASS, OnCmdSaveKey)
ON_COMMAND(ID_EDIT_SMART_INSERT, OnCmdSmartInsert)
ON_COMMAND_RANGE(ID_SMART_INSERT_FIRST, ID_SMART_INSERT_LAST, OnCmdSmartItem)
END_MESSAGE_MAP()

namespace {

// Icons of the user-interface library by node type.
int IconOf(int typeId)
{
    switch (typeId) {
    case NODETYPE_DESCRIPTION:
        return 22;
    case NODETYPE_SAMPLE_CODE:
        return 24;
    case NODETYPE_HISTORY:
        return 25;
    case NODETYPE_STATIC_INITIALIZER:
        return 26;
    default:
        return 23;
    }
}

// The buffers are numbered through the process; prose buffers end in .txt,
// code buffers in .cpp, which colours them. The name is never a file.
std::string NextBufferName(int typeId)
{
    static int counter = 0;
    const bool prose = typeId == NODETYPE_DESCRIPTION || typeId == NODETYPE_HISTORY;
    return "_tmp" + std::to_string(counter++) + (prose ? ".txt" : ".cpp");
}

// With the Emacs or Epsilon keymap the editor keeps Ctrl+N and Ctrl+P.
UINT AcceleratorsForKeymap()
{
    std::string name = TEditKit::Instance().KeymapName();
    // Lower case makes "Emacs" and "emacs" equal below. The cast matters because tolower is
    // undefined for negative char values.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name == "epsilon" || name == "emacs" ? IDA_COMPOSER_OTHER : IDA_COMPOSER_TEXT;
}

bool IsValid(TAbsClassProperty* node)
{
    // Null counts as not valid, so the result of ChildOfType can be passed in without a test.
    return node != nullptr && node->GetOwnStatus() != NODE_EMPTY && node->GetOwnStatus() != NODE_DELETED;
}

// The child of `parent` of a type, its children read first; null for none.
TAbsClassProperty* ChildOfType(TAbsClassProperty* parent, int typeId)
{
    if (parent == nullptr)
        return nullptr;
    if (!parent->IsFilled())
        parent->FillChildren(0);
    for (TAbsClassProperty* child : parent->Children())
        if (child->GetTypeId() == typeId)
            return child;
    return nullptr;
}

// The valid children of a valid category.
std::vector<TAbsClassProperty*> ValidChildren(TAbsClassProperty* category)
{
    std::vector<TAbsClassProperty*> valid;
    // The category is judged before its children: a deleted one yields nothing, even if children
    // under it still look valid.
    if (!IsValid(category))
        return valid;
    if (!category->IsFilled())
        category->FillChildren(0);
    for (TAbsClassProperty* child : category->Children())
        if (IsValid(child))
            valid.push_back(child);
    return valid;
}

std::string DataName(TAbsClassProperty* node)
{
    TDataRecord* record = node->GetDataRecord(0);
    // The record's name is preferred; the node's value stands in when there is no record.
    return record != nullptr ? std::string(record->szName) : std::string(node->GetValue().c_str());
}

// The name that a declaration declares ("int m_x" declares m_x); the text
// itself when it does not read as one.
std::string DeclaredName(const std::string& text)
{
    TParmDecl declaration;
    if (declaration.Parse(text.c_str(), nullptr) && declaration.GetName() != nullptr && *declaration.GetName() != '\0')
        return declaration.GetName();
    return text;
}

std::string MemberName(TAbsClassProperty* node)
{
    TMemberRecord* record = node->GetMemberRecord(0);
    return record != nullptr ? std::string(record->szName) : std::string(node->GetValue().c_str());
}

// "SmartIns.ini" of the per-user folder, else of the system directory;
// never of the current directory.
std::string FindSnippetsFile()
{
    constexpr const char* kName = "SmartIns.ini";
    TPathname user;
    // The first file found is the only one used: a user's file replaces the system's and is not
    // merged with it.
    if (SceGetUserDir(user, 0) && user.AddFile(kName) && user.Exists())
        return user.Path();
    TPathname system;
    if (SceGetSystemDir(system) && system.AddFile(kName) && system.Exists())
        return system.Path();
    return std::string();
}

template <class F> F BridgeEntry(const char* name)
{
    // The cast checks nothing, so F must match the real signature of the entry. Callers test the
    // result for null before they call it.
    return reinterpret_cast<F>(TEditKit::Instance().LibProcAddress(name));
}

void SetBridgeCallback(const char* entry, const ZCW_EventRegistrationInfo* info)
{
    if (auto set = BridgeEntry<ZCWSETEVENTCALLBACKPROC>(entry))
        set(info);
}

}  // namespace

TTextPropNodeWindow::TTextPropNodeWindow(TClassTreeWindow* owner, TTextPropNode* node)
    : TZorvaneMDIChild(owner->GetFrame()), owner(owner), node(node)
{
    // Owner and node are both read during construction, so neither may be null here. Later methods
    // do test them, since BeforeDestroy clears the node.
    iconId = IconOf(node->GetTypeId());
    acceleratorId = AcceleratorsForKeymap();
    kit = new TKitWindow;
    kit->SetBufferName(NextBufferName(node->GetTypeId()));
    SetContent(kit);
    SetTitle(TitleOf(*node).c_str());
}

TTextPropNodeWindow::~TTextPropNodeWindow() = default;

TEditorFrame* TTextPropNodeWindow::Frame() const
{
    return owner != nullptr ? owner->GetFrame() : nullptr;
}

// ------------------------------------------------------------- title

String TTextPropNodeWindow::TitleOf(TTextPropNode& node)
{
    // With the class "Shape", a member function as parent with the value "Draw" and the type name
    // "Code", the title is "Shape::Draw  [Code]". Under a parent that is no member function the
    // value follows " - " instead.
    std::string title;
    if (TClassRecord* record = node.GetClassRecord(0))
        title = record->QualifiedName().c_str();
    if (TAbsClassProperty* parent = node.GetParent()) {
        const int type = parent->GetTypeId();
        std::string value = parent->GetValue().c_str();
        // For data the name in the record replaces the node's value, so the title shows the name
        // alone.
        if (type == NODETYPE_MEMBER_DATA || type == NODETYPE_GLOBAL_DATA)
            if (TDataRecord* data = parent->GetDataRecord(0))
                value = data->szName;
        if (!value.empty()) {
            // This range test depends on the order of the node type constants: a type placed
            // between these two gets "::" in its title.
            const bool member = type >= NODETYPE_CONSTRUCTOR && type <= NODETYPE_OPERATOR;
            title += (member ? "::" : " - ") + value;
        }
    }
    title += std::string("  [") + node.GetTypeName().c_str() + "]";
    return String(title.c_str());
}

void TTextPropNodeWindow::RefreshTitle()
{
    if (node != nullptr)
        SetWindowText(TitleOf(*node).c_str());
    TZorvaneMDIChild::RefreshTitle();
}

// ------------------------------------------------------------ life

int TTextPropNodeWindow::AfterCreate()
{
    // The base class creates the windows first; the title and the text can only be set once that
    // has succeeded. 0 tells the caller that creation failed.
    if (TZorvaneMDIChild::AfterCreate() <= 0 || kit == nullptr)
        return 0;
    RefreshTitle();
    LoadBuffer();
    return 1;
}

void TTextPropNodeWindow::ActivateWindow()
{
    ActivateFrame(-1);
}

void TTextPropNodeWindow::CloseWindow()
{
    Close();
}

void TTextPropNodeWindow::BeforeClose()
{
    StoreBuffer();
    if (owner != nullptr && owner->GetSafeHwnd() != nullptr) {
        owner->ActivateFrame(-1);
        // A window that was activated only once leaves the tree's selection alone. From the second
        // activation on, closing it selects the text's place in the tree.
        if (activations >= 2 && node != nullptr) {
            TAbsClassProperty* shown = node;
            // The text node may have no row in the tree, so the nearest ancestor that has one is
            // selected in its place.
            while (shown != nullptr && shown->GetTreeItem() == nullptr)
                shown = shown->GetParent();
            if (shown != nullptr)
                shown->SelectNode();
        }
    }
}

void TTextPropNodeWindow::BeforeDestroy()
{
    // The hooks go first, so that no bridge event or completion request reaches a window that is
    // being taken down. StoreBuffer needs the node and so has to run before it is cleared below;
    // if BeforeClose already stored the text, the window is no longer dirty and the call does
    // nothing.
    RegisterCallbacks(0);
    ProvideCompletion(0);
    StoreBuffer();
    if (owner != nullptr)
        owner->ForgetTextWindow(this);
    if (TTextPropNode* going = node) {
        // Cleared before DetachWindow, so that a call coming back into this window meanwhile finds
        // no node and leaves it alone.
        node = nullptr;
        // A new text left empty goes with its window: the class is as it
        // was before the window opened, and its title says so.
        if (going->DetachWindow() && owner != nullptr && owner->GetSafeHwnd() != nullptr)
            owner->RefreshTitle();
    }
    TZorvaneMDIChild::BeforeDestroy();
}

// ---------------------------------------------------- buffer and node

void TTextPropNodeWindow::MarkBufferClean()
{
    // A change event raised while the buffer is marked clean must not reach SyncModified. The old
    // value is restored rather than 1, because LoadBuffer calls this while it still needs armed to
    // be 0.
    const int wasArmed = armed;
    armed = 0;
    if (kit != nullptr)
        kit->MarkClean(true);
    armed = wasArmed;
}

void TTextPropNodeWindow::LoadBuffer()
{
    if (node == nullptr || kit == nullptr)
        return;
    // Only a node that was unchanged at loading follows the buffer. One that was already changed
    // or new must not turn unchanged because the user undid the edits made in this window.
    statusFollowsBuffer = node->GetOwnStatus() == NODE_UNCHANGED ? 1 : 0;
    TTextBlock* block = node->GetTextBlock();
    // The failure is shown, and the window then goes on with an empty buffer.
    if (block == nullptr)
        if (TSystem* system = GetSystem())
            system->ErrorMsg(*node);
    std::string text;
    if (block != nullptr) {
        std::istream& in = block->GetInputStream();
        bool first = true;
        // Line ends go between the lines and not after the last one: a block with the lines a and
        // b loads as "a\nb".
        for (std::string line; std::getline(in, line); first = false)
            text += (first ? "" : "\n") + line;
    }
    // While armed is 0, filling the buffer is not taken for an edit, which would mark the node as
    // changed. The read-only state is lifted for SetText and set from the class only after the
    // text is in.
    armed = 0;
    kit->SetBufferReadOnly(false);
    kit->SetText(text);
    MarkBufferClean();
    kit->SetBufferReadOnly(owner != nullptr && owner->IsReadOnly());
    armed = 1;
    Dirty(0);
}

void TTextPropNodeWindow::BufferLines(const std::string& text, std::vector<std::string>& lines)
{
    // Only trailing blanks and tabs go: a line's indentation is its own.
    std::size_t pending = 0;
    std::size_t start = 0;
    // The test includes the end of the text, so the piece after a final line end is looked at too.
    // An empty text gives one empty piece and therefore no lines.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // The carriage return is trimmed as well, so a text with CR LF line ends stores the same
        // lines as one with LF.
        const std::size_t last = line.find_last_not_of(" \t\r");
        line.erase(last == std::string::npos ? 0 : last + 1);
        // Empty lines are only counted until a line with text follows, so those inside the text
        // stay and those at its end are lost. "a \n\n  b\n\n" gives the three lines "a", "" and "
        // b".
        if (line.empty()) {
            ++pending;
        } else {
            lines.insert(lines.end(), pending, std::string());
            pending = 0;
            lines.push_back(std::move(line));
        }
        start = end + 1;
    }
}

void TTextPropNodeWindow::StoreBuffer()
{
    // Without edits the block is left as it is, so merely opening and closing a window does not
    // rewrite a text with its trailing blanks trimmed.
    if (!IsDirty() || kit == nullptr || node == nullptr)
        return;
    TTextBlock* block = node->GetTextBlock();
    if (block == nullptr)
        return;
    std::vector<std::string> lines;
    BufferLines(kit->Text(), lines);
    block->Flush();
    for (const std::string& line : lines)
        block->AddLine(line.c_str());
    // The kit's modified flag and the window's dirty flag are reset together. If only one were,
    // SyncModified would take the difference for a change by the user at the next event.
    MarkBufferClean();
    Dirty(0);
}

void TTextPropNodeWindow::SyncModified()
{
    if (kit == nullptr || node == nullptr)
        return;
    // The kit's flag is compared with the window's, and only a difference counts. The first typed
    // character marks the node and the window, further ones end in the last branch, and undoing
    // back to the clean buffer takes both marks away again.
    const bool modified = kit->IsModified();
    // A read-only class is never changed through its texts.
    const bool follows = statusFollowsBuffer && (owner == nullptr || !owner->IsReadOnly());
    if (modified && !IsDirty()) {
        // Only the step between unchanged and changed is made here; a node with any other status
        // keeps it.
        if (follows && node->GetOwnStatus() == NODE_UNCHANGED)
            node->SetStatus(NODE_CHANGED);
        Dirty(1);
    } else if (!modified && IsDirty()) {
        if (follows && node->GetOwnStatus() == NODE_CHANGED)
            node->SetStatus(NODE_UNCHANGED);
        Dirty(0);
    } else {
        return;
    }
    if (owner != nullptr)
        owner->RefreshTitle();
}

// ------------------------------------------------------------ saving

void TTextPropNodeWindow::ShowStatus(const char* text)
{
    if (TEditorFrame* frame = Frame())
        frame->DisplayMessage(text);
}

int TTextPropNodeWindow::Save()
{
    return SaveFromEditor();
}

int TTextPropNodeWindow::SaveFromEditor()
{
    if (node == nullptr)
        return 0;
    const std::string what = node->GetTypeName().c_str();
    if (owner != nullptr && owner->IsReadOnly()) {
        ShowStatus(("The class is open read-only: the " + what + " was not stored.").c_str());
        return 0;
    }
    TAbsClassProperty* target = node;
    // The text itself is tried first, then its ancestors from the nearest up. The first that can
    // be saved is saved with its whole branch, and the message below names it when it is not the
    // text.
    while (target != nullptr && !target->CanSave())
        target = target->GetParent();
    if (target == nullptr) {
        ShowStatus(("Nothing to store: the " + what + " is as stored.").c_str());
        return 0;
    }
    if (!target->SaveBranch()) {
        // A save that was cancelled gets no message. The error is cleared in either case, so that
        // it is not left on the node for a later call to find.
        if (target->Status() != ESP_CANCELED)
            if (TSystem* system = GetSystem())
                system->ErrorMsg(*target);
        target->ClearError();
        return 0;
    }
    if (target == node)
        ShowStatus(("Stored the " + what + ".").c_str());
    else
        ShowStatus(
            ("The " + what + " cannot be stored alone: stored " + target->GetText().c_str() + " with it.").c_str());
    if (owner != nullptr)
        owner->RefreshTitle();
    return 1;
}

// -------------------------------------------------- the bridge's hooks

// The bridge holds one callback of each kind: the window that set them last.
// A window going inactive after another became active leaves them alone.
namespace {
TTextPropNodeWindow* hooked = nullptr;
// Kept apart from hooked because callbacks and completion are switched by separate methods, each
// of which must know whether its own hook still belongs to this window.
TTextPropNodeWindow* completing = nullptr;
}  // namespace

void TTextPropNodeWindow::RegisterCallbacks(int on)
{
    TEditorFrame* frame = Frame();
    if (on) {
        // The flag alone is not enough: another window may have set its callbacks since, and then
        // they must be set again here.
        if ((registered && hooked == this) || kit == nullptr)
            return;
        if (frame != nullptr)
            frame->SetInCw(1);
        // Making the kit current and giving it the focus may raise change events; they are ignored
        // until the setup is complete. SyncModified at the end then catches up with whatever
        // changed in the meantime.
        armed = 0;
        const ZCW_EventRegistrationInfo change{OnBufChange, this};
        const ZCW_EventRegistrationInfo save{OnPrepareToSave, this};
        const ZCW_EventRegistrationInfo macro{OnExecMacro, this};
        SetBridgeCallback("ZcwSetBufChangeCallback", &change);
        SetBridgeCallback("ZcwSetPrepareToSaveCallback", &save);
        SetBridgeCallback("ZcwSetZrvnExecMacroCallback", &macro);
        hooked = this;
        TEditKit::Instance().SetCurrent(kit);
        kit->SetFocus();
        armed = 1;
        registered = 1;
        SyncModified();
        return;
    }
    if (!registered)
        return;
    registered = 0;
    // When window B is activated before A hears that it went inactive, hooked already names B. A
    // then drops only its own flag, since clearing the callbacks or the frame's state here would
    // cut off B.
    if (hooked != this)
        return;
    hooked = nullptr;
    if (frame != nullptr)
        frame->SetInCw(0);
    SetBridgeCallback("ZcwSetBufChangeCallback", nullptr);
    SetBridgeCallback("ZcwSetPrepareToSaveCallback", nullptr);
    SetBridgeCallback("ZcwSetZrvnExecMacroCallback", nullptr);
}

void TTextPropNodeWindow::ProvideCompletion(int on)
{
    TEditKit& editKit = TEditKit::Instance();
    if (on) {
        editKit.SetCompletionProvider(CompletionProvider, this);
        completing = this;
    } else if (completing == this) {
        editKit.SetCompletionProvider(nullptr, nullptr);
        completing = nullptr;
    }
}

void TTextPropNodeWindow::OnBufChange(ZCW_EventRecord* event)
{
    auto* window = static_cast<TTextPropNodeWindow*>(event->context);
    // The context is the window given at registration, the argument the buffer that changed.
    // Events of other buffers are ignored, and so are those raised while this window fills or
    // cleans its own.
    if (window == nullptr || !window->armed || event->argument != window->kit)
        return;
    window->SyncModified();
}

// The kit is about to save a buffer: this window's is stored in the
// repository and the kit writes no file. Another buffer is left to the kit.
void TTextPropNodeWindow::OnPrepareToSave(ZCW_EventRecord* event)
{
    auto* window = static_cast<TTextPropNodeWindow*>(event->context);
    if (window == nullptr || event->argument != window->kit || window->node == nullptr)
        return;
    window->SaveFromEditor();
    // Set even if the save failed or the class is read-only: the buffer's name is no real file, so
    // the kit must not go on to write one.
    event->result = 1;
}

void TTextPropNodeWindow::OnExecMacro(ZCW_EventRecord* event)
{
    auto* window = static_cast<TTextPropNodeWindow*>(event->context);
    const auto* text = static_cast<const char*>(event->argument);
    if (window == nullptr || text == nullptr)
        return;
    const std::string macro = text;
    // Whatever follows a colon is ignored: "SmartInsert" and "SmartInsert:x" both open the menu.
    // Without a colon, find gives npos and substr takes the whole text.
    if (macro.substr(0, macro.find(':')) == "SmartInsert") {
        window->ShowSmartInsertMenu();
        return;
    }
    AfxMessageBox(("Bad parameter for ZcwExecMacro():  " + macro).c_str());
}

int TTextPropNodeWindow::ApiCommandKnown(UINT id)
{
    auto get = BridgeEntry<ZCWGETAPICOMMANDPROC>("ZcwGetApiCommand");
    char buffer[4] = {};
    // Only the answer counts, the text put in the buffer is not used. If the library lacks this
    // entry, the commands count as unknown and OnUpdApi disables them.
    return get != nullptr && get(static_cast<int>(id), buffer, 2) != 0 ? 1 : 0;
}

void TTextPropNodeWindow::OnCmdApi(UINT id)
{
    if (kit == nullptr)
        return;
    // The bridge call takes a command id but no window, so this kit has to be made the current one
    // first.
    TEditKit::Instance().SetCurrent(kit);
    if (auto execute = BridgeEntry<ZCWEXECUTEAPICOMMANDPROC>("ZcwExecuteApiCommand"))
        execute(static_cast<int>(id));
    kit->Invalidate();
}

void TTextPropNodeWindow::OnUpdApi(CCmdUI* ui)
{
    ui->Enable(kit != nullptr && ApiCommandKnown(ui->m_nID) ? TRUE : FALSE);
}

void TTextPropNodeWindow::OnCmdSaveKey()
{
    // The frame's Ctrl+S reaches a text window before the kit sees the key:
    // it is the save key here too.
    SaveFromEditor();
}

void TTextPropNodeWindow::OnUpdSelection(CCmdUI* ui)
{
    ui->Enable(kit != nullptr && kit->HasSelection() ? TRUE : FALSE);
}

void TTextPropNodeWindow::OnUpdPaste(CCmdUI* ui)
{
    // The kit pastes from the clipboard or from its own scrap, as its
    // system flags say.
    TEditKit& editor = TEditKit::Instance();
    const bool clipboard = (editor.SysQFlags() & KIT_SYSTEM_CLIPBOARD) != 0;
    const bool text = clipboard ? !editor.ClipboardQText().empty() : !editor.ScrapQText().empty();
    ui->Enable(kit != nullptr && text ? TRUE : FALSE);
}

void TTextPropNodeWindow::OnUpdUndo(CCmdUI* ui)
{
    ui->Enable(kit != nullptr && kit->CanUndo() ? TRUE : FALSE);
}

void TTextPropNodeWindow::OnUpdRedo(CCmdUI* ui)
{
    ui->Enable(kit != nullptr && kit->CanRedo() ? TRUE : FALSE);
}

void TTextPropNodeWindow::OnUpdWordWrap(CCmdUI* ui)
{
    ui->Enable(kit != nullptr ? TRUE : FALSE);
    ui->SetCheck(kit != nullptr && kit->IsWordWrapped() ? 1 : 0);
}

void TTextPropNodeWindow::OnUpdHelpActiveWindow(CCmdUI* ui)
{
    // The help is the base window's; the item names the kind of text.
    const std::string type = node != nullptr ? node->GetTypeName().c_str() : "Text";
    ui->Enable(TRUE);
    ui->SetText((type + " &Edit Window").c_str());
}

void TTextPropNodeWindow::ContextMenu(CWnd*, CPoint point)
{
    // Windows sends the point (-1, -1) when the context menu was asked for by the keyboard.
    const bool keyboard = point.x == -1 && point.y == -1;
    if (keyboard && AfxIsKeyDown(platform::VK_CONTROL)) {
        // Posted rather than called, so that this message is finished before the popup menu starts
        // its own message loop.
        PostMessage(WM_COMMAND, ID_EDIT_SMART_INSERT, 0);
        return;
    }
    Default();
}

// -------------------------------------------------------- activation

LRESULT TTextPropNodeWindow::OnMdiActivate(WPARAM, LPARAM activated)
{
    // Windows sends this message to the child that loses the activation and to the one that gains
    // it. The last parameter is the handle of the one gaining it, so comparing it with the own
    // handle tells the two cases apart.
    const bool active = reinterpret_cast<HWND>(activated) == GetSafeHwnd();
    if (active) {
        ++activations;
        if (owner != nullptr)
            owner->TextWindowToFront(this);
        RegisterCallbacks(1);
        ProvideCompletion(1);
    } else {
        RegisterCallbacks(0);
        ProvideCompletion(0);
        // The menu is built once and reused while the window stays active. Elsewhere the user can
        // change the class or open others, so it is dropped here and gathered anew at the next
        // use.
        smart.Clear();
        smartPopup.DestroyMenu();
    }
    if (TEditorFrame* frame = Frame())
        frame->ShowTextMenu(active ? 1 : 0);
    return 0;
}

void TTextPropNodeWindow::OnCmdClassTree()
{
    if (owner == nullptr)
        return;
    owner->ActivateFrame(-1);
    // A text without a row in the tree leaves the tree's selection as it is.
    if (node != nullptr && node->GetTreeItem() != nullptr)
        node->SelectNode();
}

void TTextPropNodeWindow::OnCmdEditorCommand(UINT id)
{
    // The general edit commands are translated to the kit's own and sent to the frame in the form
    // of a menu choice, with notification code 0 and no control handle.
    static const struct {
        UINT command, editor;
    } kMap[] = {{ID_EDIT_CUT, ID_KIT_CUT}, {ID_EDIT_COPY, ID_KIT_COPY}, {ID_EDIT_PASTE, ID_KIT_PASTE},
        {ID_TREE_UNDO_RELOAD, ID_KIT_UNDO}};
    TEditorFrame* frame = Frame();
    for (const auto& entry : kMap)
        if (entry.command == id && frame != nullptr)
            frame->OnCommand(MAKEWPARAM(entry.editor, 0), 0);
}

// ------------------------------------------------------ smart insert

TSmartInsertSources TTextPropNodeWindow::GatherSmartInsertSources()
{
    TSmartInsertSources sources;
    TAbsClassProperty* parent = node != nullptr ? node->GetParent() : nullptr;
    TAbsClassProperty* root = owner != nullptr ? static_cast<TAbsClassProperty*>(owner->GetRoot()) : nullptr;
    // Without a parent or a class even the open classes and the snippets are left out.
    if (parent == nullptr || root == nullptr)
        return sources;
    for (TAbsClassProperty* parameter : ValidChildren(ChildOfType(parent, NODETYPE_PARAMETERS))) {
        const std::string value = parameter->GetValue().c_str();
        sources.parameters.push_back(value);
        TParmDecl declaration;
        // A declaration that does not parse stays in the list of parameters but adds neither name
        // nor type. Those two lists therefore keep the same length, and Build can pair them by
        // index.
        if (declaration.Parse(value.c_str(), nullptr)) {
            sources.parameterNames.emplace_back(declaration.GetName());
            sources.parameterTypes.emplace_back(declaration.GetType());
        }
    }
    const int type = parent->GetTypeId();
    sources.isFunction = type == NODETYPE_MEMBER_FUNCTION || type == NODETYPE_OPERATOR ||
                         type == NODETYPE_GLOBAL_FUNCTION || type == NODETYPE_GLOBAL_OPERATOR;
    if (sources.isFunction)
        sources.functionName = MemberName(parent);
    if (TClassRecord* record = node->GetClassRecord(0)) {
        sources.functionGroup = record->IsFunctionGroup() != 0;
        sources.qualifiedClass = record->QualifiedName().c_str();
        sources.nameSpace = record->Namespace().c_str();
    }
    // Bases and template arguments belong to the class and are looked up below the root;
    // parameters, return type and exceptions belong to the text's parent.
    TAbsClassProperty* bases = ChildOfType(root, NODETYPE_BASE_CLASSES);
    // Kept apart from the list of values: a valid category without valid children still makes
    // Build offer the delegated call.
    sources.baseClassesValid = IsValid(bases);
    for (TAbsClassProperty* base : ValidChildren(bases))
        sources.baseClasses.emplace_back(base->GetValue().c_str());
    TAbsClassProperty* returnType = ChildOfType(parent, NODETYPE_RETURN_TYPE);
    sources.returnTypeValid = IsValid(returnType);
    if (sources.returnTypeValid)
        sources.returnType = returnType->GetValue().c_str();
    for (TAbsClassProperty* argument : ValidChildren(ChildOfType(root, NODETYPE_TEMPLATE_ARGUMENTS)))
        sources.templateArguments.push_back(DataName(argument));
    for (TAbsClassProperty* exception : ValidChildren(ChildOfType(parent, NODETYPE_EXCEPTIONS)))
        sources.exceptions.emplace_back(exception->GetValue().c_str());
    if (TEditorFrame* frame = Frame())
        for (TClassTreeWindow* window : frame->GetClassWindows()) {
            TClassRef reference;
            if (window->GetClassRef(reference))
                sources.openClasses.emplace_back(reference.strClassName.c_str());
        }
    sources.snippetsFile = FindSnippetsFile();
    return sources;
}

void TTextPropNodeWindow::BuildSmartInsertMenu()
{
    smart.Build(GatherSmartInsertSources());
}

namespace {

void AppendItems(CMenu& menu, const std::vector<TSmartInsertItem>& items)
{
    // Each text item carries its id into the menu, and choosing it brings that id back to
    // OnCmdSmartItem. A submenu whose popup cannot be created is skipped with all its items.
    for (const TSmartInsertItem& item : items) {
        if (item.kind == TSmartInsertItem::Separator)
            menu.AppendMenu(MF_SEPARATOR);
        else if (item.kind == TSmartInsertItem::Text)
            menu.AppendMenu(MF_STRING, item.id, item.caption.c_str());
        else if (CMenu* popup = menu.AppendPopupMenu(item.caption.c_str()))
            AppendItems(*popup, item.items);
    }
}

}  // namespace

void TTextPropNodeWindow::ShowSmartInsertMenu()
{
    if (kit == nullptr)
        return;
    if (!smart.IsBuilt()) {
        BuildSmartInsertMenu();
        // The old menu handle must be released first, since a CMenu object can hold only one.
        smartPopup.DestroyMenu();
        smartPopup.CreatePopupMenu();
        AppendItems(smartPopup, smart.Items());
    }
    // The caret's place is relative to the kit window, whereas TrackPopupMenu expects screen
    // coordinates.
    CPoint at = kit->CaretPoint();
    kit->ClientToScreen(&at);
    smartPopup.TrackPopupMenu(0, at.x, at.y, this);
}

void TTextPropNodeWindow::OnCmdSmartInsert()
{
    ShowSmartInsertMenu();
}

void TTextPropNodeWindow::OnCmdSmartItem(UINT id)
{
    InsertSmartText(id);
}

void TTextPropNodeWindow::InsertSmartText(UINT id)
{
    // The result points into the menu's own list of texts, so it must be used before the menu is
    // cleared or rebuilt. An id without a text does nothing.
    const std::string* text = smart.TextOf(id);
    if (text == nullptr || text->empty() || kit == nullptr)
        return;
    TNewEngine* engine = Frame() != nullptr ? Frame()->GetAFGEngine() : nullptr;
    TSmartInsertion insertion;
    ESP failure;
    if (!PrepareInsertion(*text, engine != nullptr ? engine->GetGenDictionary() : nullptr, insertion, failure)) {
        if (TSystem* system = GetSystem())
            system->ErrorMsg(failure);
        return;
    }
    if (insertion.text.empty())
        return;
    // The group makes the insertion and the caret's move a single step for undo.
    kit->BeginUndoGroup();
    kit->InsertAtCaret(insertion.text);
    if (insertion.caretBack > 0)
        kit->MoveCaretBack(insertion.caretBack);
    kit->EndUndoGroup();
}

// -------------------------------------------------------- completion

int TTextPropNodeWindow::CompletionProvider(void* context, void* cookie, const char* prefix)
{
    auto* window = static_cast<TTextPropNodeWindow*>(context);
    if (window == nullptr)
        return 1;
    // The context is the window given to SetCompletionProvider. Each word is handed back with the
    // kit's cookie, which ties it to the request being answered.
    for (const std::string& word : window->CompletionWords(prefix))
        TEditKit::ReportCompletion(cookie, word.c_str());
    return 1;
}

std::vector<std::string> TTextPropNodeWindow::CompletionWords(const char* prefix)
{
    std::vector<std::string> words;
    const std::size_t length = prefix != nullptr ? std::strlen(prefix) : 0;
    const auto report = [&](const std::string& word) {
        // The comparison is case-sensitive, and a null or empty prefix lets all words but empty
        // ones through. With "_Ba" only words such as "_Base" and "_Base0" pass. Repeated words
        // are not filtered out.
        if (!word.empty() && (prefix == nullptr || word.compare(0, length, prefix) == 0))
            words.push_back(word);
    };
    TAbsClassProperty* parent = node != nullptr ? node->GetParent() : nullptr;
    TAbsClassProperty* root = owner != nullptr ? static_cast<TAbsClassProperty*>(owner->GetRoot()) : nullptr;
    // Without a parent or a class not even the fixed words below are offered.
    if (parent == nullptr || root == nullptr)
        return words;
    // Data items, parameters and template arguments offer the names they
    // declare; bases and exceptions are names already.
    for (int category : {NODETYPE_MEMBER_DATA_ITEMS, NODETYPE_GLOBAL_DATA_ITEMS})
        for (TAbsClassProperty* item : ValidChildren(ChildOfType(root, category)))
            report(DeclaredName(DataName(item)));
    const std::vector<TAbsClassProperty*> bases = ValidChildren(ChildOfType(root, NODETYPE_BASE_CLASSES));
    for (TAbsClassProperty* base : bases)
        report(base->GetValue().c_str());
    for (TAbsClassProperty* exception : ValidChildren(ChildOfType(parent, NODETYPE_EXCEPTIONS)))
        report(exception->GetValue().c_str());
    for (TAbsClassProperty* parameter : ValidChildren(ChildOfType(parent, NODETYPE_PARAMETERS)))
        report(DeclaredName(DataName(parameter)));
    for (TAbsClassProperty* argument : ValidChildren(ChildOfType(root, NODETYPE_TEMPLATE_ARGUMENTS)))
        report(DeclaredName(DataName(argument)));
    for (int category : {NODETYPE_MEMBER_FUNCTIONS, NODETYPE_GLOBAL_FUNCTIONS})
        for (TAbsClassProperty* function : ValidChildren(ChildOfType(root, category)))
            report(MemberName(function));
    for (const char* word : {"_ThisClass", "_Inherited", "_NumBaseClass", "_CLASSDEF", "_STRUCTDEF", "_UNIONDEF",
             "ASSERT", "CHECK", "LOGIC_FAILURE", "PRECONDITION"})
        report(word);
    // A class with two valid bases offers "_Base", "_Base0" and "_Base1"; without bases none of
    // these is offered.
    if (!bases.empty()) {
        report("_Base");
        for (std::size_t i = 0; i < bases.size(); ++i)
            report("_Base" + std::to_string(i));
    }
    if (TEditorFrame* frame = Frame())
        for (TClassTreeWindow* window : frame->GetClassWindows()) {
            TClassRef reference;
            // A class name with a blank in it is not a single word, so it is not offered for
            // completion.
            if (window->GetClassRef(reference) && std::strchr(reference.strClassName.c_str(), ' ') == nullptr)
                report(reference.strClassName.c_str());
        }
    return words;
}
