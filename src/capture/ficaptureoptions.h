// The options of the bulk (fleet intake) capture: how include references and
// header guards of captured sources are read, how the generated file names of
// captured classes are derived, how the resulting DX file is imported and
// marked, and the indentation of captured code.
//
// A `TItemOptions` over section 37 ("Fleet Intake Options"): built with its
// defaults, loaded when a capture starts, saved from the fleet intake
// program's pages. `Load` resets first, so an item missing from the profile
// keeps its default; a read that leaves a failure in the profile (a word
// outside its enumeration list, a number that does not parse) answers 0 at
// once with the failure in the profile. An indent or tab size of 0 becomes 4
// on both load and save. All fields are public.
#pragma once

#include <vector>

#include "kernel/profile.h"
#include "kernel/string.h"
#include "kernel/types.h"
#include "model/enums.h"
#include "model/updateprotocol.h"

class TFICaptureOptions : public TItemOptions {
public:
    // What happens to the DX file (enumeration list 23).
    enum PROCESSINGSTYLE : int {
        PROCESS_IMPORT_TO_STAR_PROJECT = 0,  // import and add to the "*" project
        PROCESS_IMPORT_TO_CURRENT = 1,       // import and add to the current project
        PROCESS_DX_ONLY = 2                  // write the DX file, do not import
    };
    // How inclusion symbols are read (list 21).
    enum INCSTYLE : int {
        INC_BEST_MATCH = 0,   // determine the best match for the symbol
        INC_PREDEFINED = 1,   // convert to the predefined style `PredefinedStyle`
        INC_AS_BUILD_TAG = 2  // treat every inclusion symbol like a build tag
    };
    // How a header's guard is detected (list 22).
    enum GUARDSTYLE : int {
        GUARD_STRUCTURE = 0,  // by the file's structure
        GUARD_SYMBOL = 1,     // by the inclusion symbol style
        GUARD_POSITION = 2,   // by position
        GUARD_NONE = 3        // files have no guards
    };
    // How a generated file's name is derived (list 24). For the source file,
    // 0 means none.
    enum GENFILENAMESTYLE : int {
        NAME_FROM_SOURCE = 0,  // from the source file's name (header)
        NAME_FROM_CLASS = 1,   // from the class name
        NAME_CAPTURED = 2,     // the captured file's name
        NAME_EXPRESSION = 3    // the file name expression
    };

    enum {
        Section = 37,
        KeyIndentSize = 29,
        KeyTabSize = 40,
        KeyKeywords = 76,
        KeyOwner = 78,
        KeyExistAction = 83,
        KeyNoExistAction = 85,
        KeyDeleteDxFile = 106,
        KeyProcessingStyle = 149,
        KeyIncludeStyle = 150,
        KeyPredefinedStyle = 151,
        KeyGuardStyle = 152,
        KeyLookForClass = 153,
        KeyPreserveClassIds = 154,
        KeyHeaderNameStyle = 155,
        KeySourceNameStyle = 156,
        KeyHeaderNameExpr = 157,
        KeySourceNameExpr = 158,
        KeyDxLevel = 159,
        KeyExportSkeletons = 161,
        KeyKeepSystemIncludes = 162,
        KeyCreateFunctionGroups = 164
    };

    TFICaptureOptions();
    TFICaptureOptions(const TFICaptureOptions&) = default;
    TFICaptureOptions& operator=(const TFICaptureOptions&) = default;
    ~TFICaptureOptions() override;

    int Load(TProfile* profile) override;
    void Reset() override;
    int Save(TProfile* profile) override;

    PROCESSINGSTYLE ProcessingStyle = PROCESS_IMPORT_TO_STAR_PROJECT;
    LONG32 DeleteDxFile = 1;  // delete the DX file after the import
    INCSTYLE IncludeStyle = INC_BEST_MATCH;
    CONDSTYLE PredefinedStyle = COND_DEFAULT;  // the style of INC_PREDEFINED
    GUARDSTYLE GuardStyle = GUARD_STRUCTURE;
    LONG32 KeepSystemIncludes = 1;  // do not convert system include references
    LONG32 IndentSize = 4;
    LONG32 TabSize = 4;
    LONG32 LookForClass = 0;  // 0 always a new class, 1 look in the repository
    EXISTACTION ExistAction = EXIST_REPLACE;
    NOEXISTACTION NoExistAction = NOEXIST_CREATE;
    LONG32 PreserveClassIds = 0;
    GENFILENAMESTYLE HeaderNameStyle = NAME_CAPTURED;
    GENFILENAMESTYLE SourceNameStyle = NAME_CAPTURED;
    String HeaderNameExpr;            // empty
    String SourceNameExpr;            // "*"
    String Keywords;                  // DX keywords, at most 128 characters
    String Owner;                     // DX owner, at most 40 characters
    LONG32 DxLevel = 32767;           // 0: the V2.0 DX format
    LONG32 ExportSkeletons = 0;       // export skeleton classes
    LONG32 CreateFunctionGroups = 0;  // function groups for header/source pairs

private:
    // In the order of reading: enumerations, texts, numbers.
    std::vector<TOptionItem> Items() override;
    // The same items in the order of writing.
    std::vector<TOptionItem> SaveOrder();
    void SanityCheck();
};
