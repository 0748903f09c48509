// Text services shared by the class model and the property editors:
//
// - `NormalizeIdentifier`, `NormalizeKeywords`: in-place white-space
//   normalisation of a typed name and of a class's keyword list. Both rewrite
//   the caller's buffer and never lengthen it.
// - Data declarations: a member-data row stores its declaration with a '$'
//   before the declared name ('int $m_nCount'). `GetSDDSMarkerIndex` finds
//   the marker, `SplitDataDecl` cuts a declaration into the text before the
//   name, the name and the rest (with or without a marker).
// - `TNormalizedDeclaration`: a name and a pattern in which '$' stands for it.
//
// Nothing here reports a status.
#pragma once

#include "kernel/string.h"
#include "kernel/vectors.h"

// Trims text and turns each inner run of white space into one separator
// (removed when separator is NUL). 1 when the result differs from the
// trimmed text.
int NormalizeIdentifier(char* text, char separator);
// Splits at ';', normalises each keyword's blanks, drops empty and duplicate
// keywords, sorts them (case-insensitive, case as tie-break) and joins them
// with ';'. 1 when the text changed.
int NormalizeKeywords(char* text);
// The index of the name marker '$', or -1.
int GetSDDSMarkerIndex(const char* decl);
// Fills the text before the name, the name and the rest; always 1. Without
// a marker the name is the last identifier before the initializer (and
// before a '[' outside braces) that stands outside braces and outside the
// parameter list of a function type: "void (*handler)(int code)" declares
// "handler".
int SplitDataDecl(const char* decl, String& type, String& name, String& rest);
// The index of the '=' that begins a declaration's default or initial
// value, or -1: the first '=' outside comments, literals, parentheses,
// brackets, braces and template arguments that is no part of "==", "!=",
// "<=" or ">=" ("enable_if<(N >= 2)> x = 0" has it before the "0").
int GetInitializerIndex(const char* decl);
String GetNameFromDataDecl(const char* decl);

class TNormalizedDeclaration {
public:
    TNormalizedDeclaration() = default;
    explicit TNormalizedDeclaration(const char* text) { Parse(text); }

    int IsNull() const { return strDeclName.IsNull() && strDeclPattern.IsNull(); }
    void Reset();
    // Empties both texts and returns 0: decomposing a declaration text is not
    // offered (nothing in the system builds one from a text).
    int Parse(const char* text);
    // The pattern with each '$' replaced by a blank and the name, and a blank
    // after every '&', '*' or ',' that has none.
    String Unparse() const;

    String strDeclName;
    String strDeclPattern;
};
