// The zorvane: URLs that zrvnbar reads, as a web page could fire them.
//
// Promises checked: a refusal gives a reason, which repeats no control
// character of the URL and stays short whatever the URL's length (it is
// written to a terminal); a URL read is exactly
// "zorvane:<verb>?cid=<id>" with one of the three verbs, the id decimal
// digits (with a leading "-" only for no class), so nothing but the verb and
// the number can reach the suite; a class read has an id from 1 to
// 4294967295 that its digits give back; zero and negative ids read as no
// class.
// Points the seeds reach: a class read, no class read, a URL refused.
#include <cstdint>
#include <string>
#include <string_view>

#include "automation/ide/barurl.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint classRead("a class id is read");
TFuzzPoint noClass("a zero or negative id reads as no class");
TFuzzPoint refused("a URL is refused");

void CheckRead(std::string_view url, const TBarRequest& request)
{
    const std::string prefix = std::string("zorvane:") + BarVerbName(request.verb) + "?cid=";
    FUZZ_CHECK(url.compare(0, prefix.size(), prefix) == 0, "the scheme, a verb and the one parameter");
    const std::string id(url.substr(prefix.size()));
    const bool negative = !id.empty() && id[0] == '-';
    const std::string digits = negative ? id.substr(1) : id;
    FUZZ_CHECK(!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos, "decimal digits");
    if (request.cid == 0) {
        FUZZ_CHECK(negative || std::stoull(digits) == 0, "no class only for zero or a negative id");
        noClass.Reach();
        return;
    }
    FUZZ_CHECK(!negative, "a negative id is no class");
    FUZZ_CHECK(request.cid <= 4294967295UL, "an id of 32 bits");
    FUZZ_CHECK(std::stoull(digits) == request.cid, "the id its digits give");
    classRead.Reach();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader takes a view: it is handed libFuzzer's own bytes.
    const std::string_view url = FuzzView(data, size);
    TBarRequest request;
    std::string error;
    if (!BarReadUrl(url, request, error)) {
        FuzzCheckReason(error, 400);
        refused.Reach();
        return 0;
    }
    CheckRead(url, request);
    return 0;
}
