/*
 * Turns the text of one call, a name with optional number and string arguments, into a `TKitCall`,
 * and writes such a call back as text. Parsing is a recursive descent over a single cursor:
 * `KitParseCall` creates a reader, `Read` takes the name and then the arguments, and the first
 * failure returns straight up through the callers with its message and offset. The character tests
 * are plain ASCII comparisons, so the locale has no effect.
 */
#include "editkit/funccall.h"

namespace {

bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

bool IsDigit(char c, int base)
{
    if (c >= '0' && c <= '9')
        return true;
    return base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// Expects a character that `IsDigit` has accepted. Setting bit 0x20 folds upper case to lower, so
// 'F' becomes 'f' and gives 15.
int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// A cursor over the text that records the first error.
class TCallReader {
public:
    explicit TCallReader(std::string_view text) : text(text) {}

    bool Read(TKitCall& call);
    const std::string& Error() const { return error; }

private:
    // The offset is where the cursor stands at the failure, counted from 0. Returning false lets
    // callers fail in one statement.
    bool Fail(const char* what)
    {
        error = std::string(what) + " at offset " + std::to_string(at);
        return false;
    }
    bool AtEnd() const { return at >= text.size(); }
    // The NUL given at the end is neither a name character nor a digit, so the scanning loops stop
    // there without a bounds test of their own.
    char Peek() const { return AtEnd() ? '\0' : text[at]; }
    void SkipBlanks()
    {
        while (!AtEnd() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
    }
    bool ReadName(std::string& name);
    bool ReadArgs(std::vector<TKitArg>& args);
    bool ReadArg(TKitArg& arg);
    bool ReadNumber(std::int32_t& value);
    bool ReadString(std::string& value);

    // A view, not a copy: the caller's characters must outlive the reader.
    std::string_view text;
    std::size_t at = 0;
    std::string error;
};

bool TCallReader::Read(TKitCall& call)
{
    call = TKitCall{};
    SkipBlanks();
    if (!ReadName(call.name))
        return false;
    SkipBlanks();
    // The parentheses are optional: a bare name is a call without arguments.
    if (Peek() == '(') {
        ++at;
        if (!ReadArgs(call.args))
            return false;
        SkipBlanks();
    }
    // Tests the position rather than `Peek`, so a NUL inside the text counts as leftover text and
    // not as the end.
    if (!AtEnd())
        return Fail("unexpected text after the call");
    return true;
}

bool TCallReader::ReadName(std::string& name)
{
    if (!IsNameStart(Peek()))
        return Fail("a function name expected");
    const std::size_t start = at;
    while (IsNameChar(Peek()))
        ++at;
    name.assign(text.substr(start, at - start));
    return true;
}

// Entered with the cursor just past '('. The empty list is handled first, so after a comma an
// argument is required: "f(1,)" fails in `ReadNumber` at the ')'.
bool TCallReader::ReadArgs(std::vector<TKitArg>& args)
{
    SkipBlanks();
    if (Peek() == ')') {
        ++at;
        return true;
    }
    for (;;) {
        TKitArg arg;
        SkipBlanks();
        if (!ReadArg(arg))
            return false;
        args.push_back(std::move(arg));
        SkipBlanks();
        if (Peek() == ')') {
            ++at;
            return true;
        }
        if (Peek() != ',')
            return Fail("',' or ')' expected");
        ++at;
    }
}

bool TCallReader::ReadArg(TKitArg& arg)
{
    if (Peek() == '"') {
        arg.kind = TKitArg::Text;
        return ReadString(arg.text);
    }
    arg.kind = TKitArg::Number;
    return ReadNumber(arg.number);
}

bool TCallReader::ReadNumber(std::int32_t& value)
{
    bool negative = false;
    if (Peek() == '-' || Peek() == '+') {
        negative = Peek() == '-';
        ++at;
    }
    int base = 10;
    if (Peek() == '0' && at + 1 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        base = 16;
        at += 2;
    }
    if (!IsDigit(Peek(), base))
        return Fail("a number or a quoted string expected");
    std::int64_t magnitude = 0;
    while (IsDigit(Peek(), base)) {
        magnitude = magnitude * base + DigitValue(Peek());
        // Checked at each digit, so the magnitude before the next multiplication is at most 2^32
        // and the 64-bit product can't overflow, however long the number.
        if (magnitude > (std::int64_t{1} << 32))
            return Fail("number out of range");
        ++at;
    }
    // Rejects digits that run into a name character, such as "12ab" or "0x1G".
    if (IsNameChar(Peek()))
        return Fail("a malformed number");
    // Hexadecimal numbers may give the 32 bits of an unsigned value.
    const std::int64_t limit = base == 16 ? 0xFFFFFFFFLL : 0x7FFFFFFFLL + (negative ? 1 : 0);
    if (magnitude > limit)
        return Fail("number out of range");
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    // Going through the unsigned type keeps the low 32 bits: 0xFFFFFFFF becomes -1, and
    // -2147483648 stays as it is.
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(signedValue));
    return true;
}

bool TCallReader::ReadString(std::string& value)
{
    ++at;  // the opening quote
    value.clear();
    for (;;) {
        if (AtEnd())
            return Fail("an unterminated string");
        const char c = text[at];
        if (c == '"') {
            ++at;
            return true;
        }
        if (c == '\n' || c == '\r' || c == '\0')
            return Fail("a line break or NUL in a string");
        if (c == '\\') {
            // A backslash as the last character yields NUL here and fails as an unknown escape.
            const char next = at + 1 < text.size() ? text[at + 1] : '\0';
            if (next != '"' && next != '\\')
                return Fail("an unknown escape in a string");
            value += next;
            at += 2;
            continue;
        }
        value += c;
        ++at;
    }
}

}  // namespace

bool KitParseCall(std::string_view text, TKitCall& call, std::string* error)
{
    TCallReader reader(text);
    if (reader.Read(call))
        return true;
    // `Read` fills the call as it goes, so a failure halfway would otherwise leave a name or some
    // arguments behind.
    call = TKitCall{};
    if (error != nullptr)
        *error = reader.Error();
    return false;
}

bool KitIsFunctionName(std::string_view name)
{
    if (name.empty() || !IsNameStart(name.front()))
        return false;
    for (char c : name)
        if (!IsNameChar(c))
            return false;
    return true;
}

std::string KitFormatCall(const TKitCall& call)
{
    std::string text = call.name + "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        if (i > 0)
            text += ", ";
        const TKitArg& arg = call.args[i];
        if (arg.kind == TKitArg::Number) {
            text += std::to_string(arg.number);
            continue;
        }
        text += '"';
        for (char c : arg.text) {
            // Escapes just the two characters that `ReadString` accepts after a backslash; a"b is
            // written as "a\"b".
            if (c == '"' || c == '\\')
                text += '\\';
            text += c;
        }
        text += '"';
    }
    return text + ")";
}
