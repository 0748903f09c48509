/*
 * Checks a proposed alias name and returns the reason for refusing it as a finished message, or an
 * empty string. The rules of the name itself come first and hold even without a model; only then
 * are the model's aliases of the same name looked through. The helpers find and escape the
 * offending text, so that the message stays printable.
 */
#include "kernel/dbaliasname.h"

#include <cstring>

#include "kernel/dbalias.h"
#include "kernel/dbaliaslist.h"
#include "kernel/echotext.h"
#include "platform/utf8.h"

namespace {

std::string Quoted(const std::string& name)
{
    return "\"" + SceEchoText(name) + "\"";
}

// The first character that `IsDbAliasName` refuses, as it is in the name.
std::string FirstRefused(const std::string& name)
{
    for (std::size_t at = 0; at < name.size(); ++at)
        if (!IsDbAliasName(name.substr(at, 1).c_str())) {
            unsigned code = 0;
            // The name is tested byte by byte, but the whole UTF-8 character is returned, so the
            // message does not quote half of one; a byte that starts no valid character is
            // returned alone.
            const int length = SceUtf8CharAt(name.data() + at, name.data() + name.size(), code);
            return name.substr(at, length > 0 ? static_cast<std::size_t>(length) : 1);
        }
    return std::string();
}

bool HasControlCharacter(const std::string& name)
{
    const char* end = name.data() + name.size();
    for (const char* p = name.data(); p < end;) {
        unsigned code = 0;
        const int length = SceUtf8CharAt(p, end, code);
        if (length > 0 && SceIsControlCode(code))
            return true;
        // A malformed byte is stepped over singly, so the scan still ends.
        p += length > 0 ? length : 1;
    }
    return false;
}

}  // namespace

std::string DbAliasNameRefusal(const TDbAliasList* model, const char* text, bool shared, int replacing)
{
    const std::string name = text != nullptr ? text : "";
    if (name.empty())
        return "An alias name is required.";
    if (name.size() > static_cast<std::size_t>(kDbAliasNameMaxChars))
        return "An alias name has at most " + std::to_string(kDbAliasNameMaxChars) + " characters.";
    if (HasControlCharacter(name))
        return "The alias name " + Quoted(name) + " holds a control character.";
    if (!IsDbAliasName(name.c_str()))
        return "The alias name " + Quoted(name) + " holds " + Quoted(FirstRefused(name)) +
               ": an alias name holds only letters, digits, blanks and the marks _ ( ) @ . -";
    // The full stop is an allowed mark, so these two get past the character check.
    if (name == "." || name == "..")
        return "\".\" and \"..\" are no alias names.";
    if (model == nullptr)
        return std::string();
    // Each search resumes after the last match, so the alias being replaced can be skipped without
    // hiding another of the same name.
    for (int at = model->FindName(name.c_str()); at >= 0; at = model->FindName(name.c_str(), at + 1)) {
        if (at == replacing)
            continue;
        TDbAlias other;
        model->Get(at, other);
        const bool otherShared = model->IsShared(at);
        if (otherShared != shared)
            return "The alias name " + Quoted(name) + " is that of the " + (otherShared ? "shared" : "private") +
                   " alias " + Quoted(other.strName.c_str()) + "; a " + (shared ? "shared" : "private") +
                   " alias may not take it.";
        return "The alias name " + Quoted(name) + " is taken by the " + (shared ? "shared" : "private") + " alias " +
               Quoted(other.strName.c_str()) + ".";
    }
    return std::string();
}
