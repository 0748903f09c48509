// Inclusion symbols: the include-guard symbols of the conditional-inclusion
// styles.
//
// `TIncludeSymbolUtility` makes the symbol that guards a file in a style
// (`GetIncludeSymbol`) and, the other way round, tells which style produced a
// symbol found in a source file (`MatchCondStyle`, for the capture). Each
// style 2 to 6 has a pattern variable in the utility's generator dictionary:
//
//     style 2  _IncSymbolZorvane1 ($(+_primary)_INCLUDED, for ".h" files)
//              _IncSymbolZorvane2 ($(+_primary)_$(+_ext[1])_INCLUDED, others)
//     style 3  _IncSymbolBorland  (__$(+_primary)_H)
//     style 4  _IncSymbolMicrosoft (_INC_$(+_primary))
//     style 5  _IncSymbolCustom1  (_$(+_primary)_INCLUDED)
//     style 6  _IncSymbolCustom2  ($(+_primary)_H)
//
// The keys of profile section 7 ("Template Variables") of the project profile
// (else the user profile) are added after the defaults, so a key with a
// pattern's name replaces it. The expanded pattern becomes a C identifier: a
// leading digit gets "_" in front, every other character that is neither a
// letter nor a digit becomes "_". "foo.h" gives FOO_INCLUDED in style 2.
//
// Failures follow the ESP protocol: 666 for a style outside 2 to 6 (location
// "GetIncludeSymbol()"), the dictionary's 1401 and 1402 for a pattern that
// does not expand, 1028 for one that expands to nothing. A utility whose
// `Init` failed has no patterns: it keeps that failure, and its symbol
// operations fail instead of producing a symbol.
#pragma once

#include "kernel/esp.h"
#include "kernel/string.h"
#include "model/enums.h"

class TGenDictionary;
class TSystem;

class TIncludeSymbolUtility : public virtual ESP {
public:
    // Builds and calls `Init`.
    explicit TIncludeSymbolUtility(TSystem* system);
    // Without system or patterns.
    TIncludeSymbolUtility();
    TIncludeSymbolUtility(const TIncludeSymbolUtility&) = delete;
    TIncludeSymbolUtility& operator=(const TIncludeSymbolUtility&) = delete;
    ~TIncludeSymbolUtility() override;

    // A new dictionary with the default patterns and the variables of
    // section 7 of the system's project (else user) profile. On failure the
    // failure is taken over and the utility holds no dictionary.
    int Init(TSystem* system);
    // Deletes the dictionary.
    void Reset();

    // The symbol of `file` (given bare, in double quotes or in angle
    // brackets) in `style`; `defaultExt` (may be null) is given to a file
    // without extension.
    int GetIncludeSymbol(CONDSTYLE style, const char* file, const char* defaultExt, String& symbol);
    // The lowest style 2 to 6 whose symbol of `file` equals `symbol`
    // exactly. 0 when none does (no failure left), or with the failure kept
    // when a symbol cannot be made. `defaultExt` (may be null) is given to a
    // file without extension, as the generator gives its header extension:
    // `<vector>` guarded by the generator is VECTOR_INCLUDED, not the
    // VECTOR__INCLUDED of an empty extension.
    int MatchCondStyle(const char* symbol, const char* file, CONDSTYLE& style, const char* defaultExt = nullptr);

private:
    TSystem* system = nullptr;
    TGenDictionary* dictionary = nullptr;
};
