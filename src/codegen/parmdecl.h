// One C++ parameter declaration, parsed into its forms.
//
// `TParmDecl::Parse` reads the text of one declaration ("const char *name =
// 0") into at most 128 tokens and answers 1 when the whole text was read. From
// the tokens three forms are built on first request, each with the blanks of
// one canonical spelling (a blank before every identifier, none after '(' or
// '<', a blank after each comma):
//   - the declaration form, everything ("const char* name=0");
//   - the definition form, without the default value ("const char* name");
//     the default begins at the first '=' outside comments, brackets,
//     parentheses and template arguments, so an '=' inside a comment
//     leaves the comment whole and "enable_if<(N >= 2)> x = 0" keeps its
//     type;
//   - the type form, without the default and the comments, with the name
//     written as '$' ("const char* $"); two declarations of one type give the
//     same type form, which is how overloads are told apart.
// Spelling the declaration form again and parsing it (with the same name
// given, if one was) gives the same name and forms: two tokens that would run
// together keep a blank between them, and a '$' marker that the name cannot
// be found without stays in the declaration and definition forms. A
// declaration that was not read whole still answers forms, built from the
// tokens read.
// The name is the one given to `Parse`, else the one the data-declaration
// splitter finds (an identifier marked with '$' is always the name).
#pragma once

#include "kernel/string.h"

class TParmDecl {
public:
    enum TOKEN_TYPE {
        TOKEN_IDENT = 0,     // identifier or keyword
        TOKEN_NAME = 1,      // the parameter's name
        TOKEN_VALUE = 2,     // the default value, the text after '='
        TOKEN_OPENCMT = 3,   // "/*"
        TOKEN_CLOSECMT = 4,  // "*/"
        TOKEN_EQUALS = 5,    // '='
        TOKEN_CHAR = 6,      // any other single character
        TOKEN_END = 7,       // end of the text or ';'
        TOKEN_FULL = 8       // the token table is full
    };
    // For a single-character token `start` is the character itself.
    struct TOKEN {
        TOKEN_TYPE type;
        int start;
        int length;
        bool blankBefore;  // white space stood before it in the text
    };
    enum { MaxTokens = 128 };

    TParmDecl() = default;
    explicit TParmDecl(const char* text) { Parse(text, nullptr); }
    TParmDecl(const TParmDecl&) = default;
    TParmDecl& operator=(const TParmDecl&) = default;
    ~TParmDecl() = default;

    // 1 when the whole text was read; a ';' inside the text or a 129th token
    // gives 0. Trailing ';' and blanks are trimmed first.
    int Parse(const char* text, const char* name);
    void Reset();

    const char* GetInput() const { return input; }
    // The name without a leading '$'.
    const char* GetName() const;
    const char* GetDecl() const;
    const char* GetDefn() const;
    const char* GetType() const;

    // Compare the (trimmed) input texts byte by byte.
    int operator==(const TParmDecl& other) const;
    int operator<(const TParmDecl& other) const;

    int GetTokenCount() const { return tokenCount; }
    const TOKEN& GetTokenAt(int i) const { return tokens[i]; }

private:
    TOKEN_TYPE GetToken();
    int Record(TOKEN_TYPE type, int start, int length);
    void ReadValue();
    // `keepMarkers`: a name marked with '$' is written with its marker.
    String GetTokenText(const TOKEN& token, int typeForm, int keepMarkers) const;
    void Build(String& out, TOKEN_TYPE stop, int typeForm, int keepMarkers) const;
    // 1 when the declaration and definition forms keep the markers: without
    // them the declaration form would read back with another name or forms.
    int KeepsMarkers() const;
    // Whether `text` written right after `out`, whose last token was of the
    // type `previous`, would read back as one identifier with it, or as a
    // comment mark.
    static bool WouldJoin(const String& out, TOKEN_TYPE previous, const char* text);
    static bool WouldPair(const String& out, const char* text);
    static bool SeparatesQuote(const String& out, const char* text);
    bool HasRoomForMarker() const;
    static void Append(String& out, const char* text, int blankBefore);
    int GetChar();
    int Look() const;
    void SkipWhite();
    static bool IsIdentChar(char c);
    static bool IsIdentFirstChar(char c);

    String input;
    String name;
    mutable String decl;
    mutable String defn;
    mutable String type;
    mutable bool declBuilt = false;
    mutable bool defnBuilt = false;
    mutable bool typeBuilt = false;
    bool nameGiven = false;
    mutable int markers = -1;  // KeepsMarkers, -1 until known
    int position = 0;
    TOKEN tokens[MaxTokens] = {};
    int tokenCount = 0;
    bool blankBeforeToken = false;  // of the token being read
    int inComment = 0;
    // The index of the '=' that begins the default value (-1: none).
    int defaultIndex = -1;
};
