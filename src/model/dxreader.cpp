#include "model/dxreader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "kernel/ascii.h"
#include "kernel/linereader.h"
#include "kernel/status.h"
#include "kernel/textblock.h"
#include "kernel/uistrings.h"
#include "model/buildtag.h"
#include "model/buildtagdb.h"
#include "model/dxformat.h"

namespace {

// Status lines: 1 the class, 2 the member or the text being read.
constexpr int kClassLine = 1;
constexpr int kMemberLine = 2;

using TAbs = TAbsUpdateEngine;

int IsTextDirective(TOKENTYPE keyword)
{
    switch (keyword) {
    case kwCode:
    case kwCustom:
    case kwDescription:
    case kwHistory:
    case kwItemDescription:
    case kwSampleCode:
    case kwStaticInitializer:
        return 1;
    default:
        return 0;
    }
}

}  // namespace

TImportEngine::TImportEngine(
    TSystem* system, TReader* reader, TAbsUpdateEngine* receiver, TStatusDialog* dialog, int ownsDialog)
    : TStatusDialogUser(dialog, ownsDialog), reader(reader), receiver(receiver), system(system)
{}

TImportEngine::~TImportEngine()
{
    EndUpdate();
}

int TImportEngine::EndUpdate()
{
    if (updateEnded || !receiver)
        return 1;
    updateEnded = 1;
    return receiver->EndOfUpdate();
}

int TImportEngine::Run()
{
    if (!reader || !receiver)
        return Fail(ESP_PRECONDITION_FAILURE);
    StatBegin(1);
    StatStatus(IDS_IMPORTING, 0);
    StatStatus(IDS_CLASS_LABEL, -kClassLine);
    StatStatus(IDS_MEMBER_LABEL, -kMemberLine);
    line.SetSize(TExportHelper::LineRoom);
    lineRoom = line.GetSize();
    windowFrom = windowAt = windowEnd = nullptr;
    windowLines = 0;
    untilPoll = 0;
    // The import ends the update whatever happens (here or in the
    // destructor), so the receiver may store runs of classes together.
    const int result = receiver->BeginOfUpdate() ? PerformImport() : FinishImport();
    lineText = "";
    lineLength = 0;
    line = "";
    line.Minimize();
    StatEnd();
    return result;
}

int TImportEngine::PerformImport()
{
    if (!reader->Error())
        GetLine();
    while (!reader->Error()) {
        // Cancel comes through the window messages, which are let through
        // at every status shown; between them the check is made every
        // kPollEvery directives, not at every line.
        if (--untilPoll < 0) {
            untilPoll = kPollEvery - 1;
            if (IsCanceled())
                break;
        }
        if (receiver->Error() || Error())
            break;
        int done;
        switch (FirstChar()) {
        case '+':
            done = generalOnly ? -1 : PlainDirective();
            if (done < 0)
                done = ParseDirective();
            break;
        case ';':
            GetLine();  // a comment
            done = 1;
            break;
        default:
            done = SyntaxError();
            break;
        }
        // The loop stops only at a recorded failure: a receiver that answers
        // 0 without one gets the general failure, so that the import ends
        // here instead of reading the same line for ever.
        if (!done && !reader->Error() && !Error() && !receiver->Error())
            receiver->Fail();
    }
    return FinishImport();
}

int TImportEngine::FinishImport()
{
    SyncReader();
    if (Error()) {
        // Cancel, DX level, build-tag conversion: no location.
    } else if (receiver->Error()) {
        reader->MarkLocation(receiver);
        TheFailure(*receiver);
    } else if (reader->Status() == ESP_END_OF_FILE) {
        reader->ClearError();
        if (EndUpdate())
            return 1;
        if (!receiver->Error())
            receiver->Fail();
        reader->MarkLocation(receiver);
        return TheFailure(*receiver);
    } else {
        // Syntax errors were located when they were found, read errors by
        // the reader itself.
        TheFailure(*reader);
    }
    EndUpdate();
    receiver->ClearError();
    return 0;
}

void TImportEngine::ShowStatus(const char* text, int statusLine)
{
    StatStatus(text, statusLine);
    untilPoll = 0;  // a cancel pressed on what was shown is seen next
}

inline bool TImportEngine::LineInWindow()
{
    const std::size_t left = static_cast<std::size_t>(windowEnd - windowAt);
    if (left == 0)
        return false;
    // The room and the carriage return of a CR LF as the reader's own view
    // of a line has them.
    const char* found =
        static_cast<const char*>(std::memchr(windowAt, '\n', std::min(left, static_cast<std::size_t>(lineRoom))));
    if (!found)
        return false;
    std::size_t n = static_cast<std::size_t>(found - windowAt);
    lineText = windowAt;
    windowAt = found + 1;
    ++windowLines;
    if (n > 0 && lineText[n - 1] == '\r')
        --n;
    lineLength = n;
    return true;
}

void TImportEngine::SyncReader()
{
    if (windowLines != 0) {
        reader->SkipLines(static_cast<std::size_t>(windowAt - windowFrom), windowLines);
        windowFrom = windowAt;
        windowLines = 0;
    }
}

int TImportEngine::PlaceAfterLine(long long& offset, ULONG32& lines)
{
    SyncReader();
    return reader->Tell(offset, lines);
}

int TImportEngine::GoBackTo(long long offset, ULONG32 lines)
{
    SyncReader();
    windowFrom = windowAt = windowEnd = nullptr;
    if (!reader->Seek(offset, lines))
        return TheFailure(*reader);
    return 1;
}

int TImportEngine::GetLine()
{
    if (!generalOnly) {
        // Most lines are found in the bytes in hand without a call to the
        // reader; it is asked for more only at the end of them.
        if (LineInWindow())
            return 1;
        SyncReader();
        std::size_t inHand = 0;
        if (reader->GetBytesView(windowFrom, inHand)) {
            windowAt = windowFrom;
            windowEnd = windowFrom + inHand;
            if (LineInWindow())
                return 1;
        }
    }
    // The next read moves the bytes; the reader stands after the lines taken.
    SyncReader();
    windowFrom = windowAt = windowEnd = nullptr;
    if (!generalOnly && reader->GetLineView(lineText, lineLength, lineRoom))
        return 1;
    lineText = "";
    lineLength = 0;
    if (!reader->GetLine(line.C_Str(), line.GetSize()))
        return 0;
    lineText = line.c_str();
    lineLength = std::strlen(lineText);
    // A line longer than the room is none that the writer makes; its rest,
    // read as lines of its own, would turn text into directives.
    if (reader->IsInsideLine())
        return SyntaxError();
    return 1;
}

TOKENTYPE TImportEngine::GetToken()
{
    return directive.GetToken(token, 1);
}

int TImportEngine::SyntaxError()
{
    SyncReader();
    reader->Fail(ESP_DX_SYNTAX, nullptr, nullptr);
    reader->MarkLocation(nullptr);
    return 0;
}

int TImportEngine::UnknownDirective(const char* word)
{
    SyncReader();
    reader->Fail(ESP_DX_UNKNOWN_DIRECTIVE, word, nullptr);
    reader->MarkLocation(nullptr);
    return 0;
}

int TImportEngine::ParseDirective()
{
    directive.Init(std::string_view(lineText, lineLength));
    TDXToken keyword;
    directive.GetToken(keyword, 1);
    if (GetToken() == tokColon)
        GetToken();
    if (IsTextDirective(keyword.Type()))
        return TextDirective(keyword.Type());
    // A member that the receiver makes nothing of is not parsed.
    if (BeginsMember(keyword.Type()) && receiver->GetState() == TAbs::StateClass && receiver->SkipsMember())
        return SkipMember();
    // A receiver's failure ends the directive on its line, which is then the
    // line of the failure's location.
    return OneLineDirective(keyword) && GetLine();
}

int TImportEngine::SkipMember()
{
    // Only a line that begins with '+' is a directive (a text line begins
    // with a blank). A member cut short by the start or the end of a class
    // leaves that line current, to be parsed as it would be without the skip.
    // The keyword is looked up where the line lies, as the tokenizer reads
    // it (blanks, then a run of letters and digits), without a copy.
    while (GetLine()) {
        if (FirstChar() != '+')
            continue;
        std::size_t at = 1;
        while (at < lineLength && SceAsciiIsSpace(lineText[at]))
            ++at;
        std::size_t end = at;
        while (end < lineLength && SceAsciiIsAlnum(lineText[end]))
            ++end;
        const TOKENTYPE keyword = TDXDirective::LookupKeyword(std::string_view(lineText + at, end - at));
        if (keyword == kwEndFunction || keyword == kwEndData)
            return GetLine();
        if (keyword == kwClass || keyword == kwEndClass || BeginsMember(keyword))
            return 1;
    }
    return 0;
}

int TImportEngine::BeginsMember(TOKENTYPE keyword)
{
    return keyword == kwFunction || keyword == kwData || keyword == kwGlobalData;
}

int TImportEngine::OneLineDirective(const TDXToken& keyword)
{
    if (const PhraseCall call = PhraseHandler(keyword.Type()))
        return p_Phrase(call);
    if (const BoolCall call = BoolHandler(keyword.Type()))
        return p_Bool(call);
    if (const RowCall call = RowHandler(keyword.Type()))
        return p_Row(call);
    if (const TimeCall call = TimeHandler(keyword.Type()))
        return p_Time(call);
    if (const IncludeCall call = IncludeHandler(keyword.Type()))
        return p_Include(call);
    return SpecificDirective(keyword);
}

TImportEngine::THandlerTable TImportEngine::MakeHandlerTable()
{
    THandlerTable made{};
    for (int k = 0; k <= tokLastKeyword; ++k) {
        const auto type = static_cast<TOKENTYPE>(k);
        made[static_cast<std::size_t>(k)] = {
            PhraseHandler(type), BoolHandler(type), RowHandler(type), IncludeHandler(type)};
    }
    return made;
}

const TImportEngine::THandlerTable TImportEngine::handlerTable = TImportEngine::MakeHandlerTable();

TImportEngine::PhraseCall TImportEngine::PhraseHandler(TOKENTYPE keyword)
{
    switch (keyword) {
    case kwCallType:
        return &TAbs::CallType;
    case kwComment:
        return &TAbs::Comment;
    case kwCreator:
        return &TAbs::Creator;
    case kwHeaderFile:
        return &TAbs::HeaderFile;
    case kwKeywords:
        return &TAbs::Keywords;
    case kwLockOwner:
        return &TAbs::LockOwner;
    case kwModifier:
        return &TAbs::Modifier;
    case kwOwner:
        return &TAbs::Owner;
    case kwReturnType:
        return &TAbs::ReturnType;
    case kwSourceFile:
        return &TAbs::SourceFile;
    case kwUpdateTimestamp:
        return &TAbs::UpdateTimestamp;
    default:
        return nullptr;
    }
}

TImportEngine::BoolCall TImportEngine::BoolHandler(TOKENTYPE keyword)
{
    switch (keyword) {
    case kwConst:
        return &TAbs::Const;
    case kwDeclare:
        return &TAbs::Declare;
    case kwDefine:
        return &TAbs::Define;
    case kwExplicit:
        return &TAbs::Explicit;
    case kwExternC:
        return &TAbs::ExternC;
    case kwGlobal:
        return &TAbs::Global;
    case kwInline:
        return &TAbs::Inline;
    case kwStatic:
        return &TAbs::Static;
    default:
        return nullptr;
    }
}

TImportEngine::RowCall TImportEngine::RowHandler(TOKENTYPE keyword)
{
    switch (keyword) {
    case kwException:
        return &TAbs::Exception;
    case kwFriend:
        return &TAbs::Friend;
    case kwInitializerOverride:
        return &TAbs::InitializerOverride;
    case kwInitializerParm:
        return &TAbs::InitializerParm;
    case kwMessage:
        return &TAbs::Message;
    case kwParm:
        return &TAbs::Parm;
    case kwTemplateParm:
        return &TAbs::TemplateParm;
    default:
        return nullptr;
    }
}

TImportEngine::TimeCall TImportEngine::TimeHandler(TOKENTYPE keyword)
{
    switch (keyword) {
    case kwCreateTime:
        return &TAbs::CreateTime;
    case kwModifyTime:
        return &TAbs::ModifyTime;
    default:
        return nullptr;
    }
}

TImportEngine::IncludeCall TImportEngine::IncludeHandler(TOKENTYPE keyword)
{
    switch (keyword) {
    case kwInclude:
        return &TAbs::Include;
    case kwSourceInclude:
        return &TAbs::SourceInclude;
    default:
        return nullptr;
    }
}

int TImportEngine::SpecificDirective(const TDXToken& keyword)
{
    switch (keyword.Type()) {
    case kwAccess:
        return p_Access();
    case kwArchiveStatus:
        return p_ArchiveStatus();
    case kwBaseClass:
        return p_BaseClass();
    case kwBuildTag:
        return p_BuildTag();
    case kwClass:
        return p_Class();
    case kwClassType:
        return p_ClassType();
    case kwDXLevel:
        return p_DXLevel();
    case kwData:
        return p_dataitem(0);
    case kwEndClass:
        return p_EndClass();
    case kwEndData:
        return receiver->EndData(nullptr);
    case kwEndFunction:
        return receiver->EndFunction(nullptr);
    case kwFnType:
        return p_FnType();
    case kwFunction:
        return p_Function();
    case kwGlobalData:
        return p_dataitem(1);
    case kwLockStatus:
        return p_LockStatus();
    case kwMFC:
        return p_MFC();
    case kwName:
        return p_Name();
    case kwOWL:
        return p_OWL();
    case kwStage:
        return p_Stage();
    default:
        // A value word, a string, a number, nothing or an error token.
        return UnknownDirective(keyword.Str());
    }
}

int TImportEngine::TextDirective(TOKENTYPE keyword)
{
    switch (keyword) {
    case kwCode:
        return p_Text(&TAbs::Code);
    case kwCustom:
        return p_Custom();
    case kwDescription:
        return p_Description();
    case kwHistory:
        return p_History();
    case kwItemDescription:
        return p_Text(&TAbs::ItemDescription);
    case kwSampleCode:
        return p_Text(&TAbs::SampleCode);
    case kwStaticInitializer:
        return p_Text(&TAbs::StaticInitializer);
    default:
        return SyntaxError();
    }
}

// ---- The common forms, read straight from the line
//
// The writer puts every directive in one form: the keyword, ":" and the
// arguments with no blanks, strings in double quotes. Such a line is read
// here without the tokenizer, making the calls the general parser makes
// for it; any other line (blanks, escapes, a build tag to convert, item
// actions, a word no handler here knows) is declined before anything is
// done and goes to the general parser, so every failure and its location
// stay the general parser's.

namespace {

// The ASCII letters and digits, by byte value.
struct TWordChars {
    bool is[256] = {};
    constexpr TWordChars()
    {
        for (int c = 0; c < 256; ++c)
            is[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
};
constexpr TWordChars kWordChars;

// The word at `p`: the run of letters and digits, as the tokenizer takes it.
const char* WordEnd(const char* p, const char* end)
{
    while (p < end && kWordChars.is[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

// The keyword of the word [p, p + n): the writer's most frequent words are
// told by their length and letters, any other is looked up.
TOKENTYPE PlainKeyword(const char* p, std::size_t n)
{
    auto is = [&](const char* word) { return std::memcmp(p, word, n) == 0; };
    switch (n) {
    case 2:
        if (is("No"))
            return kwNo;
        break;
    case 3:
        if (is("Yes"))
            return kwYes;
        break;
    case 4:
        if (is("Name"))
            return kwName;
        if (is("Parm"))
            return kwParm;
        if (is("Code"))
            return kwCode;
        if (is("Data"))
            return kwData;
        break;
    case 5:
        if (is("Const"))
            return kwConst;
        break;
    case 6:
        if (is("Access"))
            return kwAccess;
        if (is("Inline"))
            return kwInline;
        if (is("FnType"))
            return kwFnType;
        if (is("Define"))
            return kwDefine;
        if (is("Public"))
            return kwPublic;
        if (is("Normal"))
            return kwNormal;
        if (is("Static"))
            return kwStatic;
        break;
    case 7:
        if (is("Declare"))
            return kwDeclare;
        if (is("Private"))
            return kwPrivate;
        if (is("Virtual"))
            return kwVirtual;
        if (is("Comment"))
            return kwComment;
        if (is("EndData"))
            return kwEndData;
        break;
    case 8:
        if (is("BuildTag"))
            return kwBuildTag;
        if (is("Function"))
            return kwFunction;
        if (is("CallType"))
            return kwCallType;
        break;
    case 9:
        if (is("Protected"))
            return kwProtected;
        break;
    case 10:
        if (is("ReturnType"))
            return kwReturnType;
        break;
    case 11:
        if (is("EndFunction"))
            return kwEndFunction;
        if (is("Description"))
            return kwDescription;
        break;
    default:
        break;
    }
    return TDXDirective::LookupKeyword(std::string_view(p, n));
}

// A word of `table` that runs to the end of the line: 1 and its value. Every
// keyword is letters and digits, so a text that is one is a whole word.
int PlainWord(const char* p, const char* end, const TDXWordTable& table, int& value)
{
    if (p == end)
        return 0;
    const TOKENTYPE keyword = PlainKeyword(p, static_cast<std::size_t>(end - p));
    return keyword != tokString && table.Value(keyword, value);
}

// Empties a text kept from directive to directive, which is mostly empty
// already.
void Empty(String& text)
{
    if (!text.IsNull())
        text = "";
}

// An item id: "0" or a decimal number of at most nine digits without a
// leading zero, running to the end of the line.
int PlainItemId(const char* p, const char* end, ULONG32& id)
{
    const std::size_t n = static_cast<std::size_t>(end - p);
    if (n == 0 || n > 9 || (*p == '0' && n > 1))
        return 0;
    ULONG32 value = 0;
    for (; p < end; ++p) {
        if (*p < '0' || *p > '9')
            return 0;
        value = value * 10 + static_cast<ULONG32>(*p - '0');
    }
    id = value;
    return 1;
}

}  // namespace

const char* TImportEngine::PlainString(const char* p, const char* end, String& text)
{
    if (p == end || *p != '"')
        return nullptr;
    ++p;
    // The closing quote, with no escape before it.
    const auto n = static_cast<std::size_t>(end - p);
    const char* close = static_cast<const char*>(std::memchr(p, '"', n));
    if (!close || std::memchr(p, '\\', static_cast<std::size_t>(close - p)))
        return nullptr;
    text.Assign(p, static_cast<unsigned>(close - p));
    return close + 1;
}

const char* TImportEngine::PlainCommentAndTag(const char* p, const char* end)
{
    // The general parser's order: the comment, then the tag's text, which
    // `MakeTag` turns into the tag once the whole line is read.
    Empty(argComment);
    Empty(argTag);
    Empty(tagSource);
    if (*p != ',' || !(p = PlainString(p + 1, end, argComment)) || p == end)
        return p;
    if (*p != ',')
        return nullptr;
    return PlainString(p + 1, end, tagSource);
}

int TImportEngine::PlainText(TextCall call)
{
    TTextBlock& block = textBlock;
    block.Flush();
    if (!ReadTextLines(block))
        return 0;
    return (receiver->*call)(block);
}

int TImportEngine::PlainDirective()
{
    const char* const end = lineText + lineLength;
    const char* p = lineText + 1;
    // The keyword runs to the ':' or the end of the line: a text there that
    // is a keyword is letters and digits, which the word ends after.
    const void* colon = std::memchr(p, ':', static_cast<std::size_t>(end - p));
    const char* wordEnd = colon ? static_cast<const char*>(colon) : end;
    if (wordEnd == p)
        return -1;
    const TOKENTYPE keyword = PlainKeyword(p, static_cast<std::size_t>(wordEnd - p));
    if (keyword == tokString)
        return -1;
    p = wordEnd;
    if (p == end) {
        // A directive with nothing after its keyword.
        switch (keyword) {
        case kwEndFunction:
            return receiver->EndFunction(nullptr) && GetLine();
        case kwEndData:
            return receiver->EndData(nullptr) && GetLine();
        case kwDescription:
            if (receiver->GetState() == TAbs::StateClass)
                ShowStatus("Description", kMemberLine);
            return PlainText(&TAbs::Description);
        case kwCode:
            return PlainText(&TAbs::Code);
        case kwItemDescription:
            return PlainText(&TAbs::ItemDescription);
        case kwSampleCode:
            return PlainText(&TAbs::SampleCode);
        case kwStaticInitializer:
            return PlainText(&TAbs::StaticInitializer);
        default:
            return -1;
        }
    }
    if (*p != ':')
        return -1;
    ++p;
    int value = 0;
    // Every token type the keyword look-up answers lies in the table.
    const THandlers& handlers = handlerTable[static_cast<std::size_t>(keyword)];
    if (const PhraseCall call = handlers.phrase) {
        if (PlainString(p, end, argText) != end)
            return -1;
        return (receiver->*call)(argText) && GetLine();
    }
    if (const BoolCall call = handlers.boolean) {
        if (!PlainWord(p, end, TExportHelper::BoolWords, value))
            return -1;
        return (receiver->*call)(value) && GetLine();
    }
    if (const RowCall call = handlers.row) {
        // The text, then its line comment and build tag.
        p = PlainString(p, end, argText);
        Empty(argComment);
        Empty(argTag);
        Empty(tagSource);
        if (p && p != end)
            p = PlainCommentAndTag(p, end);
        if (p != end)
            return -1;
        if (!tagSource.IsNull() && !MakeTag(tagSource, argTag))
            return 0;
        return (receiver->*call)(argText, argComment, argTag) && GetLine();
    }
    if (const IncludeCall call = handlers.include) {
        // The name, then "," with the delimiters' word or none, "," with
        // the style's word, and the line comment and build tag.
        p = PlainString(p, end, argText);
        if (!p || p == end || *p != ',')
            return -1;
        const char* comma = static_cast<const char*>(std::memchr(p + 1, ',', static_cast<std::size_t>(end - p - 1)));
        if (!comma)
            return -1;
        int delimiters = DELIMSTYLE_LOCAL;
        if (comma != p + 1 && !PlainWord(p + 1, comma, TExportHelper::IncludeDelimiterWords, delimiters))
            return -1;
        Empty(argComment);
        Empty(argTag);
        Empty(tagSource);
        const char* styleEnd = WordEnd(comma + 1, end);
        int style = COND_NONE;
        if (!PlainWord(comma + 1, styleEnd, TExportHelper::CondStyleWords, style))
            return -1;
        p = styleEnd == end ? end : PlainCommentAndTag(styleEnd, end);
        if (p != end)
            return -1;
        if (!tagSource.IsNull() && !MakeTag(tagSource, argTag))
            return 0;
        return (receiver->*call)(argText, delimiters == DELIMSTYLE_SYSTEM ? 1 : 0,
                   delimiters == DELIMSTYLE_NONE ? 1 : 0, static_cast<CONDSTYLE>(style), argComment, argTag) &&
               GetLine();
    }
    ULONG32 id = 0;
    switch (keyword) {
    case kwName:
        if (PlainString(p, end, argText) != end)
            return -1;
        ShowStatus(argText.c_str(), receiver->GetState() == TAbs::StateClass ? kClassLine : kMemberLine);
        return receiver->Name(argText) && GetLine();
    case kwBuildTag:
        if (PlainString(p, end, tagSource) != end)
            return -1;
        return MakeTag(tagSource, argTag) && receiver->BuildTag(argTag) && GetLine();
    case kwAccess:
        if (!PlainWord(p, end, TExportHelper::AccessWords, value))
            return -1;
        return receiver->Access(static_cast<ACCESS>(value)) && GetLine();
    case kwFnType:
        if (!PlainWord(p, end, TExportHelper::FnTypeWords, value))
            return -1;
        return receiver->FnType(static_cast<FNTYPE>(value)) && GetLine();
    case kwClassType:
        if (!PlainWord(p, end, TExportHelper::ClassTypeWords, value))
            return -1;
        return receiver->ClassType(static_cast<CLASSTYPE>(value)) && GetLine();
    case kwStage:
        if (!PlainWord(p, end, TExportHelper::StageWords, value))
            return -1;
        return receiver->Stage(static_cast<STAGE>(value)) && GetLine();
    case kwCustom:
        if (!PlainWord(p, end, TExportHelper::CustomSectionWords, value))
            return -1;
        ShowStatus("Custom Code", kMemberLine);
        return PlainText(CustomHandler(value));
    case kwFunction:
    case kwData:
    case kwGlobalData:
        // A member that the receiver skips is passed over by the general
        // parser.
        if (!PlainItemId(p, end, id) || (receiver->GetState() == TAbs::StateClass && receiver->SkipsMember()))
            return -1;
        if (keyword == kwFunction)
            return receiver->Function(id, EXIST_REPLACE, NOEXIST_CREATE) && GetLine();
        return receiver->Data(id, keyword == kwGlobalData ? 1 : 0, EXIST_REPLACE, NOEXIST_CREATE) && GetLine();
    default:
        return -1;
    }
}

// ---- Argument parsers

int TImportEngine::p_eol()
{
    return token.Type() == tokEOL ? 1 : SyntaxError();
}

int TImportEngine::p_word(const TDXWordTable& table, int& value)
{
    if (!table.Value(token.Type(), value))
        return SyntaxError();
    GetToken();
    return 1;
}

int TImportEngine::p_acc(ACCESS& access)
{
    int value = 0;
    if (!p_word(TExportHelper::AccessWords, value))
        return 0;
    access = static_cast<ACCESS>(value);
    return 1;
}

int TImportEngine::p_bool(int& value)
{
    // Neither word means yes, and nothing is consumed.
    if (TExportHelper::BoolWords.Value(token.Type(), value))
        GetToken();
    else
        value = 1;
    return p_eol();
}

int TImportEngine::p_the_phrase(String& text)
{
    if (token.Type() != tokString)
        return SyntaxError();
    text = token.Str();
    GetToken();
    return p_eol();
}

int TImportEngine::p_the_tag(String& tag)
{
    String& text = tagSource;
    return p_the_phrase(text) && MakeTag(text, tag);
}

int TImportEngine::MakeTag(const String& text, String& tag)
{
    // An empty text is no tag; a receiver that takes texts gets the text.
    if ((receiver->GetStyle() & TAbs::StyleBuildTagText) || text.IsNull()) {
        tag = text.c_str();
        return 1;
    }
    TBuildTagDatabase* converter = TBuildTagDatabase::GetSafeInstance(system, 1);
    if (!converter)
        return Fail(ESP_INTERNAL_ERROR, text);
    TBuildTag field;
    if (!converter->CreateBuildTag(field, text, nullptr, 1)) {
        TheFailure(*converter);
        if (!Error())
            Fail(ESP_GENERAL_FAILURE, text);
        return 0;
    }
    tag = static_cast<const char*>(field);
    return 1;
}

int TImportEngine::p_timestamp(LONG32& time)
{
    String text;
    if (!p_the_phrase(text))
        return 0;
    if (!TExportHelper::ReadTimestamp(text, time))
        return SyntaxError();
    return 1;
}

int TImportEngine::p_existactions(EXISTACTION& exist, NOEXISTACTION& noExist)
{
    if (token.Type() != tokComma)
        return 1;
    GetToken();
    int value = 0;
    if (!p_word(TExportHelper::ExistActionWords, value))
        return 0;
    exist = static_cast<EXISTACTION>(value);
    if (token.Type() != tokComma)
        return 1;
    GetToken();
    if (!p_word(TExportHelper::NoExistActionWords, value))
        return 0;
    noExist = static_cast<NOEXISTACTION>(value);
    return 1;
}

int TImportEngine::p_linecomment_and_buildtag(String& comment, String& tag)
{
    comment = "";
    tag = "";
    if (token.Type() == tokComma) {
        GetToken();
        if (token.Type() != tokString)
            return SyntaxError();
        comment = token.Str();
        GetToken();
        if (token.Type() == tokComma) {
            GetToken();
            return p_the_tag(tag);
        }
    }
    return p_eol();
}

int TImportEngine::p_inc(String& name, int& system, int& noDelimiters, CONDSTYLE& style, String& comment, String& tag)
{
    system = 0;
    noDelimiters = 0;
    style = COND_NONE;
    comment = "";
    tag = "";
    if (token.Type() != tokString)
        return SyntaxError();
    name = token.Str();
    GetToken();
    // The tail: "," with "Sys", "No" or nothing, then "," with the style
    // and the comment and tag; each part may be left off from the end.
    if (token.Type() != tokComma)
        return p_eol();
    GetToken();
    int delimiters = DELIMSTYLE_LOCAL;
    if (TExportHelper::IncludeDelimiterWords.Value(token.Type(), delimiters))
        GetToken();
    system = delimiters == DELIMSTYLE_SYSTEM ? 1 : 0;
    noDelimiters = delimiters == DELIMSTYLE_NONE ? 1 : 0;
    if (token.Type() != tokComma)
        return p_eol();
    GetToken();
    int value = COND_NONE;
    if (!p_word(TExportHelper::CondStyleWords, value))
        return 0;
    style = static_cast<CONDSTYLE>(value);
    return p_linecomment_and_buildtag(comment, tag);
}

int TImportEngine::p_itemid(ULONG32& id)
{
    id = 0;
    if (token.Type() == tokNumber) {
        id = token.Number();
        GetToken();
    }
    return 1;
}

int TImportEngine::p_dataitem(int global)
{
    ULONG32 id = 0;
    EXISTACTION exist = EXIST_REPLACE;
    NOEXISTACTION noExist = NOEXIST_CREATE;
    if (!p_itemid(id) || !p_existactions(exist, noExist) || !p_eol())
        return 0;
    return receiver->Data(id, global, exist, noExist);
}

int TImportEngine::p_MFCOption()
{
    TAbs::MFC_OPTION_TYPE option = TAbs::MfcKind;
    ULONG32 value = 0;
    if (!TExportHelper::MfcOption(token.Type(), option, value))
        return SyntaxError();
    if (!receiver->MFC(option, value))
        return 0;
    GetToken();
    return 1;
}

int TImportEngine::p_text(TTextBlock& block)
{
    block.Flush();
    return p_eol() && ReadTextLines(block);
}

int TImportEngine::ReadTextLines(TTextBlock& block)
{
    // Every following line that begins with a blank is one line of the text;
    // the first other line ends the block and stays the current line.
    while (GetLine() && FirstChar() == ' ') {
        if (!block.AddLine(lineText + 1, lineLength - 1))
            return Fail(ESP_WRITE_ERROR);
    }
    return reader->Error() ? 0 : 1;
}

// ---- Directive handlers

int TImportEngine::p_Row(RowCall call)
{
    if (token.Type() == tokEOL)
        return (receiver->*call)(nullptr, nullptr, nullptr);
    if (token.Type() != tokString)
        return SyntaxError();
    argText = token.Str();
    GetToken();
    if (!p_linecomment_and_buildtag(argComment, argTag))
        return 0;
    return (receiver->*call)(argText, argComment, argTag);
}

int TImportEngine::p_Include(IncludeCall call)
{
    if (token.Type() == tokEOL)
        return (receiver->*call)(nullptr, 0, 0, COND_NONE, nullptr, nullptr);
    int isSystem = 0, noDelimiters = 0;
    CONDSTYLE style = COND_NONE;
    if (!p_inc(argText, isSystem, noDelimiters, style, argComment, argTag))
        return 0;
    return (receiver->*call)(argText, isSystem, noDelimiters, style, argComment, argTag);
}

int TImportEngine::p_Text(TextCall call)
{
    TTextBlock& block = textBlock;
    if (!p_text(block))
        return 0;
    return (receiver->*call)(block);
}

int TImportEngine::p_Phrase(PhraseCall call)
{
    if (!p_the_phrase(argText))
        return 0;
    return (receiver->*call)(argText);
}

int TImportEngine::p_Bool(BoolCall call)
{
    int value = 1;
    if (!p_bool(value))
        return 0;
    return (receiver->*call)(value);
}

int TImportEngine::p_Time(TimeCall call)
{
    LONG32 time = 0;
    if (!p_timestamp(time) || !p_eol())
        return 0;
    return (receiver->*call)(time);
}

int TImportEngine::p_Access()
{
    ACCESS access = ACCESS_PRIVATE;
    if (!p_acc(access) || !p_eol())
        return 0;
    return receiver->Access(access);
}

int TImportEngine::p_ArchiveStatus()
{
    int value = TExportHelper::ArchiveNone;
    if (!p_word(TExportHelper::ArchiveStatusWords, value) || !p_eol())
        return 0;
    return receiver->ArchiveStatus(value & 1 ? 1 : 0, value & 2 ? 1 : 0);
}

int TImportEngine::p_ClassType()
{
    int value = CLASSTYPE_CLASS;
    if (!p_word(TExportHelper::ClassTypeWords, value) || !p_eol())
        return 0;
    return receiver->ClassType(static_cast<CLASSTYPE>(value));
}

int TImportEngine::p_FnType()
{
    int value = FN_NORMAL;
    if (!p_word(TExportHelper::FnTypeWords, value) || !p_eol())
        return 0;
    return receiver->FnType(static_cast<FNTYPE>(value));
}

int TImportEngine::p_LockStatus()
{
    int value = LOCK_NONE;
    if (!p_word(TExportHelper::LockStateWords, value) || !p_eol())
        return 0;
    return receiver->LockStatus(static_cast<LOCKSTATE>(value));
}

int TImportEngine::p_Stage()
{
    int value = STAGE_NEW;
    if (!p_word(TExportHelper::StageWords, value) || !p_eol())
        return 0;
    return receiver->Stage(static_cast<STAGE>(value));
}

int TImportEngine::p_BaseClass()
{
    if (token.Type() == tokEOL)
        return receiver->BaseClass(0, nullptr, ACCESS_PRIVATE, nullptr, nullptr);
    int isVirtual = 0;
    if (token.Type() == kwVirtual) {
        isVirtual = 1;
        GetToken();
    }
    if (token.Type() != tokString)
        return SyntaxError();
    String name = token.Str();
    if (GetToken() != tokComma)
        return SyntaxError();
    GetToken();
    ACCESS access = ACCESS_PRIVATE;
    String comment, tag;
    if (!p_acc(access) || !p_linecomment_and_buildtag(comment, tag))
        return 0;
    return receiver->BaseClass(isVirtual, name, access, comment, tag);
}

int TImportEngine::p_BuildTag()
{
    if (!p_the_tag(argTag))
        return 0;
    return receiver->BuildTag(argTag);
}

int TImportEngine::p_Class()
{
    String name, status;
    if (token.Type() == tokString) {
        name = token.Str();
        status = name;
    } else if (token.Type() == tokNumber) {
        const ULONG32 id = token.Number();
        name << "@" << id;
        if (id)
            status << "Class ID = " << id;
        else
            status = "New class...";
    } else {
        return SyntaxError();
    }
    GetToken();
    ShowStatus(status.c_str(), kClassLine);
    EXISTACTION exist = EXIST_REPLACE;
    NOEXISTACTION noExist = NOEXIST_CREATE;
    if (!p_existactions(exist, noExist) || !p_eol())
        return 0;
    return receiver->Class(name, exist, noExist);
}

int TImportEngine::p_Custom()
{
    int section = TExportHelper::SectionH0;
    if (!p_word(TExportHelper::CustomSectionWords, section))
        return 0;
    ShowStatus("Custom Code", kMemberLine);
    TTextBlock& block = textBlock;
    if (!p_text(block))
        return 0;
    return (receiver->*CustomHandler(section))(block);
}

TImportEngine::TextCall TImportEngine::CustomHandler(int section)
{
    switch (section) {
    case TExportHelper::SectionH0:
        return &TAbs::CustomH0;
    case TExportHelper::SectionH1:
        return &TAbs::CustomH1;
    case TExportHelper::SectionH2:
        return &TAbs::CustomH2;
    case TExportHelper::SectionH3:
        return &TAbs::CustomH3;
    case TExportHelper::SectionS0:
        return &TAbs::CustomS0;
    case TExportHelper::SectionS1:
        return &TAbs::CustomS1;
    case TExportHelper::SectionPrivate:
        return &TAbs::CustomPrivate;
    case TExportHelper::SectionProtected:
        return &TAbs::CustomProtected;
    default:
        return &TAbs::CustomPublic;
    }
}

int TImportEngine::p_Description()
{
    if (receiver->GetState() == TAbs::StateClass)
        ShowStatus("Description", kMemberLine);
    return p_Text(&TAbs::Description);
}

int TImportEngine::p_DXLevel()
{
    if (token.Type() != tokNumber)
        return SyntaxError();
    const ULONG32 level = token.Number();
    GetToken();
    if (!p_eol())
        return 0;
    if (level > TExportHelper::DXLevel) {
        String diagnostic;
        diagnostic << level;
        return Fail(ESP_DX_LEVEL_TOO_HIGH, diagnostic);
    }
    return 1;
}

int TImportEngine::p_EndClass()
{
    const int result = receiver->EndClass(nullptr);
    ShowStatus(nullptr, kClassLine);
    return result;
}

int TImportEngine::p_Function()
{
    ULONG32 id = 0;
    EXISTACTION exist = EXIST_REPLACE;
    NOEXISTACTION noExist = NOEXIST_CREATE;
    if (!p_itemid(id) || !p_existactions(exist, noExist) || !p_eol())
        return 0;
    return receiver->Function(id, exist, noExist);
}

int TImportEngine::p_History()
{
    ShowStatus("Modification History", kMemberLine);
    // Whatever follows the keyword is ignored (check-in writes its comment
    // there): the rest of the line is dropped and the current token read
    // again, so that the block's end-of-line check sees the end.
    directive.Init(nullptr);
    GetToken();
    return p_Text(&TAbs::History);
}

int TImportEngine::p_MFC()
{
    if (!p_MFCOption())
        return 0;
    while (token.Type() == tokComma) {
        GetToken();
        if (!p_MFCOption())
            return 0;
    }
    return p_eol();
}

int TImportEngine::p_Name()
{
    String& text = argText;
    if (!p_the_phrase(text))
        return 0;
    ShowStatus(text.c_str(), receiver->GetState() == TAbs::StateClass ? kClassLine : kMemberLine);
    return receiver->Name(text);
}

int TImportEngine::p_OWL()
{
    int table = 0;
    if (!p_word(TExportHelper::OwlWords, table))
        return 0;
    if (token.Type() != tokComma)
        return SyntaxError();
    if (GetToken() != tokNumber || token.Number() > 3)
        return SyntaxError();
    const int args = static_cast<int>(token.Number());
    GetToken();
    if (!p_eol())
        return 0;
    return receiver->OWL(table, args);
}
