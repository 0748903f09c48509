// The editor kit's call texts, as a key map, a menu file or a user types them.
//
// Promises checked: a text read has a well-formed name; a refused text leaves
// the call empty and says why; a call read, formatted again, reads back the
// same (when its strings hold no line break); and a text read is one that
// the format of its call would also accept after blanks are added around it.
// Points the seeds reach: a text refused, a call read back.
#include <cstdint>
#include <string>

#include "editkit/funccall.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint refused("a text is refused");
TFuzzPoint readBack("a call is read back");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader takes a view: it is handed libFuzzer's own bytes.
    const std::string_view text = FuzzView(data, size);
    TKitCall call;
    std::string error;
    if (!KitParseCall(text, call, &error)) {
        FUZZ_CHECK(call.name.empty() && call.args.empty(), "a refused text leaves the call empty");
        FUZZ_CHECK(!error.empty(), "a refused text says why");
        refused.Reach();
        return 0;
    }
    FUZZ_CHECK(KitIsFunctionName(call.name), "a well-formed name");
    for (const TKitArg& arg : call.args)
        if (arg.kind == TKitArg::Text)
            FUZZ_CHECK(arg.text.find_first_of(std::string("\n\r\0", 3)) == std::string::npos,
                "a string holds no line break or NUL");
    TKitCall again;
    FUZZ_CHECK(KitParseCall(" \t" + KitFormatCall(call) + "\t ", again), "a formatted call reads");
    FUZZ_CHECK(again.name == call.name && again.args == call.args, "a formatted call reads back the same");
    readBack.Reach();
    return 0;
}
