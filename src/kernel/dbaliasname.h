// The rules an alias name keeps, with the reason of each refusal, for the
// alias dialogs of the configuration program.
//
// A name is refused when it is empty, longer than 60 characters, holds a
// control character or any other character outside the alias-name set
// (`IsDbAliasName`), is "." or "..", or is (ignoring letter case) the name
// of another alias: one of the other list (a private alias may not take a
// shared alias's name, nor the other way round) or one of the same list.
#pragma once

#include <string>

class TDbAliasList;

// The longest alias name.
inline constexpr int kDbAliasNameMaxChars = 60;

// Why `name` cannot name an alias of `model` (null: only the rules of the
// name itself) that goes into the shared list (`shared`) or the private one,
// in place of alias `replacing` (-1: a new alias); empty when it can. The
// reason quotes the name escaped (kernel/echotext.h).
std::string DbAliasNameRefusal(const TDbAliasList* model, const char* name, bool shared, int replacing = -1);
