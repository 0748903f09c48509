/*
 * Walks menu records held in module resources, and builds, shows and answers the pop-up menu of
 * one object. Execute runs Init, in which the object fills the menu through AddItem, and then Go,
 * which tracks it and posts the close message that ends in deletion. Every call of add uses up one
 * command id, and each stored item counts the ids it used; FindItem counts back through them to
 * turn a command into its item. The object must outlive the menu.
 */
#include "appframe/views/inspector.h"

#include <string>

#include "kernel/fmtbuf.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "platform/restables.h"
#include "ui/winapp.h"

namespace {

// Menus being tracked now.
int trackedMenus = 0;
// The string of the command's own menu text.
constexpr int kCommandLabelBase = 0x2B00;
// A choice list without a count offers up to this many names.
constexpr unsigned kMaxChoices = 1000;

std::string ResString(int id)
{
    const char* text = platform::FindString(nullptr, static_cast<std::uint32_t>(id));
    return text != nullptr ? text : "";
}

}  // namespace

// Bit 15, the disabled mark, is masked off first, so 0x8002 is still a toggle. Unknown types and
// the end record's 99 come out as separators, so a walk has to be ended by IsEnd and not by the
// type.
INSPECTORMENUITEMTYPE INSPECTORITEM::GetType() const
{
    switch (words[0] & 0x7FFF) {
    case 1:
        return IMIT_COMMAND;
    case 2:
        return IMIT_TOGGLE;
    case 3:
        return IMIT_CHOICELIST;
    default:
        return IMIT_SEPARATOR;
    }
}

// --- resources -------------------------------------------------------------

int TUserResource::Load(int id, HINSTANCE module)
{
    Unload();
    if (module == nullptr)
        module = AfxGetInstanceHandle();
    const TResUserData* found = platform::FindUserData(module, type, static_cast<std::uint16_t>(id));
    if (found != nullptr) {
        data = found->data;
        size = found->size;
    }
    return IsLoaded();
}

void TUserResource::Unload()
{
    data = nullptr;
    size = 0;
}

const INSPECTORITEM* TInspectorResource::SafeCurrentItem()
{
    if (current != nullptr && current->IsEnd())
        current = nullptr;
    return current;
}

// Starts or restarts the walk; data shorter than one eight-byte record gives null. It has to be
// called after each Load, because Load leaves current pointing into the earlier data.
const INSPECTORITEM* TInspectorResource::FindFirstItem()
{
    current =
        GetResourceSize() >= sizeof(INSPECTORITEM) ? static_cast<const INSPECTORITEM*>(GetResourcePtr()) : nullptr;
    return SafeCurrentItem();
}

const INSPECTORITEM* TInspectorResource::FindNextItem()
{
    if (current == nullptr)
        return nullptr;
    const auto* base = static_cast<const INSPECTORITEM*>(GetResourcePtr());
    // A resource without its end record stops at its last whole record.
    auto next = static_cast<unsigned long>(current - base) + 1;
    // With 20 bytes of data, 20 / 8 gives two whole records, so the step from the second one ends
    // the walk.
    if (next >= GetResourceSize() / sizeof(INSPECTORITEM)) {
        current = nullptr;
        return nullptr;
    }
    ++current;
    return SafeCurrentItem();
}

// --- the menu --------------------------------------------------------------

BEGIN_MESSAGE_MAP(TInspectorMenu, CWnd)
ON_MESSAGE(WM_CLOSE, OnClose)
ON_COMMAND_RANGE(ID_INSPECTOR_FIRST, ID_INSPECTOR_LAST, OnCmdInspector)
ON_UPDATE_COMMAND_UI_RANGE(ID_INSPECTOR_FIRST, ID_INSPECTOR_LAST, OnUpdInspector)
END_MESSAGE_MAP()

TInspectorMenu* TInspectorMenu::CreateInstance(
    CPoint position, TInspectableObject* object, TSystem* system, int extended)
{
    return new TInspectorMenu(position, object, system, extended);
}

TInspectorMenu::TInspectorMenu(CPoint position, TInspectableObject* object, TSystem* system, int extended)
    : position(position), object(object), system(system), extended(extended)
{
    items.reserve(16);
}

TInspectorMenu::~TInspectorMenu()
{
    Reset();
    if (object != nullptr)
        object->NotifyMenuDelete();
}

int TInspectorMenu::IsActive()
{
    return trackedMenus > 0;
}

void TInspectorMenu::Execute()
{
    // After Go the menu is deleted when its window is destroyed, which may come after this call
    // has returned; when Init fails it is deleted here. Either way the caller must not use the
    // pointer again.
    if (Init())
        Go();
    else
        DestroyInstance();
}

int TInspectorMenu::Init()
{
    if (object == nullptr || !popup.CreatePopupMenu())
        return 0;
    if (!object->InitInspectorMenu(this))
        return 0;
    CWnd* owner = object->GetInspectorOwner();
    if (owner == nullptr || owner->GetSafeHwnd() == nullptr)
        return 0;
    // A hidden window below the owner receives the menu's commands.
    if (!Create(nullptr, "", WS_CHILD, CRect(), owner, 0))
        return 0;
    ShowWindow(SW_HIDE);
    return 1;
}

void TInspectorMenu::Go()
{
    ++trackedMenus;
    tracking = 1;
    popup.TrackPopupMenu(0, position.x, position.y, this);
    // TrackPopupMenu posts the chosen command to this window, so a close posted after it arrives
    // later, and the command still finds the menu alive.
    PostMessage(WM_CLOSE);
}

LRESULT TInspectorMenu::OnClose(WPARAM, LPARAM)
{
    DestroyWindow();
    return 0;
}

// tracking tells whether Go counted this menu, so trackedMenus falls once for each rise. No member
// may be touched after the delete.
void TInspectorMenu::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    if (tracking)
        --trackedMenus;
    tracking = 0;
    delete this;
}

void TInspectorMenu::Reset()
{
    items.clear();
    entryFlags.clear();
    popup.DestroyMenu();
}

// Only asks for a separator; add draws it before the next entry. Several requests in a row thus
// give one line, and a request after the last entry gives none.
void TInspectorMenu::AddSeparator()
{
    if (entriesFlag != 0) {
        entriesFlag = 0;
        separatorPending = 1;
    }
}

void TInspectorMenu::AddItem(TInspectorMenuItem& item, int enabled)
{
    // A nonzero force mask enables the entry whatever the rest says; otherwise both enabled and
    // the enable mask must be nonzero.
    UINT flags = ((enabled && enableMask) || forceMask) ? MF_ENABLED : MF_GRAYED;
    switch (item.type) {
    case IMIT_SEPARATOR:
        AddSeparator();
        return;
    case IMIT_TOGGLE:
    case IMIT_COMMAND: {
        if (item.type == IMIT_TOGGLE && !extended)
            return;
        int label = item.label != 0 ? item.label : item.command + kCommandLabelBase;
        add(ResString(label).c_str(), item, flags | (item.state != 0 ? MF_CHECKED : MF_UNCHECKED));
        break;
    }
    case IMIT_CHOICELIST:
        if (!extended)
            return;
        AddChoices(item, flags);
        break;
    default:
        return;
    }
    AppendItem(item);
}

void TInspectorMenu::AddChoices(TInspectorMenuItem& item, UINT flags)
{
    AddSeparator();
    TProfile* profile = nullptr;
    if (system != nullptr)
        profile = system->GetProjectProfile() != nullptr ? system->GetProjectProfile() : system->GetUserProfile();
    // The state holds the number of names in its high word and the current choice in its low word:
    // 0x00050002 offers five names and checks the third. A high word of 0 asks for names until
    // MapEnum fails, up to kMaxChoices.
    unsigned count = item.GetStateHiWord() != 0 ? item.GetStateHiWord() : kMaxChoices;
    unsigned current = item.GetStateLoWord();
    // Drops the count, because FindItem later puts the picked index into the high word.
    item.state = current;
    int added = 0;
    char name[256];
    for (unsigned i = 0; profile != nullptr && i < count; ++i) {
        if (!profile->MapEnum(item.label, static_cast<int>(i), name, sizeof name))
            break;
        add(name, item, flags | (i == current ? MF_CHECKED : MF_UNCHECKED));
        ++added;
    }
    // A failed MapEnum is the normal end of a list without a count, so no error of it may stay in
    // the profile.
    if (profile != nullptr)
        profile->ClearError();
    if (added > 0)
        AddSeparator();
}

void TInspectorMenu::add(const char* text, TInspectorMenuItem& item, UINT flags)
{
    if (text != nullptr && *text != 0) {
        if (separatorPending && entriesFlag == 0 && nextCommand != static_cast<int>(ID_INSPECTOR_FIRST))
            popup.AppendMenu(MF_SEPARATOR);
        separatorPending = 0;
        std::string entry = text;
        if (item.format != 0) {
            TFmtBuf buffer;
            buffer.Printf(ResString(item.format).c_str(), text);
            entry = buffer.Str();
        }
        popup.AppendMenu(MF_STRING | flags, static_cast<UINT>(nextCommand), entry.c_str());
        entriesFlag = item.type != IMIT_SEPARATOR ? item.type : 1;
        entryFlags.resize(static_cast<size_t>(nextCommand) - ID_INSPECTOR_FIRST + 1);
        entryFlags.back() = flags;
        if (object != nullptr)
            object->SetCustomCheckMarks(this, &item, nextCommand);
    }
    // An empty text shows no entry but still uses up an id, so that a choice's offset stays equal
    // to its index in the enumeration.
    ++item.entries;
    ++nextCommand;
}

void TInspectorMenu::AppendItem(const TInspectorMenuItem& item)
{
    if (items.size() == items.capacity())
        items.reserve(items.capacity() * 2);
    items.push_back(item);
}

// Takes off each item's entries in turn until the offset falls inside one. With items of 1, 3 and
// 1 entries, offset 2 becomes 1 within the second item; for a choice list that 1 goes into the
// high word as the picked index. The pointer leads into items and holds only until items changes.
TInspectorMenuItem* TInspectorMenu::FindItem(int command)
{
    int offset = command - static_cast<int>(ID_INSPECTOR_FIRST);
    if (offset < 0)
        return nullptr;
    for (TInspectorMenuItem& item : items) {
        if (offset < item.entries) {
            if (item.type == IMIT_CHOICELIST)
                item.state = (item.state & 0xFFFF) | (static_cast<unsigned long>(offset) << 16);
            return &item;
        }
        offset -= item.entries;
    }
    return nullptr;
}

void TInspectorMenu::OnCmdInspector(UINT command)
{
    TInspectorMenuItem* item = FindItem(static_cast<int>(command));
    if (item == nullptr || object == nullptr)
        return;
    if (item->type == IMIT_CHOICELIST && item->GetStateHiWord() == item->GetStateLoWord())
        return;
    object->InspectorCommand(item);
}

void TInspectorMenu::OnUpdInspector(CCmdUI* ui)
{
    size_t index = ui->m_nID - ID_INSPECTOR_FIRST;
    UINT flags = index < entryFlags.size() ? entryFlags[index] : MF_GRAYED;
    ui->Enable((flags & MF_GRAYED) == 0);
    ui->SetCheck((flags & MF_CHECKED) ? 1 : 0);
}
