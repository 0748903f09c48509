// The preprocessor output of the C++ generator: include guards, include
// lists, the standard and class includes, #define lines and the special
// symbols, namespaces, the source preamble, build-tag conditionals and the
// class scope.
//
// The members of `TCppEngine` (codegen/cppengine.h) under "Includes and
// preprocessor lines", "Build tags" and "Class scope".
#pragma once

#include "codegen/cppengine.h"
