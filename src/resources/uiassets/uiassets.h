// The user-interface library's help map: the help file "Zorvane.hlp" and the
// tables of commands, dialogs, MDI window types, property nodes and text
// property nodes (empty), in the type order 1, 2, 3, 4, 6, 5 (the message
// type is listed without a table), and the What's-This table of 30 dialogs.
//
// Topic numbers are ours and are the page numbers of the built help
// ("Zorvane/context-<topic>.html"): each map type has a range of its own, so
// a dialog and a command never share a topic by accident.
#pragma once

#include "resources/common/reslibrary.h"

namespace uiassets {

inline constexpr const char* kHelpfileName = "Zorvane.hlp";

inline constexpr ULONG32 kCommandTopic = 0;  // command ids (ID_APP_EXIT and up) stay below the others
inline constexpr ULONG32 kDialogTopic = 100000;
inline constexpr ULONG32 kMdiTypeTopic = 110000;
inline constexpr ULONG32 kPropertyNodeTopic = 120000;
// The two controls that every What's-This group begins with.
inline constexpr ULONG32 kSaveSettingsTopic = 900900;
inline constexpr ULONG32 kHelpButtonTopic = 957670;
// A control of a dialog in the What's-This table.
constexpr ULONG32 ControlTopic(ULONG32 dialog, ULONG32 control)
{
    return 1000000 + dialog * 10000 + control;
}
// The mark of a control that has no topic.
inline constexpr ULONG32 kNoWhatsThisTopic = 0xFFFFFFFF;

}  // namespace uiassets

class THelpfile_UIASSETS : public THelpfileStaticImp {
public:
    THelpfile_UIASSETS() : THelpfileStaticImp(uiassets::kHelpfileName) {}

    static const TypeTableEntry Map[];
    static const ContextTableEntry CommandMap[];
    static const ContextTableEntry DialogBoxMap[];
    static const ContextTableEntry MdiTypeMap[];
    static const ContextTableEntry PropertyNodeTypeMap[];
    static const ContextTableEntry TextPropertyNodeMap[];
    static ULONG32 aWhatsThisMapTable[];

private:
    const TypeTableEntry* GetMap() override { return Map; }
    ULONG32* GetWhatsThisMapTable() override { return aWhatsThisMapTable; }
};
