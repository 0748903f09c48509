/*
 * A namespace-scope object installs the `TCppFileNames` factory in its constructor and clears it
 * in its destructor, so no explicit call is needed.
 */
#include "codegen/genfilenames.h"

#include "kernel/pathname.h"
#include "model/classrecord.h"

namespace {

TGeneratedFileNames* MakeFileNames()
{
    return new TCppFileNames;
}

struct TFileNamesRegistrar {
    TFileNamesRegistrar() { TGeneratedFileNames::SetFactory(&MakeFileNames); }
    ~TFileNamesRegistrar() { TGeneratedFileNames::SetFactory(nullptr); }
} registrar;

}  // namespace
