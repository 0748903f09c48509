// The program zrvnfoundry as a real process: while it runs, another program
// finds it by its application id 1 and as any program of the suite.
#include <gtest/gtest.h>

#include "support/appframe/program_found.h"

namespace {

TEST(FoundryProgram, OthersFindItByItsIdAndAsAnyProgram)
{
    programfound::ExpectFoundByItsIdAndAsAnyProgram("zrvnfoundry", ZRVNAPP_FOUNDRY);
}

}  // namespace
