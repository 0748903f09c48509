// The fixture set of the C++ generator: six classes that together use every
// form the generator writes, so that their files can be compiled, indexed
// and timed.
//
//   TShapeBase  a class with all three access sections: a static member with
//               an initial value, a const pure virtual, a constructor whose
//               override initializes a member, an empty exception list, an
//               operator, an inline member, data and a function under the
//               build tag ZRVN_TRACE
//   TCircle     derived from TShapeBase, with a constructor whose override
//               initializes the base class
//   TPoint      a struct with an inline const member
//   TValue      a union
//   TStack      a template class <class T, int N = 8> with an operator, a
//               static member and inline members
//   ShapeUtils  a function group: global functions (normal, inline,
//               static, extern "C") and global data (initialized, static,
//               under a build tag)
//
// Every class gets the header "*.h" and the source "*.cpp"; `suffix` is
// appended to every class name (and to the names that refer to them), so
// that several sets can live in one repository.
#pragma once

#include <string>
#include <vector>

#include "support/model/class_builder.h"

namespace cppfixture {

// The number of classes of one set.
constexpr int kClasses = 6;

// The classes of one set, with the class ids firstCid, firstCid + 1, ...
std::vector<TClassBuilder> MakeSet(ULONG32 firstCid, const std::string& suffix = "");

}  // namespace cppfixture
