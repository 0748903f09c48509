#include "platform/cursor.h"

namespace {

// The records of the standard cursors: one per id, shared by every caller.
constexpr TResCursor kStandardCursors[] = {
    {IDC_ARROW, 0, 0, 0, 0, nullptr},
    {IDC_IBEAM, 0, 0, 0, 0, nullptr},
    {IDC_WAIT, 0, 0, 0, 0, nullptr},
    {IDC_CROSS, 0, 0, 0, 0, nullptr},
    {IDC_UPARROW, 0, 0, 0, 0, nullptr},
    {IDC_SIZENWSE, 0, 0, 0, 0, nullptr},
    {IDC_SIZENESW, 0, 0, 0, 0, nullptr},
    {IDC_SIZEWE, 0, 0, 0, 0, nullptr},
    {IDC_SIZENS, 0, 0, 0, 0, nullptr},
    {IDC_SIZEALL, 0, 0, 0, 0, nullptr},
    {IDC_NO, 0, 0, 0, 0, nullptr},
    {IDC_HAND, 0, 0, 0, 0, nullptr},
    {IDC_APPSTARTING, 0, 0, 0, 0, nullptr},
    {IDC_HELP, 0, 0, 0, 0, nullptr},
};

HCURSOR StandardCursor(std::uint32_t id)
{
    for (const TResCursor& cursor : kStandardCursors)
        if (cursor.id == id)
            return &cursor;
    return nullptr;
}

// Cursor `id` of the table that `module` itself publishes; a resource whose
// picture is empty is none.
HCURSOR OwnCursor(HINSTANCE module, std::uint32_t id)
{
    auto proc = reinterpret_cast<const TResCursor* (*)()>(platform::GetProcAddress(module, kCursorTableExport));
    for (const TResCursor* entry = proc ? proc() : nullptr; entry != nullptr && entry->argb != nullptr; ++entry)
        if (entry->id == id)
            return entry->width > 0 && entry->height > 0 ? entry : nullptr;
    return nullptr;
}

}  // namespace

namespace platform {

HCURSOR LoadCursor(HINSTANCE module, std::uint32_t id)
{
    if (module == nullptr)
        if (HCURSOR standard = StandardCursor(id))
            return standard;
    return SearchResourceModules(module, [id](HINSTANCE m) { return OwnCursor(m, id); });
}

}  // namespace platform
