// The generator dictionary: named text values and the expansion of $(...)
// references in texts.
//
// `TGenDictionary` is the variable store of the template generator, of the
// build-tag expressions (names evaluate to their values), of the include-guard
// symbols and of the capture's file names. It maps case-sensitive names to
// values and expands a text in passes until a pass substitutes nothing:
//
//   $(name)          the value of `name` (a dictionary variable, else the
//                    environment variable; "?name" asks the environment only)
//   $(+name) $(-name) the value in upper or lower case (ASCII)
//   $(name[s])       the value from character s (negative: from the end)
//   $(name[s:n])     at most n characters of it
//   $(name["fmt"])   each line of the value put in place of "%s" in fmt
//   $x               the variable of the one-character name x ("$$" is "$")
//   $\ at the end    dropped; sets the continuation flag (`GetContinue`)
//
// A backslash takes the next character as it is for one pass (and is
// dropped); a backtick protects the next character for the whole expansion
// and is removed after the last pass. `AddLiteral` stores a value so that it
// comes out exactly as given.
//
// Failures follow the ESP protocol: 1401 for a name that is neither a
// variable nor an environment variable, 1402 for a malformed reference and
// for an expansion that does not settle (a variable that refers to itself,
// directly or through others), with the name as diagnostic. A failing `Expand`
// leaves the text as after its last complete pass. One thread per object.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "kernel/esp.h"
#include "kernel/string.h"
#include "kernel/types.h"

class TProfile;

class TGenDictionary : public virtual ESP {
public:
    // An expansion that still substitutes after this many passes, whose
    // text grows beyond `kMaxExpansion` bytes, that substitutes more than
    // `kMaxSubstitutions` references or writes more than `kMaxWork` bytes
    // in all its passes does not settle: a variable refers to itself. The
    // bounds keep the cost of a self-referring variable to milliseconds.
    static constexpr int kMaxPasses = 64;
    static constexpr int kMaxExpansion = 1024 * 1024;
    static constexpr int kMaxSubstitutions = 64 * 1024;
    static constexpr int kMaxWork = 4 * kMaxExpansion;

    TGenDictionary() = default;
    TGenDictionary(const TGenDictionary&) = default;
    TGenDictionary& operator=(const TGenDictionary&) = default;
    ~TGenDictionary() override = default;

    // Inserts the variable, or replaces the value of an existing one. The
    // value is expanded when referenced. A null name or value counts as empty.
    void Add(const char* name, const char* value);
    // Adds the value protected, so that expansion gives it back exactly.
    void AddLiteral(const char* name, const char* value);
    // Removes every variable.
    void Flush();

    // The value of `name` into `value` (callers pass an empty string): the
    // variable, else the environment variable with its backslashes doubled; a
    // name beginning with "?" skips the variables. Backticks of the name are
    // ignored. 0 with status 1401 (the name as diagnostic) when neither exists.
    int Lookup(const char* name, String& value);
    // The same, but the value of a variable added with `AddLiteral` comes
    // back as it was given, without its protection: protecting it again
    // then gives the same value, not a longer one.
    int LookupLiteral(const char* name, String& value);

    // Expands `text` in place; 1, or 0 with status 1401 or 1402.
    int Expand(String& text);
    // The same for a writer that streams the text: a text that fails stays
    // as `Expand` leaves it.
    int Expand(std::string& text);
    // `result` becomes `text` expanded.
    int Expand(const char* text, String& result);
    // Expands a path whose backslashes and backticks are its own (they are
    // protected first); on failure the path is unchanged.
    int ExpandFilename(String& path);
    // Set by the last `Expand` when its text ended in the continuation mark.
    int GetContinue() const { return continued; }
    // Whether names that are not variables are looked up in the environment
    // (the default); without it they fail as undefined.
    void UseEnvironment(bool on) { useEnvironment = on; }

    // The include-guard symbol patterns "_IncSymbol...".
    void AddDefaultInclusionSymbolVariables();
    // "_fullpath", "_path", "_drive", "_dir", "_primary", "_ext" and "_file"
    // of `path` (made absolute), as literals. 0 when the path cannot be made
    // absolute (the failure is taken over).
    int AddFileVariables(const char* path);
    // The date and time variables of `time` (seconds since 1970 UTC; 0 is
    // now) in local time.
    void AddTimeVariables(LONG32 time);
    // Every key of the profile section (with the profile's fallback files) as
    // a variable, its value read as a string token (quotes and escapes
    // decoded). The section by item id fails when the profile map has no name
    // for it (the profile's failure is taken over).
    int AddProfileVariables(TProfile& profile, int sectionId);
    int AddProfileVariables(TProfile& profile, const char* section);

private:
    // One pass over `text` into `out`; `substituted` counts on over the
    // references replaced, `lastName` is the name of the last one. 0 on
    // failure, also when `out` or the count passes its bound.
    int ExpandPass(const std::string& text, std::string& out, int& substituted, std::string& lastName);
    // The reference after "$(" at `pos` (moved past the ")"); its value is
    // appended to `out`.
    int ExpandReference(const std::string& text, size_t& pos, std::string& out, std::string& name);
    static void ApplyFmtSpec(const std::string& format, std::string& value);
    // The stored value of a variable named plainly (no "?", no backtick),
    // as `Lookup` would give it; null when `Lookup` has to look further.
    const std::string* StoredValue(std::string_view name) const;

    // Sets `name` to `value`, as a literal or not; a template run sets a
    // page's variables again for every page, so an entry keeps its storage.
    void Set(const char* name, std::string_view value, bool literal);

    // The file variables, and what the last `AddFileVariables` of an
    // absolute path stored in them.
    static constexpr size_t kFileVariables = 7;
    static constexpr const char* kFileVariableNames[kFileVariables] = {
        "_fullpath", "_path", "_drive", "_dir", "_primary", "_ext", "_file"};
    struct TFileVariables {
        std::string path;
        std::string values[kFileVariables];
    };
    TFileVariables lastFile;
    // True while every file variable holds, as a literal, what it was given.
    bool FileVariablesKept() const;

    // A variable's value, and whether `AddLiteral` protected it.
    struct TValue {
        std::string text;
        bool literal = false;
    };
    // Looked up by any view of a name.
    struct THash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, TValue, THash, std::equal_to<>> variables;
    // The protected form of the last literal added.
    std::string protectedValue;
    int continued = 0;
    bool useEnvironment = true;
};
