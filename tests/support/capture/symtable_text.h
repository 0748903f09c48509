// A capture symbol table printed as text, for assertions and failure
// messages.
//
// Files and classes are sorted (files by their file part, classes by
// qualified name, then build tag, then class id); the items of a class keep
// their list order, which is part of what the table says. Registered texts
// are read back and shown line by line after "| ". File names are shown
// without their folder, so the text does not depend on the scratch folder.
//
//     header a.h id=0
//       include "b.h" style=0 tag=X
//       custom 1
//         | int x;
//     class CFoo class id=7 ns=N tag=T header=a.h source=- declared mfc=3 message-map
//       base public virtual B
//       function void Draw(CDC* pDC=NULL) declared inline public normal
//         message ON_WM_PAINT()
//         body
//           | return;
//       map BEGIN_INTERFACE_MAP(CFoo, CCmdTarget) in-header
//         block
//           | BEGIN_INTERFACE_MAP(CFoo, CCmdTarget)
//       data int $m_n declared private
//
// A class's own fields appear only when set (a namespace, a tag, a flag).
#pragma once

#include <string>

class TCaptureSymbolTable;

std::string SymbolTableText(TCaptureSymbolTable& table);

// The text labelled `label` ("description", "history", "body"...) of the
// first line of `dump` that begins with `item` after its indentation, its
// lines joined by line breaks; "<none>" when the item has no such text,
// "<no item>" when no line begins with `item`.
std::string ItemText(const std::string& dump, const std::string& item, const char* label = "description");
