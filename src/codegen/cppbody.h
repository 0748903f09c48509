// The class declaration of the class header: the marker, the _CLASSDEF
// macro, the template line, the class head with its bases, the type
// definition of the first base, the MFC and OWL declaration blocks, the
// friends, the access sections with their custom code, data and functions,
// and the ClassWizard blocks; and the loops over the data items and
// functions that the file layouts call in their sections.
//
// The separators of a list of bases stay valid whichever of its tagged
// bases are left out (codegen/taggedlist.h).
//
// Labels of the access sections come from the protection context, written
// lazily by the first write of a section (`SyncOut`), so a section in which
// nothing is written has no label. The lines before the access context is
// entered (typedef, MFC and OWL macros, friends) fall under the class key's
// default access and carry no label.
//
// The members of `TCppEngine` (codegen/cppengine.h) under "Body generation:
// the class declaration": `GenClassDef` with the writers it calls (template
// line, bases, inherited typedef, friends, access sections and their data
// and function loops), and the loops over global data, static member data,
// global functions and member function definitions that the file layouts
// call.
#pragma once

#include "codegen/cppengine.h"
