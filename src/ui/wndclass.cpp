/*
 * Keeps a single table from class name to maker function, which registration fills and window
 * creation searches before calling the maker found.
 */
#include "ui/wndclass.h"

#include <map>
#include <string>

#include "platform/ascii.h"

namespace {

struct TNoCase {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return SceAsciiCompareNoCase(a.c_str(), b.c_str()) < 0;
    }
};

std::map<std::string, TWndClassMaker, TNoCase>& Classes()
{
    // Built on the first call, so a registration object constructed during static initialization
    // finds the table ready.
    static std::map<std::string, TWndClassMaker, TNoCase> classes;
    return classes;
}

}  // namespace

namespace ui {

int RegisterWndClass(const char* name, TWndClassMaker maker)
{
    if (name == nullptr || *name == '\0' || maker == nullptr)
        return 0;
    // emplace leaves an existing entry alone: after "Tree", registering "TREE" returns 0 and the
    // first maker stays.
    return Classes().emplace(name, maker).second ? 1 : 0;
}

int UnregisterWndClass(const char* name)
{
    return name != nullptr && Classes().erase(name) > 0 ? 1 : 0;
}

TWndClassMaker FindWndClass(const char* name)
{
    if (name == nullptr)
        return nullptr;
    auto found = Classes().find(name);
    return found != Classes().end() ? found->second : nullptr;
}

HWND CreateWindowOfClass(const char* name, const TWndClassCreate& create)
{
    TWndClassMaker maker = FindWndClass(name);
    // An unknown or null name gives a null maker, which must not be called.
    CWnd* window = maker ? maker(create) : nullptr;
    return window ? window->GetSafeHwnd() : nullptr;
}

}  // namespace ui
