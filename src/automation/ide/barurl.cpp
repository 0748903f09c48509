// The reader of the "zorvane:" URLs.
#include "automation/ide/barurl.h"

#include <algorithm>

#include "kernel/ascii.h"

namespace {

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
const std::size_t kMaxDigits = 10;

bool AllDigits(const std::string& text)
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
bool ReadClassId(const std::string& text, unsigned long& cid, std::string& error)
{
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    if (!AllDigits(digits))
        return Refuse(error, "the class id \"" + text + "\" is not a decimal number");
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    if (digits.size() - first > kMaxDigits || std::stoull(digits) > kMaxClassId)
        return Refuse(error, "the class id \"" + text + "\" is out of range");
    cid = negative ? 0 : static_cast<unsigned long>(std::stoull(digits));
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

bool BarReadUrl(const std::string& url, TBarRequest& request, std::string& error)
{
    request = TBarRequest();
    if (url.compare(0, sizeof kScheme - 1, kScheme) != 0)
        return Refuse(error, "not a zorvane: URL");
    const std::size_t query = url.find('?');
    if (query == std::string::npos)
        return Refuse(error, "the URL has no class id");
    const std::string verb = url.substr(sizeof kScheme - 1, query - (sizeof kScheme - 1));
    const TVerbName* found = nullptr;
    for (const TVerbName& entry : kVerbs)
        if (verb == entry.name)
            found = &entry;
    if (found == nullptr)
        return Refuse(error, "unknown verb \"" + verb + "\"");
    const std::string parameters = url.substr(query + 1);
    if (parameters.compare(0, sizeof kParameter - 1, kParameter) != 0)
        return Refuse(error, "the query is not one cid parameter");
    if (!ReadClassId(parameters.substr(sizeof kParameter - 1), request.cid, error))
        return false;
    request.verb = found->verb;
    return true;
}
