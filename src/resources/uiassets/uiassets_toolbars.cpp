// The tool bars of the user-interface library: the command of each button in
// order, ID_SEPARATOR for a gap (one line per group of buttons). Each button's
// image is 18 x 15 pixels, taken in order from the bitmap of the tool bar's id.
#include "resources/uiassets/uiassets_tables.h"

namespace uiassets {
namespace {

// clang-format off
// class composer Standard
const std::uint32_t kToolBar200[] = {
    ID_FILE_NEW_CLASS, ID_FILE_OPEN_CLASS, ID_FILE_SAVE_CLASS, ID_APP_EXIT, ID_SEPARATOR,
    ID_CLASS_INFORMATION, ID_QUICK_DOC, ID_SEPARATOR,
    ID_HELP_FINDER, ID_HELP_SEARCH,
};
// class composer Edit
const std::uint32_t kToolBar201[] = {
    ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_SEPARATOR,
    ID_TREE_UNDO_RELOAD, ID_KIT_REDO, ID_SEPARATOR,
    ID_VIEW_WIZARD_GALLERY,
};
// class composer Class Tree
const std::uint32_t kToolBar202[] = {
    ID_TREE_PROPERTIES, ID_TREE_INSPECTOR_MENU, ID_TREE_ROOT_INSPECTOR_MENU, ID_SEPARATOR,
    ID_TREE_EXPAND_BRANCH, ID_TREE_EXPAND_ALL,
};
// class composer Tools
const std::uint32_t kToolBar203[] = {
    ID_RUN_FOUNDRY, ID_RUN_AFG, ID_SEPARATOR,
    ID_COMPOSER_GENERATE_CODE, ID_COMPOSER_GENERATE_DOCS, ID_COMPOSER_GENERATE_WEB, ID_SEPARATOR,
    ID_COMPOSER_EDIT_SOURCE, ID_COMPOSER_CAPTURE,
};
// class composer Text Format
const std::uint32_t kToolBar204[] = {
    ID_KIT_SLIDE_IN, ID_KIT_SLIDE_OUT, ID_KIT_PROMPTED_SLIDE_IN, ID_KIT_PROMPTED_SLIDE_OUT, ID_SEPARATOR,
    ID_KIT_UPPER_CASE, ID_KIT_LOWER_CASE, ID_SEPARATOR,
    ID_KIT_WRAP_PARAGRAPH, ID_KIT_FORMAT_SOURCE,
};
// class composer Text Tools
const std::uint32_t kToolBar205[] = {
    ID_KIT_SEARCH, ID_KIT_SEARCH_AGAIN, ID_SEPARATOR,
    ID_KIT_SPELL_CHECK, ID_KIT_PRINT, ID_SEPARATOR,
    ID_KIT_COMMENT, ID_KIT_COMMENT_BOX, ID_SEPARATOR,
    ID_KIT_JUMP_TO_BRACE, ID_KIT_PEEK_AT_BRACE, ID_KIT_MARK_BRACE,
};
// class foundry Standard
const std::uint32_t kToolBar206[] = {
    ID_FOUNDRY_NEW_PROJECT, ID_FOUNDRY_OPEN_PROJECT, ID_FOUNDRY_SAVE_PROJECT, ID_APP_EXIT, ID_SEPARATOR,
    ID_CLASS_INFORMATION, ID_QUICK_DOC, ID_SEPARATOR,
    ID_HELP_FINDER, ID_HELP_SEARCH,
};
// class foundry Project
const std::uint32_t kToolBar207[] = {
    ID_FOUNDRY_ADD_CLASSES, ID_FOUNDRY_REMOVE_CLASSES, ID_SEPARATOR,
    ID_FOUNDRY_SELECT_FILTERED, ID_FOUNDRY_DESELECT_FILTERED, ID_SEPARATOR,
    ID_SELECT_ALL, ID_DESELECT_ALL, ID_INVERT_SELECTION,
};
// class foundry Tools
const std::uint32_t kToolBar208[] = {
    ID_FOUNDRY_EDIT_CLASS, ID_RUN_AFG, ID_SEPARATOR,
    ID_FOUNDRY_GENERATE_CODE, ID_FOUNDRY_GENERATE_DOCS, ID_FOUNDRY_GENERATE_WEB, ID_SEPARATOR,
    ID_FOUNDRY_EDIT_SOURCE, ID_FOUNDRY_CAPTURE,
};
// fleet intake Standard
const std::uint32_t kToolBar209[] = {
    ID_INTAKE_NEW_PROJECT, ID_INTAKE_OPEN_PROJECT, ID_INTAKE_SAVE_PROJECT, ID_APP_EXIT, ID_SEPARATOR,
    ID_HELP_FINDER, ID_HELP_SEARCH,
};
// fleet intake Project
const std::uint32_t kToolBar210[] = {
    ID_INTAKE_ADD_FILES, ID_INTAKE_REMOVE_FILES, ID_SEPARATOR,
    ID_INTAKE_ANALYZE, ID_INTAKE_GENERATE_WEB, ID_INTAKE_CAPTURE, ID_SEPARATOR,
    ID_INTAKE_RESET,
};
// fleet intake Tools
const std::uint32_t kToolBar211[] = {
    ID_RUN_COMPOSER, ID_RUN_FOUNDRY, ID_RUN_AFG, ID_SEPARATOR,
    ID_INTAKE_EDIT_SOURCE,
};
// fleet intake Selection
const std::uint32_t kToolBar212[] = {
    ID_SELECT_ALL, ID_DESELECT_ALL, ID_INVERT_SELECTION, ID_INTAKE_SELECT_GENERATED,
};
// List View
const std::uint32_t kToolBar220[] = {
    ID_VIEW_LARGEICON, ID_VIEW_SMALLICON, ID_VIEW_LIST, ID_VIEW_DETAILS,
};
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
