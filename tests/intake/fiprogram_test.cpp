// The program ZrvnFI as a real process: while its frame is open, another
// program finds it by its application id 4 and as any program of the suite.
#include <gtest/gtest.h>

#include "support/appframe/program_found.h"

namespace {

TEST(FIProgram, OthersFindTheFrameByItsIdAndAsAnyProgram)
{
    programfound::ExpectFoundByItsIdAndAsAnyProgram("ZrvnFI", ZRVNAPP_INTAKE);
}

}  // namespace
