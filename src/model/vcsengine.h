// Version control of classes: check-in, check-out and destroy.
//
// A class is put under version control as its DX archive file ("_" and the
// class id in hexadecimal, ".dx", in the shared work folder of the active
// alias), which the version-control library (profile item 506) archives and
// fetches. The options select the tool: `TCheckInOptions`,
// `TCheckOutOptions` or `TDestroyOptions`, each a `TVCSOptions` with its
// operation set (section 17 of the profiles).
//
// `TVCSEngine` is the batch engine of the three tools, a `TAbsEngine` and a
// `TUpdateEngine`:
//   - check-in exports the class to its archive file in versioning mode,
//     hands the file to "VcsCheckIn", reads back the modification history
//     that the tool may have written below the History directive, deletes the
//     file and marks the class archived and current, keeping its
//     modification time (4 seconds later when a current class was checked in
//     again, which is asked about first, 1800);
//   - check-out fetches the archive file through "VcsCheckOut" and imports
//     it, replacing the class, then deletes the file; a class never checked in
//     is passed over (1806, shown as information), a class changed since its
//     check-in is asked about (1801);
//   - destroy deletes, as the options say, the class's quick documentation,
//     its generated source and header files (only files whose
//     identification line names this class; others are left and shown,
//     2100), its version information ("VcsMaintenance", asked about first,
//     1804) and the class itself (asked about, 1805), which leaves the class
//     list; the run goes on with the next class.
// While a run goes on, ZRVNVCS_DBALIAS (the active alias) and ZRVNVCS_USER
// (the current user) are in the process environment for the version-control
// tool; the end of the run removes them and unloads the library (a run that
// stops at a failure leaves that to the engine's destructor). A failure of the library is 1802 (with the tool's return code),
// 1003 or 1004. A step that fails leaves the archive file where it is.
//
// `TVCSStatusDialog` relays the progress of an engine that runs inside a
// check-in or check-out to one line of the outer dialog.
#pragma once

#include <vector>

#include "kernel/profile.h"
#include "kernel/statusdlg.h"
#include "kernel/string.h"
#include "kernel/types.h"
#include "model/absengine.h"
#include "model/enums.h"
#include "model/updateengine.h"

class TGeneratedFileNames;
class TPathname;
class TTextBlock;
class TVCSSubSystem;

class TVCSOptions : public TItemOptions {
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
    std::vector<TOptionItem> Items() override;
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

class TVCSEngine : public TAbsEngine, public TUpdateEngine {
public:
    // The options are not owned unless `flags` says so (`TAbsEngine`).
    TVCSEngine(TZorvaneDatabase* database, TVCSOptions* options, TStatusDialog* dialog, short flags);
    // Removes the variables and unloads the library when a run did not.
    ~TVCSEngine() override;

    // The text below the first History directive of the DX file at `dxPath`:
    // the lines that follow it and begin with a blank, each without the
    // blank, up to the first line that does not; null when the file holds no
    // such directive or cannot be read (owned by the caller). Check-in takes
    // the history the version-control tool wrote into the archive file so.
    static TTextBlock* ExtractHistory(const char* dxPath);

protected:
    int AfterProcessing() override;
    int BeforeProcessing() override;
    void InitStatusDialog() override;
    int ProcessClass() override;

    int PerformCheckIn();
    int PerformCheckOut();
    int PerformDestroy();
    // The class's archive file; 0 with the system's failure taken over.
    int GetDxFilename(TPathname& path);
    // Deletes the archive file (a missing one is deleted); when it cannot be,
    // the user may go on and leave it (1), or stop (0).
    int DeleteDxFile(TPathname& path);
    // Deletes the class's generated file of that kind, when it is one.
    int DeleteSource(TGeneratedFileNames* names, GENFILETYPE type, int stringId);
    // 1 when `vcs` is null or holds no failure; else its failure is taken over.
    int DiagnoseVcsError(TVCSSubSystem* vcs);

private:
    // The steps of `PerformCheckIn`.
    // The modification time the class is checked in with: its own, or, for
    // a class not modified since its last check-in that the user agrees to
    // check in again, a few seconds later.
    int CheckInModifyTime(LONG32& modifyTime);
    // Exports the class alone into its archive file; a failure stays in the
    // engine's status.
    void ExportArchiveFile(TPathname& path);
    // Hands the archive file to the version-control tool with the comment
    // the options ask for.
    int CheckInArchiveFile(TPathname& path);
    // Takes the history the tool wrote into the archive file, deletes the
    // file and marks the class archived with its check-in time.
    int UpdateCheckedInClass(TPathname& path, LONG32 modifyTime);

    int LoadVCS();
    int UnloadVCS();
    void DeleteQuickDoc();
    // The class row locked again for the update engine, after a nested engine
    // or a stored step released it.
    int RelockClass();
    // Rolls back a class entered with `ProcessOldClass`; answers 0.
    int AbandonUpdate();
    void SetEnvironment(const char* alias, const char* user);
    // Removes the variables this engine set.
    void ClearEnvironment();

    TVCSOptions* vcsOptions;
    TVCSSubSystem* vcs = nullptr;
    int environmentSet = 0;
};
