// A resource module with inspector menus (records of four 16-bit words, type
// 317) and the strings their entries show, for the inspector menu tests.
#include "platform/resmodule.h"
#include "platform/restables.h"

namespace {

// 40: a command, a separator, a disabled command, a toggle, a choice list of
// enumeration list 0 and the end. 41: only the end. 42: a command whose label
// comes from its command id (8401 + 0x2B00), then the end (marked disabled).
const std::uint16_t kMenu40[] = {
    1, 8401, 5001, 0, 0, 0, 0, 0, 0x8001, 8402, 5002, 0, 2, 8403, 5003, 0, 3, 8404, 1, 5004, 99, 0, 0, 0};
const std::uint16_t kMenu41[] = {99, 0, 0, 0};
const std::uint16_t kMenu42[] = {1, 8401, 0, 0, 0x8000 | 99, 0, 0, 0};

const TResUserData kUserData[] = {
    {317, 40, reinterpret_cast<const std::uint8_t*>(kMenu40), sizeof kMenu40},
    {317, 41, reinterpret_cast<const std::uint8_t*>(kMenu41), sizeof kMenu41},
    {317, 42, reinterpret_cast<const std::uint8_t*>(kMenu42), sizeof kMenu42},
    {0, 0, nullptr, 0},
};

const TResStringEntry kStrings[] = {
    {5001, "&Show"},
    {5002, "&Hide"},
    {5003, "&Wrap"},
    {5004, "Flag: %s"},
    {8401 + 0x2B00, "&Own Text"},
    {0, nullptr},
};

}  // namespace

ZRVN_RESOURCE_TABLE(ZrvnUserDataTable, TResUserData, kUserData)
ZRVN_STRING_TABLE(kStrings)
