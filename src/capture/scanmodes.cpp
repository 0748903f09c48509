// The capture scanner's extraction modes (started by the grammar's actions),
// nested classes, statement macros and comments.
#include <algorithm>
#include <cstring>

#include "capture/scanner.h"
#include "capture/scanutil.h"
#include "kernel/status.h"

namespace {

// The name of a block comment whose content (delimiters removed, trimmed) is
// one C identifier; empty otherwise.
std::string SingleNameOf(const TTextRange& comment)
{
    if (comment.size() < 4)
        return std::string();
    const std::string content = Trim(std::string(comment.begin() + 2, comment.end() - 2));
    if (content.empty() || !SceAsciiIsIdentStart(static_cast<unsigned char>(content[0])))
        return std::string();
    for (char c : content)
        if (!SceAsciiIsIdentChar(static_cast<unsigned char>(c)))
            return std::string();
    return content;
}

}  // namespace

// ---- Operations of the grammar

void TCaptureScanner::ExtractBraceBlock(int multiLine, int singleLine, int startAtToken, int include)
{
    // Push reports a full stack through Fatal and returns 0. The fields of the mode then stay as
    // they were, as in the other Extract methods.
    if (!Push(SC_EXTRACT_BRACE_BLOCK))
        return;
    // The range begins either at the token returned last, for instance the opening brace the
    // grammar has just read, or at the reading position. ScanBraceBlock uses this mark for the
    // start of its result.
    customMark = startAtToken ? lastTokenStart : pos;
    hasCustomMark = 1;
    multiLineToken = multiLine;
    modeToken = singleLine;
    includeBrace = include;
    newlines = 0;
    // Depth 0 means that the opening brace is already consumed: the first '}' without a '{' of its
    // own in the block ends it.
    depth = 0;
}

// Push sets the accumulator's mark at the current position, so the name is the text from here up
// to the delimiter. A token of 0 selects TK_DELIMITED_NAME.
void TCaptureScanner::ExtractDelimitedName(char delimiterChar, int token)
{
    if (!Push(SC_EXTRACT_DELIMITED_NAME))
        return;
    delimiter = delimiterChar;
    modeToken = token != 0 ? token : TK_DELIMITED_NAME;
}

void TCaptureScanner::ExtractInitializer(int token)
{
    if (!Push(SC_EXTRACT_INITIALIZER))
        return;
    modeToken = token;
    depth = parenDepth = 0;
    // ScanInitializer sets this at the first character that is neither space nor comment.
    // CommentByCondition reads it too, to tell a comment before the initializer from one within
    // it.
    hasInitializerStart = 0;
}

void TCaptureScanner::ExtractMacro(int token, int startAtToken)
{
    StartMacro(token, startAtToken ? lastTokenStart : pos);
}

// Shared by the grammar's ExtractMacro and by ScanDictionaryWord. A token of 0 means that the
// macro is skipped without a result, so no custom mark is claimed for it. The mark must be the
// start of the macro's name if the name is to be in the range.
void TCaptureScanner::StartMacro(int token, size_t mark)
{
    if (!Push(SC_EXTRACT_MACRO))
        return;
    CodeSeen(mark);
    modeToken = token;
    customMark = mark;
    hasCustomMark = token != 0;
    parenDepth = 0;
}

void TCaptureScanner::ExtractParms(int token)
{
    if (!Push(SC_EXTRACT_PARMS))
        return;
    modeToken = token;
    parenDepth = depth = 0;
    // Tells EndParameter that no conditional has yet split this parameter, so the owner's current
    // build tag applies to the whole of it.
    parmStart = 1;
}

// The inclusiveEnd argument decides both ends of the range: when set, it starts at the last token
// and takes in the delimiter. Otherwise it starts at the current position and stops before the
// delimiter, which stays to be read.
void TCaptureScanner::ExtractToDelimiter(int token, char delimiterChar, int inclusiveEnd)
{
    if (!Push(SC_EXTRACT_TO_DELIM))
        return;
    customMark = inclusiveEnd ? lastTokenStart : pos;
    hasCustomMark = 1;
    modeToken = token;
    delimiter = delimiterChar;
    inclusive = inclusiveEnd;
    depth = 0;
}

// Sets the condition directly instead of pushing it, so ScanArrayBounds goes back to INITIAL and
// not to a saved condition. Depth 1 stands for the '[' that is already read.
void TCaptureScanner::BeginArrayBounds()
{
    accumulated.clear();
    depth = 1;
    SetMark(pos);
    condition = SC_ARRAY_BOUNDS;
}

void TCaptureScanner::BeginTemplateType()
{
    accumulated.clear();
    depth = 1;
    // The character just before the position, the '<' already read, belongs to the result. Depth 1
    // counts it, so the matching '>' brings the depth to 0.
    customMark = pos > 0 ? pos - 1 : 0;
    hasCustomMark = 1;
    condition = SC_TEMPLATE_TYPE;
}

// Only looks ahead and leaves the position alone. When the character is missing, the next call of
// NextToken returns TK_NO_BRACE before it reads more text.
void TCaptureScanner::ExpectChar(char expected)
{
    const size_t next = SkipSpaceAndComments(pos);
    if (next >= length || text[next] != expected)
        pendingToken = TK_NO_BRACE;
}

// A pushed-back character or a pending token comes before the text at the position, so nothing is
// taken while one waits. Only blanks are passed over, not comments, and on failure the position
// has not moved.
int TCaptureScanner::TakeChar(char expected)
{
    if (!pushedBack.empty() || pendingToken != 0)
        return 0;
    const size_t next = SkipBlanks(pos);
    if (next >= length || text[next] != expected)
        return 0;
    Advance(next + 1);
    return 1;
}

// Reads with the normal token rules, so comments and conditionals on the way still reach the
// owner. The range ends where the wanted token starts, and that token is kept pending for the next
// NextToken.
TTextRange TCaptureScanner::ExtractUntilToken(int token)
{
    const size_t start = pos;
    size_t last = pos;
    int read = 0;
    do {
        read = NextToken();
        last = lastTokenStart;
    } while (read != token && read > 0);
    // A result of 0 or less is not kept, because 0 in pendingToken means none. NextToken finds the
    // end of input or the fatal state again by itself.
    pendingToken = read > 0 ? read : 0;
    // When the input ends before a token is read, lastTokenStart still lies before start, and the
    // maximum then gives an empty range.
    return Range(start, std::max(start, last));
}

// Characters come back last in, first out, and only ScanInitial reads them. Pushing 'a' and then
// 'b' gives 'b' first. The reading position is not moved back.
void TCaptureScanner::Unput(char c)
{
    if (static_cast<int>(pushedBack.size()) >= bufferSize) {
        Fatal("Push-back buffer overflow");
        return;
    }
    pushedBack.push_back(c);
}

// ---- The modes

int TCaptureScanner::ScanBraceBlock()
{
    while (!AtEnd()) {
        const int c = Ch(pos);
        // Comments and quoted text are passed whole, so a brace inside them does not change the
        // depth. After a skip the character in c is out of date, hence the new round.
        if (SkipCommentOrLiteral(1))
            continue;
        if (c == '\n')
            ++newlines;
        else if (c == '{')
            ++depth;
        else if (c == '}' && depth > 0)
            --depth;
        else if (c == '}') {
            if (includeBrace)
                Advance(pos + 1);
            // Without includeBrace the position is still on the '}', which is left out of the
            // range and becomes the next text to be read.
            value.range = Range(customMark, pos);
            LeaveMode(1);
            // Line ends decide the token: "a; }" gives modeToken, while the same block spread over
            // two lines gives multiLineToken. Line ends inside comments are not counted.
            return ReturnExtracted(newlines > 0 ? multiLineToken : modeToken);
        }
        Advance(pos + 1);
    }
    // The text ended before the block did. The saved condition is restored and no token is made,
    // so NextToken carries on from there.
    return LeaveMode(1);
}

int TCaptureScanner::ScanDelimitedName()
{
    while (!AtEnd()) {
        const int c = Ch(pos);
        // A delimited name must end on its own line. The line end is consumed, and the grammar
        // gets TK_FAILURE instead of the name.
        if (c == '\n') {
            Advance(pos + 1);
            Pop();
            return ReturnExtracted(TK_FAILURE);
        }
        if (c == delimiter) {
            Flush();
            // The name must be taken before Pop, which puts the outer condition's text back into
            // the accumulator. The delimiter itself is not consumed.
            value.str = accumulated.c_str();
            Pop();
            return ReturnExtracted(modeToken);
        }
        Advance(pos + 1);
    }
    Pop();
    return kContinue;
}

int TCaptureScanner::ScanInitializer()
{
    while (!AtEnd()) {
        const int c = Ch(pos);
        // Only comments are skipped here. A literal must first pass the test below, or an
        // initializer such as "abc" in quotes would get no start.
        if (SkipCommentOrLiteral(0))
            continue;
        if (!hasInitializerStart && !IsSpace(static_cast<char>(c))) {
            initializerStart = pos;
            hasInitializerStart = 1;
        }
        // Separators count only outside brackets. In "{1, 2}, b" the first comma is met at depth 1
        // and the second at depth 0, so the result is "1, 2". The separator stays unread.
        if ((c == ',' || c == ';') && depth == 0 && parenDepth == 0) {
            const char* begin = Ptr(hasInitializerStart ? initializerStart : pos);
            const char* end = Ptr(pos);
            SceAsciiTrim(begin, end);
            // One outer pair of braces is removed if something stands between them: "{ 5 }"
            // becomes "5", while "{}" is only two characters long and stays as it is.
            if (end - begin > 2 && *begin == '{' && end[-1] == '}') {
                ++begin;
                --end;
                SceAsciiTrim(begin, end);
            }
            // The range points into the input text and is no copy, so it is valid only as long as
            // that text is.
            value.range = TTextRange(begin, end);
            Pop();
            return ReturnExtracted(modeToken);
        }
        if (c == '"' || c == '\'') {
            Advance(LiteralEnd(pos));
            continue;
        }
        if (c == '(')
            ++parenDepth;
        else if (c == ')')
            --parenDepth;
        else if (c == '{')
            ++depth;
        else if (c == '}')
            --depth;
        Advance(pos + 1);
    }
    Pop();
    return kContinue;
}

// Reads white space and comments after the name, then an argument list if there is one. In "(a,
// f(b))" the depth goes 1, 2, 1, 0 and reading stops after the last parenthesis. Without a list it
// stops at the next code character, so the range also holds the space before it.
int TCaptureScanner::ScanMacro()
{
    while (!AtEnd()) {
        const int c = Ch(pos);
        if (SkipCommentOrLiteral(0))
            continue;
        if (IsSpace(static_cast<char>(c))) {
            Advance(pos + 1);
        } else if (c == '(') {
            ++parenDepth;
            Advance(pos + 1);
        } else if (c == ')') {
            if (parenDepth > 0)
                --parenDepth;
            Advance(pos + 1);
            if (parenDepth == 0)
                break;
        } else if (parenDepth == 0) {
            break;
        } else if (c == '"' || c == '\'') {
            Advance(LiteralEnd(pos));
        } else {
            Advance(pos + 1);
        }
    }
    // The end of the text leads here as well: unlike the other modes, an unfinished macro still
    // returns its token. With token 0 the macro simply vanishes from the token stream.
    const int token = modeToken;
    if (token != 0)
        value.range = Range(customMark, pos);
    LeaveMode(1);
    return token != 0 ? ReturnExtracted(token) : kContinue;
}

int TCaptureScanner::ScanParms()
{
    while (!AtEnd()) {
        const int c = Ch(pos);
        if (SkipCommentOrLiteral(0))
            continue;
        // A directive may have blanks before its '#', so both characters go to ScanParmDirective.
        // It takes a single character when no conditional begins here.
        if (c == '#' || IsBlank(static_cast<char>(c))) {
            const int result = ScanParmDirective();
            if (result != kContinue)
                return result;
            continue;
        }
        if (c == '"' || c == '\'') {
            Advance(LiteralEnd(pos));
            continue;
        }
        // Taken as a pair, so that the '>' of an arrow neither closes an angle bracket nor ends
        // the list.
        if (StartsWith(pos, "->")) {
            Advance(pos + 2);
            continue;
        }
        // The list may be closed by ')' or, for template parameters, by '>'. In "T<a, b> c, int
        // d)" the first comma is met at depth 1 and is text, the second ends a parameter, and the
        // ')' ends the list.
        if ((c == ')' && parenDepth == 0) || (c == '>' && depth == 0) || (c == ',' && parenDepth == 0 && depth == 0))
            return EndParameter(static_cast<char>(c));
        if (c == '(')
            ++parenDepth;
        else if (c == '<')
            ++depth;
        else if (c == ')')
            --parenDepth;
        else if (c == '>')
            --depth;
        Advance(pos + 1);
    }
    Pop();
    return kContinue;
}

// A conditional directive inside a parameter list, read as in INITIAL; any
// other '#' or blank is parameter text.
int TCaptureScanner::ScanParmDirective()
{
    size_t wordEnd = 0;
    const int token = DirectiveToken(pos, wordEnd);
    // The conditional methods take the directive's place and line from tokenStart, so it points at
    // the directive while they run. If scanning continues, it goes back to where this token began.
    const size_t saved = tokenStart;
    tokenStart = pos;
    int result = kContinue;
    if (token == TK_POUND_IF || token == TK_POUND_IFDEF || token == TK_POUND_IFNDEF || token == TK_POUND_ELIF)
        result = StartConditional(token, wordEnd);
    else if (token == TK_POUND_ELSE || token == TK_POUND_ENDIF)
        result = ElseOrEndif(token, wordEnd);
    else
        Advance(pos + 1);
    if (result == kContinue)
        tokenStart = saved;
    return result;
}

// Ends one parameter and leaves its record in value.record. A comma keeps the mode for the next
// parameter. A closing bracket leaves the mode and stays unread. Either way the caller gets
// modeToken.
int TCaptureScanner::EndParameter(char delimiterChar)
{
    Flush();
    const std::string name = CompressWhiteSpace(accumulated);
    // The last parameter's record is taken again when nothing else holds it.
    std::shared_ptr<TCaptureParmRecord> last = std::move(value.record);
    value.record.reset();
    // An empty list "()" yields no record, so value.record stays null. An empty text before a
    // comma still gets a record with an empty name, which keeps the parameter's place.
    if (!name.empty() || delimiterChar == ',') {
        std::shared_ptr<TCaptureParmRecord> record =
            last && last.use_count() == 1 ? std::move(last) : std::make_shared<TCaptureParmRecord>();
        record->buildTag = String();
        // A text of its own: the one before may be shared with the
        // grammar's record of the last parameter.
        record->name = String(name.c_str());
        if (parmStart)
            record->buildTag = owner.CurrentBuildTag();
        // A tag saved by ElseOrEndif wins over the current one: the conditional around the
        // parameter's text had already ended or switched when the delimiter was reached.
        if (pendingBuildTag.Len() > 0) {
            record->buildTag = pendingBuildTag;
            pendingBuildTag = "";
        }
        value.record = record;
    }
    if (delimiterChar == ',') {
        Advance(pos + 1);
        accumulated.clear();
        SetMark(pos);
        parmStart = 1;
        return ReturnExtracted(modeToken);
    }
    const int token = modeToken;
    Pop();
    return ReturnExtracted(token);
}

int TCaptureScanner::ScanToDelimiter()
{
    while (!AtEnd()) {
        const int c = Ch(pos);
        if (SkipCommentOrLiteral(1))
            continue;
        // Tested before the braces are counted, so the delimiter may be a brace itself. With '}'
        // as delimiter, "a{b}c}" ends at the last character, because the first '}' is met at depth
        // 1.
        if (c == delimiter && depth == 0) {
            if (inclusive)
                Advance(pos + 1);
            value.range = Range(customMark, pos);
            hasCustomMark = 0;
            const int token = modeToken;
            Pop();
            return ReturnExtracted(token);
        }
        if (c == '{')
            ++depth;
        else if (c == '}')
            --depth;
        Advance(pos + 1);
    }
    return LeaveMode(1);
}

int TCaptureScanner::ScanArrayBounds()
{
    while (!AtEnd()) {
        const int c = Ch(pos);
        if (SkipCommentOrLiteral(0))
            continue;
        // For "a[i]]" the depth runs from 1 to 2, 1 and 0, which gives "a[i]". The last ']' is not
        // consumed.
        if (c == '[') {
            ++depth;
        } else if (c == ']' && --depth == 0) {
            Flush();
            value.str = accumulated.c_str();
            accumulated.clear();
            // Nothing was pushed for this mode, so no Pop will reset the mark; it has to be
            // cleared here before INITIAL goes on.
            hasAccMark = 0;
            condition = SC_INITIAL;
            return ReturnExtracted(TK_ARRAY_BOUNDS);
        }
        Advance(pos + 1);
    }
    hasAccMark = 0;
    condition = SC_INITIAL;
    return kContinue;
}

int TCaptureScanner::ScanTemplateType()
{
    while (!AtEnd()) {
        const int c = Ch(pos);
        if (SkipCommentOrLiteral(0))
            continue;
        if (c == '<') {
            ++depth;
        } else if (c == '>' && --depth == 0) {
            // Taken from the raw text, so comments inside are part of it, and so are both outer
            // angle brackets. The closing '>' is still unread afterwards.
            value.str = CompressWhiteSpace(Text(customMark, pos + 1)).c_str();
            LeaveMode(0);
            return ReturnExtracted(TK_TEMPLATE_TYPE);
        }
        Advance(pos + 1);
    }
    return LeaveMode(0);
}

int TCaptureScanner::ScanNestedClass()
{
    while (!AtEnd()) {
        const int c = Ch(pos);
        if (SkipCommentOrLiteral(0))
            continue;
        // Advancing before the tests puts the final ';' into the range. That ';' must be at depth
        // 0, so in "class A { int x; } a;" the declarator "a" is included.
        Advance(pos + 1);
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        } else if (c == ';' && depth == 0) {
            value.range = Range(customMark, pos);
            LeaveMode(0);
            return ReturnExtracted(TK_NESTED_CLASS);
        }
    }
    return LeaveMode(0);
}

int TCaptureScanner::ScanStmtMacro()
{
    while (!AtEnd()) {
        const int c = Ch(pos);
        int ends = 0;
        if (c == '{') {
            ++depth;
        } else if (c == ';') {
            // A ';' ends the statement only outside braces. In "M { a; };" the first one is at
            // depth 1. The '}' followed by ';' then moves to that ';', lowers the depth to 0 and
            // ends the range after it.
            ends = depth == 0;
        } else if (c == '}' && Ch(SkipBlanks(pos + 1)) == ';') {
            Advance(SkipBlanks(pos + 1));
            ends = --depth == 0;
        }
        Advance(pos + 1);
        if (ends) {
            value.range = Range(customMark, pos);
            LeaveMode(0);
            return ReturnExtracted(TK_STMT_MACRO);
        }
    }
    return LeaveMode(0);
}

// ---- ClassWizard regions

int TCaptureScanner::BeginCWizCustomCode()
{
    // There is one customMark for all modes, so a region cannot begin while another extraction is
    // using it.
    if (hasCustomMark || !Push(SC_EXTRACT_COMMENTS_ONLY))
        return 0;
    cwizToken = TK_CWIZ_CUSTOM_CODE;
    cwizEndReached = 0;
    // ScanComment has stored where the comment it read last begins, so the region's range starts
    // with that opening comment.
    customMark = commentStart;
    hasCustomMark = 1;
    return 1;
}

// Only stores the range up to the current position and sets a flag. ScanCommentsOnly sees the flag
// on its next round and makes the token.
int TCaptureScanner::EndCWizCustomCode()
{
    if (condition != SC_EXTRACT_COMMENTS_ONLY || cwizToken != TK_CWIZ_CUSTOM_CODE)
        return 0;
    cwizRange = Range(customMark, pos);
    cwizEndReached = 1;
    return 1;
}

int TCaptureScanner::ScanCommentsOnly()
{
    while (!AtEnd()) {
        if (cwizEndReached) {
            cwizEndReached = 0;
            hasCustomMark = 0;
            value.range = cwizRange;
            const int token = cwizToken;
            cwizToken = 0;
            Pop();
            return ReturnExtracted(token);
        }
        // Literals are passed whole, so that a "//" within a string is not read as a comment.
        if (!SkipCommentOrLiteral(1))
            Advance(pos + 1);
    }
    cwizToken = cwizEndReached = 0;
    return LeaveMode(1);
}

// ---- Comments

// Reads the comment at the current position and routes it: first to the
// owner's classification, then by the start condition it began in.
void TCaptureScanner::ScanComment()
{
    // Pushing stores the text gathered so far, and Pop later moves its mark behind the comment. In
    // this way comments stay out of accumulated text. No mark is needed for the comment, whose
    // range is made from positions.
    if (!Push(SC_EXTRACT_COMMENT, 0))
        return;
    TCaptureComment comment;
    const size_t start = pos;
    size_t end = start + 2;
    comment.lineComment = Ch(start + 1) == '/';
    if (comment.lineComment) {
        const size_t newline = LineEnd(text, length, start);
        end = newline;
        while (end > start + 2 && IsBlank(text[end - 1]))
            --end;
        Advance(newline);
    } else {
        const char* close = FindText(text + start + 2, text + length, "*/");
        end = close != nullptr ? static_cast<size_t>(close - text) + 2 : length;
        comment.newlines = static_cast<int>(CountLineEnds(text + start, text + end));
        Advance(end);
    }
    comment.range = Range(start, end);
    commentStart = start;
    // Must come before the condition is read and the owner is called: startCondition is then the
    // condition around the comment, and the accumulator holds the surrounding text again, which
    // ParmWordComment depends on.
    Pop();
    comment.startCondition = condition;
    if (!owner.OfferComment(comment))
        CommentByCondition(comment);
}

void TCaptureScanner::CommentByCondition(const TCaptureComment& comment)
{
    switch (comment.startCondition) {
    case SC_ARRAY_BOUNDS:
        if (comment.lineComment) {
            owner.Log(TCaptureScannerOwner::SevInfo, ESP_LINE_COMMENT_IGNORED,
                std::string(comment.range.begin(), comment.range.end()).c_str(), LineAt(commentStart));
        } else {
            owner.Log(TCaptureScannerOwner::SevInfo, ESP_BLOCK_COMMENT_IGNORED, "", LineAt(commentStart));
            owner.LogDetail(std::string(comment.range.begin(), comment.range.end()).c_str());
        }
        return;
    // Nothing is kept or logged for a comment in these conditions. In a brace block, a directive
    // line or a nested class its text already lies within the extracted range.
    case SC_DEFINE:
    case SC_EXTRACT_BRACE_BLOCK:
    case SC_EXTRACT_BUILD_TAG:
    case SC_EXTRACT_COMMENTS_ONLY:
    case SC_EXTRACT_MACRO:
    case SC_EXTRACT_TO_DELIM:
    case SC_NESTED_CLASS:
    case SC_PREPROCESSOR_STMT:
    case SC_TEMPLATE_TYPE:
        return;
    case SC_EXTRACT_INITIALIZER:
        if (hasInitializerStart)
            return;
        break;
    case SC_EXTRACT_PARMS:
        if (ParmWordComment(comment))
            return;
        break;
    default:
        break;
    }
    owner.KeepComment(comment);
}

// A one-line block comment naming a single identifier after some parameter
// text ("int /*count*/") becomes the word "/* count */" of the parameter.
int TCaptureScanner::ParmWordComment(const TCaptureComment& comment)
{
    // With no parameter text before it, the comment is not taken as a word, and CommentByCondition
    // hands it to the owner like an ordinary comment.
    if (comment.lineComment || comment.newlines > 0 || IsBlankText(accumulated))
        return 0;
    const std::string name = SingleNameOf(comment.range);
    if (name.empty())
        return 0;
    accumulated += " /* " + name + " */ ";
    return 1;
}
