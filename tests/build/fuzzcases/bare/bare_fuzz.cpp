// A fuzz target that checks nothing it names: the check of the targets'
// promises must refuse it.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t)
{
    return 0;
}
