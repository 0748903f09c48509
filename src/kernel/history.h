// The history lists of input fields, and window placements.
//
// `THistoryCache` keeps the named history lists of the suite's input fields
// (the texts a user typed before, newest first) over one INI file. A list is
// read on its first `GetHistory`, stays owned by the cache, is written back
// by `SaveChanges` (at idle time, at `Flush(1)` and at destruction while
// auto-save is on) and leaves memory when it was not used for a long time.
// List names compare byte for byte: "Find" and "find" are two lists. The
// cache reports only the failures of its INI file, taken over by
// `SaveChanges`.
//
// `TAppWindowInfo` is the placement of one window (show state, position,
// size and an optional extra text), stored as one INI value under the
// window's name, by default in section "App Windows". Its value reads
// "[show;]x,y[,width,height][;extra]"; `Parse` reports a syntax error by its
// result alone and changes nothing then.
//
// Both are used on the user-interface thread only.
#pragma once

#include <string>

#include <map>

#include "kernel/clock.h"
#include "kernel/esp.h"
#include "kernel/inifile.h"
#include "kernel/string.h"
#include "kernel/vectors.h"

class THistoryCache : public virtual ESP {
public:
    // The INI file is not owned; the system object passes its user profile.
    explicit THistoryCache(TIniFile* iniFile);
    // Flush(autoSave).
    virtual ~THistoryCache();
    THistoryCache(const THistoryCache&) = delete;
    THistoryCache& operator=(const THistoryCache&) = delete;

    // The list `name`, read from the INI file on first use (a missing list is
    // empty). It stays owned by the cache; callers `Add` to it.
    TArgv* GetHistory(const char* name);
    // Writes every changed list and clears its flags; 0 with the INI file's
    // failure taken over when a write failed.
    int SaveChanges();
    // Saves when `save` is set, then drops every list; 1 when the cache holds
    // no failure.
    int Flush(int save);
    // The idle work: at most once per idle period, saves (with auto-save) and
    // drops one list unused for longer than the auto-delete timeout.
    void OnIdleTime();

    int GetAutoSave() const { return autoSave; }
    void SetAutoSave(int on) { autoSave = on; }
    // Seconds without use after which a list is dropped; 0 keeps all lists.
    int GetAutoDeleteTimeout() const { return autoDeleteTimeout; }
    void SetAutoDeleteTimeout(int seconds) { autoDeleteTimeout = seconds; }
    // Seconds that must have passed since the last idle run; 0 switches the
    // idle work off.
    int GetIdleTimePeriod() const { return idleTimePeriod; }
    void SetIdleTimePeriod(int seconds) { idleTimePeriod = seconds; }
    // The number of texts a newly loaded list keeps; 0 or less sets 15.
    // Lists already in memory keep their capacity.
    int GetMaxHistoryDepth() const { return maxHistoryDepth; }
    void SetMaxHistoryDepth(int depth) { maxHistoryDepth = depth > 0 ? depth : 15; }

    // The time source of the idle work (the C run-time clock by default);
    // tests install their own.
    void SetClock(TTimeSource source) { clock = source ? std::move(source) : TTimeSource(SceCurrentTime); }

private:
    struct Entry {
        TMRUArgv* list = nullptr;
        LONG32 lastUse = 0;
    };
    // Compared byte for byte.
    struct ByteLess {
        bool operator()(const String& a, const String& b) const;
    };

    std::map<String, Entry, ByteLess> entries;
    TIniFile* iniFile;
    int autoSave = 1;
    int autoDeleteTimeout = 7200;
    int maxHistoryDepth = 15;
    LONG32 lastIdleTime = 0;
    int idleTimePeriod = 2;
    TTimeSource clock = SceCurrentTime;
};

class TAppWindowInfo : public String {
public:
    // Empty key; show state 1, position 0,0, size -1,-1, no extra text.
    TAppWindowInfo() = default;
    explicit TAppWindowInfo(const char* key) : String(key) {}
    TAppWindowInfo(const TAppWindowInfo&) = default;
    TAppWindowInfo& operator=(const TAppWindowInfo&) = default;
    ~TAppWindowInfo() override = default;

    static const char szDefaultSectionName[];
    static const char* GetDefaultSectionName() { return szDefaultSectionName; }

    // The key of a window's placement is the window's name (a desktop's
    // restore name). A name that an INI key cannot hold as it is (an '=' in
    // a file's path, a line break, a leading comment or section mark, blanks
    // at an end, a leading '%') is kept as '%' and the name with its '%',
    // '=', line breaks and those marks and blanks as %XX; no restore name (a
    // class reference, a file's full path) begins with '%', so the keys
    // stored before read as they did. NameOf(KeyOf(name)) is the name.
    static std::string KeyOf(const std::string& name);
    // The name of a key; a key without the leading '%' is the name, and a
    // '%' not followed by two hexadecimal digits stays as it is.
    static std::string NameOf(const std::string& key);

    // The INI value: "[show;]x,y[,width,height][;extra]", the extra text in
    // quotes when it holds any white space or begins with a quote (single
    // quotes when it holds a double quote), so that Parse reads it back
    // unchanged; such a text holding both kinds of quote cannot be.
    String Format() const;
    // Reads an INI value; 1 on success, 0 on a syntax error (nothing changes).
    int Parse(const char* text);
    // Reads the value of the key in `section` (null: "App Windows"); 0 when
    // no text is read, else the result of Parse.
    int Load(TIniFile* iniFile, const char* section);
    // Writes Format() as the value of the key; the result of the write.
    int Save(TIniFile* iniFile, const char* section);

    int showState = 1;
    int x = 0;
    int y = 0;
    int width = -1;
    int height = -1;
    String extra;
};
