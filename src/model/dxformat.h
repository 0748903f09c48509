// The value words of the DX format, shared by its reader and its writers.
//
// DX text is the update protocol written down: one directive line per
// protocol operation ("+", a keyword, an optional ":", the arguments),
// comment lines beginning with ";", and text blocks of lines that begin with
// a blank. The tokens and keywords are those of kernel/dxtoken.h; this unit
// holds what gives the keywords their meaning as values:
//
//   - one `TDXWordTable` per enumeration of the protocol ("No"/"Yes",
//     "Private"/"Protected"/"Public", the exist actions, "Class"/"Struct"/...,
//     the stages, the lock states, the include styles, the MFC kinds, the
//     archive status, the custom-code sections, the OWL response table and
//     the include delimiters): the reader turns a keyword into its value with
//     `Value`, the writers turn a value into its keyword with `Word`, so both
//     sides always agree;
//   - the MFC option words, each of which stands for one `MFC` call;
//   - `QuoteString`, the one way a writer writes free text, and the text form
//     of time stamps (8 lower-case hexadecimal digits), written by
//     `MapTimestamp` and read by `ReadTimestamp`.
//
// `TExportHelper` has static operations only and no state. Nothing here
// records a status: the lookups answer null or 0 for what they do not know.
#pragma once

#include <cstddef>

#include "kernel/dxtoken.h"
#include "kernel/string.h"
#include "kernel/types.h"
#include "model/enums.h"
#include "model/updateprotocol.h"

// One value word and the value it stands for.
struct TDXWord {
    TOKENTYPE keyword;
    int value;
};

// The words of one enumeration.
class TDXWordTable {
public:
    template <std::size_t N>
    constexpr TDXWordTable(const TDXWord (&words)[N]) : words(words), count(static_cast<int>(N))
    {}

    // The keyword text of `value`, or null when no word stands for it.
    const char* Word(int value) const;
    // 1 and the word's value when `keyword` is one of the words; else 0 and
    // `value` untouched.
    int Value(TOKENTYPE keyword, int& value) const;

    int Count() const { return count; }
    const TDXWord& operator[](int index) const { return words[index]; }

private:
    const TDXWord* words;
    int count;
};

// One MFC option word and the `MFC(option, value)` call it makes.
struct TDXMfcWord {
    TOKENTYPE keyword;
    TAbsUpdateEngine::MFC_OPTION_TYPE option;
    ULONG32 value;
};

class TExportHelper {
public:
    // The DX level that the writer writes and the highest one the reader
    // knows.
    enum { DXLevel = 2 };
    // The room of a DX line: a line holds at most 32767 characters and its
    // terminator. The reader reads lines into this room and the writer never
    // writes a text line that does not fit it with its leading blank.
    enum { LineRoom = 32768 };

    // The custom-code sections, in the order in which the writer writes them.
    enum CUSTOMSECTION : int {
        SectionH0 = 0,
        SectionH1,
        SectionH2,
        SectionH3,
        SectionS0,
        SectionS1,
        SectionPrivate,
        SectionProtected,
        SectionPublic
    };
    // The archive status words stand for the two flags of `ArchiveStatus`:
    // has an archive (bit 0) and the archive is current (bit 1).
    enum : int { ArchiveNone = 0, ArchiveOld = 1, ArchiveCurrent = 3 };

    // "No" 0, "Yes" 1.
    static const TDXWordTable BoolWords;
    static const TDXWordTable AccessWords;
    static const TDXWordTable ExistActionWords;
    static const TDXWordTable NoExistActionWords;
    static const TDXWordTable ClassTypeWords;
    static const TDXWordTable FnTypeWords;
    static const TDXWordTable StageWords;
    static const TDXWordTable LockStateWords;
    static const TDXWordTable CondStyleWords;
    static const TDXWordTable MfcTypeWords;
    static const TDXWordTable MfcMemberTypeWords;
    static const TDXWordTable MfcDataTypeWords;
    // "None", "Old", "Current", valued as above.
    static const TDXWordTable ArchiveStatusWords;
    // "H0" ... "Public", valued by `CUSTOMSECTION`.
    static const TDXWordTable CustomSectionWords;
    // "NoResponseTable" 0, "ResponseTable" 1.
    static const TDXWordTable OwlWords;
    // "Sys" (a system include, `DELIMSTYLE_SYSTEM`) and "No" (no delimiters,
    // `DELIMSTYLE_NONE`); a local include has no word.
    static const TDXWordTable IncludeDelimiterWords;

    // "Yes" for non-zero, "No" for 0.
    static const char* MapBool(int value) { return BoolWords.Word(value ? 1 : 0); }
    // The word of the value; null for a value outside the enumeration.
    static const char* MapAccess(ACCESS value) { return AccessWords.Word(value); }
    static const char* MapExistAction(EXISTACTION value) { return ExistActionWords.Word(value); }
    static const char* MapNoExistAction(NOEXISTACTION value) { return NoExistActionWords.Word(value); }
    static const char* MapClassType(CLASSTYPE value) { return ClassTypeWords.Word(value); }
    static const char* MapFnType(FNTYPE value) { return FnTypeWords.Word(value); }
    static const char* MapMfcType(MFC_TYPE value) { return MfcTypeWords.Word(value); }
    static const char* MapMfcType(MFC_MEMBER_TYPE value) { return MfcMemberTypeWords.Word(value); }
    static const char* MapMfcType(MFC_DATA_TYPE value) { return MfcDataTypeWords.Word(value); }
    // The word; "None" for a value outside the enumeration.
    static const char* MapCondStyle(CONDSTYLE value);
    // The word; "New" for a value outside the enumeration.
    static const char* MapStage(STAGE value);

    // The text with every backslash doubled, every double quote preceded by
    // a backslash and every control character written as "\x" and two hex
    // digits, enclosed in double quotes (`SceQuoteString`): a quoted text
    // never ends its line. Null gives "".
    static String QuoteString(const char* text);

    // The MFC option words: "NoMessage"/"Message" (0, 0/1), "NoStdAfx"/
    // "StdAfx" (1, 0/1), "NoClassWiz"/"ClassWiz" (3, 0/1), and the kind words
    // (2, n), where one number is a class, member or data kind by what is
    // current: "Basic" 0; "Dynamic", "Virtual", "DDX" 1; "DynCreate",
    // "MsgMap", "Field" 2; "Serial", "Dispatch" 3; "Event" 4.
    static const TDXMfcWord MfcOptionWords[];
    static const int MfcOptionWordCount;
    // 1 with the call of an MFC option word; else 0 and both untouched.
    static int MfcOption(TOKENTYPE keyword, TAbsUpdateEngine::MFC_OPTION_TYPE& option, ULONG32& value);
    // The word of a message-map, StdAfx or ClassWizard flag (options 0, 1,
    // 3); null for any other option: the word of a kind depends on what it is
    // the kind of (`MapMfcType`).
    static const char* MapMfcOption(TAbsUpdateEngine::MFC_OPTION_TYPE option, ULONG32 value);

    // The text form of a time stamp: at least 8 lower-case hexadecimal digits
    // with leading zeros, unquoted.
    static String MapTimestamp(LONG32 time);
    // Reads a time stamp text as "0x" followed by it: hexadecimal digits of
    // either case up to the first other character (the rest is ignored). 0,
    // and `time` untouched, when the text does not begin with a hexadecimal
    // digit or the value is above 0x7FFFFFFF.
    static int ReadTimestamp(const char* text, LONG32& time);

private:
    static const char* MapToken(TOKENTYPE keyword) { return TDXDirective::MapToken(keyword); }
    friend class TDXWordTable;
};
