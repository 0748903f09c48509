// The Brief module's entries, its state, `_init`, the keymap builder, the
// guards and the message helpers (keymaps/brief/brief.h).
#include <algorithm>
#include <map>

#include "keymaps/brief/brief.h"
#include "keymaps/brief/briefresources.h"
#include "keymaps/keymaptable.h"
#include "platform/export.h"

namespace {

// The table file of the binding lists.
constexpr const char* kTableFile = "BRIEFKeys.ini";

// The caret heights of the kinds 1 to 4 and the one width, in per cent; a
// negative height is the kit's (a part of the cell from its top).
constexpr int kCaretHeights[] = {-25, 100, -50, 50};
constexpr int kCaretWidth = 100;

// The system flags the builder clears and sets.
constexpr std::uint32_t kClearedEachTime = 0x200;
constexpr std::uint32_t kSetEachTime = 0x400030;
constexpr std::uint32_t kClearedSystemFlag = 0x400000;
constexpr std::uint32_t kSetAgain = 0x30;
constexpr std::uint32_t kSearchFlags = 0x41020BA;
constexpr std::uint32_t kClearedFirstTime = 0x4200;
constexpr std::uint32_t kSetFirstTime = 0x3438;

// Messages of the builder.
constexpr int MSG_LOADING = 0x1000;
constexpr int MSG_KEYMAP_NAME = 0x1001;
constexpr int MSG_IN_EFFECT = 0x1002;
constexpr int MSG_READ_ONLY = 0x1017;

struct TMenuText {
    int command;
    const char* text;
};

// The kit's menu commands whose accelerator texts the builder clears first,
// then the texts it sets.
const int kClearedMenuTexts[] = {0x1003, 0x1006, 0x1005, 0x100F, 0x1103, 0x1124, 0x120A, 0x1203, 0x1204, 0x1205, 0x1206,
    0x1A12, 0x1A11, 0x1305, 0x1B0A, 0x1503};
const TMenuText kMenuTexts[] = {{0x1404, "Ctrl+-"}, {0x1401, "Alt+N"}, {0x1402, "Alt+-"}, {0x1408, "Alt+B"},
    {0x1104, "Alt+Y"}, {0x1108, "(keypad)+"}, {0x1109, "(keypad)-"}, {0x110c, "Ins"}, {0x110d, "Alt+U"},
    {0x1004, "Alt+X"}, {0x1007, "Alt+P"}, {0x1009, "Alt+W"}, {0x190c, "Alt+F1"}, {0x1602, "F8"}, {0x1603, "F7"},
    {0x1301, "Alt+J"}, {0x1302, "Alt+G"}, {0x1a0f, "Alt+F10"}, {0x1201, "Ctrl+N"}, {0x1b01, "F10"}, {0x1504, "Ctrl+F4"},
    {0x1501, "Ctrl+Tab"}, {0x1502, "Ctrl+Shift+Tab"}};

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

// Steps 5 to 7 of the builder: the flags, the keymap and its bindings,
// made once.
int MakeKeymap(TKitApi& kit, const TKeymapTable& table)
{
    kit.SrchSetFlags(kSearchFlags);
    kit.SysSetFlags((kit.SysQFlags() & ~kClearedFirstTime) | kSetFirstTime);
    const int keymap = kit.KmapCreate(BriefMessageText(MSG_KEYMAP_NAME).c_str());
    if (keymap == 0 || !kit.KmapSetCurrent(keymap))
        return 0;
    BriefState().keymap = keymap;
    kit.StartupKeymapMade();
    AssignList(kit, table.List("Common"));
    AssignList(kit, table.List((kit.SysQVariant() & BRIEF_VARIANT_SUITE) != 0 ? "Variant2" : "OtherVariants"));
    return keymap;
}

}  // namespace

TBriefState& BriefState()
{
    static TBriefState state;
    return state;
}

std::string BriefMessageText(int id)
{
    for (const TBriefMessage& message : BriefMessages())
        if (message.id == id)
            return message.text;
    return {};
}

void BriefMessage(int id)
{
    KitApi().MsgMessage(BriefMessageText(id).c_str());
}

std::string BriefMessageWith(int id, const std::string& value)
{
    return KeymapMessageFill(BriefMessageText(id), value);
}

std::string BriefPrototype(const std::string& name, std::uint8_t result, const std::vector<std::uint8_t>& args)
{
    const auto kind = [](std::uint8_t type) { return type == BRIEF_TYPE_LONG ? "long" : "int"; };
    std::string text = result != BRIEF_TYPE_NONE ? std::string(kind(result)) + " " + name : name;
    for (std::uint8_t arg : args)
        text += std::string(" ") + kind(arg);
    return text;
}

bool BriefWindowReady()
{
    TKitApi& kit = KitApi();
    if (!kit.WinQMinimized())
        return true;
    kit.SysBeep();
    return false;
}

bool BriefMayModify()
{
    TKitApi& kit = KitApi();
    if (!(kit.BufQSysFlags() & KIT_BUFFER_READ_ONLY))
        return true;
    int answer = 1;
    if (kit.EventQHandlerExists(BRIEF_EVENT_MAY_EDIT))
        answer = kit.EventTrigger(BRIEF_EVENT_MAY_EDIT, 0);
    if (answer != 0)
        kit.EventTrigger(BRIEF_EVENT_READ_ONLY_EDIT, 0);
    if (!(kit.BufQSysFlags() & KIT_BUFFER_READ_ONLY))
        return true;
    BriefMessage(MSG_READ_ONLY);
    return false;
}

int BriefInit()
{
    TKitApi& kit = KitApi();
    std::map<std::string, TKitExport> byName;
    for (const TBriefExport& entry : BriefExports())
        byName[entry.name] = entry.function;
    std::vector<TBriefExportEntry> entries;
    if (!BriefReadExportList(BriefExportListBytes(), entries) || entries.empty())
        return 1;
    for (const TBriefExportEntry& entry : entries) {
        const auto found = byName.find(entry.name);
        if (found != byName.end())
            kit.LibExport(BriefPrototype(entry.name, entry.result, entry.args).c_str(), found->second);
    }
    BriefResetState();
    return 1;
}

int BriefBuildKeymap()
{
    TKitApi& kit = KitApi();
    BriefMessage(MSG_LOADING);
    TKeymapTable table;
    // A table with refused lines is used for the lines that were read; the
    // refused ones are told in an alert, which the next message on the
    // message line (a class window's title) cannot take away.
    std::string refused;
    if (!KeymapLoadTable(kTableFile, table, &refused) && table.lists.empty()) {
        kit.MsgAlert(refused.c_str());
        return 0;
    }
    for (int kind = 1; kind <= 4; ++kind)
        kit.SysCaretHeight(kind, kCaretHeights[kind - 1]);
    for (int kind = 1; kind <= 4; ++kind)
        kit.SysCaretWidth(kind, kCaretWidth);
    kit.SysSetFlags((kit.SysQFlags() & ~kClearedEachTime) | kSetEachTime);
    kit.SysClrSystemFlags(kClearedSystemFlag);
    TBriefState& state = BriefState();
    int keymap = 0;
    if (state.keymap != 0 && kit.KmapQIsValidHandle(state.keymap)) {
        kit.SysSetFlags(kit.SysQFlags() | kSetAgain);
        kit.KmapSetCurrent(state.keymap);
        keymap = state.keymap;
    } else {
        keymap = MakeKeymap(kit, table);
        if (keymap == 0)
            return 0;
    }
    for (int command : kClearedMenuTexts)
        kit.MenuAddKeyString(command, "");
    for (const TMenuText& text : kMenuTexts)
        kit.MenuAddKeyString(text.command, text.text);
    BriefMessage(MSG_IN_EFFECT);
    if (!refused.empty())
        kit.MsgAlert(refused.c_str());
    return keymap;
}

const std::vector<TBriefExport>& BriefExports()
{
    static const std::vector<TBriefExport> exports = [] {
        std::vector<TBriefExport> list{
            {"brief", BRIEF_TYPE_INT, {}, [](const std::vector<TKitArg>&) { return BriefBuildKeymap(); }},
            {"cwvbrief", BRIEF_TYPE_INT, {}, [](const std::vector<TKitArg>&) { return BriefBuildKeymap(); }},
        };
        BriefAddCommandExports(list);
        BriefAddSearchExports(list);
        BriefAddToolExports(list);
        std::sort(list.begin(), list.end(),
            [](const TBriefExport& a, const TBriefExport& b) { return std::string(a.name) < std::string(b.name); });
        return list;
    }();
    return exports;
}

// ---- The entries the kit finds by name.

// The module's `_init` (ELF keeps `_init` for every object's start-up code).
ZRVN_EXPORT int _init_keymap()
{
    return BriefInit();
}

ZRVN_EXPORT int brief()
{
    return BriefBuildKeymap();
}

ZRVN_EXPORT int cwvbrief()
{
    return BriefBuildKeymap();
}
