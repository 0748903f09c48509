/*
 * Makes include-guard symbols by expanding a per-style pattern over the variables of a file name,
 * then forcing the result into a C identifier. `Init` fills the dictionary that holds the
 * patterns, and `GetIncludeSymbol` adds each file's variables to that same dictionary before
 * expanding. `MatchCondStyle` works backwards by making the symbol of one style after another and
 * comparing.
 */
#include "codegen/includesym.h"

#include <cstring>

#include "kernel/ascii.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/dictionary.h"

namespace {

constexpr int kTemplateVariablesSection = 7;
constexpr const char* kLocation = "GetIncludeSymbol()";

const char* PatternVariable(CONDSTYLE style, int isHeader)
{
    switch (style) {
    case COND_ZORVANE:
        return isHeader ? "_IncSymbolZorvane1" : "_IncSymbolZorvane2";
    case COND_BORLAND:
        return "_IncSymbolBorland";
    case COND_MICROSOFT:
        return "_IncSymbolMicrosoft";
    case COND_CUSTOM1:
        return "_IncSymbolCustom1";
    case COND_CUSTOM2:
        return "_IncSymbolCustom2";
    // The null answer is what `GetIncludeSymbol` turns into the failure for an unknown style.
    default:
        return nullptr;
    }
}

// The expansion as a C identifier.
String MakeIdentifier(const String& text)
{
    String symbol;
    // For a file "3d.h" the text 3D_INCLUDED becomes _3D_INCLUDED.
    if (SceAsciiIsDigit(text.Char(0)))
        symbol += '_';
    for (int i = 0; i < text.Len(); ++i)
        symbol += SceAsciiIsAlnum(static_cast<unsigned char>(text.Char(i))) ? text.Char(i) : '_';
    return symbol;
}

}  // namespace

TIncludeSymbolUtility::TIncludeSymbolUtility(TSystem* owner)
{
    Init(owner);
}

TIncludeSymbolUtility::TIncludeSymbolUtility() = default;

TIncludeSymbolUtility::~TIncludeSymbolUtility()
{
    Reset();
}

void TIncludeSymbolUtility::Reset()
{
    delete dictionary;
    dictionary = nullptr;
}

int TIncludeSymbolUtility::Init(TSystem* owner)
{
    Reset();
    auto* patterns = new TGenDictionary;
    patterns->AddDefaultInclusionSymbolVariables();
    TProfile* profile = owner != nullptr ? owner->GetUserProfile(1) : nullptr;
    if (profile != nullptr && !patterns->AddProfileVariables(*profile, kTemplateVariablesSection)) {
        // The failure lives in the new dictionary, so it is taken over before the delete. `Reset`
        // has already run, so the utility is left without patterns.
        TheFailure(*patterns);
        delete patterns;
        return 0;
    }
    system = owner;
    dictionary = patterns;
    return 1;
}

int TIncludeSymbolUtility::GetIncludeSymbol(CONDSTYLE style, const char* file, const char* defaultExt, String& symbol)
{
    if (dictionary == nullptr) {
        // Without patterns there is no symbol to give; the failure of `Init`,
        // when it is still here, says why.
        return Error() ? 0 : Fail(ESP_INTERNAL_ERROR, "no inclusion symbol patterns", kLocation);
    }
    String name(file);
    if (name.Char(0) == '"' || name.Char(0) == '<') {
        name.Delete(0, 1);
        name.Delete(-1, 1);
    }
    TPathname path(name);
    if (defaultExt != nullptr)
        path.DefExt(defaultExt);
    // Tested after the default extension is applied, so a bare name given ".h" counts as a header.
    // The comparison is case-sensitive: ".H" and ".hpp" take the pattern for other files.
    const int isHeader = std::strcmp(path.Ext(), ".h") == 0;
    if (!dictionary->AddFileVariables(path))
        return TheFailure(*dictionary);
    const char* variable = PatternVariable(style, isHeader);
    if (variable == nullptr) {
        String diagnostic("style ");
        diagnostic << static_cast<int>(style);
        return Fail(ESP_INTERNAL_ERROR, diagnostic, kLocation);
    }
    String pattern;
    if (!dictionary->Lookup(variable, pattern))
        return TheFailure(*dictionary);
    String expanded;
    if (!dictionary->Expand(pattern, expanded))
        return TheFailure(*dictionary);
    // An empty expansion would make an empty symbol, so the pattern variable's name is reported
    // instead.
    if (expanded.IsNull())
        return Fail(ESP_INVALID_INPUT, variable, kLocation);
    symbol = MakeIdentifier(expanded);
    return 1;
}

int TIncludeSymbolUtility::MatchCondStyle(
    const char* symbol, const char* file, CONDSTYLE& style, const char* defaultExt)
{
    // The order decides between styles that give the same symbol. With the default patterns "3d.h"
    // is _3D_INCLUDED in styles 2 and 5, and style 2 is answered.
    for (int s = COND_ZORVANE; s <= COND_CUSTOM2; ++s) {
        String candidate;
        if (!GetIncludeSymbol(static_cast<CONDSTYLE>(s), file, defaultExt, candidate))
            return 0;
        if (candidate == symbol) {
            style = static_cast<CONDSTYLE>(s);
            return 1;
        }
    }
    // Leaves 0 without a failure, which is how a caller tells "no style matches" from a symbol
    // that could not be made.
    ClearError();
    return 0;
}
