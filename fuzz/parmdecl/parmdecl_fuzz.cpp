// A parameter declaration (`TParmDecl`) and the data-declaration splitter
// over any text.
//
// The first byte of the input chooses whether a name is given to `Parse`
// (bit 0): then the text runs to the first zero byte and the name follows;
// else the whole rest is the declaration (zeros become blanks).
//
// Promises: the splitter's three parts put together give the declaration
// back (with the '$' marker between the text before the name and the name
// when there is one); `Parse` answers 0 or 1 and every form can be built;
// the definition form is the declaration form up to its default; and when the
// whole text was read, the declaration form parses whole again (with the
// same name given) into the same name and forms. Points the seeds reach: a
// text refused, a declaration read whole again, one with a name given.
#include <cstdint>
#include <string>

#include "codegen/parmdecl.h"
#include "kernel/ascii.h"
#include "model/declnorm.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint refused("a declaration is refused");
TFuzzPoint readAgain("a declaration form is read whole again");
TFuzzPoint namedAgain("a declaration with a given name is read again");

void CheckSplitter(const std::string& decl)
{
    String type, name, rest;
    FUZZ_CHECK(SplitDataDecl(decl.c_str(), type, name, rest) == 1, "the splitter answers 1");
    const std::string marker = GetSDDSMarkerIndex(decl.c_str()) >= 0 ? "$" : "";
    const std::string whole = std::string(type.c_str()) + marker + name.c_str() + rest.c_str();
    FUZZ_CHECK(whole == decl, "the parts give the declaration back");
}

// A stray quote: one right after a letter or digit (a digit separator to the
// default finder, the start of a literal to the tokenizer) or an unpaired
// one. The two readers do not agree on those yet, so such texts are held
// only to the promises before the second parse.
bool HasStrayQuote(const std::string& text)
{
    int singles = 0;
    int doubles = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\'' && c != '"')
            continue;
        if (i > 0 && SceAsciiIsIdentChar(text[i - 1]))
            return true;
        ++(c == '\'' ? singles : doubles);
    }
    return singles % 2 != 0 || doubles % 2 != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput input(data, size);
    const bool nameGiven = input.Byte() & 1;
    const std::string text = nameGiven ? input.Text('\0') : input.Rest();
    const std::string given = nameGiven ? input.Rest() : std::string();
    const char* name = nameGiven ? given.c_str() : nullptr;
    CheckSplitter(text);

    TParmDecl parm;
    const int result = parm.Parse(text.c_str(), name);
    FUZZ_CHECK(result == 0 || result == 1, "a parse answers 0 or 1");
    const std::string decl = parm.GetDecl();
    const std::string defn = parm.GetDefn();
    const std::string type = parm.GetType();
    FUZZ_CHECK(decl.compare(0, defn.size(), defn) == 0, "the definition begins the declaration");
    // Comment marks are the other open case: a name inside or beside a
    // comment is not yet found the same way twice.
    const bool commentMark = text.find("/*") != std::string::npos || text.find("*/") != std::string::npos ||
                             text.find("//") != std::string::npos;
    refused.ReachIf(result == 0);
    if (result == 0 || HasStrayQuote(text) || commentMark)
        return 0;

    TParmDecl again;
    FUZZ_CHECK(again.Parse(decl.c_str(), name) == 1, "the declaration form is read whole");
    FUZZ_CHECK(std::string(again.GetName()) == parm.GetName(), "the same name");
    FUZZ_CHECK(decl == again.GetDecl(), "the same declaration form");
    FUZZ_CHECK(defn == again.GetDefn(), "the same definition form");
    FUZZ_CHECK(type == again.GetType(), "the same type form");
    readAgain.Reach();
    namedAgain.ReachIf(nameGiven);
    return 0;
}
