// The form words of generated functions and data items.
//
// Which file receives a function or a data item, and which keywords and
// parts its text has, is looked up in one table of form words per item kind,
// indexed by the item's kind bits and the pass (declaration 0, definition
// 1). The tables are data that the stored repositories' generated files rely
// on, quirks included: a static inline global function is written with
// "inline" and without "static" in the source, and static member data of a
// template class get no definition.
#pragma once

namespace CppForm {

enum : int {
    Source = 0x001,        // written when the current file is a source or fracture file
    Header = 0x002,        // written when the current file is the header
    Inline = 0x004,        // "inline "
    Virtual = 0x008,       // "virtual " (virtual or pure), "explicit " (explicit constructor)
    Static = 0x010,        // "static "
    Template = 0x020,      // the class's template parameter list before the item
    Extern = 0x040,        // "EXTERN_C " (extern "C" functions); for data "EXTERN " or "EXTERN_C "
    Scope = 0x080,         // the scope prefix before the name
    Initializer = 0x100,   // data: the item's initializer
    DefnInDecl = 0x200,    // functions: the declaration pass writes the whole definition
    NoDescription = 0x400  // functions: the description text is left out of the heading
};

// Index 16 G + 8 I + 4 S + 2 T + D: global, inline, static function type,
// template class, definition pass.
int FunctionForm(int global, int isInline, int isStatic, int isTemplate, int definition);
// Index 8 G + 4 S + 2 T + D: global, static, template class, definition pass.
int DataForm(int global, int isStatic, int isTemplate, int definition);

}  // namespace CppForm
