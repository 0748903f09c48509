// Class references ("+Widget@26;40,120") as project files, batch lists and
// the DX class directive carry them.
//
// Promises: `Parse` answers 0 or 1; a reference that parses is written, with
// its mark and either separator, into a text that parses into the same
// reference (its position when both coordinates are given: -1 is "not
// given"); a name that `CarriesName` accepts is written without a mark,
// with and without its class id, into texts that read back with it.
// Points the seeds reach: a reference written and read back, a carried name
// read back.
#include <cstdint>
#include <string>

#include "kernel/string.h"
#include "model/classref.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint referenceRead("a reference is written and read back");
TFuzzPoint nameCarried("a carried name is read back");

bool Same(const TClassRef& a, const TClassRef& b)
{
    const bool placed = a.nPosX != -1 && a.nPosY != -1;
    return std::string(a.strClassName.c_str()) == b.strClassName.c_str() && a.cid == b.cid &&
           a.bSelected == b.bSelected &&
           (placed ? b.nPosX == a.nPosX && b.nPosY == a.nPosY : b.nPosX == -1 && b.nPosY == -1);
}

void CheckWritten(const TClassRef& ref, char separator)
{
    String text;
    ref.Unparse(text, separator, 1);
    TClassRef again;
    FUZZ_CHECK(again.Parse(text) == 1, "a written reference parses");
    FUZZ_CHECK(Same(ref, again), "into the same reference");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput input(data, size);
    const std::string text = input.Rest();
    TClassRef ref;
    const int result = ref.Parse(text.c_str());
    FUZZ_CHECK(result == 0 || result == 1, "a parse answers 0 or 1");
    if (result == 1) {
        CheckWritten(ref, '@');
        CheckWritten(ref, '\t');
        referenceRead.Reach();
    }
    // The text as a class name.
    if (TClassRef::CarriesName(text.c_str())) {
        TClassRef named;
        named.strClassName = text.c_str();
        for (ULONG32 id : {0u, 4294967295u}) {
            named.cid = id;
            String written;
            named.Unparse(written, '@', 0);
            TClassRef again;
            FUZZ_CHECK(again.Parse(written) == 1, "a carried name's reference parses");
            FUZZ_CHECK(std::string(again.strClassName.c_str()) == text && again.cid == id, "with the name and id");
        }
        nameCarried.Reach();
    }
    return 0;
}
