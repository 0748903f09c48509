// The program zrvnafg as a real process: while its wizard is open, another
// program finds it by its application id 2 and as any program of the suite.
#include <gtest/gtest.h>

#include "support/appframe/program_found.h"

namespace {

TEST(AFGProgram, OthersFindTheWizardByItsIdAndAsAnyProgram)
{
    programfound::ExpectFoundByItsIdAndAsAnyProgram("zrvnafg", ZRVNAPP_AFG);
}

}  // namespace
