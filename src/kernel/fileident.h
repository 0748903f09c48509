// The identification line of generated files.
//
// Every C++ header, source and fracture file that the generator writes starts
// with one line that names the file's kind, its class and the time at which it
// was generated:
//
//     //:Header:42, "Geometry::TPoint", 1a2b3c4d
//
// ("/*:" instead of "//:" for block comments, then blanks and "*/" after the
// digits). `TFileIdentInfo` reads that line, tells whether the file was changed
// after it was generated, and writes a new time stamp into it.
//
// `Open` reads only the first line (at most 255 characters) and never fails on
// content: a readable file that is not a generated file has type 1, a line that
// begins like an identification line but breaks off has type 2. Failures follow
// the ESP protocol: 20 (file cannot be opened), 1 (the line no longer holds the
// stamp that was read), 42 and 43 (file times, taken over from `TPathname`).
#pragma once

#include "kernel/esp.h"
#include "kernel/pathname.h"
#include "kernel/string.h"
#include "kernel/types.h"

// Writes the identification line (without its line end) into `out`. With
// `blockComment` the line opens with "/*:" and the digits are followed by
// blanks up to `commentColumn` (at least one) and "*/"; `useTabs` fills that
// gap with tabs of width `tabWidth` where it can. `kind` is "Header", "Source"
// or "Fracture".
String SceFormatIdentLine(const char* kind, ULONG32 classId, const char* className, LONG32 stamp, int blockComment,
    int commentColumn = 0, int useTabs = 0, int tabWidth = 8);

class TFileIdentInfo : public virtual ESP {
public:
    // The kinds of file `GetType` reports.
    enum { kNothingRead = 0, kNotIdentified = 1, kMalformed = 2, kHeader = 3, kSource = 4, kFracture = 5 };

    TFileIdentInfo() = default;
    // Constructs and reads the file; the type and the status tell the outcome.
    explicit TFileIdentInfo(const char* path);
    ~TFileIdentInfo() override = default;

    // Reads the file's identification line: 1 when the file could be read
    // (whatever it holds), 0 with status ESP_CANT_OPEN_FILE when it cannot be
    // opened (the type, class id and name then keep their previous values).
    int Open(const char* path);
    // The same for a file whose text the caller has read already: the line
    // is taken from [text, text + size), and nothing is read again.
    void Read(const char* path, const char* text, size_t size);

    int IsInfoValid() const { return type >= kHeader && type <= kFracture; }
    int GetType() const { return type; }
    ULONG32 GetClassId() const { return classId; }
    String GetClassNameA() const { return className; }
    // The embedded time stamp; 0 when the line has none.
    LONG32 GetTimestamp() const { return timestamp; }
    // The byte position of the stamp's first digit in the file; 0 when none.
    LONG32 GetTimestampOffset() const { return timestampOffset; }
    const char* GetPath() const { return path.Path(); }

    // The file's modification time; 0 with status ESP_CANT_GET_TIMESTAMP on
    // failure.
    LONG32 GetModTime();
    // 1 when the file's time is more than 2 seconds after the embedded stamp,
    // when the line has no stamp, or when the time cannot be read (no status
    // is left then).
    int IsModified();
    // Writes the file's modification time (plus 2) into the line and gives the
    // file that time, so that `IsModified` is 0 afterwards. Nothing is written
    // when the stamp already equals the file's time.
    int UpdateTimestamp();

private:
    // When the text at p begins with `literal`, moves p past it and returns 1.
    static int CheckFor(const char* literal, const char*& p);
    static void SkipWhite(const char*& p);
    // Parses one identification line into the fields (the type of a readable
    // file is set in every case).
    void ParseLine(const char* line);
    static int ReadKind(const char*& p);
    static int ReadStamp(const char* p, LONG32& stamp);
    int EmbedTimestamp(LONG32 stamp, int setModTime);

    TPathname path;
    int type = kNothingRead;
    ULONG32 classId = 0;
    String className;
    LONG32 timestamp = 0;
    LONG32 timestampOffset = 0;
};
