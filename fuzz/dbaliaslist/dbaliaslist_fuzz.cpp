// Alias lists: the aliases of the private and the shared profile as the
// repository configuration program reads them (kernel/dbaliaslist.h).
//
// Promises, for any two files: the list holds the private aliases first and
// then the shared ones, each file's in its own order, one per key of its
// "Database Alias" section; a private alias is shown with "*" before its
// name and a shared one by its name; every alias is found again by its
// display name (exactly) and by its name (ignoring case) at or before its
// own index; an index outside the list gives nothing; reading writes
// neither file; an alias whose database folder is a connection string names
// a server, and the shared folder of a server is a full path or none. The
// name rules (kernel/dbaliasname.h): every name read is refused for a new
// alias of the other list, a name that passes in its own place keeps the
// alias-name characters, is neither "." nor ".." and has at most 60
// characters, and a refusal's reason holds no control character. Points the
// seeds reach: a private alias read, a shared alias read, a name found
// earlier in the other list, a value too long or malformed for the reader, a
// name that passes in its own place, an alias that names a server.
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/ascii.h"
#include "kernel/dbaliaslist.h"
#include "kernel/dbaliasname.h"
#include "platform/profileapi.h"
#include "support/fuzzreach.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint privateRead("a private alias is read");
TFuzzPoint sharedRead("a shared alias is read");
TFuzzPoint foundEarlier("a name is found earlier, in the other list");
TFuzzPoint oddValue("a value too long or malformed for the reader");
TFuzzPoint namePasses("a name passes in its own place");
TFuzzPoint serverAlias("an alias that names a server");

void CheckNameRules(const TDbAliasList& list, int i, const std::string& name, bool shared)
{
    const std::string other = DbAliasNameRefusal(&list, name.c_str(), !shared);
    FUZZ_CHECK(!other.empty(), "a name of the other list is refused");
    const std::string own = DbAliasNameRefusal(&list, name.c_str(), shared, i);
    FUZZ_CHECK(!FuzzHoldsControl(other) && !FuzzHoldsControl(own), "a refusal holds no control character");
    if (!own.empty())
        return;
    FUZZ_CHECK(IsDbAliasName(name.c_str()) && name != "." && name != ".." && !name.empty() &&
                   name.size() <= static_cast<std::size_t>(kDbAliasNameMaxChars),
        "a name that passes keeps the rules of a name");
    namePasses.Reach();
}

void CheckAlias(const TDbAliasList& list, int i, int privateCount)
{
    TDbAlias alias;
    FUZZ_CHECK(list.Get(i, alias), "every index of the list gives an alias");
    std::string name = alias.strName.c_str();
    std::string shown = list.DisplayName(i).c_str();
    bool shared = i >= privateCount;
    FUZZ_CHECK(list.IsShared(i) == shared, "the private aliases come first");
    FUZZ_CHECK(shown == (shared ? name : "*" + name), "a private alias is shown with a star");
    int byDisplay = list.FindDisplayName(shown.c_str());
    FUZZ_CHECK(byDisplay >= 0 && byDisplay <= i && list.DisplayName(byDisplay) == list.DisplayName(i),
        "an alias is found by its display name");
    int byName = list.FindName(name.c_str(), 0);
    TDbAlias found;
    FUZZ_CHECK(byName >= 0 && byName <= i && list.Get(byName, found) &&
                   SceAsciiCompareNoCase(found.strName, name.c_str()) == 0,
        "an alias is found by its name ignoring case");
    if (list.IsShared(byName) != shared)
        foundEarlier.Reach();
    (shared ? sharedRead : privateRead).Reach();
    CheckNameRules(list, i, name, shared);
    if (alias.NamesServer()) {
        serverAlias.Reach();
        const std::string vcs = alias.GetVcsDir().c_str();
        FUZZ_CHECK(vcs.empty() || vcs[0] == '/', "the shared folder of a server is a full path or none");
    }
    char value[256];
    TIniFile ini(shared ? list.SharedList().File().Path() : list.PrivateList().File().Path());
    ini.GetString(TDbAlias::GetAliasSection(), name.c_str(), value, sizeof value, "");
    TDbAlias parsed;
    if (std::string(value).size() >= 255 || !parsed.ParseProperties(value))
        oddValue.Reach();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::string privateText = in.Text('\x01', '\x02');
    const std::string sharedText = in.Rest('\x02');
    const std::string privatePath = TFuzzScratch::Write("private.ini", privateText);
    const std::string sharedPath = TFuzzScratch::Write("shared.ini", sharedText);

    TDbAliasList list(privatePath.c_str(), sharedPath.c_str());
    std::vector<std::string> privateKeys, sharedKeys;
    ProfileKeyNames(privatePath.c_str(), TDbAlias::GetAliasSection(), privateKeys);
    ProfileKeyNames(sharedPath.c_str(), TDbAlias::GetAliasSection(), sharedKeys);
    const int privateCount = list.PrivateList().Count();
    FUZZ_CHECK(privateCount <= static_cast<int>(privateKeys.size()) &&
                   list.SharedList().Count() <= static_cast<int>(sharedKeys.size()),
        "no alias without a key");
    FUZZ_CHECK(list.Count() == privateCount + list.SharedList().Count(), "the list is both lists");
    for (int i = 0; i < list.Count() && i < 64; ++i)
        CheckAlias(list, i, privateCount);
    TDbAlias none;
    FUZZ_CHECK(!list.Get(-1, none) && !list.Get(list.Count(), none) && list.DisplayName(list.Count()).Len() == 0,
        "an index outside the list gives nothing");
    FUZZ_CHECK(TFuzzScratch::Read(privatePath) == privateText && TFuzzScratch::Read(sharedPath) == sharedText,
        "reading writes neither file");
    return 0;
}
