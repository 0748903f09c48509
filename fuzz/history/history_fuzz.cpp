// History lists and window placements.
//
// Promises, for a placement value: a failed parse changes nothing; one that parses formats
// to a value that parses to the same placement. A placement built from the
// input (any extra text without a zero, except one that must be quoted and
// holds both kinds of quote) formats to a value that parses back to it.
//
// A history list read from an INI file that the input writes, then used as
// the input says (its own entries handed back uncopied, new texts, the same
// texts again): the list never holds a text twice among the texts used,
// stays within its depth, and what the cache saves reads back in the same
// order. After a placement, a window's name (the rest of the input's text)
// stored as its key: the key holds it, is the one key read back from the
// INI file, and names the window again. Double frees and leaks are the
// sanitizers' part. Points the seeds reach: a placement refused, a placement
// read back, a changed history list saved and read back, a window's key read
// back.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/history.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint placementRefused("a placement is refused");
TFuzzPoint placementRead("a placement reads back");
TFuzzPoint historySaved("a changed history list is saved and read back");
TFuzzPoint keyRead("a window's key reads back");

bool Same(const TAppWindowInfo& a, const TAppWindowInfo& b)
{
    return a.showState == b.showState && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           std::strcmp(a.extra, b.extra) == 0;
}

// Quotes are not escaped: an extra text that must be quoted (it holds white
// space or begins with a quote) and holds both kinds cannot be written.
bool Writable(const std::string& extra)
{
    bool quoted = !extra.empty() && (extra[0] == '"' || extra[0] == '\'');
    for (char c : extra)
        quoted = quoted || c == ' ' || (c >= '\t' && c <= '\r');
    return !quoted || extra.find('"') == std::string::npos || extra.find('\'') == std::string::npos;
}

void CheckPlacement(TFuzzInput& in)
{
    const std::string value = in.Text('\x01');
    TAppWindowInfo info("Main");
    info.showState = 7;
    info.extra = "kept";
    const TAppWindowInfo old(info);
    if (!info.Parse(value.c_str())) {
        FUZZ_CHECK(Same(info, old), "a failed parse changes nothing");
        placementRefused.Reach();
    } else if (Writable(info.extra.c_str())) {
        TAppWindowInfo again("Main");
        FUZZ_CHECK(again.Parse(info.Format()), "a formatted placement parses");
        FUZZ_CHECK(Same(again, info), "a formatted placement parses to the same placement");
    }

    TAppWindowInfo built("Main");
    auto number = [&in] {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | in.Byte();
        // The number reader takes magnitudes up to 2147483647 only.
        return v == 0x80000000u ? -2147483647 : static_cast<int>(v);
    };
    built.showState = number();
    built.x = number();
    built.y = number();
    built.width = number();
    built.height = number();
    const std::string extra = in.Text('\x01');
    built.extra = extra.c_str();
    if (!Writable(extra))
        return;
    TAppWindowInfo read("Main");
    FUZZ_CHECK(read.Parse(built.Format()), "a built placement parses");
    FUZZ_CHECK(Same(read, built), "a built placement reads back unchanged");
    placementRead.Reach();
}

// A window's name stored as the key of its placement in an INI file is the
// only key read back, and names the window again; a key of any text names
// something without a fault.
void CheckKey(TFuzzInput& in)
{
    const std::string name = in.Text('\x01');
    const std::string key = TAppWindowInfo::KeyOf(name);
    FUZZ_CHECK(TAppWindowInfo::NameOf(key) == name, "a window's key names it again");
    const std::string path = TFuzzScratch::Write("desktop.ini", "");
    TIniFile file(path.c_str());
    TAppWindowInfo info(key.c_str());
    FUZZ_CHECK(info.Save(&file, "Desktop"), "a window's key is stored");
    TArgv keys;
    file.GetSectionKeywords("Desktop", &keys);
    FUZZ_CHECK(keys.Argc() == 1 && key == keys[0], "a window's key is the key read back");
    (void)TAppWindowInfo::NameOf(in.Text('\x01'));
    keyRead.Reach();
}

void CheckHistory(TFuzzInput& in)
{
    const std::uint8_t depth = in.Byte() % 12;
    std::vector<std::string> stored;
    std::string ini = "[@Find]\n";
    const int count = in.Byte() % 12;
    for (int i = 0; i < count; ++i) {
        std::string text = in.Text('\x01');
        for (char& c : text)
            if (c == '\n' || c == '\r' || c == '=')
                c = '_';
        ini += std::to_string(i) + "=" + text + "\n";
        stored.push_back(text);
    }
    const std::string path = TFuzzScratch::Write("history.ini", ini);
    TIniFile file(path.c_str());
    std::vector<std::string> saved;
    bool dirty = false;
    {
        THistoryCache cache(&file);
        cache.SetMaxHistoryDepth(depth);
        TArgv* list = cache.GetHistory("Find");
        // A vector has at least 8 slots: a depth below 7 keeps 7 texts.
        const int kept = cache.GetMaxHistoryDepth() < 7 ? 7 : cache.GetMaxHistoryDepth();
        FUZZ_CHECK(list->Argc() <= kept, "a list read keeps its depth");
        const std::uint8_t steps = in.Byte() % 16;
        for (int step = 0; step < steps; ++step) {
            const std::uint8_t op = in.Byte();
            char* own = (op & 1 && list->Argc() > 0) ? (*list)[op / 2 % list->Argc()] : nullptr;
            const std::string text = own ? own : stored.empty() ? "new" : stored[op / 2 % stored.size()];
            const bool wasFirst = list->Argc() > 0 && text == (*list)[0];
            if (own)
                list->Add(own, 0);
            else
                list->Add(text.c_str());
            FUZZ_CHECK(text == (*list)[0], "a text added comes first");
            FUZZ_CHECK(list->Argc() <= kept, "a list keeps its depth");
            // A text that moved to the front is held there only; one that was
            // first already leaves the list as it was, stored duplicates and all.
            if (!wasFirst) {
                FUZZ_CHECK(list->Find(text.c_str(), 1) < 0, "a text added is held once");
                if (own)
                    FUZZ_CHECK((*list)[0] == own, "an entry handed back comes first, itself");
            }
        }
        for (int i = 0; i < list->Argc(); ++i)
            saved.push_back((*list)[i]);
        dirty = list->IsDirty();
        FUZZ_CHECK(cache.SaveChanges(), "the list is saved");
    }
    TArgv back;
    file.GetHistory("Find", back);
    std::vector<std::string> read;
    for (int i = 0; i < back.Argc(); ++i)
        read.push_back(back[i]);
    // Values are stored trimmed, reading stops at the first empty one.
    std::vector<std::string> expected;
    for (std::string text : saved) {
        while (!text.empty() && (text.back() == ' ' || (text.back() >= '\t' && text.back() <= '\r')))
            text.pop_back();
        while (!text.empty() && (text[0] == ' ' || (text[0] >= '\t' && text[0] <= '\r')))
            text.erase(0, 1);
        if (text.empty())
            break;
        // An entry is read into 255 characters.
        expected.push_back(text.substr(0, 255));
    }
    // A list that did not change is not written: the file may hold more.
    if (dirty) {
        FUZZ_CHECK(read == expected, "a saved list reads back in the same order");
        historySaved.Reach();
    } else
        FUZZ_CHECK(read.size() >= saved.size() && std::equal(saved.begin(), saved.end(), read.begin()),
            "an unchanged list is read back as it was");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("XDG_CONFIG_HOME", TFuzzScratch::Dir().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    if (in.Byte() & 1) {
        CheckPlacement(in);
        CheckKey(in);
    } else {
        CheckHistory(in);
    }
    return 0;
}
