// The input rules of the class composer's property pages, as pure functions:
// how a typed class name, namespace, data name, line comment, function name
// or string value is normalised before it is stored, and which class names
// and build-tag texts are refused. The pages call them from their data
// exchange; nothing here shows a message or touches a record.
#pragma once

#include "kernel/string.h"
#include "model/buildtag.h"

// Longest texts the pages accept (without the terminator).
inline constexpr int kDataNameMaxChars = 127;
inline constexpr int kLineCommentMaxChars = 79;
inline constexpr int kFunctionTextMaxChars = 63;
// A build-tag field is 16 bytes: the style digit, the text and the NUL.
inline constexpr int kBuildTagTextMaxChars = TBuildTag::FieldSize - 2;

// Why a class name is refused.
enum CLASSNAMECHECK : int {
    CLASSNAME_OK = 0,
    CLASSNAME_SEPARATOR = 1,      // holds '@' or ';'
    CLASSNAME_EMPTY = 2,          // nothing left after normalising
    CLASSNAME_NOT_READ_BACK = 3,  // a class reference to it would read back as another name
};

// A typed class name with its white space trimmed and each inner run made
// one blank ("  a   b " gives "a b").
String NormalizeClassName(const char* typed);
// A typed namespace trimmed of white space and colons at both ends, each
// inner run of white space made one '_' ("::ns::" gives "ns").
String NormalizeNamespace(const char* typed);
// Checks a typed class name: the separators first, then the normalised
// name. The suite writes a class as "name@id" in project files and class
// lists, so a name that would not read back from that text (a TAB before a
// digit, a leading mark) is refused too.
CLASSNAMECHECK CheckClassName(const char* typed);

// A data item's name: white space trimmed, then trailing semicolons, then
// white space again; with `normalize` inner white space becomes one blank.
String NormalizeDataName(const char* typed, int normalize);
// A line comment: white space trimmed, then leading slashes, then white
// space again ("// x" gives "x"); with `normalize` as for names.
String NormalizeLineComment(const char* typed, int normalize);

// The name prefix of a function kind (a property-node type id): "*" for
// constructors, "~" for destructors, "operator " for operators and global
// operators, none for the others.
const char* FunctionNamePrefix(int typeId);
// A typed function name without its prefix: normalised with blanks, a
// leading copy of `prefix` removed, a trailing "()" removed unless the name
// is exactly "()", normalised again. The record stores prefix + result.
String NormalizeFunctionName(const char* typed, const char* prefix);

// Applies the code string of a string page left to right to a value: 'F' a
// normalised path, 'K' a normalised keyword list, 'W' white space trimmed at
// both ends, ';' trailing semicolons trimmed, '/' leading slashes trimmed;
// other characters do nothing.
String ApplyStringCodes(const char* value, const char* codes);

// 1 when `text` fits the text part of a build-tag field.
int BuildTagTextFits(const char* text);
