// The Brief keymap module (libBRIEF.so): gives the keys of the kit's
// editing windows their meaning in the style of the Brief editor, from the
// binding lists of its table file (BRIEFKeys.ini, keymaps/keymaptable.h).
//
// The kit loads the module when its settings name the keymap, runs its
// `_init` once (the ELF entry `_init_keymap`, as for every keymap module),
// which hands the kit the commands of its export list, and then the keymap
// entry `brief` or `cwvbrief`, which builds the keymap and answers its
// handle. The module has no options, no buffer data and no event handlers.
// It sees the kit only through KitApi().
//
// The class is spread over these files: briefmodule.cpp the entries, the
// state, `_init`, the builder, the guards and the message helpers;
// briefcommands.cpp the editing, selection, clipboard and motion commands;
// briefsearch.cpp search, translation and the next-word pattern;
// brieftools.cpp macros, backups, buffers, libraries, files and the
// commands this system does not offer; briefmessages.cpp the texts of
// table 1004; briefresources.cpp the byte tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editkit/kitapi.h"

constexpr int BRIEF_MESSAGE_TABLE_ID = 1004;
constexpr std::uint16_t BRIEF_MESSAGES_MAGIC = 0x8001;

// The kit's events of an edit on a read-only buffer: asked first, then told.
constexpr int BRIEF_EVENT_MAY_EDIT = 1147;
constexpr int BRIEF_EVENT_READ_ONLY_EDIT = 1044;
// The kit's variant bit of the suite's programs.
constexpr std::uint32_t BRIEF_VARIANT_SUITE = 0x2;
// The kit's system flag: the clipboard (set) or the scrap.
constexpr std::uint32_t BRIEF_SYSTEM_CLIPBOARD = 0x100;
// Bit of the kit's system default 23: backup files are made; the same bit
// of a buffer's flags.
constexpr int BRIEF_DEFAULT_BACKUP = 23;
constexpr std::uint32_t BRIEF_BACKUP_BIT = 0x80;
// The information sound of a message box.
constexpr std::uint32_t BRIEF_BEEP_INFORMATION = 0x40;

// A message of table 1004.
struct TBriefMessage {
    std::uint16_t id;
    const char* text;
};
const std::vector<TBriefMessage>& BriefMessages();
// The text of a message id; empty for an unknown one.
std::string BriefMessageText(int id);
// Shows a message of table 1004 on the kit's message line.
void BriefMessage(int id);
// The text of a message with its one conversion (%s, %ld, %d, %u) replaced
// by `value`.
std::string BriefMessageWith(int id, const std::string& value);

// The argument and result kinds of the export list.
constexpr std::uint8_t BRIEF_TYPE_NONE = 0;
constexpr std::uint8_t BRIEF_TYPE_LONG = 6;
constexpr std::uint8_t BRIEF_TYPE_INT = 7;

// A command that the module hands to the kit: its name, result kind and
// argument kinds, and the function.
struct TBriefExport {
    const char* name;
    std::uint8_t result;
    std::vector<std::uint8_t> args;
    TKitExport function;
};
// Every export but `_init`, sorted by the bytes of their names.
const std::vector<TBriefExport>& BriefExports();
// The prototype text the kit reads ("int brief", "BR_mark int").
std::string BriefPrototype(const std::string& name, std::uint8_t result, const std::vector<std::uint8_t>& args);

// The module state of the process: the keymap handle and the press counters
// of Home and End.
struct TBriefState {
    int keymap = 0;
    int homePresses = 0;
    int endPresses = 0;
};
TBriefState& BriefState();

// `_init`: hands the kit the commands of the export list; 1 on success.
int BriefInit();
// Builds the keymap (the keymap entries); its handle, 0 on failure.
int BriefBuildKeymap();

// The guards: G, the current window and the frame are not minimised (else
// the kit beeps); R, the buffer may be changed (its handlers asked first,
// else 0x1017).
bool BriefWindowReady();
bool BriefMayModify();

// The commands' own parts, for the export table.
void BriefAddCommandExports(std::vector<TBriefExport>& exports);
void BriefAddSearchExports(std::vector<TBriefExport>& exports);
void BriefAddToolExports(std::vector<TBriefExport>& exports);

// The pattern of the next-word search for a word-character set (a class
// body) and the flag (1 also stops at lines' starts and ends).
std::string BriefNextWordPattern(const std::string& wordChars, int flag);
// Forgets the Home and End counters and the last search's flags.
void BriefResetState();

// The entries the kit finds by name in the module.
extern "C" {
int _init_keymap();
int brief();
int cwvbrief();
}
