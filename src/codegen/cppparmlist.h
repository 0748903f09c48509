// Lists of rows in generated code: function parameters, exception types,
// initializer and data arguments, template parameters.
//
// The commas are worked out on copies of the stored texts: a row gets one
// when an untagged row follows somewhere after it, or when the next row has
// the same tag (both then share one conditional block); the last row loses
// a stored final comma. Rows in front of conditional rows of different tags
// keep their stored texts, which must then carry their own separators.
//
// The member of `TCppEngine` (codegen/cppengine.h) under "Parameter lists":
// `GenParmList`, with `GenLastParmRowEnd` for the end of the last row.
#pragma once

#include "codegen/cppengine.h"
