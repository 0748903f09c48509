// Member and global functions: their declarations in the class body, their
// definitions in the header, source and fracture files, exception
// specifications, constructor initializer lists and bodies.
//
// Which file receives a function in which pass, and which keywords it gets,
// is the function form table's (codegen/cppforms.h); everything else follows
// from the function's row. A declared ClassWizard handler is written on one
// line without an item heading, the way ClassWizard keeps it.
//
// The members of `TCppEngine` (codegen/cppengine.h) under "Functions":
// `GenFunction`, written in its steps (`FunctionBelongsHere`,
// `GenFunctionHeading`, `GenFunctionKeywords`, `GenFunctionName`,
// `GenFunctionRest`), the body, the exception specification and a
// constructor's initializer list (`BuildInitializerList`,
// `GenInitializerList`).
#pragma once

#include "codegen/cppengine.h"
