// Argument vectors: the lists that INI values and command lines carry.
//
// Promises: any text parsed into a vector (with and without backslash escapes) unparses
// into a text that parses to the same entries, and entries taken from the
// input unparse and parse back unchanged. The sorted vectors stay sorted (the
// unique one without equal entries), and a most-recently-used list used as
// the input says (its own entries handed back, new texts) keeps the text just
// used first and once, within its depth. Double frees are the sanitizers' part.
// Points the seeds reach: a text of several entries read back, escapes off,
// a most-recently-used list used.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/vectors.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint entriesRead("a text of several entries reads back");
TFuzzPoint withoutEscapes("a vector without escapes reads back");
TFuzzPoint mruUsed("a most-recently-used list is used");

std::vector<std::string> Entries(const TArgv& v)
{
    std::vector<std::string> out;
    for (int i = 0; i < v.Argc(); ++i)
        out.push_back(v[i]);
    FUZZ_CHECK(v.Argv()[v.Argc()] == nullptr, "the slot after the last entry is null");
    return out;
}

// The entries a text can carry: at most 299 characters, and without escapes
// no entry to be quoted (empty, or with a blank or control character, or
// beginning with a quote) that holds both kinds of quote.
std::vector<std::string> Writable(const std::vector<std::string>& entries, int flags)
{
    std::vector<std::string> writable;
    for (const std::string& e : entries) {
        bool quoted = e.empty() || e[0] == '"' || e[0] == '\'';
        for (char c : e)
            quoted = quoted || static_cast<unsigned char>(c) <= 32 || c == 127;
        const bool bothQuotes = e.find('"') != std::string::npos && e.find('\'') != std::string::npos;
        if (e.size() <= 299 && !(flags && quoted && bothQuotes))
            writable.push_back(e);
    }
    return writable;
}

void CheckRoundTrip(const std::vector<std::string>& entries, int flags)
{
    TArgv a;
    a.SetFlags(flags);
    for (const std::string& e : entries)
        a.Add(e.c_str());
    String text;
    FUZZ_CHECK(a.Unparse(text) == 1, "Unparse succeeds");
    TArgv b;
    b.SetFlags(flags);
    FUZZ_CHECK(b.Parse(text) == 1, "an unparsed text parses");
    FUZZ_CHECK(Entries(b) == entries, "unparsed entries parse back unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::uint8_t choice = in.Byte();
    const int flags = (choice & 1) ? TArgv::FlagNoEscapes : 0;
    const std::string text = in.Text('\x01');

    // A text as it comes.
    TArgv parsed;
    parsed.SetFlags(flags);
    parsed.Parse(text.c_str());
    CheckRoundTrip(Writable(Entries(parsed), flags), flags);
    entriesRead.ReachIf(parsed.Argc() > 1);
    withoutEscapes.ReachIf(flags != 0 && parsed.Argc() > 0);

    // Entries as they come.
    std::vector<std::string> entries;
    for (std::size_t pos = 0; pos <= text.size() && entries.size() < 40;) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        entries.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    CheckRoundTrip(Writable(entries, flags), flags);

    // Sorted and unique vectors.
    TSortedArgv sorted;
    TUniqueSortedArgv unique;
    for (const std::string& e : entries) {
        sorted.Add(e.c_str());
        unique.Add(e.c_str());
    }
    for (int i = 1; i < sorted.Argc(); ++i)
        FUZZ_CHECK(sorted.Compare(sorted[i - 1], sorted[i]) <= 0, "a sorted vector is sorted");
    for (int i = 1; i < unique.Argc(); ++i)
        FUZZ_CHECK(unique.Compare(unique[i - 1], unique[i]) < 0 || std::strcmp(unique[i - 1], unique[i]) != 0,
            "a unique vector holds a text once");
    for (int i = 1; i < unique.Argc(); ++i)
        FUZZ_CHECK(unique.Compare(unique[i - 1], unique[i]) <= 0, "a unique vector is sorted");

    // A most-recently-used list filled as stored (duplicates and all), then used.
    TMRUArgv mru(8 + choice % 8, (choice & 2) ? 8 : 0);
    for (const std::string& e : entries)
        if (mru.Argc() < mru.GetSize() - 1)
            mru.TArgv::Add(const_cast<char*>(e.c_str()), 1);
    while (in.Left()) {
        const std::uint8_t op = in.Byte();
        char* own = (op & 1 && mru.Argc() > 0) ? mru[op / 2 % mru.Argc()] : nullptr;
        const std::string used = own ? own : entries[op / 2 % entries.size()];
        // An own entry is first only as itself: one handed back from further
        // down moves, and the equal text before it goes.
        const bool wasFirst = mru.Argc() > 0 && (own ? own == mru[0] : used == mru[0]);
        const int before = mru.Argc();
        FUZZ_CHECK(own ? mru.Add(own, (op & 4) != 0) : mru.Add(used.c_str()), "an MRU add succeeds");
        FUZZ_CHECK(used == mru[0], "the text used comes first");
        if (!wasFirst) {
            FUZZ_CHECK(mru.Find(used.c_str(), 1) < 0, "the text used is held once");
            if (own)
                FUZZ_CHECK(mru[0] == own, "an own entry moves itself");
        } else {
            FUZZ_CHECK(mru.Argc() == before, "using the first text changes nothing");
        }
        if (mru.GetExpand() == 0)
            FUZZ_CHECK(mru.Argc() <= mru.GetSize() - 1, "a fixed list keeps its depth");
        mruUsed.Reach();
    }
    return 0;
}
