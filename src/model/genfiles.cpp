/*
 * Makes name objects through one factory shared by the whole program.
 */
#include "model/genfiles.h"

namespace {

TGeneratedFileNames::Factory theFactory = nullptr;

}  // namespace

TGeneratedFileNames* TGeneratedFileNames::Create()
{
    // Callers get null until `SetFactory` has run.
    return theFactory != nullptr ? theFactory() : nullptr;
}

void TGeneratedFileNames::SetFactory(Factory factory)
{
    theFactory = factory;
}
