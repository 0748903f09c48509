// The message database: handler prototypes of window messages.
//
// Keyed by the message-map macro name (an MFC entry "ON_...", or an OWL
// response-table entry "EV_..."), each name holds the items of its entry
// joined with "," and no blanks: the line ON_COMMAND(id, memberFxn) stores
// ON_COMMAND with the prototype id,memberFxn. The first prototype added for a
// name stays. The class composer lists the messages and the capture looks up
// the entries it meets.
//
// The prototypes come from plain-text message data files named by the keys
// "MessageData0" .. "MessageData9" of section "Options" of the profile: one
// entry per line; empty lines and lines beginning with ";" are comments.
// Failures follow the ESP protocol: ESP_FILE_NOT_FOUND (a named file not
// found), ESP_INVALID_MESSAGE_PROTOTYPE (a line that is no valid entry, with
// the file and line as location) and the line reader's statuses. Used by one thread.
#pragma once

#include <map>

#include "kernel/esp.h"
#include "kernel/string.h"

class TIniFile;
class TRegisteredNameTable;
class TSystem;

class TMessageDatabase : public virtual ESP {
public:
    // Called for each message in ascending byte order of the names; a result
    // of 0 ends the walk.
    using EnumCallback = int (*)(const char* name, const char* prototype, void* data);

    TMessageDatabase();
    TMessageDatabase(const TMessageDatabase&) = delete;
    TMessageDatabase& operator=(const TMessageDatabase&) = delete;
    ~TMessageDatabase() override;

    // Loads the files named in the options of the system's project profile
    // (else its user profile), found along $ZORVANE, the system directory,
    // the per-user folder, $PATH and the current directory. With `showErrors`
    // a failing file is shown through the system's `InfoMsg` and the next key
    // follows; without, the first failure ends the load (result 0).
    int LoadMessageData(TSystem* system, int showErrors);
    // The same with its parts given directly: the profile read (with its
    // parent chain; null reads nothing), the system directory (null or empty:
    // none) and the dialog that shows failures (null: not shown).
    int LoadMessageData(TIniFile* profile, const char* systemDir, TESPDialog* dialog, int showErrors);

    // Parses one message-map entry and adds it; 0 when it is not a valid
    // entry (nothing recorded).
    int AddPrototype(const char* entry);
    // Looks up the name at the start of `entry`; 1 when a prototype is
    // stored, and then `result` (when not null) receives the entry rebuilt:
    // "NAME(item, item)".
    int FindPrototype(const char* entry, String* result);
    // 1 when every message was visited, 0 when the callback ended the walk.
    int EnumMessages(EnumCallback callback, void* data);

    int GetCount() const { return static_cast<int>(prototypes->size()); }

private:
    struct ByBytes {
        bool operator()(const char* a, const char* b) const;
    };
    using PrototypeMap = std::map<const char*, const char*, ByBytes>;

    template <class Show> int LoadFiles(TIniFile* profile, const char* systemDir, Show show, int showErrors);
    int Add(const char* name, const char* prototype);
    const char* Find(const char* name);
    int LoadFile(const char* path);

    TRegisteredNameTable* names;
    PrototypeMap* prototypes;
};
