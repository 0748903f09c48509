// The "zorvane:" URLs that the class pages of the web link and zrvnbar
// handles: "zorvane:<verb>?cid=<id>", the verb one of EditClass, ClassInfo
// and QuickDoc, the class id decimal digits up to 4294967295.
//
// A web page can fire the scheme with any text, so the reader is strict:
// exactly the scheme, one of the three verbs, a query of exactly one
// parameter "cid", no fragment, no percent-encoding, no sign but a leading
// "-" of a negative id. Anything else is refused with the reason, and then
// nothing is sent. An id of zero or a negative one is read as no class (id
// 0): the suite is not asked at all, as a page without a class id asks
// nothing. Only the verb and the number reach the suite.
#pragma once

#include <string>
#include <string_view>

enum class TBarVerb { EditClass, ClassInfo, QuickDoc };

struct TBarRequest {
    TBarVerb verb = TBarVerb::EditClass;
    unsigned long cid = 0;  // 0: no class, nothing to do
};

// Reads `url`; false with the reason in `error` when it is refused.
bool BarReadUrl(std::string_view url, TBarRequest& request, std::string& error);
// The verb as the URL spells it.
const char* BarVerbName(TBarVerb verb);
