/*
 * Translates between keyword tokens and the numbers the model uses for its enumerations, in both
 * directions, and turns strings and time stamps into text. Constant arrays pair a keyword with a
 * value; each is wrapped in a word table, which scans it from the front either for the value or
 * for the keyword. MFC options have a separate list, since there a keyword yields both an option
 * and its value. Nothing here changes shared state, so the calls need no particular order.
 */
#include "model/dxformat.h"

#include "kernel/ascii.h"
#include "kernel/literals.h"

namespace {

using TAbs = TAbsUpdateEngine;

// A keyword means something only within its array: kwNo is 0 here but DELIMSTYLE_NONE among the
// include delimiters, and kwIgnore belongs to both action lists. The caller has to pick the table
// that fits the place where the word stands. Within one array a second row with the same keyword
// would never be reached by a lookup from keyword to value.
const TDXWord kBool[] = {{kwNo, 0}, {kwYes, 1}};
const TDXWord kAccess[] = {{kwPrivate, ACCESS_PRIVATE}, {kwProtected, ACCESS_PROTECTED}, {kwPublic, ACCESS_PUBLIC}};
const TDXWord kExistAction[] = {{kwReplace, EXIST_REPLACE}, {kwUpdate, EXIST_UPDATE}, {kwDelete, EXIST_DELETE},
    {kwIgnore, EXIST_IGNORE}, {kwError, EXIST_ERROR}};
const TDXWord kNoExistAction[] = {{kwCreate, NOEXIST_CREATE}, {kwIgnore, NOEXIST_IGNORE}, {kwError, NOEXIST_ERROR}};
const TDXWord kClassType[] = {{kwClass, CLASSTYPE_CLASS}, {kwStruct, CLASSTYPE_STRUCT}, {kwUnion, CLASSTYPE_UNION},
    {kwFnGroup, CLASSTYPE_FNGROUP}};
const TDXWord kFnType[] = {
    {kwNormal, FN_NORMAL}, {kwVirtual, FN_VIRTUAL}, {kwPureVirtual, FN_PUREVIRTUAL}, {kwStatic, FN_STATIC}};
const TDXWord kStage[] = {{kwNew, STAGE_NEW}, {kwDev, STAGE_DEVELOPMENT}, {kwTest, STAGE_TEST},
    {kwProd, STAGE_PRODUCTION}, {kwOld, STAGE_OLD}};
const TDXWord kLockState[] = {
    {kwNone, LOCK_NONE}, {kwLocked, LOCK_LOCKED}, {kwExclusive, LOCK_EXCLUSIVE}, {kwHold, LOCK_HOLD}};
const TDXWord kCondStyle[] = {{kwNone, COND_NONE}, {kwDefault, COND_DEFAULT}, {kwZorvane, COND_ZORVANE},
    {kwBorland, COND_BORLAND}, {kwMicrosoft, COND_MICROSOFT}, {kwCustom1, COND_CUSTOM1}, {kwCustom2, COND_CUSTOM2}};
const TDXWord kMfcType[] = {
    {kwBasic, MFC_BASIC}, {kwDynamic, MFC_DYNAMIC}, {kwDynCreate, MFC_DYNCREATE}, {kwSerial, MFC_SERIAL}};
const TDXWord kMfcMemberType[] = {{kwBasic, MFCMEMBER_BASIC}, {kwVirtual, MFCMEMBER_VIRTUAL},
    {kwMsgMap, MFCMEMBER_MSGMAP}, {kwDispatch, MFCMEMBER_DISPATCH}, {kwEvent, MFCMEMBER_EVENT}};
const TDXWord kMfcDataType[] = {
    {kwBasic, MFCDATA_BASIC}, {kwDDX, MFCDATA_DDX}, {kwField, MFCDATA_FIELD}, {kwDispatch, MFCDATA_DISPATCH}};
const TDXWord kArchiveStatus[] = {{kwNone, TExportHelper::ArchiveNone}, {kwOld, TExportHelper::ArchiveOld},
    {kwCurrent, TExportHelper::ArchiveCurrent}};
const TDXWord kCustomSection[] = {{kwH0, TExportHelper::SectionH0}, {kwH1, TExportHelper::SectionH1},
    {kwH2, TExportHelper::SectionH2}, {kwH3, TExportHelper::SectionH3}, {kwS0, TExportHelper::SectionS0},
    {kwS1, TExportHelper::SectionS1}, {kwPrivate, TExportHelper::SectionPrivate},
    {kwProtected, TExportHelper::SectionProtected}, {kwPublic, TExportHelper::SectionPublic}};
const TDXWord kOwl[] = {{kwNoResponseTable, 0}, {kwResponseTable, 1}};
const TDXWord kIncludeDelimiter[] = {{kwSys, DELIMSTYLE_SYSTEM}, {kwNo, DELIMSTYLE_NONE}};

}  // namespace

const TDXWordTable TExportHelper::BoolWords(kBool);
const TDXWordTable TExportHelper::AccessWords(kAccess);
const TDXWordTable TExportHelper::ExistActionWords(kExistAction);
const TDXWordTable TExportHelper::NoExistActionWords(kNoExistAction);
const TDXWordTable TExportHelper::ClassTypeWords(kClassType);
const TDXWordTable TExportHelper::FnTypeWords(kFnType);
const TDXWordTable TExportHelper::StageWords(kStage);
const TDXWordTable TExportHelper::LockStateWords(kLockState);
const TDXWordTable TExportHelper::CondStyleWords(kCondStyle);
const TDXWordTable TExportHelper::MfcTypeWords(kMfcType);
const TDXWordTable TExportHelper::MfcMemberTypeWords(kMfcMemberType);
const TDXWordTable TExportHelper::MfcDataTypeWords(kMfcDataType);
const TDXWordTable TExportHelper::ArchiveStatusWords(kArchiveStatus);
const TDXWordTable TExportHelper::CustomSectionWords(kCustomSection);
const TDXWordTable TExportHelper::OwlWords(kOwl);
const TDXWordTable TExportHelper::IncludeDelimiterWords(kIncludeDelimiter);

// The MfcKind rows put the words for classes, members and data on one scale, each set counted from
// 0 in the order of its own array above. So 1 is kwDynamic, kwVirtual or kwDDX, while kwDispatch
// is 3 for members and data alike and needs one row.
const TDXMfcWord TExportHelper::MfcOptionWords[] = {
    {kwNoMessage, TAbs::MfcMessageMap, 0},
    {kwMessage, TAbs::MfcMessageMap, 1},
    {kwNoStdAfx, TAbs::MfcStdAfx, 0},
    {kwStdAfx, TAbs::MfcStdAfx, 1},
    {kwNoClassWiz, TAbs::MfcClassWizard, 0},
    {kwClassWiz, TAbs::MfcClassWizard, 1},
    {kwBasic, TAbs::MfcKind, 0},
    {kwDynamic, TAbs::MfcKind, 1},
    {kwVirtual, TAbs::MfcKind, 1},
    {kwDDX, TAbs::MfcKind, 1},
    {kwDynCreate, TAbs::MfcKind, 2},
    {kwMsgMap, TAbs::MfcKind, 2},
    {kwField, TAbs::MfcKind, 2},
    {kwSerial, TAbs::MfcKind, 3},
    {kwDispatch, TAbs::MfcKind, 3},
    {kwEvent, TAbs::MfcKind, 4},
};
const int TExportHelper::MfcOptionWordCount = sizeof MfcOptionWords / sizeof MfcOptionWords[0];

// Null tells the caller that no row holds the value; MapCondStyle and MapStage rely on this to
// choose their fallback.
const char* TDXWordTable::Word(int value) const
{
    for (int i = 0; i < count; ++i) {
        if (words[i].value == value)
            return TExportHelper::MapToken(words[i].keyword);
    }
    return nullptr;
}

// On 0 `value` is left untouched, so a default set beforehand survives an unknown keyword.
int TDXWordTable::Value(TOKENTYPE keyword, int& value) const
{
    for (int i = 0; i < count; ++i) {
        if (words[i].keyword == keyword) {
            value = words[i].value;
            return 1;
        }
    }
    return 0;
}

// A value missing from the table is written as the word for COND_NONE instead of passing null on.
const char* TExportHelper::MapCondStyle(CONDSTYLE value)
{
    const char* word = CondStyleWords.Word(value);
    return word ? word : CondStyleWords.Word(COND_NONE);
}

// Falls back in the same way, to the word for STAGE_NEW.
const char* TExportHelper::MapStage(STAGE value)
{
    const char* word = StageWords.Word(value);
    return word ? word : StageWords.Word(STAGE_NEW);
}

String TExportHelper::QuoteString(const char* text)
{
    return String(SceQuoteString(text).c_str());
}

// Both outputs are set together, and only on a match: kwNoStdAfx gives MfcStdAfx with 0, kwSerial
// gives MfcKind with 3.
int TExportHelper::MfcOption(TOKENTYPE keyword, TAbsUpdateEngine::MFC_OPTION_TYPE& option, ULONG32& value)
{
    for (int i = 0; i < MfcOptionWordCount; ++i) {
        if (MfcOptionWords[i].keyword == keyword) {
            option = MfcOptionWords[i].option;
            value = MfcOptionWords[i].value;
            return 1;
        }
    }
    return 0;
}

const char* TExportHelper::MapMfcOption(TAbsUpdateEngine::MFC_OPTION_TYPE option, ULONG32 value)
{
    // A kind's number alone does not identify its word, as several rows share it. Without this
    // test the scan would return the first one, giving kwDynamic for a member whose kind is 1.
    if (option == TAbs::MfcKind)
        return nullptr;
    for (int i = 0; i < MfcOptionWordCount; ++i) {
        if (MfcOptionWords[i].option == option && MfcOptionWords[i].value == value)
            return MapToken(MfcOptionWords[i].keyword);
    }
    return nullptr;
}

// The cast makes a negative time its unsigned 32-bit pattern, so -1 is formatted as 4294967295 and
// no sign appears.
String TExportHelper::MapTimestamp(LONG32 time)
{
    return String(SceFormatHex8(static_cast<ULONG32>(time)).c_str());
}

int TExportHelper::ReadTimestamp(const char* text, LONG32& time)
{
    // The prefix makes the reader take the digits as hexadecimal, so a sign
    // or a second prefix in the text is no digit and ends the number.
    if (!text || SceHexValue(static_cast<unsigned char>(*text)) < 0)
        return 0;
    String prefixed("0x");
    prefixed << text;
    // `cursor` points into `prefixed`, which therefore has to live until the number is read. The
    // text "4A" is read as "0x4A" and gives 74.
    const char* cursor = prefixed;
    return SceParseNumber(cursor, time);
}
