// Version control of classes: check-in, check-out and destroy.
//
// A class is put under version control as its DX archive file ("_" and the
// class id in hexadecimal, ".dx", in the shared work folder of the active
// alias), which the version-control library archives and fetches. The
// options select the tool: `TCheckInOptions`, `TCheckOutOptions` or
// `TDestroyOptions`, each a `TVCSOptions` with its operation set (section 17
// of the profiles). `TVCSStatusDialog` relays the progress of an engine that
// runs inside a check-in or check-out to one line of the outer dialog.
#pragma once

#include <vector>

#include "kernel/profile.h"
#include "kernel/statusdlg.h"
#include "kernel/string.h"
#include "kernel/types.h"

class TVCSOptions : public TAbsOptions {
public:
    enum {
        Section = 17,
        KeyModsKeyword = 41,
        KeyCommentFile = 89,
        KeyShortComment = 90,
        KeyCheckInComment = 91,
        KeyCustomRevision = 92,
        KeyRevisionNumber = 93,
        KeyCheckOutRevision = 94,
        KeyVersionLabel = 95
    };
    // The tool the options are for.
    enum OPERATION : int { OpCheckIn = 0, OpCheckOut = 1, OpDestroy = 2 };
    // Where the comment of a check-in comes from (enumeration list 12).
    enum COMMENTMODE : LONG32 { CommentNone = 0, CommentAsk = 1, CommentShort = 2, CommentFromFile = 3 };
    // Which version a check-out fetches (enumeration list 13).
    enum REVISIONMODE : LONG32 { RevisionNewest = 0, RevisionByNumber = 1, RevisionByLabel = 2, RevisionCustom = 3 };

    TVCSOptions();
    TVCSOptions(const TVCSOptions&) = default;
    TVCSOptions& operator=(const TVCSOptions&) = default;
    ~TVCSOptions() override;

    // Resets, then reads the stored items. A read that leaves a failure in
    // the profile answers 0 at once. A text missing from the profile reads
    // as empty, the modification-history keyword too (the defaults profile
    // names it).
    int Load(TProfile* profile) override;
    // The defaults; the operation is left as it is.
    void Reset() override;
    // Stops at the first failed write.
    int Save(TProfile* profile) override;

    // The keyword as the profile stores it: "@" put before its second
    // character, then before its first ("^{Mods: }" is "@^@{Mods: }"), and
    // back: every occurrence of the stored text's first character removed.
    static String EncodeKeyword(const char* keyword);
    static String DecodeKeyword(const char* stored);

    int Operation = OpCheckIn;
    // What a destroy deletes (not stored).
    int DeleteQuickDoc = 0;
    int DeleteSource = 0;
    int DeleteVersionInfo = 0;
    int DeleteClass = 0;
    COMMENTMODE CheckInComment = CommentAsk;
    String ShortComment;
    String CommentFile;
    REVISIONMODE CheckOutRevision = RevisionNewest;
    String RevisionNumber;
    String VersionLabel;
    String CustomRevision;
    // The argument of the archive file's History directive, through which the
    // version-control tool writes the modification history.
    String ModsKeyword;

private:
    // The stored items but the keyword, in the order of the profile.
    std::vector<TOptionItem> Items();
};

class TCheckInOptions : public TVCSOptions {
public:
    TCheckInOptions() { Operation = OpCheckIn; }
};

class TCheckOutOptions : public TVCSOptions {
public:
    TCheckOutOptions() { Operation = OpCheckOut; }
};

class TDestroyOptions : public TVCSOptions {
public:
    TDestroyOptions() { Operation = OpDestroy; }
};

// Relays one status line of a nested engine to line 3 of the wrapped dialog
// (its label to line -3), and drops every other line. Opening and closing
// leave the wrapped dialog open; a cancel of either dialog counts.
class TVCSStatusDialog : public TStatusDialog {
public:
    // `wrapped` is not owned.
    TVCSStatusDialog(TStatusDialog* wrapped, int line) : wrapped(wrapped), line(line) {}
    ~TVCSStatusDialog() override = default;

    // Opens nothing; answers whether the wrapped dialog is open.
    int Begin(int allowCancel) override;
    // Clears the label of the wrapped dialog's line 3.
    void End() override;
    int IsCanceled() const override;
    int IsOpen() override;
    void Status(const char* text, int line) override;

private:
    TStatusDialog* wrapped;
    int line;
};
