// The settings of the C++ generator, and the names of a class's generated
// files.
//
// `TCppOptions` is the options class of the code generator (profile section
// 4). Besides the generator itself, every tool that must find a class's
// generated files (the editor, file-list and capture engines) loads one from
// the same profile and asks it for the names, so that all tools agree:
//
//     TCppOptions options;
//     options.Load(system->GetUserProfile(1));
//     TPathname header;
//     options.GetFileName(header, classRecord, GENFILE_HEADER, 0);
//
// Loading departs from the general options pattern in a few items: a text
// item missing from the whole profile chain reads as the empty text (not as
// its default), the two extensions and the default call type are read and
// written without looking at the result, the line-drawing characters are
// read over the first positions of their field and never written, and an
// empty standard include is stored as "*none". `Load` answers 0 at the first
// item whose reading leaves a failure in the profile; `Save` at the first
// failed write after the third item. `GetFileName` fails only when the path
// does (status 50 for a path that is too long), with the status in the path;
// an empty name is no failure: the class has no file of that kind.
//
// `TClassFoundryOptions` is the small options class of the class foundry
// program (section 29).
#pragma once

#include <vector>

#include "codegen/tooloptions.h"
#include "kernel/nyp.h"
#include "kernel/profile.h"
#include "kernel/string.h"
#include "kernel/types.h"
#include "model/enums.h"

class TPathname;
struct TClassRecord;

// The comment kinds of the three comment-kind sets, by index.
enum COMMENTKIND : int {
    CMT_CLASS_DESCRIPTION = 0,
    CMT_HISTORY = 1,
    CMT_LINE_COMMENTS = 2,
    CMT_FUNCTION_DESCRIPTIONS = 3,
    CMT_DATA_DESCRIPTIONS = 4,
    CMT_STRUCTURING = 5,
    CMT_BLANK_LINES = 6,
    CMT_BOX_SECTIONS = 7,
    CMT_COUNT = 8
};

class TCppOptions : public TItemOptions {
public:
    enum {
        Section = 4,
        KeyCreateOutputDir = 14,
        KeyClassHeaderStyle = 15,
        KeyClassHeaderSystemDelims = 16,
        KeyClassHeaderPathFormat = 17,
        KeyDefaultCallType = 18,
        KeyDefaultIncludeStyle = 19,
        KeyHeaderExt = 20,
        KeySourceExt = 21,
        KeyDividerWidth = 22,
        KeyFractureComments = 23,
        KeyFractureDir = 24,
        KeyGenHeader = 25,
        KeyGenSource = 26,
        KeyGenFracture = 27,
        KeyHeaderComments = 28,
        KeyIndentSize = 29,
        KeyLegalTemplate = 30,
        KeyLineCommentColumn = 31,
        KeyNormalDelims = 32,
        KeyOverwriteModified = 33,
        KeySourceComments = 34,
        KeyStdInclude = 35,
        KeyStdIncludeStyle = 36,
        KeyStdIncludeSystemDelims = 37,
        KeySystemDelims = 38,
        KeyUseTabs = 39,
        KeyTabSize = 40,
        KeyDefineClassSymbols = 102,
        KeyModifiedOnly = 109,
        KeyDefaultClassModifier = 114,
        KeyInheritedTypedef = 115,
        KeyClassDefMacro = 116,
        KeyLineDrawingChars = 117,
        KeyUseLineDrawingChars = 118,
        KeyMarkReadOnly = 134,
        KeyGenMemCheck = 147,
        KeyMemCheckTemplate = 148,
        KeyOutOfLineInlines = 160,
        KeyCStyleComments = 163,
        KeyNamespace = 165,
        KeyUnixFormat = 166,
        KeyLowerCaseFileNames = 167,
        KeyLowerCaseIncludes = 168,
        KeyVoidParmList = 169,
        KeyUseNamespaceMacro = 196
    };
    // The stored form of an empty standard include.
    static constexpr const char* NoStdInclude = "*none";
    // The line-drawing characters used unless `UseLineDrawingChars` is set.
    static constexpr const char* DefaultLineDrawingChars = "-++++-|++++-||";
    enum { LineDrawingCharCount = 14 };

    // The defaults (`Reset`), with an empty fracture directory.
    TCppOptions();
    TCppOptions(const TCppOptions&) = default;
    TCppOptions& operator=(const TCppOptions&) = default;
    ~TCppOptions() override;

    // Every field to its default, except `FractureDir`, which stays.
    void Reset() override;

    // The path of one generated file of the class into `out`; `item` is the
    // function's or data item's id for the fracture kinds. With `UnixFormat`
    // or `LowerCaseFileNames` the text is adjusted and stored as it is.
    int GetFileName(TPathname& out, const TClassRecord& cls, GENFILETYPE kind, ULONG32 item) const;
    // Applies `UnixFormat` (backslashes become slashes) and the lower-case
    // option (`LowerCaseIncludes` for an include reference, else
    // `LowerCaseFileNames`) to `name`; 1 when the text changed.
    int AdjustFileName(String& name, int isInclude) const;
    // The first `n` (at most 14) line-drawing characters, no terminator.
    void GetLineDrawingChars(char* out, int n) const;

    String GetNamespace() const { return Namespace; }
    void SetNamespace(String text) { Namespace = text; }
    int GetUseNamespaceMacro() const { return UseNamespaceMacro; }
    void SetUseNamespaceMacro(int on) { UseNamespaceMacro = on; }

    char HeaderExt[5];              // default header extension
    char SourceExt[5];              // default source extension; also of every fracture file
    char DefaultCallType[64];       // call type of functions that carry none
    String LegalTemplate;           // the legal text template
    String Namespace;               // namespace round every generated item; empty: none
    String StdInclude;              // the standard include of the header; empty: none
    CONDSTYLE StdIncludeStyle;      // its inclusion symbol style
    LONG32 StdIncludeSystemDelims;  // it is written with the system delimiters
    CONDSTYLE ClassHeaderStyle;     // the header's own include guard
    PATHFMT ClassHeaderPathFormat;  // the class header's reference in source files
    LONG32 ClassHeaderSystemDelims;
    NYP CreateOutputDir;    // create a missing output directory
    NYP OverwriteModified;  // replace a file that is not an unmodified generated file
    LONG32 GenHeader;
    LONG32 GenSource;
    LONG32 GenFracture;     // one source file per function and static or global datum
    String FractureDir;     // directory of the fracture files
    INCDELIM SystemDelims;  // delimiters of system includes
    INCDELIM NormalDelims;  // delimiters of normal includes
    LONG32 HeaderComments[CMT_COUNT];
    LONG32 SourceComments[CMT_COUNT];
    LONG32 FractureComments[CMT_COUNT];
    LONG32 TabSize;
    LONG32 IndentSize;
    LONG32 UseTabs;
    LONG32 LineCommentColumn;
    LONG32 DividerWidth;            // also the column of a C-style marker's "*/"
    CONDSTYLE DefaultIncludeStyle;  // what style 1 (default) stands for
    LONG32 DefineClassSymbols;
    LONG32 ModifiedOnly;  // generate modified classes only
    LONG32 InheritedTypedef;
    LONG32 ClassDefMacro;
    LONG32 UseLineDrawingChars;
    LONG32 VoidParmList;
    LONG32 MarkReadOnly;  // mark generated files read-only
    String DefaultClassModifier;
    char LineDrawingChars[LineDrawingCharCount];  // no terminator
    LONG32 GenMemCheck;
    String MemCheckTemplate;
    LONG32 OutOfLineInlines;
    LONG32 CStyleComments;
    LONG32 UnixFormat;  // slashes in generated paths
    LONG32 LowerCaseFileNames;
    LONG32 LowerCaseIncludes;
    LONG32 UseNamespaceMacro;  // open namespaces through ZRVN_BEGIN_NAMESPACE

private:
    std::vector<TOptionItem> Items() override;
    int RawGetFileName(TPathname& out, const TClassRecord& cls, GENFILETYPE kind, ULONG32 item) const;
    // The four-character prefixes of a class's fracture files (longer for
    // class ids above 65535); each buffer holds at least 10 bytes.
    static void GetFracturePrefix(ULONG32 classId, char* fnPrefix, char* dataPrefix);
};

class TClassFoundryOptions : public TItemOptions {
public:
    enum {
        Section = 29,
        KeyRestoreDesktop = 130,
        KeySaveDesktop = 131,
        KeyRestoreSelections = 133,
        KeyBypassCommandOptions = 172
    };

    TClassFoundryOptions();
    TClassFoundryOptions(const TClassFoundryOptions&) = default;
    TClassFoundryOptions& operator=(const TClassFoundryOptions&) = default;
    ~TClassFoundryOptions() override;

    void Reset() override;

    LONG32 RestoreDesktop = 1;        // restore the desktop on entry
    LONG32 SaveDesktop = 1;           // save the desktop on exit
    LONG32 RestoreSelections = 0;     // restore the class selections
    LONG32 BypassCommandOptions = 0;  // 1: command options bypassed (Shift shows them)

private:
    std::vector<TOptionItem> Items() override;
};
