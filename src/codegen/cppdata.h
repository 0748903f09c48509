// Data items: member data declared in the class body, the definitions of
// static member data in the source, and global data declared in the header
// and defined in the source, with their keywords, the "EXTERN" prefixes, the
// class scope inserted into a static member's definition and the three
// initializers (an initial value in the declaration text, an argument list,
// a braced text block).
//
// Which file receives an item in which pass is the data form table's
// (codegen/cppforms.h). A global whose declaration text holds its initial
// value is written whole in the header, and never in a source file.
//
// The members of `TCppEngine` (codegen/cppengine.h) under "Data items":
// `GenDataItem`, written in its steps: the item heading, the declaration
// (`GenDataDeclaration`) and the initializer with the end of the item
// (`GenDataInitializer`).
#pragma once

#include "codegen/cppengine.h"
