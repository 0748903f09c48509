// The CUA keymap module (libCUA.so): gives every key of the kit's editing
// windows its meaning in the CUA style, from the binding lists of its table
// file (CUAKeys.ini, keymaps/keymaptable.h).
//
// The kit loads the module when its settings name the keymap, runs `_init`
// once (the ELF entry `_init_keymap`: every shared object has an `_init` of
// its own start-up code) (which exports the module's commands by the prototypes of its
// export list) and then the keymap entry `cua`, `cwvcua` (mode 2) or
// `cua40` (mode 1). The module sees the kit only through KitApi().
//
// The class is spread over these files: cuamodule.cpp the entries, the
// module state, `_init`, the keymap builder and `CUA_flags`;
// cuacommands.cpp the editing commands and their guards; cuamotion.cpp the
// motions, word stops and the virtual-space rules; cuawindows.cpp the
// bookmarks and the switching and closing of windows and buffers;
// cuasearch.cpp search and translate; cuamessages.cpp the texts of message
// table 1005; cuaoptions.cpp the options dialog; cuaresources.cpp the
// byte tables (keymaps/cuaresources.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editkit/kitapi.h"
#include "platform/restables.h"
#include "platform/window.h"

// Bits of the option word.
constexpr std::uint32_t CUA_VIRTUAL_SPACE = 0x1;
constexpr std::uint32_t CUA_PERSISTENT_SELECTIONS = 0x2;
constexpr std::uint32_t CUA_STOP_DELIMITERS_MOTION = 0x100;
constexpr std::uint32_t CUA_STOP_LINE_ENDS_MOTION = 0x200;
constexpr std::uint32_t CUA_STOP_DELIMITERS_SELECTION = 0x400;
constexpr std::uint32_t CUA_STOP_LINE_ENDS_SELECTION = 0x800;
constexpr std::uint32_t CUA_STOP_WORD_ENDS_SELECTION = 0x1000;
constexpr std::uint32_t CUA_INITIAL_FLAGS = 0x1001;

// The builder's modes.
enum class TCuaMode { Mode1 = 1, Mode2 = 2 };

// The kit's events that the module handles.
constexpr int CUA_EVENT_VIRTUAL_1 = 1091;
constexpr int CUA_EVENT_VIRTUAL_2 = 1054;
// The kit's events of an edit on a read-only buffer: asked first, then told.
constexpr int CUA_EVENT_MAY_EDIT = 1147;
constexpr int CUA_EVENT_READ_ONLY_EDIT = 1044;
// The kit's variant bits.
constexpr std::uint32_t CUA_VARIANT_SUITE = 0x2;
constexpr std::uint32_t CUA_VARIANT_CLIENT_WINDOW = 0x4;
// The information sound of a message box.
constexpr std::uint32_t CUA_BEEP_INFORMATION = 0x40;

// A message of table 1005.
struct TCuaMessage {
    std::uint16_t id;
    const char* text;
};
const std::vector<TCuaMessage>& CuaMessages();
// The text of a message id; empty for an unknown one.
std::string CuaMessageText(int id);
// Shows a message of table 1005 on the kit's message line.
void CuaMessage(int id);
// The text of a message with its one conversion replaced by `value`
// (KeymapMessageFill).
std::string CuaMessageWith(int id, const std::string& value);

// A command of the module that the kit calls by name.
struct TCuaExport {
    const char* prototype;
    TKitExport function;
};
// Every command the module exports, in the order of its export list.
const std::vector<TCuaExport>& CuaExports();

// The module state of the process.
struct TCuaState {
    int keymap = 0;
    int bufferSlot = -1;
    std::uint32_t flags = CUA_INITIAL_FLAGS;
};
TCuaState& CuaState();

// `_init`: exports the module's commands, registers its events and buffer
// slot. Every keymap module has an entry `_init_keymap`, which the kit finds
// in the module it loads; a program that links two modules calls this one.
int CuaInit();
// Builds the keymap in a mode (the keymap entries); 1 on success.
int CuaBuildKeymap(TCuaMode mode);
// The option word's operations (`CUA_flags`).
std::uint32_t CuaFlags(std::uint32_t value, int operation);

// The commands' own parts, for the export table (cuacommands.cpp,
// cuamotion.cpp, cuawindows.cpp, cuasearch.cpp).
void CuaAddCommandExports(std::vector<TCuaExport>& exports);
void CuaAddMotionExports(std::vector<TCuaExport>& exports);
void CuaAddWindowExports(std::vector<TCuaExport>& exports);
void CuaAddSearchExports(std::vector<TCuaExport>& exports);
// Forgets the last search and translation (the keys that repeat them then
// find no pattern).
void CuaForgetSearch();

// Runs a command text of the tables ("nv_MovUp 1") followed by more
// arguments; the command's answer, 0 for a malformed text.
int CuaRunCommand(const std::vector<TKitArg>& args);
// True when a command may run: neither the window nor the frame is
// minimised, else the kit beeps.
bool CuaWindowReady();
// True when the buffer may be changed (the read-only guard).
bool CuaMayModify();

// The options dialog "CUA_OPTIONS": its template (cuaoptions.cpp), and the
// write of the option word into the section "[Editor]" of the kit's
// settings file as "CUA_flags=0x%08lx,1" (the key "CUA_enable_virtual" goes);
// 1 when it was written.
constexpr std::uint32_t CUA_OPTIONS_DIALOG = 7101;
const TResDialog& CuaOptionsTemplate();
int CuaSaveFlags();

// The entries the kit finds by name in the module.
extern "C" {
int DlgCUAOptions(HWND parent);
int _init_keymap();
int cua();
int cwvcua();
int cua40();
std::uint32_t CUA_flags(std::uint32_t value, int operation);
int _CUAeventCheckVirtual(std::int32_t, std::int32_t);
}
