// The option classes of the batch tools and of the class composer program
// that are not kept with an engine of their own: capture, the composer's own
// settings, opening sources in the editor, and file lists.
//
// Each is a `TItemOptions`: built with its defaults, loaded from a profile when
// its tool starts, edited on the tool's options sheet and saved back when the
// user confirms the sheet with saving requested. Items are addressed by id
// (section * 500 + key); the profile map names them. All fields are public:
// engines, programs and option pages read and set them directly. `Load`
// resets first, so an item missing from the profile keeps its default; a
// read that leaves a failure in the profile (a word that the enumeration list
// does not hold, a number that does not parse) answers 0 at once and the
// failure stays in the profile. `Save` stops at the first failed write.
#pragma once

#include <vector>

#include "kernel/nyp.h"
#include "kernel/profile.h"
#include "kernel/string.h"
#include "kernel/types.h"

class TSystem;

// How a listed file's path is written (enumeration list 4).
enum PATHFMT : LONG32 {
    PATHFMT_AS_GIVEN = 0,   // as the class's file name gives it
    PATHFMT_FULL_PATH = 1,  // the full path
    PATHFMT_FILE_NAME = 2   // the file name alone
};

// The capture tool's options (section 25).
class TCaptureOptions : public TItemOptions {
public:
    enum {
        Section = 25,
        KeyCreateOutputDir = 103,
        KeyCaptureHeader = 104,
        KeyCaptureSource = 105,
        KeyDeleteOnImport = 106,
        KeyCaptureFile = 107,
        KeyImportIntoDatabase = 108,
        KeyModifiedOnly = 109,
        KeyOverwriteExisting = 110,
        KeyUpdateTimestamps = 111
    };

    TCaptureOptions();
    TCaptureOptions(const TCaptureOptions&) = default;
    TCaptureOptions& operator=(const TCaptureOptions&) = default;
    ~TCaptureOptions() override;

    void Reset() override;

    // Whether the capture engine uses the fleet intake tool: the number
    // "UseFleetIntakeTool" of the section "Capture Options" of the project
    // profile (the user profile when no project is set), 1 when missing. A
    // value that cannot be read is shown as information and the default
    // stands.
    static int UseFleetIntakeTool(TSystem* system);

    NYP CreateOutputDir = Prompt;    // create the capture file's missing directory
    NYP OverwriteExisting = Prompt;  // overwrite an existing capture file
    LONG32 CaptureHeader = 1;        // capture header files
    LONG32 CaptureSource = 1;        // capture source files
    LONG32 DeleteOnImport = 1;       // delete the capture file after the import
    LONG32 ImportIntoDatabase = 1;   // import the capture file into the repository
    LONG32 ModifiedOnly = 1;         // capture modified files only
    LONG32 UpdateTimestamps = 1;     // update the classes' time stamps
    String CaptureFile;              // the capture (DX) file, "_capture.dx"

private:
    std::vector<TOptionItem> Items() override;
};

// The class composer program's own settings (section 28).
class TClassComposerOptions : public TItemOptions {
public:
    enum {
        Section = 28,
        KeyRestoreDesktop = 130,
        KeySaveDesktop = 131,
        KeyTreeExpansion = 132,
        KeyAdvancedInspectorMenus = 170,
        KeySyncExternalEdits = 171,
        KeyBypassCommandOptions = 172,
        KeyProcessAllOpenClasses = 173
    };
    // Values of `TreeExpansion`.
    enum { ExpandNone = 0, ExpandFirstLevel = 1, ExpandAll = 2 };

    TClassComposerOptions();
    TClassComposerOptions(const TClassComposerOptions&) = default;
    TClassComposerOptions& operator=(const TClassComposerOptions&) = default;
    ~TClassComposerOptions() override;

    void Reset() override;

    LONG32 RestoreDesktop = 1;          // restore the desktop on entry
    LONG32 SaveDesktop = 1;             // save the desktop on exit
    LONG32 AdvancedInspectorMenus = 0;  // inspector menus keep their advanced items
    LONG32 BypassCommandOptions = 0;    // 1: command options bypassed (Shift shows them)
    LONG32 ProcessAllOpenClasses = 0;   // 1: commands process all open classes (Ctrl: the active one)
    LONG32 SyncExternalEdits = 1;       // synchronise with external edits
    LONG32 TreeExpansion = ExpandNone;  // class tree expansion when a class opens

private:
    std::vector<TOptionItem> Items() override;
};

// The options of opening sources in the editor (section 21).
class TEditorOptions : public TItemOptions {
public:
    enum {
        Section = 21,
        KeyCheckTimestamps = 97,
        KeyHeaderFiles = 98,
        KeySourceFiles = 99,
        KeyMaxFilesNoWarning = 100,
        KeyWarnMissing = 101
    };

    TEditorOptions();
    TEditorOptions(const TEditorOptions&) = default;
    TEditorOptions& operator=(const TEditorOptions&) = default;
    ~TEditorOptions() override;

    void Reset() override;

    LONG32 HeaderFiles = 1;         // open the header files
    LONG32 SourceFiles = 1;         // open the source files
    LONG32 CheckTimestamps = 1;     // check file time stamps against the class
    LONG32 WarnMissing = 1;         // warn about missing files
    LONG32 MaxFilesNoWarning = 20;  // more files than this: ask first

private:
    std::vector<TOptionItem> Items() override;
};

// The options of file lists (section 27).
class TFileListOptions : public TItemOptions {
public:
    enum {
        Section = 27,
        KeyCreateOutputDir = 14,
        KeyOverwriteOutput = 33,
        KeyOutputFile = 63,
        KeyIncludeComments = 125,
        KeyIncludeDxFiles = 126,
        KeyIncludeHeaderFiles = 127,
        KeyIncludeSourceFiles = 128,
        KeyPathFormat = 129
    };

    TFileListOptions();
    TFileListOptions(const TFileListOptions&) = default;
    TFileListOptions& operator=(const TFileListOptions&) = default;
    ~TFileListOptions() override;

    void Reset() override;

    String OutputFile;                       // the list file (history "_FileList")
    PATHFMT PathFormat = PATHFMT_FULL_PATH;  // how the listed files are written
    NYP CreateOutputDir = Prompt;            // create the output directory
    NYP OverwriteOutput = Prompt;            // overwrite the output file
    LONG32 IncludeComments = 0;              // comments in the generated file
    LONG32 IncludeDxFiles = 0;               // list the DX file names
    LONG32 IncludeHeaderFiles = 0;           // list the header file names
    LONG32 IncludeSourceFiles = 0;           // list the source file names

private:
    std::vector<TOptionItem> Items() override;
};
