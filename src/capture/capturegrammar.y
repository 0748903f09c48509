// The capture grammar: C and C++ declarations at file and class level, as
// the capture scanner delivers them. Bodies, initializers, parameters and
// macro calls arrive as single extracted tokens; an action that starts an
// extraction runs right after the token before it is shifted, before any
// look-ahead is read, since the scanner extracts from where it stands.
//
// Built by bison into the build tree (CMake's FindBISON): the C skeleton,
// compiled as C++, pure, with the grammar engine as its parameter.

%code requires {
#include "capture/capturegrammar.h"
// A value with strings in it: the skeleton then never moves the stack with
// memcpy, and a full stack ends the parse ("memory exhausted").
#define ZCGSTYPE TCaptureValue
#define ZCGSTYPE_IS_DECLARED 1
}

%code {
#include <cstring>

#include "capture/captureparser.h"
#include "capture/symboltable.h"
#include "capture/tokens.h"
#include "kernel/status.h"

// The token codes are the capture's own.
static_assert(static_cast<int>(K_AUTO) == static_cast<int>(TK_AUTO));
static_assert(static_cast<int>(K_CHAR) == static_cast<int>(TK_CHAR));
static_assert(static_cast<int>(K_CLASS) == static_cast<int>(TK_CLASS));
static_assert(static_cast<int>(K_CONST) == static_cast<int>(TK_CONST));
static_assert(static_cast<int>(K_DOUBLE) == static_cast<int>(TK_DOUBLE));
static_assert(static_cast<int>(K_ENUM) == static_cast<int>(TK_ENUM));
static_assert(static_cast<int>(K_EXTERN) == static_cast<int>(TK_EXTERN));
static_assert(static_cast<int>(K_FLOAT) == static_cast<int>(TK_FLOAT));
static_assert(static_cast<int>(K_IDENTIFIER) == static_cast<int>(TK_IDENTIFIER));
static_assert(static_cast<int>(K_INT) == static_cast<int>(TK_INT));
static_assert(static_cast<int>(K_LONG) == static_cast<int>(TK_LONG));
static_assert(static_cast<int>(K_MUTABLE) == static_cast<int>(TK_MUTABLE));
static_assert(static_cast<int>(K_NAMESPACE) == static_cast<int>(TK_NAMESPACE));
static_assert(static_cast<int>(K_OPERATOR) == static_cast<int>(TK_OPERATOR));
static_assert(static_cast<int>(K_CAST_OPERATOR) == static_cast<int>(TK_CAST_OPERATOR));
static_assert(static_cast<int>(K_PRIVATE) == static_cast<int>(TK_PRIVATE));
static_assert(static_cast<int>(K_PROTECTED) == static_cast<int>(TK_PROTECTED));
static_assert(static_cast<int>(K_PUBLIC) == static_cast<int>(TK_PUBLIC));
static_assert(static_cast<int>(K_QUALIFIER) == static_cast<int>(TK_QUALIFIER));
static_assert(static_cast<int>(K_REGISTER) == static_cast<int>(TK_REGISTER));
static_assert(static_cast<int>(K_SHORT) == static_cast<int>(TK_SHORT));
static_assert(static_cast<int>(K_SIGNED) == static_cast<int>(TK_SIGNED));
static_assert(static_cast<int>(K_SIGNED_INT) == static_cast<int>(TK_SIGNED_INT));
static_assert(static_cast<int>(K_STRUCT) == static_cast<int>(TK_STRUCT));
static_assert(static_cast<int>(K_TEMPLATE) == static_cast<int>(TK_TEMPLATE));
static_assert(static_cast<int>(K_THROW) == static_cast<int>(TK_THROW));
static_assert(static_cast<int>(K_TYPEDEF) == static_cast<int>(TK_TYPEDEF));
static_assert(static_cast<int>(K_UNION) == static_cast<int>(TK_UNION));
static_assert(static_cast<int>(K_UNSIGNED) == static_cast<int>(TK_UNSIGNED));
static_assert(static_cast<int>(K_UNSIGNED_INT) == static_cast<int>(TK_UNSIGNED_INT));
static_assert(static_cast<int>(K_VOID) == static_cast<int>(TK_VOID));
static_assert(static_cast<int>(K_VOLATILE) == static_cast<int>(TK_VOLATILE));
static_assert(static_cast<int>(K_CLASS_NAME) == static_cast<int>(TK_CLASS_NAME));
static_assert(static_cast<int>(K_CLASS_NAME_INSIDE) == static_cast<int>(TK_CLASS_NAME_INSIDE));
static_assert(static_cast<int>(K_FUNCTION_PARAMETER) == static_cast<int>(TK_FUNCTION_PARAMETER));
static_assert(static_cast<int>(K_FUNCTION_BODY) == static_cast<int>(TK_FUNCTION_BODY));
static_assert(static_cast<int>(K_TEMPLATE_PARAMETER) == static_cast<int>(TK_TEMPLATE_PARAMETER));
static_assert(static_cast<int>(K_TEMPLATE_TYPE) == static_cast<int>(TK_TEMPLATE_TYPE));
static_assert(static_cast<int>(K_INITIALIZER) == static_cast<int>(TK_INITIALIZER));
static_assert(static_cast<int>(K_ARRAY_BOUNDS) == static_cast<int>(TK_ARRAY_BOUNDS));
static_assert(static_cast<int>(K_ENUMERATION_LIST) == static_cast<int>(TK_ENUMERATION_LIST));
static_assert(static_cast<int>(K_CUSTOM_CODE) == static_cast<int>(TK_CUSTOM_CODE));
static_assert(static_cast<int>(K_MACRO_USAGE) == static_cast<int>(TK_MACRO_USAGE));
static_assert(static_cast<int>(K_STMT_MACRO) == static_cast<int>(TK_STMT_MACRO));
static_assert(static_cast<int>(K_TYPE) == static_cast<int>(TK_TYPE));
static_assert(static_cast<int>(K_MODIFIER) == static_cast<int>(TK_MODIFIER));
static_assert(static_cast<int>(K_FAILURE) == static_cast<int>(TK_FAILURE));
static_assert(static_cast<int>(K_CONSTRUCTOR_MODIFIER) == static_cast<int>(TK_CONSTRUCTOR_MODIFIER));
static_assert(static_cast<int>(K_CUSTOM_CODE_COMMENT) == static_cast<int>(TK_CUSTOM_CODE_COMMENT));
static_assert(static_cast<int>(K_IGNORE) == static_cast<int>(TK_IGNORE));
static_assert(static_cast<int>(K_UNKNOWN) == static_cast<int>(TK_UNKNOWN));
static_assert(static_cast<int>(K_NESTED_CLASS) == static_cast<int>(TK_NESTED_CLASS));
static_assert(static_cast<int>(K_CLASSDEF) == static_cast<int>(TK_CLASSDEF));
static_assert(static_cast<int>(K_STRUCTDEF) == static_cast<int>(TK_STRUCTDEF));
static_assert(static_cast<int>(K_UNIONDEF) == static_cast<int>(TK_UNIONDEF));
static_assert(static_cast<int>(K_DELIMITED_NAME) == static_cast<int>(TK_DELIMITED_NAME));
static_assert(static_cast<int>(K_BITFIELD_EXPR) == static_cast<int>(TK_BITFIELD_EXPR));
static_assert(static_cast<int>(K_TYPEDEF_EXPR) == static_cast<int>(TK_TYPEDEF_EXPR));
static_assert(static_cast<int>(K_TEMPLATE_INSTANCE) == static_cast<int>(TK_TEMPLATE_INSTANCE));
static_assert(static_cast<int>(K_IDENTIFIER_MACRO) == static_cast<int>(TK_IDENTIFIER_MACRO));
static_assert(static_cast<int>(K_MODIFIER_MACRO) == static_cast<int>(TK_MODIFIER_MACRO));
static_assert(static_cast<int>(K_IGNORE_MACRO) == static_cast<int>(TK_IGNORE_MACRO));
static_assert(static_cast<int>(K_TYPE_MACRO) == static_cast<int>(TK_TYPE_MACRO));
static_assert(static_cast<int>(K_EXPLICIT) == static_cast<int>(TK_EXPLICIT));
static_assert(static_cast<int>(K_FRIEND) == static_cast<int>(TK_FRIEND));
static_assert(static_cast<int>(K_INLINE) == static_cast<int>(TK_INLINE));
static_assert(static_cast<int>(K_STATIC) == static_cast<int>(TK_STATIC));
static_assert(static_cast<int>(K_VIRTUAL) == static_cast<int>(TK_VIRTUAL));
static_assert(static_cast<int>(K_EXTERN_C) == static_cast<int>(TK_EXTERN_C));
static_assert(static_cast<int>(K_NO_BRACE) == static_cast<int>(TK_NO_BRACE));
static_assert(static_cast<int>(K_ASSOCIATE_WITH) == static_cast<int>(TK_ASSOCIATE_WITH));
static_assert(static_cast<int>(K_BEGIN_EXTERN_C) == static_cast<int>(TK_BEGIN_EXTERN_C));
static_assert(static_cast<int>(K_BEGIN_NAMESPACE) == static_cast<int>(TK_BEGIN_NAMESPACE));
static_assert(static_cast<int>(K_BEGIN_STD_NAMESPACE) == static_cast<int>(TK_BEGIN_STD_NAMESPACE));
static_assert(static_cast<int>(K_END_EXTERN_C) == static_cast<int>(TK_END_EXTERN_C));
static_assert(static_cast<int>(K_END_NAMESPACE) == static_cast<int>(TK_END_NAMESPACE));
static_assert(static_cast<int>(K_POUND_DEFINE) == static_cast<int>(TK_POUND_DEFINE));
static_assert(static_cast<int>(K_POUND_ELIF) == static_cast<int>(TK_POUND_ELIF));
static_assert(static_cast<int>(K_POUND_ELSE) == static_cast<int>(TK_POUND_ELSE));
static_assert(static_cast<int>(K_POUND_ENDIF) == static_cast<int>(TK_POUND_ENDIF));
static_assert(static_cast<int>(K_POUND_ERROR) == static_cast<int>(TK_POUND_ERROR));
static_assert(static_cast<int>(K_POUND_IF) == static_cast<int>(TK_POUND_IF));
static_assert(static_cast<int>(K_POUND_IFDEF) == static_cast<int>(TK_POUND_IFDEF));
static_assert(static_cast<int>(K_POUND_IFNDEF) == static_cast<int>(TK_POUND_IFNDEF));
static_assert(static_cast<int>(K_POUND_IMPORT) == static_cast<int>(TK_POUND_IMPORT));
static_assert(static_cast<int>(K_POUND_INCLUDE) == static_cast<int>(TK_POUND_INCLUDE));
static_assert(static_cast<int>(K_POUND_LINE) == static_cast<int>(TK_POUND_LINE));
static_assert(static_cast<int>(K_POUND_PRAGMA) == static_cast<int>(TK_POUND_PRAGMA));
static_assert(static_cast<int>(K_POUND_UNDEF) == static_cast<int>(TK_POUND_UNDEF));
static_assert(static_cast<int>(K_MFC_BEGIN_PART) == static_cast<int>(TK_MFC_BEGIN_PART));
static_assert(static_cast<int>(K_MFC_BEGIN_MAP) == static_cast<int>(TK_MFC_BEGIN_MAP));
static_assert(static_cast<int>(K_MFC_DECLARE_MACRO) == static_cast<int>(TK_MFC_DECLARE_MACRO));
static_assert(static_cast<int>(K_MFC_END_PART) == static_cast<int>(TK_MFC_END_PART));
static_assert(static_cast<int>(K_MFC_END_MAP) == static_cast<int>(TK_MFC_END_MAP));
static_assert(static_cast<int>(K_MFC_IMPLEMENT_MACRO) == static_cast<int>(TK_MFC_IMPLEMENT_MACRO));
static_assert(static_cast<int>(K_OWL_DECLARE_RESPONSE_TABLE) == static_cast<int>(TK_OWL_DECLARE_RESPONSE_TABLE));
static_assert(static_cast<int>(K_OWL_DEFINE_RESPONSE_TABLE) == static_cast<int>(TK_OWL_DEFINE_RESPONSE_TABLE));
static_assert(static_cast<int>(K_OWL_END_RESPONSE_TABLE) == static_cast<int>(TK_OWL_END_RESPONSE_TABLE));
static_assert(static_cast<int>(K_EXCEPTION_SPECIFICATION) == static_cast<int>(TK_EXCEPTION_SPECIFICATION));
static_assert(static_cast<int>(K_CWIZ_CUSTOM_CODE) == static_cast<int>(TK_CWIZ_CUSTOM_CODE));
static_assert(static_cast<int>(K_FATAL_FAILURE) == TCaptureGrammar::kFatalToken);

#define YYINITDEPTH 150
#define YYMAXDEPTH 150

static int zcglex(TCaptureValue* value, TCaptureGrammar& g)
{
    return g.Lex(*value);
}

static void zcgerror(TCaptureGrammar& g, const char* message)
{
    g.Error(message);
}

// Every action that starts an extraction: no look-ahead may have been read.
#define EXTRACTION_POINT() \
    do {                   \
        if (yychar != ZCGEMPTY) \
            g.LookaheadFault(); \
    } while (0)
}

%expect 12
%define api.prefix {zcg}
%define api.pure full
%parse-param {TCaptureGrammar& g}
%lex-param {TCaptureGrammar& g}

%token K_AUTO 257
%token K_CHAR 258
%token K_CLASS 259
%token K_CONST 260
%token K_DOUBLE 261
%token K_ENUM 262
%token K_EXTERN 263
%token K_FLOAT 264
%token K_IDENTIFIER 265
%token K_INT 266
%token K_LONG 267
%token K_MUTABLE 268
%token K_NAMESPACE 269
%token K_OPERATOR 270
%token K_CAST_OPERATOR 271
%token K_PRIVATE 272
%token K_PROTECTED 273
%token K_PUBLIC 274
%token K_QUALIFIER 275
%token K_REGISTER 276
%token K_SHORT 277
%token K_SIGNED 278
%token K_SIGNED_INT 279
%token K_STRUCT 280
%token K_TEMPLATE 281
%token K_THROW 282
%token K_TYPEDEF 283
%token K_UNION 284
%token K_UNSIGNED 285
%token K_UNSIGNED_INT 286
%token K_VOID 287
%token K_VOLATILE 288
%token K_CLASS_NAME 289
%token K_CLASS_NAME_INSIDE 290
%token K_FUNCTION_PARAMETER 291
%token K_FUNCTION_BODY 292
%token K_TEMPLATE_PARAMETER 293
%token K_TEMPLATE_TYPE 294
%token K_INITIALIZER 295
%token K_ARRAY_BOUNDS 296
%token K_ENUMERATION_LIST 297
%token K_CUSTOM_CODE 298
%token K_MACRO_USAGE 299
%token K_STMT_MACRO 300
%token K_TYPE 301
%token K_MODIFIER 302
%token K_FAILURE 303
%token K_CONSTRUCTOR_MODIFIER 304
%token K_CUSTOM_CODE_COMMENT 305
%token K_IGNORE 306
%token K_UNKNOWN 307
%token K_NESTED_CLASS 308
%token K_CLASSDEF 309
%token K_STRUCTDEF 310
%token K_UNIONDEF 311
%token K_DELIMITED_NAME 312
%token K_BITFIELD_EXPR 313
%token K_TYPEDEF_EXPR 314
%token K_TEMPLATE_INSTANCE 315
%token K_IDENTIFIER_MACRO 316
%token K_MODIFIER_MACRO 317
%token K_IGNORE_MACRO 318
%token K_TYPE_MACRO 319
%token K_EXPLICIT 320
%token K_FRIEND 321
%token K_INLINE 322
%token K_STATIC 323
%token K_VIRTUAL 324
%token K_EXTERN_C 325
%token K_NO_BRACE 326
%token K_ASSOCIATE_WITH 327
%token K_BEGIN_EXTERN_C 328
%token K_BEGIN_NAMESPACE 329
%token K_BEGIN_STD_NAMESPACE 330
%token K_END_EXTERN_C 331
%token K_END_NAMESPACE 332
%token K_POUND_DEFINE 333
%token K_POUND_ELIF 334
%token K_POUND_ELSE 335
%token K_POUND_ENDIF 336
%token K_POUND_ERROR 337
%token K_POUND_IF 338
%token K_POUND_IFDEF 339
%token K_POUND_IFNDEF 340
%token K_POUND_IMPORT 341
%token K_POUND_INCLUDE 342
%token K_POUND_LINE 343
%token K_POUND_PRAGMA 344
%token K_POUND_UNDEF 345
%token K_MFC_BEGIN_PART 346
%token K_MFC_BEGIN_MAP 347
%token K_MFC_DECLARE_MACRO 348
%token K_MFC_END_PART 349
%token K_MFC_END_MAP 350
%token K_MFC_IMPLEMENT_MACRO 351
%token K_OWL_DECLARE_RESPONSE_TABLE 352
%token K_OWL_DEFINE_RESPONSE_TABLE 353
%token K_OWL_END_RESPONSE_TABLE 354
%token K_EXCEPTION_SPECIFICATION 355
%token K_CWIZ_CUSTOM_CODE 356
%token K_FATAL_FAILURE 357

%start translation-unit

%%

translation-unit
    : %empty
    | module-element-list
    ;

module-element-list
    : module-item
    | module-element-list module-item
    ;

module-item
    : module-element { g.FinishModuleElement(); }
    | associate-directive
    ;

module-element
    : template-prefix declaration
    | template-prefix class-declaration
    | template-prefix member-definition
    | declaration
    | class-declaration
    | member-definition
    | scope-begin
    | scope-end
    | classdef-macro
    | message-map
    | implement-macro
    | response-table
    | ';'
    ;

associate-directive
    : K_ASSOCIATE_WITH associate-name
        { g.Table().SetAssociatedClass($2.str.c_str(), CLASSTYPE_FNGROUP, nullptr, 0); }
    | K_ASSOCIATE_WITH class-key associate-name
        { g.Table().SetAssociatedClass($3.str.c_str(), static_cast<CLASSTYPE>($2.classType), nullptr, 0); }
    ;

associate-name
    : K_IDENTIFIER { $$.str = $1.text; }
    | '"' { EXTRACTION_POINT(); g.Scanner().ExtractDelimitedName('"', TK_DELIMITED_NAME); }
      K_DELIMITED_NAME '"' { $$.str = $3.str; }
    ;

template-prefix
    : K_TEMPLATE '<'
        {
            EXTRACTION_POINT();
            g.Parser().Conditionals().CodeSeenToggle();
            g.Scanner().ExtractParms(TK_TEMPLATE_PARAMETER);
        }
      template-parameter-list '>'
        { g.Parser().SetTemplateParmList($4.record); }
    ;

template-parameter-list
    : K_TEMPLATE_PARAMETER
    | template-parameter-list K_TEMPLATE_PARAMETER
        {
            if ($$.record == nullptr)
                $$.record = $2.record;
            else if ($2.record != nullptr)
                $$.record->Append($2.record);
        }
    ;

/* ---- Declarations */

declaration
    : K_NAMESPACE simple-name '=' namespace-path
        { g.Table().AddNamespaceAlias($2.str.c_str(), $4.str.c_str()); }
    | extern-c K_NO_BRACE { g.Parser().BeginExternCScope(1); }
    | cast-operator-name parameter-list cv-list exception-spec-opt initializer-opt function-body-opt
        { g.AddSpecialFunction($1.str, $2, std::string(), $5.range, $6.range, nullptr, $4.record, $3.str.c_str()); }
    | decl-specifiers initializer-opt ';' { g.AddImpliedIntDeclaration($2.range); }
    | decl-specifiers declarator-list ';'
    | include-directive
    | misc-item
    ;

namespace-path
    : simple-name
    | K_QUALIFIER simple-name { $$.str = "::" + $2.str; }
    | namespace-path K_QUALIFIER simple-name { $$.str = $1.str + "::" + $3.str; }
    ;

declarator-list
    : init-declarator-list
    | initializer ','
        {
            g.Table().AddDataItem(g.base_type.c_str(), g.pre_qualifiers.c_str(), "int", $1.range, nullptr);
            g.base_type.clear();
        }
      init-declarator-list
    ;

init-declarator-list
    : init-declarator
    | init-declarator-list ',' init-declarator
    ;

init-declarator
    : declarator parameter-list cv-list exception-spec-opt initializer-opt function-body-opt
        { g.AddFunctionDeclarator($1, $2, $3, $4, $5, $6); }
    | declarator array-dimensions initializer-opt { g.AddDataDeclarator($1.str + $2.str, $3.range); }
    | declarator initializer-opt { g.AddDataDeclarator($1.str, $2.range); }
    ;

/* ---- Specifiers and types */

decl-specifiers
    : specifier-list type-specifier specifier-list
        { g.pre_qualifiers = $1.str; g.base_type = $2.str; g.post_qualifiers = $3.str; }
    | specifier-list type-specifier
        { g.pre_qualifiers = $1.str; g.base_type = $2.str; g.post_qualifiers.clear(); }
    | specifier-list { g.pre_qualifiers = $1.str; }
    | type-specifier specifier-list
        { g.pre_qualifiers.clear(); g.base_type = $1.str; g.post_qualifiers = $2.str; }
    | type-specifier
        { g.pre_qualifiers.clear(); g.base_type = $1.str; g.post_qualifiers.clear(); }
    ;

specifier-list
    : specifier
    | specifier-list specifier { $$.str = TCaptureGrammar::WordAppend($1.str, $2.str); }
    ;

specifier
    : modifier-list
    | class-head { $$.str = static_cast<const char*>($1.classSpec->DeclarationText()); }
    | storage-class
    | cv-qualifier
    | sign
    ;

modifier-list
    : modifier
    | modifier-list modifier { $$.str = TCaptureGrammar::WordAppend($1.str, $2.str); }
    ;

modifier
    : K_MODIFIER_MACRO
        { $$.str = TCaptureGrammar::Marked(TCaptureGrammar::Compressed(TCaptureGrammar::RangeText($1.range))); }
    | K_MODIFIER { $$.str = TCaptureGrammar::Marked($1.text); }
    ;

storage-class
    : K_EXTERN { $$.str.clear(); }
    | K_REGISTER { $$.str = "register"; }
    | K_AUTO { $$.str = "auto"; }
    ;

cv-qualifier
    : K_MUTABLE { $$.str = "mutable"; }
    | K_VOLATILE { $$.str = "volatile"; }
    | K_CONST { $$.str = "const"; }
    ;

sign
    : K_UNSIGNED { $$.str = "unsigned"; }
    | K_SIGNED { $$.str = "signed"; }
    ;

type-specifier
    : K_TYPE { $$.str = TCaptureGrammar::RangeText($1.range); }
    | builtin-type
    | enum-specifier
    | type-name
    ;

builtin-type
    : K_SHORT { $$.str = "short"; }
    | K_LONG { $$.str = "long"; }
    | K_UNSIGNED_INT { $$.str = "unsigned int"; }
    | K_SIGNED_INT { $$.str = "signed int"; }
    | K_VOID { $$.str = "void"; }
    | K_DOUBLE { $$.str = "double"; }
    | K_FLOAT { $$.str = "float"; }
    | K_INT { $$.str = "int"; }
    | K_CHAR { $$.str = "char"; }
    | K_LONG K_DOUBLE { $$.str = "long double"; }
    | K_LONG K_UNSIGNED_INT { $$.str = "long unsigned int"; }
    | K_LONG K_SIGNED_INT { $$.str = "long signed int"; }
    | K_LONG K_INT { $$.str = "long int"; }
    | K_SHORT K_UNSIGNED_INT { $$.str = "short unsigned int"; }
    | K_SHORT K_SIGNED_INT { $$.str = "short signed int"; }
    | K_SHORT K_INT { $$.str = "short int"; }
    ;

enum-specifier
    : K_ENUM enum-body { $$.str = TCaptureGrammar::WordAppend("enum", $2.str); }
    ;

enum-body
    : simple-name
    | enumerator-list
    | simple-name enumerator-list { $$.str = TCaptureGrammar::WordAppend($1.str, $2.str); }
    ;

enumerator-list
    : '{'
        {
            EXTRACTION_POINT();
            g.Scanner().ExtractBraceBlock(TK_ENUMERATION_LIST, TK_ENUMERATION_LIST, 1, 1);
        }
      K_ENUMERATION_LIST { $$.str = TCaptureGrammar::RangeText($3.range); }
    ;

type-name
    : qualified-name
    ;

qualified-name
    : name-part
    | qualified-name K_QUALIFIER name-part { $$.str = $1.str + "::" + $3.str; }
    ;

name-part
    : simple-name
    | simple-name template-arguments { $$.str = $1.str + $2.str; }
    ;

simple-name
    : K_IDENTIFIER { $$.str = $1.text; }
    | K_IDENTIFIER_MACRO { $$.str = TCaptureGrammar::Compressed(TCaptureGrammar::RangeText($1.range)); }
    ;

template-arguments
    : '<' { EXTRACTION_POINT(); g.Scanner().BeginTemplateType(); } K_TEMPLATE_TYPE '>' { $$.str = $3.str; }
    ;

/* ---- Declarators */

declarator
    : declarator-core { g.DeclaratorBuildTagStep(); }
    ;

declarator-core
    : array-dimensions
        {
            g.name = g.base_type;
            g.base_type.clear();
            $$.str = "$" + $1.str;
        }
    | '(' modifier-list declarator ')'
        { $$.str = "(" + TCaptureGrammar::WordAppend($2.str, $3.str) + ")"; }
    | '(' declarator ')' { $$.str = "(" + $2.str + ")"; }
    | pointer-operator modifier-list declarator
        { $$.str = TCaptureGrammar::WordAppend(TCaptureGrammar::WordAppend($1.str, $2.str), $3.str); }
    | pointer-operator declarator { $$.str = TCaptureGrammar::WordAppend($1.str, $2.str); }
    | declarator-name bit-field { g.name = $1.str; $$.str = "$" + $2.str; }
    | declarator-name array-dimensions { g.name = $1.str; $$.str = "$" + $2.str; }
    | declarator-name { g.name = $1.str; $$.str = "$"; }
    ;

declarator-name
    : declarator-id
    ;

declarator-id
    : operator-name
    | qualified-name
    ;

operator-name
    : qualified-name K_QUALIFIER K_OPERATOR { $$.str = $1.str + "::" + $3.str; }
    | K_OPERATOR { $$.str = $1.str; }
    ;

cast-operator-name
    : qualified-name K_QUALIFIER K_CAST_OPERATOR { $$.str = $1.str + "::" + $3.str; }
    | K_CAST_OPERATOR { $$.str = $1.str; }
    ;

pointer-operator
    : '*' cv-list { $$.str = TCaptureGrammar::WordAppend("*", $2.str); }
    | '&' cv-list { $$.str = TCaptureGrammar::WordAppend("&", $2.str); }
    | member-pointer-prefix '*' cv-list { $$.str = TCaptureGrammar::WordAppend($1.str + "*", $3.str); }
    ;

member-pointer-prefix
    : qualified-name K_QUALIFIER { $$.str = $1.str + "::"; }
    ;

cv-list
    : %empty { $$ = TCaptureValue(); }
    | cv-list cv-qualifier { $$.str = TCaptureGrammar::WordAppend($1.str, $2.str); }
    ;

bit-field
    : ':' { EXTRACTION_POINT(); g.Scanner().ExtractToDelimiter(TK_BITFIELD_EXPR, ';', 0); }
      K_BITFIELD_EXPR { $$.str = ":" + TCaptureGrammar::RangeText($3.range); }
    ;

array-dimensions
    : array-dimension
    | array-dimension array-dimensions { $$.str = $1.str + $2.str; }
    ;

array-dimension
    : '[' { EXTRACTION_POINT(); g.Scanner().BeginArrayBounds(); } K_ARRAY_BOUNDS ']' { $$.str = "[" + $3.str + "]"; }
    ;

parameter-list
    : '('
        {
            EXTRACTION_POINT();
            g.pendingParmList = g.NewParmList();
            g.Scanner().ExtractParms(TK_FUNCTION_PARAMETER);
            $$.parmList = g.pendingParmList;
        }
      parameters ')'
        {
            $$ = TCaptureValue();
            $$.parmList = $2.parmList;
            $$.parmList->SetFirst($3.record);
        }
    ;

parameters
    : K_FUNCTION_PARAMETER
    | parameters K_FUNCTION_PARAMETER
        {
            if ($$.record == nullptr)
                $$.record = $2.record;
            else if ($2.record != nullptr)
                $$.record->Append($2.record);
        }
    ;

exception-spec-opt
    : %empty { $$ = TCaptureValue(); }
    | exception-spec
    ;

exception-spec
    : K_EXCEPTION_SPECIFICATION { $$.record = g.NewRecord("*" + $1.text, 1); }
    | K_THROW parameter-list
        {
            TGA_DataRecord* first = $2.parmList->GetFirst();
            $$ = TCaptureValue();
            $$.record = first != nullptr ? first : g.NewRecord("*none", 1);
        }
    ;

initializer-opt
    : %empty { $$ = TCaptureValue(); }
    | initializer
    ;

initializer
    : '=' { EXTRACTION_POINT(); g.Scanner().ExtractInitializer(TK_INITIALIZER); }
      K_INITIALIZER { $$.range = $3.range; }
    ;

function-body-opt
    : %empty { $$ = TCaptureValue(); }
    | function-body
    ;

function-body
    : '{' { EXTRACTION_POINT(); g.Scanner().ExtractBraceBlock(TK_FUNCTION_BODY, TK_FUNCTION_BODY, 0, 0); }
      K_FUNCTION_BODY '}'
        {
            $$ = TCaptureValue();
            $$.range = $3.range;
            g.Scanner().Unput(';');
        }
    ;

/* ---- Classes */

class-key
    : K_CLASS { $$.classType = CLASSTYPE_CLASS; }
    | K_STRUCT { $$.classType = CLASSTYPE_STRUCT; }
    | K_UNION { $$.classType = CLASSTYPE_UNION; }
    ;

class-head
    : class-key modifier-list class-head-name template-arguments base-clause
        { $$.classSpec = g.CompleteClassHead($3.classSpec, $1.classType, &$2.str, &$4.str, $5.record); }
    | class-key class-head-name template-arguments base-clause
        { $$.classSpec = g.CompleteClassHead($2.classSpec, $1.classType, nullptr, &$3.str, $4.record); }
    | class-key modifier-list class-head-name base-clause
        { $$.classSpec = g.CompleteClassHead($3.classSpec, $1.classType, &$2.str, nullptr, $4.record); }
    | class-key class-head-name base-clause
        { $$.classSpec = g.CompleteClassHead($2.classSpec, $1.classType, nullptr, nullptr, $3.record); }
    ;

class-head-name
    : simple-name { $$.classSpec = g.NewClassSpecifier($1.str); }
    | class-head-name K_QUALIFIER simple-name { $$.classSpec->AppendNamePart($3.str.c_str()); }
    ;

base-clause
    : %empty { $$ = TCaptureValue(); }
    | ':' base-list { $$ = $2; }
    ;

base-list
    : base-specifier
    | base-list ':' base-specifier { $$.record->Append($3.record); }
    | base-list ',' base-specifier { $$.record->Append($3.record); }
    ;

base-specifier
    : base-start access-keyword type-name { $$.record = g.NewBaseSpecifier($3.str, static_cast<ACCESS>($2.access)); }
    | base-start type-name { $$.record = g.NewBaseSpecifier($2.str, ACCESS_PRIVATE); }
    ;

/* Reduced on the base's first token, before the name's look-ahead can open
   or close a conditional: the base takes the conditional it stands in. */
base-start
    : %empty { g.BeginBaseSpecifier(); }
    ;

access-keyword
    : K_PRIVATE { $$.access = ACCESS_PRIVATE; }
    | K_PROTECTED { $$.access = ACCESS_PROTECTED; }
    | K_PUBLIC { $$.access = ACCESS_PUBLIC; }
    ;

class-body-open
    : class-head '{'
        {
            EXTRACTION_POINT();
            $$.classSpec = $1.classSpec;
            g.Parser().SetClassSpecifier($1.classSpec);
            g.Table().SetModuleElementPosEnable(1);
            g.Scanner().ExpectChar('}');
        }
    ;

class-declaration
    : class-head ';' { g.Table().AddForwardRef($1.classSpec); }
    | class-body-open '}' { g.Table().AddEmptyClassDecl($1.classSpec); }
    | class-body-open K_NO_BRACE
        {
            g.Table().BeginClassDecl($1.classSpec);
            g.Parser().SetTemplateParmList(nullptr);
        }
      member-list '}'
        {
            g.Parser().CloseCommentProxy();
            g.Table().EndClassDecl();
        }
    ;

member-list
    : member-item
    | member-list member-item
    ;

member-item
    : member { g.FinishMember(); }
    ;

member
    : access-keyword ':' { g.Parser().SetAccess(static_cast<ACCESS>($1.access)); }
    | declaration
    | constructor-declaration
    | destructor-declaration
    | K_NESTED_CLASS { g.Table().AddNestedClass($1.range); }
    | declare-macro
    | interface-part
    | response-table-declaration
    | ';'
    ;

constructor-declaration
    : specifier-list constructor-name parameter-list exception-spec-opt ctor-initializer function-body-opt
        { g.AddSpecialFunction($2.str, $3, $1.str, TTextRange(), $6.range, $5.record, $4.record); }
    | constructor-name parameter-list exception-spec-opt ctor-initializer function-body-opt
        { g.AddSpecialFunction($1.str, $2, std::string(), TTextRange(), $5.range, $4.record, $3.record); }
    ;

destructor-declaration
    : specifier-list destructor-name parameter-list exception-spec-opt initializer-opt function-body-opt
        { g.AddSpecialFunction($2.str, $3, $1.str, $5.range, $6.range, nullptr, $4.record); }
    | destructor-name parameter-list exception-spec-opt initializer-opt function-body-opt
        { g.AddSpecialFunction($1.str, $2, std::string(), $4.range, $5.range, nullptr, $3.record); }
    ;

constructor-name
    : K_CLASS_NAME_INSIDE { $$.str = $1.text; g.DeclaratorBuildTagStep(); }
    | K_CLASS_NAME_INSIDE K_QUALIFIER K_CLASS_NAME_INSIDE { $$.str = $1.text; g.DeclaratorBuildTagStep(); }
    ;

destructor-name
    : '~' K_CLASS_NAME_INSIDE { $$.str = "~" + $2.text; g.DeclaratorBuildTagStep(); }
    | K_CLASS_NAME_INSIDE K_QUALIFIER '~' K_CLASS_NAME_INSIDE
        { $$.str = "~" + $4.text; g.DeclaratorBuildTagStep(); }
    ;

member-definition
    : constructor-definition
    | destructor-definition
    ;

constructor-definition
    : specifier-list qualified-constructor-name parameter-list exception-spec-opt ctor-initializer function-body
        { g.AddSpecialFunction($2.str, $3, $1.str, TTextRange(), $6.range, $5.record, $4.record); }
    | qualified-constructor-name parameter-list exception-spec-opt ctor-initializer function-body
        { g.AddSpecialFunction($1.str, $2, std::string(), TTextRange(), $5.range, $4.record, $3.record); }
    ;

destructor-definition
    : specifier-list qualified-destructor-name parameter-list exception-spec-opt function-body
        { g.AddSpecialFunction($2.str, $3, $1.str, TTextRange(), $5.range, nullptr, $4.record); }
    | qualified-destructor-name parameter-list exception-spec-opt function-body
        { g.AddSpecialFunction($1.str, $2, std::string(), TTextRange(), $4.range, nullptr, $3.record); }
    ;

qualified-constructor-name
    : qualified-name K_QUALIFIER K_CLASS_NAME { $$.str = $1.str + "::" + $3.text; g.DeclaratorBuildTagStep(); }
    ;

qualified-destructor-name
    : qualified-name K_QUALIFIER '~' K_CLASS_NAME
        { $$.str = $1.str + "::~" + $4.text; g.DeclaratorBuildTagStep(); }
    ;

ctor-initializer
    : %empty { $$ = TCaptureValue(); }
    | ':' member-initializer-list { $$ = $2; }
    ;

member-initializer-list
    : member-initializer
    | member-initializer-list ':' member-initializer { $$.record->Append($3.record); }
    | member-initializer-list ',' member-initializer { $$.record->Append($3.record); }
    ;

member-initializer
    : member-initializer-name parameter-list
        {
            if (TGA_DataRecord* first = $2.parmList->GetFirst())
                $$.record->AttachSubList(first);
        }
    ;

member-initializer-name
    : qualified-name { $$.record = g.NewBaseRecord($1.str, 0, ACCESS_PRIVATE); }
    ;

/* ---- Scopes and file-level macros */

scope-begin
    : extern-c-begin { g.Parser().BeginExternCScope(0); }
    | namespace-begin
    ;

extern-c-begin
    : begin-extern-c-head macro-parentheses
    | extern-c '{'
    ;

begin-extern-c-head
    : K_BEGIN_EXTERN_C { EXTRACTION_POINT(); g.Scanner().ExpectChar('('); }
    ;

extern-c
    : K_EXTERN_C { EXTRACTION_POINT(); g.Scanner().ExpectChar('{'); }
    ;

namespace-begin
    : begin-std-namespace-head macro-parentheses { g.Parser().BeginNamespaceScope("std", 0); }
    | K_NAMESPACE '{' { g.Parser().BeginNamespaceScope("_Unnamed", 0); }
    | begin-namespace-head macro-parentheses { g.Parser().BeginNamespaceScope("_Unnamed", 0); }
    | begin-namespace-head '(' simple-name ')' { g.Parser().BeginNamespaceScope($3.str.c_str(), 0); }
    | K_NAMESPACE simple-name '{' { g.Parser().BeginNamespaceScope($2.str.c_str(), 0); }
    ;

begin-std-namespace-head
    : K_BEGIN_STD_NAMESPACE { EXTRACTION_POINT(); g.Scanner().ExpectChar('('); }
    ;

begin-namespace-head
    : K_BEGIN_NAMESPACE { EXTRACTION_POINT(); g.Scanner().ExpectChar('('); }
    ;

end-namespace-head
    : K_END_NAMESPACE { EXTRACTION_POINT(); g.Scanner().ExpectChar('('); }
    ;

end-extern-c-head
    : K_END_EXTERN_C { EXTRACTION_POINT(); g.Scanner().ExpectChar('('); }
    ;

scope-end
    : end-namespace-head macro-parentheses { g.Parser().EndScope(); }
    | end-namespace-head '(' simple-name ')' { g.Parser().EndScope(); }
    | end-extern-c-head macro-parentheses { g.Parser().EndScope(); }
    | '}' { g.Parser().EndScope(); }
    ;

macro-parentheses
    : K_NO_BRACE
    | '(' ')'
    ;

classdef-macro
    : K_CLASSDEF '(' simple-name ')' { g.Table().AddClassDefMacro(CLASSTYPE_CLASS, $3.str.c_str()); }
    | K_STRUCTDEF '(' simple-name ')' { g.Table().AddClassDefMacro(CLASSTYPE_STRUCT, $3.str.c_str()); }
    | K_UNIONDEF '(' simple-name ')' { g.Table().AddClassDefMacro(CLASSTYPE_UNION, $3.str.c_str()); }
    ;

include-directive
    : K_POUND_INCLUDE include-name { g.Table().AddIncludeFile($2.record); }
    ;

include-name
    : simple-name { $$.record = g.NewIncludeRecord($1.str, 0, 1); }
    | '<' { EXTRACTION_POINT(); g.Scanner().ExtractDelimitedName('>', TK_DELIMITED_NAME); }
      K_DELIMITED_NAME '>' { $$ = TCaptureValue(); $$.record = g.NewIncludeRecord($3.str, 1, 0); }
    | '"' { EXTRACTION_POINT(); g.Scanner().ExtractDelimitedName('"', TK_DELIMITED_NAME); }
      K_DELIMITED_NAME '"' { $$ = TCaptureValue(); $$.record = g.NewIncludeRecord($3.str, 0, 0); }
    ;

misc-item
    : K_TEMPLATE template-instance-head
        { EXTRACTION_POINT(); g.Scanner().ExtractToDelimiter(TK_TEMPLATE_INSTANCE, ';', 1); }
      K_TEMPLATE_INSTANCE { g.Table().AddTemplateInstance($4.range); }
    | K_TYPEDEF { EXTRACTION_POINT(); g.Scanner().ExtractToDelimiter(TK_TYPEDEF_EXPR, ';', 1); }
      K_TYPEDEF_EXPR { g.Table().AddTypedef($3.range); }
    | K_CWIZ_CUSTOM_CODE { g.Table().AddCWizCustomCode($1.range); }
    | K_CUSTOM_CODE_COMMENT { g.Table().AddCustomCode($1.range); }
    | K_STMT_MACRO { g.Table().AddStmtMacro($1.range); }
    | K_MACRO_USAGE { g.Table().AddMacroUsage($1.range); }
    | K_POUND_PRAGMA { g.Table().AddPoundPragma($1.range); }
    | K_POUND_IMPORT { g.Table().AddPoundImport($1.range); }
    | K_POUND_LINE { g.Table().AddPoundLine($1.range); }
    | K_POUND_ERROR { g.Table().AddPoundError($1.range); }
    | K_POUND_DEFINE { g.Table().AddPoundDefine($1.range); }
    | K_POUND_UNDEF { g.Table().AddPoundUndef($1.range); }
    ;

template-instance-head
    : simple-name
    | class-key
    ;

/* ---- Framework macros */

declare-macro
    : K_MFC_DECLARE_MACRO { g.TmpStr1 = $1.text; } parameter-list
        {
            EXTRACTION_POINT();
            const int statement = g.Scanner().TakeChar(';');
            g.Table().AddMfcDeclareMacro(g.TmpStr1.c_str(), $3.parmList, statement);
        }
    ;

implement-macro
    : K_MFC_IMPLEMENT_MACRO { g.TmpStr1 = $1.text; } parameter-list
        {
            EXTRACTION_POINT();
            const int statement = g.Scanner().TakeChar(';');
            g.Table().AddMfcImplementMacro(g.TmpStr1.c_str(), $3.parmList, statement);
        }
    ;

message-map
    : K_MFC_BEGIN_MAP
        {
            g.TmpStr1 = $1.text;
            g.Table().SetAsideDescription(g.heldDescription);
        }
      parameter-list
        {
            // A comment below the begin macro is the first entry's.
            if (TGA_Object* last = g.Parser().CurrentObject())
                last->TakeLineCommentOnly();
        }
      map-entries-opt
      K_MFC_END_MAP { g.TmpStr2 = $6.text; } parameter-list
        {
            g.Table().RestoreDescription(g.heldDescription);
            g.Table().AddMfcMap(g.TmpStr1.c_str(), $3.parmList->GetFirst(), $5.record, g.TmpStr2.c_str(),
                $8.parmList->GetFirst());
        }
    ;

map-entries-opt
    : %empty { $$ = TCaptureValue(); }
    | map-entries
    ;

map-entries
    : map-entry
    | map-entries map-entry { $$.record->Append($2.record); }
    ;

map-entry
    : K_CWIZ_CUSTOM_CODE
        {
            $$.record = g.NewRecord("t_CWIZ_CUSTOM_CODE", 1);
            $$.record->SetRange($1.range);
        }
    | K_IDENTIFIER { g.pendingRecord = g.NewRecord($1.text, 1); } parameter-list
        {
            $$ = TCaptureValue();
            $$.record = g.pendingRecord;
            if (TGA_DataRecord* first = $3.parmList->GetFirst())
                $$.record->AttachSubList(first);
            // A comment on the entry's line is the entry's, not its last
            // argument's; one below it is the next entry's.
            $$.record->TakeLineCommentOnly();
            g.Parser().ResumePending($$.record);
        }
    ;

interface-part
    : K_MFC_BEGIN_PART { g.TmpStr1 = $1.text; } parameter-list
        { EXTRACTION_POINT(); g.pendingRange = g.Scanner().ExtractUntilToken(TK_MFC_END_PART); }
      K_MFC_END_PART { g.TmpStr2 = $5.text; } parameter-list
        {
            g.Table().AddMfcPart(g.TmpStr1.c_str(), $3.parmList->GetFirst(), g.pendingRange, g.TmpStr2.c_str(),
                $7.parmList->GetFirst());
        }
    ;

response-table
    : K_OWL_DEFINE_RESPONSE_TABLE parameter-list response-entries-opt K_OWL_END_RESPONSE_TABLE ';'
    ;

response-table-declaration
    : K_OWL_DECLARE_RESPONSE_TABLE parameter-list ';'
    ;

response-entries-opt
    : %empty
    | response-entries
    ;

response-entries
    : response-entry
    | response-entries response-entry
    ;

response-entry
    : K_IDENTIFIER ',' { $$.record = g.NewRecord($1.text, 0); }
    | K_IDENTIFIER { g.pendingRecord = g.NewRecord($1.text, 0); } parameter-list ','
        {
            $$ = TCaptureValue();
            $$.record = g.pendingRecord;
            if (TGA_DataRecord* first = $3.parmList->GetFirst())
                $$.record->AttachSubList(first);
        }
    ;

%%

int CaptureGrammarParse(TCaptureGrammar& g)
{
    return zcgparse(g);
}
