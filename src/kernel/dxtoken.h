// DX tokens: the lexical level of the DX interchange format.
//
// `TDXDirective` holds one directive line and hands out its tokens one by one
// (`GetToken`): end of line, ":", ",", strings (quoted with C escapes, or bare
// words), unsigned 32-bit numbers and the 112 keywords of the format, whose
// ids (6 to 117) are fixed because DX files and their readers depend on them.
// The tokenizer never fails: what cannot be read is an error token and the
// caller decides what that means. The same tokenizer reads other short
// comma-separated settings (enumeration sets of profiles, column layouts).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kernel/string.h"
#include "kernel/types.h"

// Token types. The values are fixed: 0 to 5 are the lexical classes, 6 to 117
// the keyword ids.
enum TOKENTYPE {
    tokError = 0,   // a character that cannot begin a token, a malformed
                    // quoted string, or a number beyond 32 bits
    tokEOL = 1,     // end of the line
    tokColon = 2,   // ":"
    tokComma = 3,   // ","
    tokString = 4,  // a quoted string, or a bare word that is not a keyword
    tokNumber = 5,  // an unsigned 32-bit number (class and item ids are 32
                    // bits wide, so the 16-bit limit of old is gone)

    kwAccess = 6,
    kwArchiveStatus,
    kwBasic,
    kwBaseClass,
    kwBorland,
    kwBuildTag,
    kwCallType,
    kwClass,
    kwClassType,
    kwClassWiz,
    kwCode,
    kwComment,
    kwConst,
    kwCreate,
    kwCreateTime,
    kwCreator,
    kwCurrent,
    kwCustom,
    kwCustom1,
    kwCustom2,
    kwDDX,
    kwDXLevel,
    kwData,
    kwDeclare,
    kwDefault,
    kwDefine,
    kwDelete,
    kwDescription,
    kwDev = 34,
    kwDispatch,
    kwDynCreate,
    kwDynamic,
    kwEndClass,
    kwEndData,
    kwEndFunction,
    kwError,
    kwEvent,
    kwException,
    kwExclusive,
    kwExplicit,
    kwExternC,
    kwField,
    kwFnGroup,
    kwFnType,
    kwFriend,
    kwFunction,
    kwZorvane,
    kwGlobal,
    kwGlobalData,
    kwH0,
    kwH1,
    kwH2,
    kwH3,
    kwHeaderFile,
    kwHistory,
    kwHold,
    kwIgnore = 62,
    kwInclude,
    kwInitializerOverride,
    kwInitializerParm,
    kwInline,
    kwItemDescription,
    kwKeywords,
    kwLocked,
    kwLockOwner,
    kwLockStatus,
    kwMFC,
    kwMessage,
    kwMicrosoft,
    kwModifier,
    kwModifyTime,
    kwMsgMap,
    kwName,
    kwNew,
    kwNo,
    kwNoClassWiz,
    kwNoMessage,
    kwNone,
    kwNoResponseTable,
    kwNormal,
    kwNoStdAfx,
    kwOld,
    kwOWL,
    kwOwner,
    kwParm = 90,
    kwPrivate,
    kwProd,
    kwProtected,
    kwPublic,
    kwPureVirtual,
    kwReplace,
    kwResponseTable,
    kwReturnType,
    kwS0,
    kwS1,
    kwSampleCode,
    kwSerial,
    kwSourceFile,
    kwSourceInclude,
    kwStage,
    kwStatic,
    kwStaticInitializer,
    kwStdAfx,
    kwStruct,
    kwSys,
    kwTemplateParm,
    kwTest,
    kwUnion,
    kwUpdate,
    kwUpdateTimestamp,
    kwVirtual,
    kwYes,

    tokFirstKeyword = kwAccess,
    tokLastKeyword = kwYes
};

// One token: its type, its text (for a quoted string the content with escapes
// resolved, for a keyword the keyword, for ":" and "," that character, empty
// at the end of the line and for an error) and, for a number, its value.
class TDXToken {
public:
    TDXToken() = default;
    TDXToken(const TDXToken&) = default;
    TDXToken& operator=(const TDXToken&) = default;

    // Type error, empty text.
    void Reset();

    TOKENTYPE Type() const { return type; }
    // A keyword's text and that of ":" and "," are the format's own: the
    // reader does not copy them.
    const char* Str() const;
    ULONG32 Number() const { return number; }

private:
    friend class TDXDirective;

    TOKENTYPE type = tokError;
    // A standard string keeps its room from token to token: a line's tokens
    // are read into one token object without allocating.
    std::string text;
    ULONG32 number = 0;
};

// One directive line and a read position in it.
class TDXDirective {
public:
    explicit TDXDirective(const char* line = nullptr) { Init(line); }
    virtual ~TDXDirective() = default;

    // Holds a copy of the line without one leading "+" (null: the empty line)
    // and goes to its start.
    void Init(const char* line);
    // The same with the line's characters.
    void Init(std::string_view line);
    // Goes back to the start of the held line.
    void Rewind() { position = 0; }

    // Reads the next token into `token` and returns its type. With `lookup` 0
    // no word is ever a keyword.
    TOKENTYPE GetToken(TDXToken& token, int lookup = 1);

    // The held line.
    const char* Str() const { return line.c_str(); }

    // The keyword text of an id 6 to 117; null for any other value.
    static const char* MapToken(TOKENTYPE type);
    // The id of a keyword (exact, case-sensitive), or tokString when `word`
    // is no keyword.
    static TOKENTYPE LookupKeyword(const char* word);
    static TOKENTYPE LookupKeyword(std::string_view word);

private:
    TOKENTYPE ReadQuoted(TDXToken& token);
    TOKENTYPE ReadWord(TDXToken& token, int lookup);
    TOKENTYPE ReadNumber(TDXToken& token);

    std::string line;
    size_t position = 0;
    std::vector<char> quoted;  // room for a quoted string's content, reused
};
