// The blocks of MFC, ClassWizard and OWL classes: the MFC declaration and
// implementation macros with the message map, the ClassWizard blocks of the
// class body ("//{{AFX_..." markers that Developer Studio's ClassWizard
// reads and maintains, and that capture reads back), and the OWL response
// table with its base-class symbols.
//
// A class is treated as a ClassWizard class only while the structuring
// comments of the file being written are on; otherwise its ClassWizard
// items are ordinary members with item headings.
//
// The members of `TCppEngine` (codegen/cppengine.h) under "MFC, ClassWizard
// and OWL blocks", with the private helpers of that group.
#pragma once

#include "codegen/cppengine.h"
