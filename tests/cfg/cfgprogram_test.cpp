// The program zrvncfg as a real process: while its dialog is open, another
// program finds it by its application id 3 and as any program of the suite.
#include <gtest/gtest.h>

#include "support/appframe/program_found.h"

namespace {

TEST(CfgProgram, OthersFindTheDialogByItsIdAndAsAnyProgram)
{
    programfound::ExpectFoundByItsIdAndAsAnyProgram("zrvncfg", ZRVNAPP_CONFIG);
}

}  // namespace
