// The accelerator tables of the user-interface library; a program loads the
// table of its active window.
#include "resources/uiassets/uiassets_tables.h"

namespace uiassets {
namespace {

// clang-format off
const TResAccel kAccel20[] = {  // class foundry
    {FVIRTKEY | FCONTROL, 'N', 9472},  // Ctrl+N
    {FVIRTKEY | FCONTROL, 'O', 9473},  // Ctrl+O
    {FVIRTKEY, VK_F1 + 8, 8203},  // F9
    {FVIRTKEY, VK_F1 + 9, 8202},  // F10
};

const TResAccel kAccel21[] = {  // class foundry
    {FVIRTKEY | FCONTROL, 'N', 9472},  // Ctrl+N
    {FVIRTKEY | FCONTROL, 'O', 9473},  // Ctrl+O
    {FVIRTKEY, VK_F1 + 8, 8203},  // F9
    {FVIRTKEY, VK_F1 + 9, 8202},  // F10
    {FVIRTKEY | FCONTROL, 'S', 9474},  // Ctrl+S
    {FVIRTKEY | FCONTROL | FSHIFT, 'S', 9475},  // Ctrl+Shift+S
    {FVIRTKEY, VK_F1 + 4, 57650},  // F5
    {FVIRTKEY, VK_F1 + 5, 57652},  // F6
    {FVIRTKEY, VK_F1 + 6, 57651},  // F7
    {FVIRTKEY, VK_F1 + 7, 57649},  // F8
    {FVIRTKEY, VK_INSERT, 9482},  // Ins
    {FVIRTKEY, VK_DELETE, 9483},  // Del
    {FVIRTKEY | FCONTROL, 'A', 8229},  // Ctrl+A
    {FVIRTKEY | FCONTROL | FSHIFT, 'A', 8230},  // Ctrl+Shift+A
    {FVIRTKEY | FCONTROL, 'I', 8231},  // Ctrl+I
    {FVIRTKEY | FCONTROL, 'F', 9487},  // Ctrl+F
    {FVIRTKEY | FCONTROL | FSHIFT, 'F', 9488},  // Ctrl+Shift+F
    {FVIRTKEY | FALT, VK_RETURN, 8262},  // Alt+Enter
    {FVIRTKEY | FCONTROL, 'Q', 8263},  // Ctrl+Q
    {FVIRTKEY | FCONTROL, 'G', 9494},  // Ctrl+G
    {FVIRTKEY | FCONTROL, 'D', 9495},  // Ctrl+D
    {FVIRTKEY | FCONTROL, 'B', 9496},  // Ctrl+B
    {FVIRTKEY | FCONTROL | FSHIFT, 'C', 9499},  // Ctrl+Shift+C
    {FVIRTKEY | FCONTROL, 'E', 9492},  // Ctrl+E
    {FVIRTKEY | FCONTROL | FSHIFT, 'E', 9493},  // Ctrl+Shift+E
    {FVIRTKEY | FCONTROL | FSHIFT, 'O', 9503},  // Ctrl+Shift+O
    {FVIRTKEY | FCONTROL | FSHIFT, 'I', 9502},  // Ctrl+Shift+I
    {FVIRTKEY | FCONTROL | FSHIFT, 'T', 9504},  // Ctrl+Shift+T
};

const TResAccel kAccel30[] = {  // class composer
    {FVIRTKEY | FCONTROL, 'O', 8961},  // Ctrl+O
    {FVIRTKEY, VK_F1 + 8, 8204},  // F9
    {FVIRTKEY, VK_F1 + 9, 8202},  // F10
    {FVIRTKEY | FCONTROL, 'W', 8970},  // Ctrl+W
};

const TResAccel kAccel31[] = {  // class composer
    {FVIRTKEY | FCONTROL, 'O', 8961},  // Ctrl+O
    {FVIRTKEY | FCONTROL | FSHIFT, VK_F1 + 3, 8966},  // Ctrl+Shift+F4
    {FVIRTKEY | FCONTROL, 'S', 8962},  // Ctrl+S
    {FVIRTKEY | FCONTROL | FSHIFT, 'S', 8963},  // Ctrl+Shift+S
    {FVIRTKEY, VK_F1 + 8, 8204},  // F9
    {FVIRTKEY, VK_F1 + 9, 8202},  // F10
    {FVIRTKEY | FALT | FSHIFT, VK_F1 + 3, 8967},  // Alt+Shift+F4
    {FVIRTKEY | FCONTROL, 'Q', 8263},  // Ctrl+Q
    {FVIRTKEY | FCONTROL, 'W', 8970},  // Ctrl+W
    {FVIRTKEY | FCONTROL | FSHIFT, 'T', 8971},  // Ctrl+Shift+T
    {FVIRTKEY | FCONTROL, 'N', 8972},  // Ctrl+N
    {FVIRTKEY | FCONTROL, 'P', 8973},  // Ctrl+P
    {FVIRTKEY | FCONTROL | FSHIFT, 'N', 8974},  // Ctrl+Shift+N
    {FVIRTKEY | FCONTROL | FSHIFT, 'P', 8975},  // Ctrl+Shift+P
    {FVIRTKEY, VK_F1 + 4, 57650},  // F5
    {FVIRTKEY, VK_F1 + 5, 57652},  // F6
    {FVIRTKEY, VK_F1 + 6, 57651},  // F7
    {FVIRTKEY, VK_F1 + 7, 57649},  // F8
    {FVIRTKEY | FCONTROL, 'X', 8980},  // Ctrl+X
    {FVIRTKEY | FCONTROL, 'C', 8981},  // Ctrl+C
    {FVIRTKEY | FCONTROL, 'V', 8982},  // Ctrl+V
    {FVIRTKEY | FCONTROL | FSHIFT, 'V', 8982},  // Ctrl+Shift+V
    {FVIRTKEY | FALT, VK_RETURN, 8990},  // Alt+Enter
    {FVIRTKEY | FCONTROL, 'I', 8998},  // Ctrl+I
    {FVIRTKEY | FCONTROL | FSHIFT, 'I', 8999},  // Ctrl+Shift+I
    {FVIRTKEY, VK_INSERT, 8997},  // Ins
    {FVIRTKEY, VK_DELETE, 8991},  // Del
    {0, '+', 8992},  // the character +
    {0, '*', 8993},  // the character *
    {FVIRTKEY | FCONTROL, VK_MULTIPLY, 8994},  // Ctrl+Num*
    {0, '-', 8995},  // the character -
    {FVIRTKEY, VK_LEFT, 9110},  // Left
    {FVIRTKEY | FCONTROL, VK_DOWN, 9111},  // Ctrl+Down
    {FVIRTKEY | FCONTROL, VK_UP, 9112},  // Ctrl+Up
    {FVIRTKEY | FCONTROL, 'G', 9105},  // Ctrl+G
    {FVIRTKEY | FCONTROL, 'D', 9106},  // Ctrl+D
    {FVIRTKEY | FCONTROL, 'B', 9107},  // Ctrl+B
    {FVIRTKEY | FCONTROL, 'E', 9108},  // Ctrl+E
    {FVIRTKEY | FCONTROL | FSHIFT, 'C', 9109},  // Ctrl+Shift+C
    {FVIRTKEY | FCONTROL, 'A', 9091},  // Ctrl+A
    {FVIRTKEY | FCONTROL, 'F', 9090},  // Ctrl+F
    {FVIRTKEY | FCONTROL, 'H', 9092},  // Ctrl+H
    {FVIRTKEY | FCONTROL, 'M', 9094},  // Ctrl+M
    {FVIRTKEY | FCONTROL, 'R', 9093},  // Ctrl+R
};

const TResAccel kAccel32[] = {  // class composer
    {FVIRTKEY, VK_F1 + 8, 8204},  // F9
    {FVIRTKEY, VK_F1 + 9, 8202},  // F10
    {FVIRTKEY | FCONTROL | FSHIFT, 'T', 8971},  // Ctrl+Shift+T
    {FVIRTKEY | FCONTROL, 'T', 9130},  // Ctrl+T
    {FVIRTKEY | FCONTROL, 'N', 8972},  // Ctrl+N
    {FVIRTKEY | FCONTROL, 'P', 8973},  // Ctrl+P
    {FVIRTKEY | FCONTROL | FSHIFT, 'N', 8974},  // Ctrl+Shift+N
    {FVIRTKEY | FCONTROL | FSHIFT, 'P', 8975},  // Ctrl+Shift+P
    {FVIRTKEY, VK_F1 + 4, 57650},  // F5
    {FVIRTKEY, VK_F1 + 5, 57652},  // F6
    {FVIRTKEY, VK_F1 + 6, 57651},  // F7
    {FVIRTKEY, VK_F1 + 7, 57649},  // F8
};

const TResAccel kAccel33[] = {  // class composer
    {FVIRTKEY, VK_F1 + 8, 8204},  // F9
    {FVIRTKEY, VK_F1 + 9, 8202},  // F10
    {FVIRTKEY | FCONTROL | FSHIFT, 'T', 8971},  // Ctrl+Shift+T
    {FVIRTKEY | FCONTROL, 'T', 9130},  // Ctrl+T
    {FVIRTKEY | FCONTROL | FSHIFT, 'N', 8974},  // Ctrl+Shift+N
    {FVIRTKEY | FCONTROL | FSHIFT, 'P', 8975},  // Ctrl+Shift+P
    {FVIRTKEY, VK_F1 + 4, 57650},  // F5
    {FVIRTKEY, VK_F1 + 5, 57652},  // F6
    {FVIRTKEY, VK_F1 + 6, 57651},  // F7
    {FVIRTKEY, VK_F1 + 7, 57649},  // F8
};

const TResAccel kAccel40[] = {  // fleet intake program
    {FVIRTKEY | FCONTROL, 'N', 9984},  // Ctrl+N
    {FVIRTKEY | FCONTROL, 'O', 9985},  // Ctrl+O
    {FVIRTKEY, VK_F1 + 8, 8203},  // F9
    {FVIRTKEY | FSHIFT, VK_F1 + 8, 8204},  // Shift+F9
    {FVIRTKEY, VK_F1 + 9, 8202},  // F10
};

const TResAccel kAccel41[] = {  // fleet intake program
    {FVIRTKEY | FCONTROL, 'N', 9984},  // Ctrl+N
    {FVIRTKEY | FCONTROL, 'O', 9985},  // Ctrl+O
    {FVIRTKEY, VK_F1 + 8, 8203},  // F9
    {FVIRTKEY | FSHIFT, VK_F1 + 8, 8204},  // Shift+F9
    {FVIRTKEY, VK_F1 + 9, 8202},  // F10
    {FVIRTKEY | FCONTROL, 'S', 9987},  // Ctrl+S
    {FVIRTKEY, VK_F1 + 4, 57650},  // F5
    {FVIRTKEY, VK_F1 + 5, 57652},  // F6
    {FVIRTKEY, VK_F1 + 6, 57651},  // F7
    {FVIRTKEY, VK_F1 + 7, 57649},  // F8
    {FVIRTKEY, VK_INSERT, 10014},  // Ins
    {FVIRTKEY, VK_DELETE, 10015},  // Del
    {FVIRTKEY | FCONTROL, 'A', 8229},  // Ctrl+A
    {FVIRTKEY | FCONTROL | FSHIFT, 'A', 8230},  // Ctrl+Shift+A
    {FVIRTKEY | FCONTROL, 'I', 8231},  // Ctrl+I
    {FVIRTKEY | FCONTROL, 'F', 10005},  // Ctrl+F
    {FVIRTKEY | FCONTROL | FSHIFT, 'F', 10006},  // Ctrl+Shift+F
    {FVIRTKEY | FCONTROL | FSHIFT, 'E', 10019},  // Ctrl+Shift+E
    {FVIRTKEY | FCONTROL | FSHIFT, 'T', 10020},  // Ctrl+Shift+T
};

const TResAccel kAccel42[] = {  // fleet intake program
    {FVIRTKEY | FCONTROL, 'N', 9984},  // Ctrl+N
    {FVIRTKEY | FCONTROL, 'O', 9985},  // Ctrl+O
    {FVIRTKEY, VK_F1 + 8, 8203},  // F9
    {FVIRTKEY | FSHIFT, VK_F1 + 8, 8204},  // Shift+F9
    {FVIRTKEY, VK_F1 + 9, 8202},  // F10
    {FVIRTKEY | FCONTROL, 'S', 9987},  // Ctrl+S
    {FVIRTKEY, VK_F1 + 4, 57650},  // F5
    {FVIRTKEY, VK_F1 + 5, 57652},  // F6
    {FVIRTKEY, VK_F1 + 6, 57651},  // F7
    {FVIRTKEY, VK_F1 + 7, 57649},  // F8
    {FVIRTKEY | FCONTROL, 'A', 8229},  // Ctrl+A
    {FVIRTKEY | FCONTROL | FSHIFT, 'A', 8230},  // Ctrl+Shift+A
    {FVIRTKEY | FCONTROL, 'I', 8231},  // Ctrl+I
    {FVIRTKEY | FCONTROL, 'F', 10005},  // Ctrl+F
    {FVIRTKEY | FCONTROL | FSHIFT, 'F', 10006},  // Ctrl+Shift+F
    {FVIRTKEY | FCONTROL | FSHIFT, 'C', 10025},  // Ctrl+Shift+C
    {FVIRTKEY | FCONTROL, 'B', 10026},  // Ctrl+B
};

const TResAccel kAccel43[] = {  // fleet intake program
    {FVIRTKEY | FCONTROL, 'N', 9984},  // Ctrl+N
    {FVIRTKEY | FCONTROL, 'O', 9985},  // Ctrl+O
    {FVIRTKEY, VK_F1 + 8, 8203},  // F9
    {FVIRTKEY | FSHIFT, VK_F1 + 8, 8204},  // Shift+F9
    {FVIRTKEY, VK_F1 + 9, 8202},  // F10
    {FVIRTKEY, VK_F1 + 4, 57650},  // F5
    {FVIRTKEY, VK_F1 + 5, 57652},  // F6
    {FVIRTKEY, VK_F1 + 6, 57651},  // F7
    {FVIRTKEY, VK_F1 + 7, 57649},  // F8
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
