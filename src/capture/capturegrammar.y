// The capture grammar: C and C++ declarations at file and class level, as
// the capture scanner delivers them. Bodies, initializers, parameters and
// macro calls arrive as single extracted tokens; an action that starts an
// extraction runs right after the token before it is shifted, before any
// look-ahead is read, since the scanner extracts from where it stands.
//
// Built by bison into the build tree (CMake's FindBISON): the C skeleton,
// compiled as C++, pure, with the grammar engine as its parameter. The named
// tokens are those of capture/tokens.h under the same names and codes: the
// build writes their declarations in place of the `@CAPTURE_TOKENS@` line
// below (grammartokens.cmake), and bison reads that copy of this file, whose
// lines are numbered as here. Bison's own names of the tokens carry the
// prefix ZCG_ (ZCG_TK_IDENTIFIER), so that they never meet the scanner's.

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

// The generated parser is reached through CaptureGrammarParse only: hidden
// from the library's exports.
[[gnu::visibility("hidden")]] int zcgparse(TCaptureGrammar& g);

#define YYINITDEPTH TCaptureGrammar::StackDepth
#define YYMAXDEPTH TCaptureGrammar::StackDepth

// A scanner failure becomes a token that no rule takes, so the parse ends.
static int zcglex(TCaptureValue* value, TCaptureGrammar& g)
{
    const int code = g.Lex(*value);
    return code == TK_FATAL ? ZCG_FATAL_FAILURE : code;
}

static void zcgerror(TCaptureGrammar& g, const char* message)
{
    g.Error(message);
}

// Every action that starts an extraction: no look-ahead may have been read.
#define EXTRACTION_POINT()           \
    do {                             \
        if (yychar != ZCG_ZCGEMPTY)  \
            g.LookaheadFault();      \
    } while (0)
}

%expect 12
%define api.prefix {zcg}
%define api.pure full
%define api.token.prefix {ZCG_}
%parse-param {TCaptureGrammar& g}
%lex-param {TCaptureGrammar& g}

%token @CAPTURE_TOKENS@
%token FATAL_FAILURE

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
    : TK_ASSOCIATE_WITH associate-name
        { g.Table().SetAssociatedClass($2.str.c_str(), CLASSTYPE_FNGROUP, nullptr, 0); }
    | TK_ASSOCIATE_WITH class-key associate-name
        { g.Table().SetAssociatedClass($3.str.c_str(), static_cast<CLASSTYPE>($2.classType), nullptr, 0); }
    ;

associate-name
    : TK_IDENTIFIER { $$.str = $1.text; }
    | '"' { EXTRACTION_POINT(); g.Scanner().ExtractDelimitedName('"', TK_DELIMITED_NAME); }
      TK_DELIMITED_NAME '"' { $$.str = $3.str; }
    ;

template-prefix
    : TK_TEMPLATE '<'
        {
            EXTRACTION_POINT();
            g.Parser().Conditionals().CodeSeenToggle();
            g.Scanner().ExtractParms(TK_TEMPLATE_PARAMETER);
        }
      template-parameter-list '>'
        { g.Parser().SetTemplateParmList($4.record); }
    ;

template-parameter-list
    : TK_TEMPLATE_PARAMETER
    | template-parameter-list TK_TEMPLATE_PARAMETER
        {
            if ($$.record == nullptr)
                $$.record = $2.record;
            else if ($2.record != nullptr)
                $$.record->Append($2.record);
        }
    ;

/* ---- Declarations */

declaration
    : TK_NAMESPACE simple-name '=' namespace-path
        { g.Table().AddNamespaceAlias($2.str.c_str(), $4.str.c_str()); }
    | extern-c TK_NO_BRACE { g.Parser().BeginExternCScope(1); }
    | cast-operator-name parameter-list cv-list exception-spec-opt initializer-opt function-body-opt
        { g.AddSpecialFunction($1.str, $2, std::string(), $5.range, $6.range, nullptr, $4.record, $3.str.c_str()); }
    | decl-specifiers initializer-opt ';' { g.AddImpliedIntDeclaration($2.range); }
    | decl-specifiers declarator-list ';'
    | include-directive
    | misc-item
    ;

namespace-path
    : simple-name
    | TK_QUALIFIER simple-name { $$.str = "::" + $2.str; }
    | namespace-path TK_QUALIFIER simple-name { $$.str = $1.str + "::" + $3.str; }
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
    : TK_MODIFIER_MACRO
        { $$.str = TCaptureGrammar::Marked(TCaptureGrammar::Compressed(TCaptureGrammar::RangeText($1.range))); }
    | TK_MODIFIER { $$.str = TCaptureGrammar::Marked($1.text); }
    ;

storage-class
    : TK_EXTERN { $$.str.clear(); }
    | TK_REGISTER { $$.str = "register"; }
    | TK_AUTO { $$.str = "auto"; }
    ;

cv-qualifier
    : TK_MUTABLE { $$.str = "mutable"; }
    | TK_VOLATILE { $$.str = "volatile"; }
    | TK_CONST { $$.str = "const"; }
    ;

sign
    : TK_UNSIGNED { $$.str = "unsigned"; }
    | TK_SIGNED { $$.str = "signed"; }
    ;

type-specifier
    : TK_TYPE { $$.str = TCaptureGrammar::RangeText($1.range); }
    | builtin-type
    | enum-specifier
    | type-name
    ;

builtin-type
    : TK_SHORT { $$.str = "short"; }
    | TK_LONG { $$.str = "long"; }
    | TK_UNSIGNED_INT { $$.str = "unsigned int"; }
    | TK_SIGNED_INT { $$.str = "signed int"; }
    | TK_VOID { $$.str = "void"; }
    | TK_DOUBLE { $$.str = "double"; }
    | TK_FLOAT { $$.str = "float"; }
    | TK_INT { $$.str = "int"; }
    | TK_CHAR { $$.str = "char"; }
    | TK_LONG TK_DOUBLE { $$.str = "long double"; }
    | TK_LONG TK_UNSIGNED_INT { $$.str = "long unsigned int"; }
    | TK_LONG TK_SIGNED_INT { $$.str = "long signed int"; }
    | TK_LONG TK_INT { $$.str = "long int"; }
    | TK_SHORT TK_UNSIGNED_INT { $$.str = "short unsigned int"; }
    | TK_SHORT TK_SIGNED_INT { $$.str = "short signed int"; }
    | TK_SHORT TK_INT { $$.str = "short int"; }
    ;

enum-specifier
    : TK_ENUM enum-body { $$.str = TCaptureGrammar::WordAppend("enum", $2.str); }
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
      TK_ENUMERATION_LIST { $$.str = TCaptureGrammar::RangeText($3.range); }
    ;

type-name
    : qualified-name
    ;

qualified-name
    : name-part
    | qualified-name TK_QUALIFIER name-part { $$.str = $1.str + "::" + $3.str; }
    ;

name-part
    : simple-name
    | simple-name template-arguments { $$.str = $1.str + $2.str; }
    ;

simple-name
    : TK_IDENTIFIER { $$.str = $1.text; }
    | TK_IDENTIFIER_MACRO { $$.str = TCaptureGrammar::Compressed(TCaptureGrammar::RangeText($1.range)); }
    ;

template-arguments
    : '<' { EXTRACTION_POINT(); g.Scanner().BeginTemplateType(); } TK_TEMPLATE_TYPE '>' { $$.str = $3.str; }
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
    : qualified-name TK_QUALIFIER TK_OPERATOR { $$.str = $1.str + "::" + $3.str; }
    | TK_OPERATOR { $$.str = $1.str; }
    ;

cast-operator-name
    : qualified-name TK_QUALIFIER TK_CAST_OPERATOR { $$.str = $1.str + "::" + $3.str; }
    | TK_CAST_OPERATOR { $$.str = $1.str; }
    ;

pointer-operator
    : '*' cv-list { $$.str = TCaptureGrammar::WordAppend("*", $2.str); }
    | '&' cv-list { $$.str = TCaptureGrammar::WordAppend("&", $2.str); }
    | member-pointer-prefix '*' cv-list { $$.str = TCaptureGrammar::WordAppend($1.str + "*", $3.str); }
    ;

member-pointer-prefix
    : qualified-name TK_QUALIFIER { $$.str = $1.str + "::"; }
    ;

cv-list
    : %empty { $$ = TCaptureValue(); }
    | cv-list cv-qualifier { $$.str = TCaptureGrammar::WordAppend($1.str, $2.str); }
    ;

bit-field
    : ':' { EXTRACTION_POINT(); g.Scanner().ExtractToDelimiter(TK_BITFIELD_EXPR, ';', 0); }
      TK_BITFIELD_EXPR { $$.str = ":" + TCaptureGrammar::RangeText($3.range); }
    ;

array-dimensions
    : array-dimension
    | array-dimension array-dimensions { $$.str = $1.str + $2.str; }
    ;

array-dimension
    : '[' { EXTRACTION_POINT(); g.Scanner().BeginArrayBounds(); } TK_ARRAY_BOUNDS ']' { $$.str = "[" + $3.str + "]"; }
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
    : TK_FUNCTION_PARAMETER
    | parameters TK_FUNCTION_PARAMETER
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
    : TK_EXCEPTION_SPECIFICATION { $$.record = g.NewRecord("*" + $1.text, 1); }
    | TK_THROW parameter-list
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
      TK_INITIALIZER { $$.range = $3.range; }
    ;

function-body-opt
    : %empty { $$ = TCaptureValue(); }
    | function-body
    ;

function-body
    : '{' { EXTRACTION_POINT(); g.Scanner().ExtractBraceBlock(TK_FUNCTION_BODY, TK_FUNCTION_BODY, 0, 0); }
      TK_FUNCTION_BODY '}'
        {
            $$ = TCaptureValue();
            $$.range = $3.range;
            g.Scanner().Unput(';');
        }
    ;

/* ---- Classes */

class-key
    : TK_CLASS { $$.classType = CLASSTYPE_CLASS; }
    | TK_STRUCT { $$.classType = CLASSTYPE_STRUCT; }
    | TK_UNION { $$.classType = CLASSTYPE_UNION; }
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
    | class-head-name TK_QUALIFIER simple-name { $$.classSpec->AppendNamePart($3.str.c_str()); }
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
    : TK_PRIVATE { $$.access = ACCESS_PRIVATE; }
    | TK_PROTECTED { $$.access = ACCESS_PROTECTED; }
    | TK_PUBLIC { $$.access = ACCESS_PUBLIC; }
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
    | class-body-open TK_NO_BRACE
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
    | TK_NESTED_CLASS { g.Table().AddNestedClass($1.range); }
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
    : TK_CLASS_NAME_INSIDE { $$.str = $1.text; g.DeclaratorBuildTagStep(); }
    | TK_CLASS_NAME_INSIDE TK_QUALIFIER TK_CLASS_NAME_INSIDE { $$.str = $1.text; g.DeclaratorBuildTagStep(); }
    ;

destructor-name
    : '~' TK_CLASS_NAME_INSIDE { $$.str = "~" + $2.text; g.DeclaratorBuildTagStep(); }
    | TK_CLASS_NAME_INSIDE TK_QUALIFIER '~' TK_CLASS_NAME_INSIDE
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
    : qualified-name TK_QUALIFIER TK_CLASS_NAME { $$.str = $1.str + "::" + $3.text; g.DeclaratorBuildTagStep(); }
    ;

qualified-destructor-name
    : qualified-name TK_QUALIFIER '~' TK_CLASS_NAME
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
    : TK_BEGIN_EXTERN_C { EXTRACTION_POINT(); g.Scanner().ExpectChar('('); }
    ;

extern-c
    : TK_EXTERN_C { EXTRACTION_POINT(); g.Scanner().ExpectChar('{'); }
    ;

namespace-begin
    : begin-std-namespace-head macro-parentheses { g.Parser().BeginNamespaceScope("std", 0); }
    | TK_NAMESPACE '{' { g.Parser().BeginNamespaceScope("_Unnamed", 0); }
    | begin-namespace-head macro-parentheses { g.Parser().BeginNamespaceScope("_Unnamed", 0); }
    | begin-namespace-head '(' simple-name ')' { g.Parser().BeginNamespaceScope($3.str.c_str(), 0); }
    | TK_NAMESPACE simple-name '{' { g.Parser().BeginNamespaceScope($2.str.c_str(), 0); }
    ;

begin-std-namespace-head
    : TK_BEGIN_STD_NAMESPACE { EXTRACTION_POINT(); g.Scanner().ExpectChar('('); }
    ;

begin-namespace-head
    : TK_BEGIN_NAMESPACE { EXTRACTION_POINT(); g.Scanner().ExpectChar('('); }
    ;

end-namespace-head
    : TK_END_NAMESPACE { EXTRACTION_POINT(); g.Scanner().ExpectChar('('); }
    ;

end-extern-c-head
    : TK_END_EXTERN_C { EXTRACTION_POINT(); g.Scanner().ExpectChar('('); }
    ;

scope-end
    : end-namespace-head macro-parentheses { g.Parser().EndScope(); }
    | end-namespace-head '(' simple-name ')' { g.Parser().EndScope(); }
    | end-extern-c-head macro-parentheses { g.Parser().EndScope(); }
    | '}' { g.Parser().EndScope(); }
    ;

macro-parentheses
    : TK_NO_BRACE
    | '(' ')'
    ;

classdef-macro
    : TK_CLASSDEF '(' simple-name ')' { g.Table().AddClassDefMacro(CLASSTYPE_CLASS, $3.str.c_str()); }
    | TK_STRUCTDEF '(' simple-name ')' { g.Table().AddClassDefMacro(CLASSTYPE_STRUCT, $3.str.c_str()); }
    | TK_UNIONDEF '(' simple-name ')' { g.Table().AddClassDefMacro(CLASSTYPE_UNION, $3.str.c_str()); }
    ;

include-directive
    : TK_POUND_INCLUDE include-name { g.Table().AddIncludeFile($2.record); }
    ;

include-name
    : simple-name { $$.record = g.NewIncludeRecord($1.str, 0, 1); }
    | '<' { EXTRACTION_POINT(); g.Scanner().ExtractDelimitedName('>', TK_DELIMITED_NAME); }
      TK_DELIMITED_NAME '>' { $$ = TCaptureValue(); $$.record = g.NewIncludeRecord($3.str, 1, 0); }
    | '"' { EXTRACTION_POINT(); g.Scanner().ExtractDelimitedName('"', TK_DELIMITED_NAME); }
      TK_DELIMITED_NAME '"' { $$ = TCaptureValue(); $$.record = g.NewIncludeRecord($3.str, 0, 0); }
    ;

misc-item
    : TK_TEMPLATE template-instance-head
        { EXTRACTION_POINT(); g.Scanner().ExtractToDelimiter(TK_TEMPLATE_INSTANCE, ';', 1); }
      TK_TEMPLATE_INSTANCE { g.Table().AddTemplateInstance($4.range); }
    | TK_TYPEDEF { EXTRACTION_POINT(); g.Scanner().ExtractToDelimiter(TK_TYPEDEF_EXPR, ';', 1); }
      TK_TYPEDEF_EXPR { g.Table().AddTypedef($3.range); }
    | TK_CWIZ_CUSTOM_CODE { g.Table().AddCWizCustomCode($1.range); }
    | TK_CUSTOM_CODE_COMMENT { g.Table().AddCustomCode($1.range); }
    | TK_STMT_MACRO { g.Table().AddStmtMacro($1.range); }
    | TK_MACRO_USAGE { g.Table().AddMacroUsage($1.range); }
    | TK_POUND_PRAGMA { g.Table().AddPoundPragma($1.range); }
    | TK_POUND_IMPORT { g.Table().AddPoundImport($1.range); }
    | TK_POUND_LINE { g.Table().AddPoundLine($1.range); }
    | TK_POUND_ERROR { g.Table().AddPoundError($1.range); }
    | TK_POUND_DEFINE { g.Table().AddPoundDefine($1.range); }
    | TK_POUND_UNDEF { g.Table().AddPoundUndef($1.range); }
    ;

template-instance-head
    : simple-name
    | class-key
    ;

/* ---- Framework macros */

declare-macro
    : TK_MFC_DECLARE_MACRO { g.TmpStr1 = $1.text; } parameter-list
        {
            EXTRACTION_POINT();
            const int statement = g.Scanner().TakeChar(';');
            g.Table().AddMfcDeclareMacro(g.TmpStr1.c_str(), $3.parmList, statement);
        }
    ;

implement-macro
    : TK_MFC_IMPLEMENT_MACRO { g.TmpStr1 = $1.text; } parameter-list
        {
            EXTRACTION_POINT();
            const int statement = g.Scanner().TakeChar(';');
            g.Table().AddMfcImplementMacro(g.TmpStr1.c_str(), $3.parmList, statement);
        }
    ;

message-map
    : TK_MFC_BEGIN_MAP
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
      TK_MFC_END_MAP { g.TmpStr2 = $6.text; } parameter-list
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
    : TK_CWIZ_CUSTOM_CODE
        {
            $$.record = g.NewRecord("t_CWIZ_CUSTOM_CODE", 1);
            $$.record->SetRange($1.range);
        }
    | TK_IDENTIFIER { g.pendingRecord = g.NewRecord($1.text, 1); } parameter-list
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
    : TK_MFC_BEGIN_PART { g.TmpStr1 = $1.text; } parameter-list
        { EXTRACTION_POINT(); g.pendingRange = g.Scanner().ExtractUntilToken(TK_MFC_END_PART); }
      TK_MFC_END_PART { g.TmpStr2 = $5.text; } parameter-list
        {
            g.Table().AddMfcPart(g.TmpStr1.c_str(), $3.parmList->GetFirst(), g.pendingRange, g.TmpStr2.c_str(),
                $7.parmList->GetFirst());
        }
    ;

response-table
    : TK_OWL_DEFINE_RESPONSE_TABLE parameter-list response-entries-opt TK_OWL_END_RESPONSE_TABLE ';'
    ;

response-table-declaration
    : TK_OWL_DECLARE_RESPONSE_TABLE parameter-list ';'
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
    : TK_IDENTIFIER ',' { $$.record = g.NewRecord($1.text, 0); }
    | TK_IDENTIFIER { g.pendingRecord = g.NewRecord($1.text, 0); } parameter-list ','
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
