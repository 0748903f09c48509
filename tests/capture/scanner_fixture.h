// A fake owner for the capture scanner and a printer of its token stream, for
// the scanner's table tests and its fuzz target.
//
// `TFakeScannerOwner` answers from a small dictionary and an optional class
// name, writes down every message, comment, flag and conditional it is told,
// and keeps a stack of the conditions of open `#if` lines (the innermost
// gives new parameter records their build tag). `ScanAll` drives a scanner to
// the end of input, starting the extraction modes that the grammar would
// start after given tokens, and prints each token as one line:
//
//     <identifier> "Foo"            a named token and its history text
//     '('                           a character
//     <function-body> [x = 1;]      an extracted range
//     <operator> str=operator <<=   computed text
//     <function-parameter> record=int a tag=X
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "capture/scanner.h"

class TFakeScannerOwner : public TCaptureScannerOwner {
public:
    void SetKeywordFlag(int token) override { flags.push_back(token); }
    const char* CurrentClassName() override { return className.empty() ? nullptr : className.c_str(); }
    int LookupWord(const char* word) override
    {
        auto found = dictionary.find(word);
        return found == dictionary.end() ? 0 : found->second;
    }
    void Log(int severity, int code, const char* text, int line) override
    {
        const char kinds[] = {'E', 'W', 'I'};
        logs.push_back(kinds[severity] + std::to_string(code) + "(" + std::to_string(line) + ")" +
                       (text != nullptr && *text ? std::string(" ") + text : std::string()));
    }
    void LogDetail(const char* text) override { details.push_back(text); }
    int TracingEnabled() override { return tracing; }
    int IsGeneratedFile() override { return generated; }
    int OfferComment(const TCaptureComment& comment) override
    {
        offered.push_back(Text(comment.range));
        if (onOffer)
            return onOffer(comment);
        return takeComments;
    }
    void KeepComment(const TCaptureComment& comment) override { kept.push_back(Text(comment.range)); }
    void BeginConditional(int token, const char*, int line) override
    {
        if (token != TK_POUND_ELIF)
            conditions.push_back(std::string());
        events.push_back("begin " + std::string(CaptureTokenName(token)) + " line " + std::to_string(line));
    }
    void ConditionalExpression(int, const char* condition) override
    {
        if (!conditions.empty())
            conditions.back() = condition;
        events.push_back(std::string("condition ") + condition);
    }
    int ElseOrEndif(int token) override
    {
        events.push_back(CaptureTokenName(token));
        if (conditions.empty())
            return 0;
        if (token == TK_POUND_ENDIF)
            conditions.pop_back();
        else
            conditions.back() = "!(" + conditions.back() + ")";
        return 1;
    }
    String CurrentBuildTag() override { return String(conditions.empty() ? "" : conditions.back().c_str()); }
    void CodeSeen(const char* token) override
    {
        ++codeSeen;
        codeAt.push_back(token);
    }

    static std::string Text(const TTextRange& range)
    {
        return range.IsNull() ? std::string() : std::string(range.begin(), range.end());
    }

    std::map<std::string, int> dictionary;
    std::string className;
    int tracing = 0;
    int generated = 0;
    int takeComments = 0;
    // When set, answers `OfferComment` in place of `takeComments`.
    std::function<int(const TCaptureComment&)> onOffer;

    std::vector<int> flags;
    std::vector<std::string> logs;
    std::vector<std::string> details;
    std::vector<std::string> offered;
    std::vector<std::string> kept;
    std::vector<std::string> events;
    std::vector<std::string> conditions;
    int codeSeen = 0;
    std::vector<const char*> codeAt;  // where each token of code began, as handed over
};

// What the grammar would do after a token: start an extraction mode.
using TScanAction = std::function<void(TCaptureScanner&)>;

// A token's text or computed text (null: empty).
template <class TText> std::string Str(const TText& text)
{
    return text.IsNull() ? std::string() : std::string(static_cast<const char*>(text));
}

inline std::string ShowToken(int code, const TCaptureTokenValue& value)
{
    if (code <= 0)
        return std::to_string(code);
    if (code < kFirstCaptureToken)
        return std::string("'") + static_cast<char>(code) + "'";
    std::string shown = CaptureTokenName(code);
    const std::string text = Str(value.text);
    if (!text.empty())
        shown += " \"" + text + "\"";
    return shown;
}

// Scans to the end of input (at most `limit` tokens), running the action for
// a token code after that token. Extracted tokens show their range, `str` or
// record.
inline std::vector<std::string> ScanAll(
    TCaptureScanner& scanner, const std::map<int, TScanAction>& actions = {}, int limit = 10000)
{
    std::vector<std::string> lines;
    for (int i = 0; i < limit; ++i) {
        const int code = scanner.NextToken();
        const TCaptureTokenValue& value = scanner.Value();
        std::string line = ShowToken(code, value);
        const bool extracted = code > 0 && value.text.Len() == 0;
        if (extracted) {
            switch (code) {
            case TK_ARRAY_BOUNDS:
            case TK_TEMPLATE_TYPE:
            case TK_DELIMITED_NAME:
                line += " str=" + Str(value.str);
                break;
            case TK_FUNCTION_PARAMETER:
            case TK_TEMPLATE_PARAMETER:
                line += value.record
                            ? " record=" + std::string(value.record->name) +
                                  (value.record->buildTag.Len() ? " tag=" + std::string(value.record->buildTag) : "")
                            : std::string(" no record");
                break;
            default:
                if (code != TK_FAILURE && code != TK_NO_BRACE)
                    line += " [" + TFakeScannerOwner::Text(value.range) + "]";
            }
        } else if (code == TK_OPERATOR || code == TK_CAST_OPERATOR) {
            line += " str=" + Str(value.str);
        }
        lines.push_back(line);
        if (code <= 0)
            break;
        auto action = actions.find(code);
        if (action != actions.end())
            action->second(scanner);
    }
    return lines;
}

// The usual grammar reactions: '(' starts the parameters, '{' the body, '='
// an initializer.
inline std::map<int, TScanAction> ParmsOnParen()
{
    return {{'(', [](TCaptureScanner& s) { s.ExtractParms(TK_FUNCTION_PARAMETER); }}};
}

inline std::map<int, TScanAction> BodyOnBrace()
{
    return {{'{', [](TCaptureScanner& s) { s.ExtractBraceBlock(TK_FUNCTION_BODY, TK_FUNCTION_BODY, 0, 0); }}};
}

inline std::map<int, TScanAction> InitializerOnEquals()
{
    return {{'=', [](TCaptureScanner& s) { s.ExtractInitializer(TK_INITIALIZER); }}};
}
