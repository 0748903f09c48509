// The token codes of the capture: what the scanner hands to the grammar and
// what the capture dictionary's kinds are.
//
// Codes 257 to 356 are the named tokens, in this order; a single punctuation
// character travels as its own code, 0 is the end of input and -2 a fatal
// scanner failure. `CaptureTokenName` gives the name that the token history
// prints ("<identifier>").
//
// This enumeration is the one list of the codes. The build writes the
// grammar's `%token` declarations from it (grammartokens.cmake beside this
// file reads every `TK_NAME = code` above 256), so capturegrammar.y names
// each token as the scanner does and cannot give it another code. The list
// is kept here, by hand, rather than taken from the header that bison
// generates, because the scanner, the dictionary and their tests then read
// a plain enumeration with its codes written out, in the source tree, and
// include nothing of the grammar. A new token is its line here, its printed
// name in tokens.cpp, and the rules that take it.
#pragma once

enum CAPTURE_TOKEN : int {
    TK_END_OF_INPUT = 0,
    TK_FATAL = -2,
    TK_AUTO = 257,
    TK_CHAR = 258,
    TK_CLASS = 259,
    TK_CONST = 260,
    TK_DOUBLE = 261,
    TK_ENUM = 262,
    TK_EXTERN = 263,
    TK_FLOAT = 264,
    TK_IDENTIFIER = 265,
    TK_INT = 266,
    TK_LONG = 267,
    TK_MUTABLE = 268,
    TK_NAMESPACE = 269,
    TK_OPERATOR = 270,
    TK_CAST_OPERATOR = 271,
    TK_PRIVATE = 272,
    TK_PROTECTED = 273,
    TK_PUBLIC = 274,
    TK_QUALIFIER = 275,
    TK_REGISTER = 276,
    TK_SHORT = 277,
    TK_SIGNED = 278,
    TK_SIGNED_INT = 279,
    TK_STRUCT = 280,
    TK_TEMPLATE = 281,
    TK_THROW = 282,
    TK_TYPEDEF = 283,
    TK_UNION = 284,
    TK_UNSIGNED = 285,
    TK_UNSIGNED_INT = 286,
    TK_VOID = 287,
    TK_VOLATILE = 288,
    TK_CLASS_NAME = 289,
    TK_CLASS_NAME_INSIDE = 290,
    TK_FUNCTION_PARAMETER = 291,
    TK_FUNCTION_BODY = 292,
    TK_TEMPLATE_PARAMETER = 293,
    TK_TEMPLATE_TYPE = 294,
    TK_INITIALIZER = 295,
    TK_ARRAY_BOUNDS = 296,
    TK_ENUMERATION_LIST = 297,
    TK_CUSTOM_CODE = 298,
    TK_MACRO_USAGE = 299,
    TK_STMT_MACRO = 300,
    TK_TYPE = 301,
    TK_MODIFIER = 302,
    TK_FAILURE = 303,
    TK_CONSTRUCTOR_MODIFIER = 304,
    TK_CUSTOM_CODE_COMMENT = 305,
    TK_IGNORE = 306,
    TK_UNKNOWN = 307,
    TK_NESTED_CLASS = 308,
    TK_CLASSDEF = 309,
    TK_STRUCTDEF = 310,
    TK_UNIONDEF = 311,
    TK_DELIMITED_NAME = 312,
    TK_BITFIELD_EXPR = 313,
    TK_TYPEDEF_EXPR = 314,
    TK_TEMPLATE_INSTANCE = 315,
    TK_IDENTIFIER_MACRO = 316,
    TK_MODIFIER_MACRO = 317,
    TK_IGNORE_MACRO = 318,
    TK_TYPE_MACRO = 319,
    TK_EXPLICIT = 320,
    TK_FRIEND = 321,
    TK_INLINE = 322,
    TK_STATIC = 323,
    TK_VIRTUAL = 324,
    TK_EXTERN_C = 325,
    TK_NO_BRACE = 326,
    TK_ASSOCIATE_WITH = 327,
    TK_BEGIN_EXTERN_C = 328,
    TK_BEGIN_NAMESPACE = 329,
    TK_BEGIN_STD_NAMESPACE = 330,
    TK_END_EXTERN_C = 331,
    TK_END_NAMESPACE = 332,
    TK_POUND_DEFINE = 333,
    TK_POUND_ELIF = 334,
    TK_POUND_ELSE = 335,
    TK_POUND_ENDIF = 336,
    TK_POUND_ERROR = 337,
    TK_POUND_IF = 338,
    TK_POUND_IFDEF = 339,
    TK_POUND_IFNDEF = 340,
    TK_POUND_IMPORT = 341,
    TK_POUND_INCLUDE = 342,
    TK_POUND_LINE = 343,
    TK_POUND_PRAGMA = 344,
    TK_POUND_UNDEF = 345,
    TK_MFC_BEGIN_PART = 346,
    TK_MFC_BEGIN_MAP = 347,
    TK_MFC_DECLARE_MACRO = 348,
    TK_MFC_END_PART = 349,
    TK_MFC_END_MAP = 350,
    TK_MFC_IMPLEMENT_MACRO = 351,
    TK_OWL_DECLARE_RESPONSE_TABLE = 352,
    TK_OWL_DEFINE_RESPONSE_TABLE = 353,
    TK_OWL_END_RESPONSE_TABLE = 354,
    TK_EXCEPTION_SPECIFICATION = 355,
    TK_CWIZ_CUSTOM_CODE = 356,
};

constexpr int kFirstCaptureToken = TK_AUTO;
constexpr int kLastCaptureToken = TK_CWIZ_CUSTOM_CODE;

// The printed name of a named token ("<auto>" ... "<cwiz-custom-code>"); null
// for any other code.
const char* CaptureTokenName(int code);
