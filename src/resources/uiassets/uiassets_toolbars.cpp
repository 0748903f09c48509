// The tool bars of the user-interface library: the command of each button in
// order, 0 for a separator. Each button's image is 18 x 15 pixels, taken in
// order from the bitmap of the tool bar's id.
#include "resources/uiassets/uiassets_tables.h"

namespace uiassets {
namespace {

// clang-format off
const std::uint32_t kToolBar200[] = {8960, 8961, 8962, 8192, 0, 8262, 8263, 0, 8289, 8285};  // class composer Standard
const std::uint32_t kToolBar201[] = {8980, 8981, 8982, 0, 9001, 10517, 0, 8970};  // class composer Edit
const std::uint32_t kToolBar202[] = {8990, 8998, 8999, 0, 8993, 8994};  // class composer Class Tree
const std::uint32_t kToolBar203[] = {8204, 8202, 0, 9100, 9101, 9102, 0, 9103, 9104};  // class composer Tools
const std::uint32_t kToolBar204[] = {10692, 10693, 10694, 10695, 0, 10690, 10691, 0, 10749, 10704};  // class composer Text Format
const std::uint32_t kToolBar205[] = {10552, 10553, 0, 10673, 10502, 0, 10701, 10702, 0, 10747, 10748, 10746};  // class composer Text Tools
const std::uint32_t kToolBar206[] = {9472, 9473, 9474, 8192, 0, 8262, 8263, 0, 8289, 8285};  // class foundry Standard
const std::uint32_t kToolBar207[] = {9482, 9483, 0, 9487, 9488, 0, 8229, 8230, 8231};  // class foundry Project
const std::uint32_t kToolBar208[] = {9492, 8202, 0, 9494, 9495, 9496, 0, 9493, 9499};  // class foundry Tools
const std::uint32_t kToolBar209[] = {9984, 9985, 9987, 8192, 0, 8289, 8285};  // fleet intake Standard
const std::uint32_t kToolBar210[] = {10014, 10015, 0, 10018, 10026, 10025, 0, 10027};  // fleet intake Project
const std::uint32_t kToolBar211[] = {8203, 8204, 8202, 0, 10019};  // fleet intake Tools
const std::uint32_t kToolBar212[] = {8229, 8230, 8231, 10004};  // fleet intake Selection
const std::uint32_t kToolBar220[] = {8222, 8223, 8224, 8225};  // List View
// clang-format on

template <std::size_t N> constexpr TResToolBar ToolBar(std::uint32_t id, const std::uint32_t (&items)[N])
{
    return {id, kButtonWidth, kButtonHeight, items, static_cast<std::uint32_t>(N)};
}

}  // namespace

const TResToolBar kToolBars[] = {
    ToolBar(IDT_COMPOSER_STANDARD, kToolBar200),
    ToolBar(IDT_COMPOSER_EDIT, kToolBar201),
    ToolBar(IDT_COMPOSER_CLASSTREE, kToolBar202),
    ToolBar(IDT_COMPOSER_TOOLS, kToolBar203),
    ToolBar(IDT_COMPOSER_TEXTFORMAT, kToolBar204),
    ToolBar(IDT_COMPOSER_TEXTTOOLS, kToolBar205),
    ToolBar(IDT_FOUNDRY_STANDARD, kToolBar206),
    ToolBar(IDT_FOUNDRY_PROJECT, kToolBar207),
    ToolBar(IDT_FOUNDRY_TOOLS, kToolBar208),
    ToolBar(IDT_INTAKE_STANDARD, kToolBar209),
    ToolBar(IDT_INTAKE_PROJECT, kToolBar210),
    ToolBar(IDT_INTAKE_TOOLS, kToolBar211),
    ToolBar(IDT_INTAKE_SELECTION, kToolBar212),
    ToolBar(IDT_LISTVIEW, kToolBar220),
    {0, 0, 0, nullptr, 0},
};

}  // namespace uiassets
