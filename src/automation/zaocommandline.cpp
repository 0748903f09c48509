// Reading the command line of `zrvnzao` against the objects' method tables.
#include "automation/zaocommandline.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "automation/zaoobjects.h"
#include "kernel/echotext.h"

namespace {

// A whole decimal number that fits 32 bits, the width of every number the
// objects take: a wider one would reach them wrapped, another program's id
// or another class's.
bool ReadNumber(const std::string& text, long& number)
{
    // strtol skips leading blanks, so " 5" has to be refused here. The signs are only filtered by
    // character: "5-3" passes this test and fails below, where strtol stops at the "-".
    if (text.empty() || text.find_first_not_of("+-0123456789") != std::string::npos)
        return false;
    // strtol sets errno on overflow but does not clear it on success, so an old value would make a
    // good number fail.
    errno = 0;
    char* end = nullptr;
    number = std::strtol(text.c_str(), &end, 10);
    // The range test matters where long has 64 bits: 4294967297 parses without error there, yet
    // would become 1 in 32 bits.
    return errno == 0 && end != nullptr && *end == '\0' && end != text.c_str() && number >= INT32_MIN &&
           number <= INT32_MAX;
}

}  // namespace

bool ZaoReadCommandLine(const std::vector<std::string>& args, TZaoCommandLine& line, std::string& error)
{
    // The switches count only when they stand alone; "--register x" falls through and is looked up
    // as an object name.
    if (args.size() == 1 && (args[0] == "--register" || args[0] == "--unregister")) {
        line.action = args[0] == "--register" ? TZaoCommandLine::Action::Register : TZaoCommandLine::Action::Unregister;
        return true;
    }
    if (args.size() < 2) {
        error = "usage: zrvnzao <object> <method> [arguments] | --register | --unregister";
        return false;
    }
    line.object = args[0];
    line.method = args[1];
    std::vector<TZaoMethodName> methods = ZaoMethodNames(line.object.c_str());
    if (methods.empty()) {
        error = "unknown object: " + SceEchoText(line.object);
        return false;
    }
    // Points into the local `methods`, so it must not outlive this call.
    const TZaoMethodName* method = nullptr;
    for (const TZaoMethodName& m : methods)
        if (line.method == m.name)
            method = &m;
    if (method == nullptr) {
        error = "unknown method: " + line.object + "." + SceEchoText(line.method);
        return false;
    }
    // At least two arguments are certain here, so the subtraction can not wrap. "AppManager
    // ShowApp 3 9" has four, which leaves two for the table's two numbers.
    if (args.size() - 2 != method->parameters.size()) {
        const std::size_t count = method->parameters.size();
        error = line.method + " takes " + std::to_string(count) + (count == 1 ? " argument" : " arguments");
        return false;
    }
    for (size_t i = 0; i < method->parameters.size(); ++i) {
        const std::string& text = args[i + 2];
        if (method->parameters[i] == TZaoValue::Kind::Text) {
            line.args.push_back(TZaoValue::Text(text));
            continue;
        }
        long number = 0;
        if (!ReadNumber(text, number)) {
            error = "argument " + std::to_string(i + 1) + " of " + line.method +
                    " is not a number from -2147483648 to 2147483647: " + SceEchoText(text);
            return false;
        }
        // Values are appended in table order, so `line.args` has to be empty on entry.
        line.args.push_back(TZaoValue::Number(number));
    }
    return true;
}
