// Records of one class of the web, filled in the tests of the class pages as
// the web update engine fills them from a DX stream: texts that the records
// hold escaped are given escaped, names as they stand.
//
//     TClassContainer cls;
//     SetClass(cls, "TShape", 7);
//     TFunctionContainer& draw = AddFunction(cls, "Draw", 12, 2);
//     AddEntry(draw.parms, "int x", "the left");
//     SetLines(cls.history, {"first", "second"});
#pragma once

#include <initializer_list>

#include "docgen/webrecords.h"

// The class's name, id and type.
void SetClass(TClassContainer& cls, const char* name, ULONG32 classId, int classType = 0);

// Appends an entry to `list`.
TEntryContainer& AddEntry(
    TOwnedList<TEntryContainer>& list, const char* text, const char* comment = "", const char* buildTag = "");

// Replaces the text of `block` by `lines`.
void SetLines(TTextBlock& block, std::initializer_list<const char*> lines);

// A function of the class of the access (2 public, 1 protected, 0 private)
// and kind, or a global function, placed into its list with the anchor the
// update engine gives it (name and id).
TFunctionContainer& AddFunction(TClassContainer& cls, const char* name, ULONG32 itemId, int access,
    int kind = TFunctionContainer::Ordinary, int global = 0);

// A data item declared as `type` + name, placed as `AddFunction` places.
TDataContainer& AddData(
    TClassContainer& cls, const char* name, ULONG32 itemId, const char* type, int access, int global = 0);

TBaseClassContainer& AddBase(TClassContainer& cls, const char* name, int access, int isVirtual = 0);
