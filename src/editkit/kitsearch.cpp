// The search of every kit (editkit/kitsearch.h): the pattern dialect turned
// into an ECMAScript-style expression that PCRE2 runs, and the walk over the
// lines.
#include "editkit/kitsearch.h"

#include <algorithm>

#include <QRegularExpression>
#include <QString>

namespace {

constexpr const char* kSpecial = "\\^$.|?*+()[]{}";

bool IsSpecial(char c)
{
    return std::string(kSpecial).find(c) != std::string::npos;
}

std::string PlainExpression(const std::string& pattern)
{
    std::string expression;
    for (char c : pattern) {
        if (IsSpecial(c))
            expression += '\\';
        expression += c;
    }
    return expression;
}

// A class from its `[` on: a backslash stands for itself, a `]` right after
// the opening (or its `^`) is a member. Answers the index after the class's
// `]`, or npos when the class is not closed.
std::size_t TranslateClass(const std::string& pattern, std::size_t at, std::string& expression)
{
    expression += '[';
    ++at;
    if (at < pattern.size() && pattern[at] == '^')
        expression += pattern[at++];
    if (at < pattern.size() && pattern[at] == ']') {
        expression += "\\]";
        ++at;
    }
    for (; at < pattern.size(); ++at) {
        const char c = pattern[at];
        if (c == ']') {
            expression += ']';
            return at + 1;
        }
        expression += (c == '\\' || c == '[') ? std::string("\\") + c : std::string(1, c);
    }
    return std::string::npos;
}

std::optional<TKitPatternRegex> RegexExpression(const std::string& pattern)
{
    TKitPatternRegex result;
    int groups = 0;
    std::size_t at = 0;
    while (at < pattern.size()) {
        const char c = pattern[at];
        if (c == '[') {
            at = TranslateClass(pattern, at, result.expression);
            if (at == std::string::npos)
                return std::nullopt;
            continue;
        }
        if (c == '\\' && at + 1 < pattern.size()) {
            if (pattern[at + 1] == 'c') {
                result.cursorGroup = ++groups;
                result.cursorGroups.push_back(groups);
                result.expression += "()";
            } else {
                result.expression += pattern.substr(at, 2);
            }
            at += 2;
            continue;
        }
        if (c == '(')
            ++groups;
        // Braces are plain characters of the dialect; a lone backslash at the
        // end is one too.
        if (c == '{' || c == '}' || c == '\\')
            result.expression += '\\';
        result.expression += c;
        ++at;
    }
    return result;
}

// The expression as PCRE2 compiles it, over text whose characters are the
// bytes of a line (Latin-1), so that places are byte columns. PCRE2 rather
// than std::regex: the C++ library's matcher backtracks without bound, so a
// pattern such as ".++.*.b" held the editor for minutes on one short line;
// PCRE2 gives up at its match limit, and the search finds nothing.
QRegularExpression CompiledExpression(const std::string& expression, std::uint32_t flags)
{
    QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
    if (flags & KIT_SEARCH_IGNORE_CASE)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(
        QString::fromLatin1(expression.data(), static_cast<qsizetype>(expression.size())), options);
}

}  // namespace

std::optional<TKitPatternRegex> KitRegexOfPattern(const std::string& pattern, bool regex)
{
    std::optional<TKitPatternRegex> result =
        regex ? RegexExpression(pattern) : TKitPatternRegex{PlainExpression(pattern), 0, {}};
    if (!result)
        return std::nullopt;
    if (!CompiledExpression(result->expression, 0).isValid())
        return std::nullopt;
    return result;
}

std::optional<TKitFound> KitSearchLines(
    const TKitLineText& lineOf, int lineCount, int line, int column, const std::string& pattern, std::uint32_t flags)
{
    if (pattern.empty() || lineCount < 1)
        return std::nullopt;
    const std::optional<TKitPatternRegex> translated = KitRegexOfPattern(pattern, (flags & KIT_SEARCH_REGEX) != 0);
    if (!translated)
        return std::nullopt;
    const QRegularExpression expression = CompiledExpression(translated->expression, flags);
    const bool forward = (flags & KIT_SEARCH_FORWARD) != 0;
    // The matches of one line, first to last, as cursor places; forward the
    // first after the cursor wins, backward the last before it.
    const auto searchLine = [&](int at) -> std::optional<TKitFound> {
        const std::string bytes = lineOf(at);
        const QString text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
        std::optional<TKitFound> best;
        for (QRegularExpressionMatchIterator matches = expression.globalMatch(text); matches.hasNext();) {
            const QRegularExpressionMatch match = matches.next();
            auto place = match.capturedStart(0);
            for (int group : translated->cursorGroups)
                if (match.hasCaptured(group)) {
                    place = match.capturedStart(group);
                    break;
                }
            const TKitFound found{at, static_cast<int>(place) + 1, static_cast<int>(match.capturedLength(0))};
            if (forward && (at > line || found.column > column))
                return found;
            if (!forward && (at < line || found.column < column))
                best = found;
        }
        return best;
    };
    if (forward && line > lineCount)
        return std::nullopt;
    for (int at = std::clamp(line, 1, lineCount); at >= 1 && at <= lineCount; at += forward ? 1 : -1)
        if (std::optional<TKitFound> found = searchLine(at))
            return found;
    return std::nullopt;
}

std::optional<std::vector<int>> KitGrepLines(
    const TKitLineText& lineOf, int lineCount, const std::string& pattern, std::uint32_t flags)
{
    if (pattern.empty())
        return std::nullopt;
    const std::optional<TKitPatternRegex> translated = KitRegexOfPattern(pattern, true);
    if (!translated)
        return std::nullopt;
    const QRegularExpression expression = CompiledExpression(translated->expression, flags);
    std::vector<int> lines;
    for (int at = 1; at <= lineCount; ++at) {
        const std::string bytes = lineOf(at);
        if (expression.match(QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()))).hasMatch())
            lines.push_back(at);
    }
    return lines;
}
