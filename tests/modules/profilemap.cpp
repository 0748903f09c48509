// A profile-map library with small, known lists for the profile tests.
#include "kernel/subsystem.h"
#include "platform/export.h"
#include "platform/resmodule.h"

namespace {

// Ids are written as base plus offset, so 500 + 26 is id 526; new rows go above the closing zero
// row.
const TResStringEntry kTable[] = {
    {1, "Alpha"},
    {64, "SaveSettings"},
    {500 + 2, "Main"},
    {500 + 26, "ESP Options"},
    {1000 + 0, "No;Yes"},
    {1000 + 2, "Never;Only_if needed;Always"},
    {1000 + 4, "Red;Green;Blue"},
    {1000 + 5, "None;A;B;C"},
    {1000 + 6, "\"Open quote;B"},
    {IDS_SUBSYSTEM_NAME, "Profile Map Test"},
    {IDS_SUBSYSTEM_DESCRIPTION, "Profile map of the tests"},
    {IDS_SUBSYSTEM_NOTICE, "Test"},
    {IDS_SUBSYSTEM_VERSION, "1.0"},
    {0, nullptr},
};

}  // namespace

ZRVN_STRING_TABLE(kTable)

ZRVN_EXPORT LONG32 SubSystemInfo(_SUBSYSTEMINFO* info)
{
    // The handshake texts come from the IDS_SUBSYSTEM rows of the same table; null stands where
    // probe.cpp passes its help file object.
    return SceFillSubSystemInfo(kTable, info, nullptr);
}
