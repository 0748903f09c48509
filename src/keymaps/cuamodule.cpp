// The CUA module's entries, its state, `_init`, the keymap builder and the
// option word (keymaps/cua.h).
#include <cstdio>
#include <map>

#include "keymaps/cua.h"
#include "keymaps/cuaresources.h"
#include "keymaps/keymaptable.h"
#include "platform/export.h"

namespace {

using namespace KitKeys;

// The table file of the binding lists.
constexpr const char* kTableFile = "CUAKeys.ini";

// The caret shapes (height, width in per cent) of the kinds 1 to 4.
constexpr std::pair<int, int> kCarets[] = {{100, 40}, {60, 40}, {100, 100}, {60, 100}};

// The system flags the builder clears and sets.
constexpr std::uint32_t kClearedSystemFlag = 0x400000;
constexpr std::uint32_t kSystemFlagsKept = 0xFFBFFFCF;
constexpr std::uint32_t kSystemFlagsSuite = 0x1017708;
constexpr std::uint32_t kSystemFlagsOther = 0x1017F08;
constexpr std::uint32_t kSearchFlags = 0x410600A;
constexpr int kDefaultWithBit = 12;
constexpr std::uint32_t kDefaultBit = 0x8;

// Messages of the builder.
constexpr int MSG_LOADING = 0x1000;
constexpr int MSG_KEYMAP_NAME = 0x1001;
constexpr int MSG_IN_EFFECT = 0x1002;

struct TKeyCommand {
    TKitKey key;
    const char* command;
};

// The keys registered with the start-up library beside the keymap.
const TKeyCommand kStartupKeys[] = {{Alt | (F1 + 1), "ZoomWindow"}, {Alt | (F1 + 3), "SysQuit"},
    {Alt | Char('P'), "Print"}, {Ctrl | Char('-'), "CUA_delete_curr_buffer"}, {Ctrl | F1, "CWHelp"},
    {Ctrl | Char('N'), "EditNextBuffer"}, {Ctrl | Char('P'), "EditPrevBuffer"}, {Ctrl | Char('S'), "BufWrite"},
    {F1 + 8, "ExecuteMacro"}};

struct TMenuText {
    int command;
    const char* text;
};

// The kit's menu commands whose accelerator texts the builder clears first.
const int kClearedMenuTexts[] = {0x1408, 0x1006, 0x1005, 0x1003, 0x1007, 0x100F, 0x1103, 0x1124, 0x1305, 0x1A11, 0x120A,
    0x1B0A, 0x1503, 0x1501, 0x1502};
const TMenuText kMenuTexts[] = {{0x1404, "Ctrl+-"}, {0x1108, "Ctrl+C"}, {0x1109, "Ctrl+X"}, {0x110c, "Ctrl+V"},
    {0x1004, "Alt+F4"}, {0x190c, "Alt+F1"}, {0x1602, "F8"}, {0x1603, "F7"}, {0x1301, "Ctrl+Shift+B"},
    {0x1302, "Ctrl+Shift+L"}, {0x1a0f, "Ctrl+Shift+F10"}, {0x1a12, "Ctrl+F10"}, {0x1201, "Ctrl+Shift+Down"},
    {0x1204, "Ctrl+Shift+R"}, {0x1206, "Ctrl+Shift+S"}, {0x1b01, "F9"}, {0x1504, "Ctrl+F4"}};
const TMenuText kMode1MenuTexts[] = {{0x1401, "Ctrl+N"}, {0x1402, "Ctrl+P"}, {0x1104, "Alt+Ins"}, {0x110d, "Alt+Bksp"},
    {0x1009, "Ctrl+W"}, {0x1205, "Ctrl+S"}, {0x1203, "Ctrl+R"}};
const TMenuText kMode2MenuTexts[] = {{0x1401, "Ctrl+Shift+N"}, {0x1402, "Ctrl+Shift+P"}, {0x1104, "Ctrl+Y"},
    {0x1124, "Ctrl+A"}, {0x110d, "Ctrl+Z"}, {0x1005, "Ctrl+N"}, {0x1006, "Ctrl+O"}, {0x1007, "Ctrl+P"},
    {0x1009, "Ctrl+S"}, {0x1205, "Ctrl+F"}, {0x1203, "Ctrl+H"}};
// The scrolling keys each mode registers with the start-up library.
const TKeyCommand kMode1ScrollKeys[] = {{Ctrl | Down, "WinScrollV 1"}, {Ctrl | Up, "WinScrollV -1"}};
const TKeyCommand kMode2ScrollKeys[] = {{Ctrl | Down, "WinScrollV -1"}, {Ctrl | Up, "WinScrollV 1"}};

void AssignList(TKitApi& kit, const TKeymapList* list)
{
    if (list == nullptr)
        return;
    for (const TKeymapEntry& entry : list->entries) {
        switch (entry.kind) {
        case TKeymapEntry::Key:
            kit.KmapAssign(entry.key, entry.call);
            break;
        case TKeymapEntry::Range:
            kit.KmapAssignRange(entry.key, entry.last, entry.call.name.c_str());
            break;
        case TKeymapEntry::Typeables:
            kit.KmapAssignTypeablesEx(entry.call.name.c_str());
            break;
        }
    }
}

template <std::size_t N> void SetMenuTexts(TKitApi& kit, const TMenuText (&texts)[N])
{
    for (const TMenuText& text : texts)
        kit.MenuAddKeyString(text.command, text.text);
}

template <std::size_t N> void RegisterStartupKeys(TKitApi& kit, const TKeyCommand (&keys)[N])
{
    for (const TKeyCommand& key : keys) {
        TKitCall call;
        if (KeymapParseCommand(key.command, call))
            kit.StartupAssignKey(key.key, call);
    }
}

// Steps 5 to 7 of the builder: the flags, the keymap and its common and
// variant bindings, made once.
int MakeKeymap(TKitApi& kit, const TKeymapTable& table)
{
    const bool suite = (kit.SysQVariant() & CUA_VARIANT_SUITE) != 0;
    kit.SrchSetFlags(kSearchFlags);
    kit.SysSetFlags((kit.SysQFlags() & kSystemFlagsKept) | (suite ? kSystemFlagsSuite : kSystemFlagsOther));
    kit.SysSetDefault(kDefaultWithBit, kit.SysQDefault(kDefaultWithBit) | kDefaultBit);
    const int keymap = kit.KmapCreate(CuaMessageText(MSG_KEYMAP_NAME).c_str());
    if (keymap == 0 || !kit.KmapSetCurrent(keymap))
        return 0;
    CuaState().keymap = keymap;
    kit.StartupKeymapMade();
    AssignList(kit, table.List("Common"));
    AssignList(kit, table.List(suite ? "Variant2" : "OtherVariants"));
    RegisterStartupKeys(kit, kStartupKeys);
    return 1;
}

}  // namespace

TCuaState& CuaState()
{
    static TCuaState state;
    return state;
}

std::string CuaMessageText(int id)
{
    for (const TCuaMessage& message : CuaMessages())
        if (message.id == id)
            return message.text;
    return {};
}

void CuaMessage(int id)
{
    KitApi().MsgMessage(CuaMessageText(id).c_str());
}

std::string CuaMessageWith(int id, const std::string& value)
{
    return KeymapMessageFill(CuaMessageText(id), value);
}

int CuaBuildKeymap(TCuaMode mode)
{
    TKitApi& kit = KitApi();
    CuaMessage(MSG_LOADING);
    TKeymapTable table;
    // A table with refused lines is used for the lines that were read; the
    // refused ones are told in an alert, which the next message on the
    // message line (a class window's title) cannot take away.
    std::string refused;
    if (!KeymapLoadTable(kTableFile, table, &refused) && table.lists.empty()) {
        kit.MsgAlert(refused.c_str());
        return 0;
    }
    for (int kind = 1; kind <= 4; ++kind) {
        kit.SysCaretHeight(kind, kCarets[kind - 1].first);
        kit.SysCaretWidth(kind, kCarets[kind - 1].second);
    }
    kit.SysClrSystemFlags(kClearedSystemFlag);
    TCuaState& state = CuaState();
    if (state.keymap != 0 && kit.KmapQIsValidHandle(state.keymap))
        kit.KmapSetCurrent(state.keymap);
    else if (!MakeKeymap(kit, table))
        return 0;
    CuaMessage(MSG_IN_EFFECT);
    for (int command : kClearedMenuTexts)
        kit.MenuAddKeyString(command, "");
    SetMenuTexts(kit, kMenuTexts);
    if (mode == TCuaMode::Mode1) {
        AssignList(kit, table.List("Mode1"));
        SetMenuTexts(kit, kMode1MenuTexts);
        RegisterStartupKeys(kit, kMode1ScrollKeys);
    } else {
        AssignList(kit, table.List("Mode2"));
        SetMenuTexts(kit, kMode2MenuTexts);
        RegisterStartupKeys(kit, kMode2ScrollKeys);
    }
    if (!refused.empty())
        kit.MsgAlert(refused.c_str());
    return 1;
}

std::uint32_t CuaFlags(std::uint32_t value, int operation)
{
    std::uint32_t& word = CuaState().flags;
    const std::uint32_t old = word;
    switch (operation) {
    case 0:
        return old & value;
    case 1:
        word = value;
        return old;
    case 2:
        word = old | value;
        return ~old & value;
    case 3:
        word = old & ~value;
        return old & value;
    case 4:
        word = old ^ value;
        return word;
    default:
        return 0;
    }
}

// ---- The entries the kit finds by name.

int CuaInit()
{
    TKitApi& kit = KitApi();
    std::map<std::string, TKitExport> byName;
    for (const TCuaExport& entry : CuaExports())
        byName[KitExportName(entry.prototype)] = entry.function;
    std::vector<std::string> prototypes;
    if (CuaReadExportList(CuaExportListBytes(), prototypes))
        for (const std::string& prototype : prototypes) {
            const auto found = byName.find(KitExportName(prototype.c_str()));
            if (found != byName.end())
                kit.LibExport(prototype.c_str(), found->second);
        }
    kit.EventRegister(CUA_EVENT_VIRTUAL_1, 0, "_CUAeventCheckVirtual");
    kit.EventRegister(CUA_EVENT_VIRTUAL_2, 0, "_CUAeventCheckVirtual");
    CuaState().bufferSlot = kit.BufAllocBufferData(-1, 12, 0);
    CuaForgetSearch();
    return 1;
}

// The module's `_init`. Every ELF shared object already has a symbol
// `_init` (its start-up code), so the entry goes by this name, which the kit
// looks up in its place.
ZRVN_EXPORT int _init_keymap()
{
    return CuaInit();
}

ZRVN_EXPORT int cua()
{
    return CuaBuildKeymap(TCuaMode::Mode2);
}

ZRVN_EXPORT int cwvcua()
{
    return CuaBuildKeymap(TCuaMode::Mode2);
}

ZRVN_EXPORT int cua40()
{
    return CuaBuildKeymap(TCuaMode::Mode1);
}

ZRVN_EXPORT std::uint32_t CUA_flags(std::uint32_t value, int operation)
{
    return CuaFlags(value, operation);
}

ZRVN_EXPORT int _CUAeventCheckVirtual(std::int32_t, std::int32_t)
{
    return 0;
}

const std::vector<TCuaExport>& CuaExports()
{
    static const std::vector<TCuaExport> exports = [] {
        std::vector<TCuaExport> list{
            // Called by the kit's settings line "CUA_flags=<word>,<operation>";
            // without arguments it answers 0 and changes nothing.
            {"DWORD CUA_flags DWORD int",
                [](const std::vector<TKitArg>& args) -> std::int32_t {
                    if (KitApi().ArgCount() == 0 || args.empty())
                        return 0;
                    const int operation = args.size() > 1 ? args[1].number : 0;
                    return static_cast<std::int32_t>(CuaFlags(static_cast<std::uint32_t>(args[0].number), operation));
                }},
            {"int _CUAeventCheckVirtual long long", [](const std::vector<TKitArg>&) { return 0; }},
        };
        CuaAddCommandExports(list);
        CuaAddMotionExports(list);
        CuaAddWindowExports(list);
        CuaAddSearchExports(list);
        return list;
    }();
    return exports;
}
