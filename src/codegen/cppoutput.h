// The output primitives of the C++ generator: indentation, blank lines,
// comments in both comment styles, round-trip markers, dividers, box and
// section comments, comment and code blocks from text items, custom code,
// the class description, history and legal text, and templates.
//
// The members of `TCppEngine` (codegen/cppengine.h) under "Layout
// primitives" and "Comments and markers": every line of a generated file is
// written through them.
#pragma once

#include "codegen/cppengine.h"
