// The reader of the "zorvane:" URLs.
#include "automation/ide/barurl.h"

#include <algorithm>

#include "kernel/ascii.h"
#include "kernel/echotext.h"

namespace {

// Splits a URL into scheme, verb and class id and fills a TBarRequest, or gives the reason for
// refusing it. BarReadUrl checks the parts from left to right and leaves the number to
// ReadClassId; every refusal goes through Refuse, so the first bad part decides the message.
struct TVerbName {
    TBarVerb verb;
    const char* name;
};

const TVerbName kVerbs[] = {
    {TBarVerb::EditClass, "EditClass"},
    {TBarVerb::ClassInfo, "ClassInfo"},
    {TBarVerb::QuickDoc, "QuickDoc"},
};

const char kScheme[] = "zorvane:";
const char kParameter[] = "cid=";
// The widest class id: the repository's ids are unsigned 32-bit numbers.
const unsigned long long kMaxClassId = 4294967295ULL;
// 4294967295 has ten digits, so a longer number, leading zeros aside, is out of range.
const std::size_t kMaxDigits = 10;

// Empty text does not count as digits, which refuses both "cid=" and "cid=-".
bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                [](char c) { return SceAsciiIsDigit(static_cast<unsigned char>(c)) != 0; });
}

bool Refuse(std::string& error, const std::string& why)
{
    error = why;
    return false;
}

// The id text after "cid=": decimal digits, or "-" and digits for no class.
bool ReadClassId(std::string_view text, unsigned long& cid, std::string& error)
{
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (!AllDigits(digits))
        return Refuse(error, "the class id \"" + SceEchoText(text) + "\" is not a decimal number");
    // All zeros give npos, which min turns into the length, so substr yields an empty view: "000"
    // reads as 0, and "0042" starts at 2 and reads as 42.
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    // At most ten digits after the leading zeros, read from a short copy.
    const std::string_view significant = digits.substr(first);
    // stoull throws on empty or too large text, so it sees only one to ten digits. The 0 for a
    // longer number is never used, as the next test checks the length again.
    const unsigned long long value =
        significant.size() > kMaxDigits || significant.empty() ? 0 : std::stoull(std::string(significant));
    if (significant.size() > kMaxDigits || value > kMaxClassId)
        return Refuse(error, "the class id \"" + SceEchoText(text) + "\" is out of range");
    cid = negative ? 0 : static_cast<unsigned long>(value);
    return true;
}

}  // namespace

const char* BarVerbName(TBarVerb verb)
{
    for (const TVerbName& entry : kVerbs)
        if (entry.verb == verb)
            return entry.name;
    return "";
}

bool BarReadUrl(std::string_view url, TBarRequest& request, std::string& error)
{
    request = TBarRequest();
    if (url.compare(0, sizeof kScheme - 1, kScheme) != 0)
        return Refuse(error, "not a zorvane: URL");
    const std::size_t query = url.find('?');
    if (query == std::string_view::npos)
        return Refuse(error, "the URL has no class id");
    // In "zorvane:QuickDoc?cid=7" the scheme takes 8 characters and the '?' is at 16, which leaves
    // the 8 characters "QuickDoc".
    const std::string_view verb = url.substr(sizeof kScheme - 1, query - (sizeof kScheme - 1));
    const TVerbName* found = nullptr;
    for (const TVerbName& entry : kVerbs)
        if (verb == entry.name)
            found = &entry;
    if (found == nullptr)
        return Refuse(error, "unknown verb \"" + SceEchoText(verb) + "\"");
    const std::string_view parameters = url.substr(query + 1);
    if (parameters.compare(0, sizeof kParameter - 1, kParameter) != 0)
        return Refuse(error, "the query is not one cid parameter");
    // Everything after "cid=" must be the number, so a second parameter such as "&x=1" fails the
    // digit test.
    if (!ReadClassId(parameters.substr(sizeof kParameter - 1), request.cid, error))
        return false;
    request.verb = found->verb;
    return true;
}
