// Inspector menus: the context menu of one object the user points at (a node
// of a property tree), with its commands, toggles and choice lists, built
// from inspector resources and handed back to the object.
//
// An inspector resource (type 317) is a sequence of records of four 16-bit
// little-endian words: the item type (bit 15 set: disabled), the command id,
// the label string id (0: the command's id + 11008) and a format string id.
// A record of type 99 ends it. `TUserResource` finds a resource of a type in
// a module; `TInspectorResource` walks its records.
//
// `TInspectorMenu` is an invisible child window of the object's owner that
// receives the pop-up's commands (ID_INSPECTOR_FIRST onward, one per entry)
// and hands the chosen item to the object. Choice lists show the names of a
// profile enumeration list; only an extended menu shows toggles and choice
// lists.
// While a menu is tracked, `IsActive()` is true.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/resmodule.h"
#include "platform/uiids.h"
#include "ui/menu.h"
#include "ui/wnd.h"

class TSystem;
class TInspectorMenu;

enum INSPECTORMENUITEMTYPE { IMIT_SEPARATOR = 0, IMIT_COMMAND = 1, IMIT_TOGGLE = 2, IMIT_CHOICELIST = 3 };

struct INSPECTORITEM {
    std::uint16_t words[4];
    INSPECTORMENUITEMTYPE GetType() const;
    int IsEnabled() const { return (words[0] & 0x8000) == 0; }
    int GetCommand() const { return words[1]; }
    int GetLabel() const { return words[2]; }
    int GetFormat() const { return words[3]; }
    int IsEnd() const { return (words[0] & 0x7FFF) == 99; }
};

class TUserResource {
public:
    explicit TUserResource(std::uint32_t type = kRcData) : type(type) {}
    virtual ~TUserResource() { Unload(); }

    // Finds the resource `id` of the object's type in `module` (null: the
    // program's own module, `AfxGetInstanceHandle`); answers `IsLoaded()`.
    int Load(int id, HINSTANCE module);
    int IsLoaded() const { return data != nullptr; }
    void Unload();
    const void* GetResourcePtr() const { return data; }
    unsigned long GetResourceSize() const { return size; }

    static constexpr std::uint32_t kRcData = 10;

private:
    std::uint32_t type;
    const void* data = nullptr;
    unsigned long size = 0;
};

class TInspectorResource : public TUserResource {
public:
    static constexpr std::uint32_t kType = 317;
    TInspectorResource() : TUserResource(kType) {}

    // The first record, or null when it is the end record.
    const INSPECTORITEM* FindFirstItem();
    // The following record, or null at the end.
    const INSPECTORITEM* FindNextItem();

private:
    const INSPECTORITEM* SafeCurrentItem();
    const INSPECTORITEM* current = nullptr;
};

class TInspectorMenuItem {
public:
    TInspectorMenuItem() = default;
    TInspectorMenuItem(
        INSPECTORMENUITEMTYPE type, int command, int label, unsigned long state, int format, unsigned long userInfo)
        : type(type), command(command), label(label), format(format), state(state), userInfo(userInfo)
    {}

    INSPECTORMENUITEMTYPE GetType() const { return type; }
    int GetCommand() const { return command; }
    int GetResIdLabel() const { return label; }
    int GetResIdFormat() const { return format; }
    unsigned long GetState() const { return state; }
    unsigned GetStateLoWord() const { return state & 0xFFFF; }
    unsigned GetStateHiWord() const { return (state >> 16) & 0xFFFF; }
    unsigned long GetUserInfo() const { return userInfo; }
    void SetUserInfo(unsigned long info) { userInfo = info; }

private:
    friend class TInspectorMenu;
    INSPECTORMENUITEMTYPE type = IMIT_SEPARATOR;
    int command = 0;
    int label = 0;
    int format = 0;
    int entries = 0;
    unsigned long state = 0;
    unsigned long userInfo = 0;
};

class TInspectableObject {
public:
    virtual ~TInspectableObject() = default;
    virtual CWnd* GetInspectorOwner() = 0;
    virtual int InitInspectorMenu(TInspectorMenu* menu) = 0;
    virtual void InspectorCommand(TInspectorMenuItem* item) = 0;
    virtual void NotifyMenuDelete() {}
    virtual void SetCustomCheckMarks(TInspectorMenu*, TInspectorMenuItem*, int) {}
};

class TInspectorMenu : public CWnd {
public:
    static TInspectorMenu* CreateInstance(CPoint position, TInspectableObject* object, TSystem* system, int extended);
    // Fills and tracks the menu; it deletes itself once it is over.
    void Execute();
    int Init();
    void Go();
    void DestroyInstance() { delete this; }

    void AddItem(TInspectorMenuItem& item, int enabled);
    void AddSeparator();
    void SetEnableMasks(int enable, int force)
    {
        enableMask = enable;
        forceMask = force;
    }
    CMenu& GetMenu() { return popup; }
    TInspectorMenuItem* FindItem(int command);
    void OnCmdInspector(UINT command);
    void Reset();
    static int IsActive();

protected:
    TInspectorMenu(CPoint position, TInspectableObject* object, TSystem* system, int extended);
    ~TInspectorMenu() override;
    void PostNcDestroy() override;
    LRESULT OnClose(WPARAM, LPARAM);
    void OnUpdInspector(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    void add(const char* text, TInspectorMenuItem& item, UINT flags);
    void AddChoices(TInspectorMenuItem& item, UINT flags);
    void AppendItem(const TInspectorMenuItem& item);

    CPoint position;
    TInspectableObject* object;
    TSystem* system;
    std::vector<TInspectorMenuItem> items;
    CMenu popup;
    int entriesFlag = 0;
    int separatorPending = 0;
    int enableMask = 1;
    int forceMask = 0;
    int nextCommand = ID_INSPECTOR_FIRST;
    int extended;
    int tracking = 0;
    std::vector<UINT> entryFlags;  // MF_GRAYED / MF_CHECKED of each command id
};
