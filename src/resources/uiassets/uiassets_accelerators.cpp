// The accelerator tables of the user-interface library; a program loads the
// table of its active window, and the frame's table serves the keys that
// the window's lacks. Every key that a menu shows beside an item is in the
// tables loaded while that menu is shown, with the item's command (or, for
// the composer's tools, the key form of it). That holds for Alt+F4 (Exit)
// and Ctrl+F4 (Close Class) too, which the window menus of the frame and of
// the MDI child gave the programs on Windows: here Qt's MDI windows give
// Ctrl+F4 nothing, and a window manager may or may not take Alt+F4 (when it
// does, its close does what Exit does).
#include "resources/uiassets/uiassets_tables.h"

namespace uiassets {
namespace {

// clang-format off
const TResAccel kAccel20[] = {  // class foundry
    {FVIRTKEY | FCONTROL, 'N', ID_FOUNDRY_NEW_PROJECT},  // Ctrl+N
    {FVIRTKEY | FCONTROL, 'O', ID_FOUNDRY_OPEN_PROJECT},  // Ctrl+O
    {FVIRTKEY, VK_F1 + 8, ID_RUN_COMPOSER},  // F9
    {FVIRTKEY, VK_F1 + 9, ID_RUN_AFG},  // F10
    {FVIRTKEY | FCONTROL, 'S', ID_FOUNDRY_SAVE_PROJECT},  // Ctrl+S
    {FVIRTKEY | FCONTROL | FSHIFT, 'S', ID_FOUNDRY_SAVE_ALL},  // Ctrl+Shift+S
    {FVIRTKEY | FALT, VK_F1 + 3, ID_APP_EXIT},  // Alt+F4
};

const TResAccel kAccel21[] = {  // class foundry
    {FVIRTKEY | FCONTROL, 'N', ID_FOUNDRY_NEW_PROJECT},  // Ctrl+N
    {FVIRTKEY | FCONTROL, 'O', ID_FOUNDRY_OPEN_PROJECT},  // Ctrl+O
    {FVIRTKEY, VK_F1 + 8, ID_RUN_COMPOSER},  // F9
    {FVIRTKEY, VK_F1 + 9, ID_RUN_AFG},  // F10
    {FVIRTKEY | FCONTROL, 'S', ID_FOUNDRY_SAVE_PROJECT},  // Ctrl+S
    {FVIRTKEY | FCONTROL | FSHIFT, 'S', ID_FOUNDRY_SAVE_ALL},  // Ctrl+Shift+S
    {FVIRTKEY, VK_F1 + 4, ID_WINDOW_CASCADE},  // F5
    {FVIRTKEY, VK_F1 + 5, ID_WINDOW_TILE_VERT},  // F6
    {FVIRTKEY, VK_F1 + 6, ID_WINDOW_TILE_HORZ},  // F7
    {FVIRTKEY, VK_F1 + 7, ID_WINDOW_ARRANGE},  // F8
    {FVIRTKEY, VK_INSERT, ID_FOUNDRY_ADD_CLASSES},  // Ins
    {FVIRTKEY, VK_DELETE, ID_FOUNDRY_REMOVE_CLASSES},  // Del
    {FVIRTKEY | FCONTROL, 'A', ID_SELECT_ALL},  // Ctrl+A
    {FVIRTKEY | FCONTROL | FSHIFT, 'A', ID_DESELECT_ALL},  // Ctrl+Shift+A
    {FVIRTKEY | FCONTROL, 'I', ID_INVERT_SELECTION},  // Ctrl+I
    {FVIRTKEY | FCONTROL, 'F', ID_FOUNDRY_SELECT_FILTERED},  // Ctrl+F
    {FVIRTKEY | FCONTROL | FSHIFT, 'F', ID_FOUNDRY_DESELECT_FILTERED},  // Ctrl+Shift+F
    {FVIRTKEY | FALT, VK_RETURN, ID_CLASS_INFORMATION},  // Alt+Enter
    {FVIRTKEY | FCONTROL, 'Q', ID_QUICK_DOC},  // Ctrl+Q
    {FVIRTKEY | FCONTROL, 'G', ID_FOUNDRY_GENERATE_CODE},  // Ctrl+G
    {FVIRTKEY | FCONTROL, 'D', ID_FOUNDRY_GENERATE_DOCS},  // Ctrl+D
    {FVIRTKEY | FCONTROL, 'B', ID_FOUNDRY_GENERATE_WEB},  // Ctrl+B
    {FVIRTKEY | FCONTROL | FSHIFT, 'C', ID_FOUNDRY_CAPTURE},  // Ctrl+Shift+C
    {FVIRTKEY | FCONTROL, 'E', ID_FOUNDRY_EDIT_CLASS},  // Ctrl+E
    {FVIRTKEY | FCONTROL | FSHIFT, 'E', ID_FOUNDRY_EDIT_SOURCE},  // Ctrl+Shift+E
    {FVIRTKEY | FCONTROL | FSHIFT, 'O', ID_FOUNDRY_CHECK_OUT},  // Ctrl+Shift+O
    {FVIRTKEY | FCONTROL | FSHIFT, 'I', ID_FOUNDRY_CHECK_IN},  // Ctrl+Shift+I
    {FVIRTKEY | FCONTROL | FSHIFT, 'T', ID_FOUNDRY_TURNOVER},  // Ctrl+Shift+T
    {FVIRTKEY | FALT, VK_F1 + 3, ID_APP_EXIT},  // Alt+F4
};

const TResAccel kAccel30[] = {  // class composer
    {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN_CLASS},  // Ctrl+O
    {FVIRTKEY, VK_F1 + 8, ID_RUN_FOUNDRY},  // F9
    {FVIRTKEY, VK_F1 + 9, ID_RUN_AFG},  // F10
    {FVIRTKEY | FCONTROL, 'W', ID_VIEW_WIZARD_GALLERY},  // Ctrl+W
    {FVIRTKEY | FALT, VK_F1 + 3, ID_APP_EXIT},  // Alt+F4
};

const TResAccel kAccel31[] = {  // class composer
    {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN_CLASS},  // Ctrl+O
    {FVIRTKEY | FCONTROL, VK_F1 + 3, ID_FILE_CLOSE_CLASS},  // Ctrl+F4
    {FVIRTKEY | FCONTROL | FSHIFT, VK_F1 + 3, ID_FILE_CLOSE_KEEP_LOCK},  // Ctrl+Shift+F4
    {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE_CLASS},  // Ctrl+S
    {FVIRTKEY | FCONTROL | FSHIFT, 'S', ID_FILE_SAVE_ALL_CLASSES},  // Ctrl+Shift+S
    {FVIRTKEY, VK_F1 + 8, ID_RUN_FOUNDRY},  // F9
    {FVIRTKEY, VK_F1 + 9, ID_RUN_AFG},  // F10
    {FVIRTKEY | FALT | FSHIFT, VK_F1 + 3, ID_APP_EXIT_RELEASE_LOCKS},  // Alt+Shift+F4
    {FVIRTKEY | FCONTROL, 'Q', ID_QUICK_DOC},  // Ctrl+Q
    {FVIRTKEY | FCONTROL, 'W', ID_VIEW_WIZARD_GALLERY},  // Ctrl+W
    {FVIRTKEY | FCONTROL | FSHIFT, 'T', ID_WINDOW_CLASS_TREE},  // Ctrl+Shift+T
    {FVIRTKEY | FCONTROL, 'N', ID_WINDOW_NEXT_IN_CLASS},  // Ctrl+N
    {FVIRTKEY | FCONTROL, 'P', ID_WINDOW_PREV_IN_CLASS},  // Ctrl+P
    {FVIRTKEY | FCONTROL | FSHIFT, 'N', ID_WINDOW_NEXT_CLASS},  // Ctrl+Shift+N
    {FVIRTKEY | FCONTROL | FSHIFT, 'P', ID_WINDOW_PREV_CLASS},  // Ctrl+Shift+P
    {FVIRTKEY, VK_F1 + 4, ID_WINDOW_CASCADE},  // F5
    {FVIRTKEY, VK_F1 + 5, ID_WINDOW_TILE_VERT},  // F6
    {FVIRTKEY, VK_F1 + 6, ID_WINDOW_TILE_HORZ},  // F7
    {FVIRTKEY, VK_F1 + 7, ID_WINDOW_ARRANGE},  // F8
    {FVIRTKEY | FCONTROL, 'X', ID_EDIT_CUT},  // Ctrl+X
    {FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY},  // Ctrl+C
    {FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE},  // Ctrl+V
    {FVIRTKEY | FCONTROL | FSHIFT, 'V', ID_EDIT_PASTE},  // Ctrl+Shift+V
    {FVIRTKEY | FALT, VK_RETURN, ID_TREE_PROPERTIES},  // Alt+Enter
    {FVIRTKEY | FCONTROL, 'I', ID_TREE_INSPECTOR_MENU},  // Ctrl+I
    {FVIRTKEY | FCONTROL | FSHIFT, 'I', ID_TREE_ROOT_INSPECTOR_MENU},  // Ctrl+Shift+I
    {FVIRTKEY, VK_INSERT, ID_TREE_INSERT},  // Ins
    {FVIRTKEY, VK_DELETE, ID_TREE_DELETE},  // Del
    {0, '+', ID_TREE_EXPAND},  // the character +
    {0, '*', ID_TREE_EXPAND_BRANCH},  // the character *
    {FVIRTKEY | FCONTROL, VK_MULTIPLY, ID_TREE_EXPAND_ALL},  // Ctrl+Num*
    {0, '-', ID_TREE_COLLAPSE},  // the character -
    {FVIRTKEY, VK_LEFT, ID_TREE_GOTO_PARENT},  // Left
    {FVIRTKEY | FCONTROL, VK_DOWN, ID_TREE_NEXT_SIBLING},  // Ctrl+Down
    {FVIRTKEY | FCONTROL, VK_UP, ID_TREE_PREV_SIBLING},  // Ctrl+Up
    {FVIRTKEY | FCONTROL, 'G', ID_COMPOSER_KEY_GENERATE_CODE},  // Ctrl+G
    {FVIRTKEY | FCONTROL, 'D', ID_COMPOSER_KEY_GENERATE_DOCS},  // Ctrl+D
    {FVIRTKEY | FCONTROL, 'B', ID_COMPOSER_KEY_GENERATE_WEB},  // Ctrl+B
    {FVIRTKEY | FCONTROL, 'E', ID_COMPOSER_KEY_EDIT_SOURCE},  // Ctrl+E
    {FVIRTKEY | FCONTROL | FSHIFT, 'C', ID_COMPOSER_KEY_CAPTURE},  // Ctrl+Shift+C
    {FVIRTKEY | FCONTROL, 'A', ID_ALIAS_DESCRIPTION},  // Ctrl+A
    {FVIRTKEY | FCONTROL, 'F', ID_ALIAS_CODE},  // Ctrl+F
    {FVIRTKEY | FCONTROL, 'H', ID_ALIAS_HISTORY},  // Ctrl+H
    {FVIRTKEY | FCONTROL, 'M', ID_ALIAS_SAMPLE_CODE},  // Ctrl+M
    {FVIRTKEY | FCONTROL, 'R', ID_ALIAS_PARAMETER},  // Ctrl+R
    {FVIRTKEY | FALT, VK_F1 + 3, ID_APP_EXIT},  // Alt+F4
};

const TResAccel kAccel32[] = {  // class composer
    {FVIRTKEY, VK_F1 + 8, ID_RUN_FOUNDRY},  // F9
    {FVIRTKEY, VK_F1 + 9, ID_RUN_AFG},  // F10
    {FVIRTKEY | FCONTROL | FSHIFT, 'T', ID_WINDOW_CLASS_TREE},  // Ctrl+Shift+T
    {FVIRTKEY | FCONTROL, 'T', ID_EDIT_SMART_INSERT},  // Ctrl+T
    {FVIRTKEY | FCONTROL, 'N', ID_WINDOW_NEXT_IN_CLASS},  // Ctrl+N
    {FVIRTKEY | FCONTROL, 'P', ID_WINDOW_PREV_IN_CLASS},  // Ctrl+P
    {FVIRTKEY | FCONTROL | FSHIFT, 'N', ID_WINDOW_NEXT_CLASS},  // Ctrl+Shift+N
    {FVIRTKEY | FCONTROL | FSHIFT, 'P', ID_WINDOW_PREV_CLASS},  // Ctrl+Shift+P
    {FVIRTKEY, VK_F1 + 4, ID_WINDOW_CASCADE},  // F5
    {FVIRTKEY, VK_F1 + 5, ID_WINDOW_TILE_VERT},  // F6
    {FVIRTKEY, VK_F1 + 6, ID_WINDOW_TILE_HORZ},  // F7
    {FVIRTKEY, VK_F1 + 7, ID_WINDOW_ARRANGE},  // F8
    {FVIRTKEY | FALT, VK_F1 + 3, ID_APP_EXIT},  // Alt+F4
};

const TResAccel kAccel33[] = {  // class composer
    {FVIRTKEY, VK_F1 + 8, ID_RUN_FOUNDRY},  // F9
    {FVIRTKEY, VK_F1 + 9, ID_RUN_AFG},  // F10
    {FVIRTKEY | FCONTROL | FSHIFT, 'T', ID_WINDOW_CLASS_TREE},  // Ctrl+Shift+T
    {FVIRTKEY | FCONTROL, 'T', ID_EDIT_SMART_INSERT},  // Ctrl+T
    {FVIRTKEY | FCONTROL | FSHIFT, 'N', ID_WINDOW_NEXT_CLASS},  // Ctrl+Shift+N
    {FVIRTKEY | FCONTROL | FSHIFT, 'P', ID_WINDOW_PREV_CLASS},  // Ctrl+Shift+P
    {FVIRTKEY, VK_F1 + 4, ID_WINDOW_CASCADE},  // F5
    {FVIRTKEY, VK_F1 + 5, ID_WINDOW_TILE_VERT},  // F6
    {FVIRTKEY, VK_F1 + 6, ID_WINDOW_TILE_HORZ},  // F7
    {FVIRTKEY, VK_F1 + 7, ID_WINDOW_ARRANGE},  // F8
    {FVIRTKEY | FALT, VK_F1 + 3, ID_APP_EXIT},  // Alt+F4
};

const TResAccel kAccel40[] = {  // fleet intake program
    {FVIRTKEY | FCONTROL, 'N', ID_INTAKE_NEW_PROJECT},  // Ctrl+N
    {FVIRTKEY | FCONTROL, 'O', ID_INTAKE_OPEN_PROJECT},  // Ctrl+O
    {FVIRTKEY, VK_F1 + 8, ID_RUN_COMPOSER},  // F9
    {FVIRTKEY | FSHIFT, VK_F1 + 8, ID_RUN_FOUNDRY},  // Shift+F9
    {FVIRTKEY, VK_F1 + 9, ID_RUN_AFG},  // F10
    {FVIRTKEY | FALT, VK_F1 + 3, ID_APP_EXIT},  // Alt+F4
};

const TResAccel kAccel41[] = {  // fleet intake program
    {FVIRTKEY | FCONTROL, 'N', ID_INTAKE_NEW_PROJECT},  // Ctrl+N
    {FVIRTKEY | FCONTROL, 'O', ID_INTAKE_OPEN_PROJECT},  // Ctrl+O
    {FVIRTKEY, VK_F1 + 8, ID_RUN_COMPOSER},  // F9
    {FVIRTKEY | FSHIFT, VK_F1 + 8, ID_RUN_FOUNDRY},  // Shift+F9
    {FVIRTKEY, VK_F1 + 9, ID_RUN_AFG},  // F10
    {FVIRTKEY | FCONTROL, 'S', ID_INTAKE_SAVE_PROJECT},  // Ctrl+S
    {FVIRTKEY, VK_F1 + 4, ID_WINDOW_CASCADE},  // F5
    {FVIRTKEY, VK_F1 + 5, ID_WINDOW_TILE_VERT},  // F6
    {FVIRTKEY, VK_F1 + 6, ID_WINDOW_TILE_HORZ},  // F7
    {FVIRTKEY, VK_F1 + 7, ID_WINDOW_ARRANGE},  // F8
    {FVIRTKEY, VK_INSERT, ID_INTAKE_ADD_FILES},  // Ins
    {FVIRTKEY, VK_DELETE, ID_INTAKE_REMOVE_FILES},  // Del
    {FVIRTKEY | FCONTROL, 'A', ID_SELECT_ALL},  // Ctrl+A
    {FVIRTKEY | FCONTROL | FSHIFT, 'A', ID_DESELECT_ALL},  // Ctrl+Shift+A
    {FVIRTKEY | FCONTROL, 'I', ID_INVERT_SELECTION},  // Ctrl+I
    {FVIRTKEY | FCONTROL, 'F', ID_INTAKE_SELECT_FILTERED},  // Ctrl+F
    {FVIRTKEY | FCONTROL | FSHIFT, 'F', ID_INTAKE_DESELECT_FILTERED},  // Ctrl+Shift+F
    {FVIRTKEY | FCONTROL | FSHIFT, 'E', ID_INTAKE_EDIT_SOURCE},  // Ctrl+Shift+E
    {FVIRTKEY | FCONTROL | FSHIFT, 'T', ID_INTAKE_TURNOVER},  // Ctrl+Shift+T
    {FVIRTKEY | FALT, VK_F1 + 3, ID_APP_EXIT},  // Alt+F4
};

const TResAccel kAccel42[] = {  // fleet intake program
    {FVIRTKEY | FCONTROL, 'N', ID_INTAKE_NEW_PROJECT},  // Ctrl+N
    {FVIRTKEY | FCONTROL, 'O', ID_INTAKE_OPEN_PROJECT},  // Ctrl+O
    {FVIRTKEY, VK_F1 + 8, ID_RUN_COMPOSER},  // F9
    {FVIRTKEY | FSHIFT, VK_F1 + 8, ID_RUN_FOUNDRY},  // Shift+F9
    {FVIRTKEY, VK_F1 + 9, ID_RUN_AFG},  // F10
    {FVIRTKEY | FCONTROL, 'S', ID_INTAKE_SAVE_PROJECT},  // Ctrl+S
    {FVIRTKEY, VK_F1 + 4, ID_WINDOW_CASCADE},  // F5
    {FVIRTKEY, VK_F1 + 5, ID_WINDOW_TILE_VERT},  // F6
    {FVIRTKEY, VK_F1 + 6, ID_WINDOW_TILE_HORZ},  // F7
    {FVIRTKEY, VK_F1 + 7, ID_WINDOW_ARRANGE},  // F8
    {FVIRTKEY | FCONTROL, 'A', ID_SELECT_ALL},  // Ctrl+A
    {FVIRTKEY | FCONTROL | FSHIFT, 'A', ID_DESELECT_ALL},  // Ctrl+Shift+A
    {FVIRTKEY | FCONTROL, 'I', ID_INVERT_SELECTION},  // Ctrl+I
    {FVIRTKEY | FCONTROL, 'F', ID_INTAKE_SELECT_FILTERED},  // Ctrl+F
    {FVIRTKEY | FCONTROL | FSHIFT, 'F', ID_INTAKE_DESELECT_FILTERED},  // Ctrl+Shift+F
    {FVIRTKEY | FCONTROL | FSHIFT, 'C', ID_INTAKE_CAPTURE},  // Ctrl+Shift+C
    {FVIRTKEY | FCONTROL, 'B', ID_INTAKE_GENERATE_WEB},  // Ctrl+B
    {FVIRTKEY | FALT, VK_F1 + 3, ID_APP_EXIT},  // Alt+F4
};

const TResAccel kAccel43[] = {  // fleet intake program
    {FVIRTKEY | FCONTROL, 'N', ID_INTAKE_NEW_PROJECT},  // Ctrl+N
    {FVIRTKEY | FCONTROL, 'O', ID_INTAKE_OPEN_PROJECT},  // Ctrl+O
    {FVIRTKEY, VK_F1 + 8, ID_RUN_COMPOSER},  // F9
    {FVIRTKEY | FSHIFT, VK_F1 + 8, ID_RUN_FOUNDRY},  // Shift+F9
    {FVIRTKEY, VK_F1 + 9, ID_RUN_AFG},  // F10
    {FVIRTKEY | FCONTROL, 'S', ID_INTAKE_SAVE_PROJECT},  // Ctrl+S
    {FVIRTKEY, VK_F1 + 4, ID_WINDOW_CASCADE},  // F5
    {FVIRTKEY, VK_F1 + 5, ID_WINDOW_TILE_VERT},  // F6
    {FVIRTKEY, VK_F1 + 6, ID_WINDOW_TILE_HORZ},  // F7
    {FVIRTKEY, VK_F1 + 7, ID_WINDOW_ARRANGE},  // F8
    {FVIRTKEY | FALT, VK_F1 + 3, ID_APP_EXIT},  // Alt+F4
};

// clang-format on

}  // namespace

const TResAccelTable kAcceleratorTables[] = {
    {IDA_FOUNDRY, kAccel20, std::size(kAccel20)},
    {IDA_FOUNDRY_PROJECT, kAccel21, std::size(kAccel21)},
    {IDA_COMPOSER, kAccel30, std::size(kAccel30)},
    {IDA_COMPOSER_TREE, kAccel31, std::size(kAccel31)},
    {IDA_COMPOSER_TEXT, kAccel32, std::size(kAccel32)},
    {IDA_COMPOSER_OTHER, kAccel33, std::size(kAccel33)},
    {IDA_INTAKE, kAccel40, std::size(kAccel40)},
    {IDA_INTAKE_FILES, kAccel41, std::size(kAccel41)},
    {IDA_INTAKE_CLASSES, kAccel42, std::size(kAccel42)},
    {IDA_INTAKE_LOG, kAccel43, std::size(kAccel43)},
    {0, nullptr, 0},
};

}  // namespace uiassets
