// The dialog templates of the user-interface library: each dialog's caption
// and its controls in template order, with their kinds and rectangles in
// dialog units. Group boxes frame the controls they hold; a property page or
// wizard page (RESDLG_CHILD) leaves the buttons to its sheet. A static that
// carries a value for its page's code (RESDLG_CARRIER: a history name, which
// begins with "_", and on the string pages 235 to 241 also the code string,
// the browse title and its filter) is made hidden.
#include "resources/uiassets/uiassets_tables.h"

namespace uiassets {
namespace {

// clang-format off
const TResDialogItem kDialog103[] = {
    {100, "STATIC", RESDLG_LTEXT, nullptr, 14, 13, 166, 8},
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 7, 180, 20},
    {102, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 7, 35, 180, 12},
    {101, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 55, 180, 12},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 83, 77, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 137, 77, 50, 14},
};

// The last four numbers of an item are x, y, width and height. Each field starts 4 units after its
// label and ends at 187: the label at 7 is 61 wide, so the box starts at 72 and its 115 units
// reach 187. The button row runs further, to 219, and so sets the dialog's width of 226 with the
// usual margin of 7.
const TResDialogItem kDialog104[] = {
    {999, "STATIC", RESDLG_LTEXT, "&Directory name:", 7, 9, 61, 8},
    {1088, "COMBOBOX", RESDLG_DROPDOWN, "Directory", 72, 7, 115, 12},
    {1280, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 7, 27, 180, 12},
    {1121, "LISTBOX", RESDLG_LISTBOX, nullptr, 7, 47, 180, 48},
    {1091, "STATIC", RESDLG_LTEXT, "Dri&ves:", 7, 105, 27, 8},
    {1137, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 38, 103, 149, 12},
    {1090, "STATIC", RESDLG_LTEXT, "File &name:", 7, 125, 40, 8},
    {1152, "EDIT", RESDLG_EDITTEXT, nullptr, 51, 123, 136, 12},
    {1120, "LISTBOX", RESDLG_LISTBOX, nullptr, 7, 143, 180, 48},
    {1089, "STATIC", RESDLG_LTEXT, "List files of &type:", 7, 201, 62, 8},
    {1136, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 73, 199, 114, 12},
    {1038, "BUTTON", RESDLG_PUSHBUTTON, "Help", 7, 239, 50, 14},
    {1040, "BUTTON", RESDLG_CHECKBOX, "&Read only", 7, 219, 50, 10},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 61, 239, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 115, 239, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 169, 239, 50, 14},
};

// The texts in angle brackets hold the place of values that are known only at run time; each has
// an id of its own so that it can be found and replaced. The one closing button reads "OK" but has
// id 2, the id that Cancel has in other dialogs, so closing the box never reports id 1.
const TResDialogItem kDialog105[] = {
    {100, "STATIC", RESDLG_PICTURE, nullptr, 7, 7, 20, 20},
    {101, "STATIC", RESDLG_LTEXT, "<product description/version>", 41, 13, 166, 8},
    {102, "STATIC", RESDLG_LTEXT, "<file description/version>", 41, 25, 166, 8},
    {-1, "STATIC", RESDLG_LTEXT, "Current user:", 41, 37, 51, 8},
    {107, "STATIC", RESDLG_LTEXT, "<current user>", 96, 37, 111, 8},
    {103, "STATIC", RESDLG_LTEXT, "<legal copyright>", 41, 49, 166, 8},
    {104, "STATIC", RESDLG_LTEXT, "<legal trademark>", 41, 61, 166, 8},
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 34, 7, 180, 68},
    {2, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 164, 107, 50, 14},
    {106, "BUTTON", RESDLG_PUSHBUTTON, "&Sys Info...", 34, 83, 50, 14},
};

// The values stand in read-only edit fields, each 2 units above its label so that the 12-unit
// field and the 8-unit text share a middle line: 18 + 6 and 20 + 4 both give 24. List 104 holds
// the item names, and field 105 under it has room for one value.
const TResDialogItem kDialog107[] = {
    {-1, "STATIC", RESDLG_LTEXT, "File name:", 14, 20, 46, 8},
    {100, "EDIT", RESDLG_EDITTEXT | RESDLG_READONLY, nullptr, 64, 18, 146, 12},
    {-1, "STATIC", RESDLG_LTEXT, "File version:", 14, 36, 46, 8},
    {101, "EDIT", RESDLG_EDITTEXT | RESDLG_READONLY, nullptr, 64, 34, 146, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Description:", 14, 52, 46, 8},
    {102, "EDIT", RESDLG_EDITTEXT | RESDLG_READONLY, nullptr, 64, 50, 146, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Copyright:", 14, 68, 46, 8},
    {103, "EDIT", RESDLG_EDITTEXT | RESDLG_READONLY, nullptr, 64, 66, 146, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Item name:", 14, 82, 196, 8},
    {104, "LISTBOX", RESDLG_LISTBOX, nullptr, 14, 92, 196, 48},
    {-1, "STATIC", RESDLG_LTEXT, "Value:", 14, 146, 46, 8},
    {105, "EDIT", RESDLG_EDITTEXT | RESDLG_READONLY, nullptr, 64, 144, 146, 12},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Other information", 7, 7, 210, 155},
};

// Neither the dialog nor its two statics has a text here, so whoever opens it must supply the
// caption and both strings. The left static ends at 72 and the right one runs from 76 to 180,
// inside the frame's 7 to 187. Cancel is the only button and also the default one.
const TResDialogItem kDialog108[] = {
    {99, "STATIC", RESDLG_LTEXT, nullptr, 14, 13, 58, 8},
    {101, "STATIC", RESDLG_LTEXT, nullptr, 76, 13, 104, 8},
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 7, 180, 20},
    {2, "BUTTON", RESDLG_DEFPUSHBUTTON, "Cancel", 137, 37, 50, 14},
};

// Dialog 108 with a second framed row 28 units below the first: the frame moves from 7 to 35, the
// texts from 13 to 41, the button from 37 to 65, and the dialog grows from 58 to 86. Ids 98 and
// 102 belong to the new row.
const TResDialogItem kDialog109[] = {
    {99, "STATIC", RESDLG_LTEXT, nullptr, 14, 13, 58, 8},
    {101, "STATIC", RESDLG_LTEXT, nullptr, 76, 13, 104, 8},
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 7, 180, 20},
    {98, "STATIC", RESDLG_LTEXT, nullptr, 14, 41, 58, 8},
    {102, "STATIC", RESDLG_LTEXT, nullptr, 76, 41, 104, 8},
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 35, 180, 20},
    {2, "BUTTON", RESDLG_DEFPUSHBUTTON, "Cancel", 137, 65, 50, 14},
};

// Three rows of the pattern of dialogs 108 and 109. Counting rows from 0, row n has left id 99 - n
// and right id 101 + n, at y = 13 + 28n: row 2 has ids 97 and 103 at y 69. The left ids count down
// and the right ones up, so code that walks the rows has to step them in opposite directions.
const TResDialogItem kDialog110[] = {
    {99, "STATIC", RESDLG_LTEXT, nullptr, 14, 13, 58, 8},
    {101, "STATIC", RESDLG_LTEXT, nullptr, 76, 13, 104, 8},
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 7, 180, 20},
    {98, "STATIC", RESDLG_LTEXT, nullptr, 14, 41, 58, 8},
    {102, "STATIC", RESDLG_LTEXT, nullptr, 76, 41, 104, 8},
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 35, 180, 20},
    {97, "STATIC", RESDLG_LTEXT, nullptr, 14, 69, 58, 8},
    {103, "STATIC", RESDLG_LTEXT, nullptr, 76, 69, 104, 8},
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 63, 180, 20},
    {2, "BUTTON", RESDLG_DEFPUSHBUTTON, "Cancel", 137, 93, 50, 14},
};

// A captioned frame around n check boxes or radio buttons is 13 + 14n units high: 41 for the two
// targets, 83 for the five options. The first button lies 11 below the frame's top and the others
// follow 14 apart. A new option therefore adds 14 to its frame and to the page height in kDialogs.
const TResDialogItem kDialog111[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, "Target", 7, 7, 210, 41},
    {109, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "WinHelp (&online doc)", 14, 18, 91, 10},
    {110, "BUTTON", RESDLG_RADIOBUTTON, "Word processor (&printed doc)", 14, 32, 122, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Processing options", 7, 56, 210, 83},
    {100, "BUTTON", RESDLG_CHECKBOX, "Generate &rich text format file  ", 14, 67, 125, 10},
    {101, "BUTTON", RESDLG_CHECKBOX, "Generate &help project file", 14, 81, 106, 10},
    {102, "BUTTON", RESDLG_CHECKBOX, "&Compile help file", 14, 95, 74, 10},
    {103, "BUTTON", RESDLG_CHECKBOX, "&Invoke WinHelp on help file", 14, 109, 114, 10},
    {104, "BUTTON", RESDLG_CHECKBOX, "Invoke &word processor on RTF file", 14, 123, 137, 10},
};

// Two columns, 7 to 217 and 227 to 437. The overwrite and the create choices have the same words
// but different access keys, No, Yes and Prompt on N, Y, P and then on o, s, r, so that each key
// reaches one button. RESDLG_GROUP on 101 and again on 104 keeps the six radio buttons two
// separate sets.
const TResDialogItem kDialog112[] = {
    {-1, "STATIC", RESDLG_LTEXT, "Ou&tput primary name:", 14, 15, 85, 8},
    {100, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 103, 13, 107, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Preamble te&xt file:", 14, 31, 85, 8},
    {111, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 103, 29, 83, 12},
    {112, "BUTTON", RESDLG_PUSHBUTTON, "...", 190, 28, 20, 14},
    {-1, "STATIC", RESDLG_LTEXT, "&About doc template:", 14, 49, 85, 8},
    {110, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 103, 47, 107, 12},
    {113, "STATIC", RESDLG_LTEXT, "He&lp project template:", 14, 65, 85, 8},
    {107, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 103, 63, 107, 12},
    {114, "STATIC", RESDLG_LTEXT, "Help &compiler:", 14, 81, 85, 8},
    {108, "EDIT", RESDLG_EDITTEXT, nullptr, 103, 79, 83, 12},
    {116, "BUTTON", RESDLG_PUSHBUTTON, "...", 190, 78, 20, 14},
    {-1, "STATIC", RESDLG_LTEXT, "&Word processor:", 14, 99, 85, 8},
    {109, "EDIT", RESDLG_EDITTEXT, nullptr, 103, 97, 83, 12},
    {115, "BUTTON", RESDLG_PUSHBUTTON, "...", 190, 96, 20, 14},
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 7, 210, 110},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Overwrite output files", 227, 7, 210, 55},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Create output directory", 227, 70, 210, 55},
    {101, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&No", 234, 18, 24, 10},
    {102, "BUTTON", RESDLG_RADIOBUTTON, "&Yes", 234, 32, 27, 10},
    {103, "BUTTON", RESDLG_RADIOBUTTON, "&Prompt", 234, 46, 41, 10},
    {104, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "N&o", 234, 81, 24, 10},
    {105, "BUTTON", RESDLG_RADIOBUTTON, "Ye&s", 234, 95, 27, 10},
    {106, "BUTTON", RESDLG_RADIOBUTTON, "P&rompt", 234, 109, 41, 10},
};

// Eight independent check boxes, ids 100 to 107 from top to bottom. Page 852 offers the same eight
// with the same captions and rectangles but numbers them 401 to 408, so a change of wording or
// layout here usually belongs there too, while code that reads the ids cannot be shared as it
// stands.
const TResDialogItem kDialog113[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, "Include documentation for", 7, 7, 210, 125},
    {100, "BUTTON", RESDLG_CHECKBOX, "&Public members", 14, 18, 73, 10},
    {101, "BUTTON", RESDLG_CHECKBOX, "P&rotected members", 14, 32, 87, 10},
    {102, "BUTTON", RESDLG_CHECKBOX, "Pri&vate members", 14, 46, 76, 10},
    {103, "BUTTON", RESDLG_CHECKBOX, "&Implementation details", 14, 60, 99, 10},
    {104, "BUTTON", RESDLG_CHECKBOX, "&Modification history comments", 14, 74, 126, 10},
    {105, "BUTTON", RESDLG_CHECKBOX, "&Custom code blocks", 14, 88, 88, 10},
    {106, "BUTTON", RESDLG_CHECKBOX, "&Function body source code", 14, 102, 114, 10},
    {107, "BUTTON", RESDLG_CHECKBOX, "&Documentation options in effect", 14, 116, 132, 10},
};

// Controls of different heights are centred on one line in the size row: the label at 47 is 8
// high, the combo box at 45 is 12 and the button at 44 is 14, and all three have their middle at
// 51. Statics 104 and 105 start without a text, and 106 holds only a placeholder for the font's
// description.
const TResDialogItem kDialog114[] = {
    {-1, "STATIC", RESDLG_LTEXT, "Document &element:", 14, 15, 75, 8},
    {100, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 93, 13, 124, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Font:", 14, 31, 75, 8},
    {101, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 93, 29, 124, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Point size:", 14, 47, 75, 8},
    {102, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 93, 45, 70, 12},
    {103, "BUTTON", RESDLG_PUSHBUTTON, "&Color...", 167, 44, 50, 14},
    {107, "STATIC", RESDLG_LTEXT, "Sample text:", 14, 63, 203, 8},
    {104, "STATIC", RESDLG_LTEXT, nullptr, 14, 75, 71, 8},
    {105, "STATIC", RESDLG_LTEXT, nullptr, 89, 75, 128, 8},
    {106, "STATIC", RESDLG_LTEXT, "<font desc>", 14, 87, 203, 8},
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 7, 217, 94},
};

// Four rows 16 units apart, with ids 100 to 103 from top to bottom. All fields start at 86, after
// the widest label column, and end at 210, which leaves 7 units to the frame's edge at 217. The
// labels share id -1 and so cannot be told apart by id; only the fields can.
const TResDialogItem kDialog115[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Title string:", 14, 20, 68, 8},
    {100, "EDIT", RESDLG_EDITTEXT, nullptr, 86, 18, 124, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Context string:", 14, 36, 68, 8},
    {101, "EDIT", RESDLG_EDITTEXT, nullptr, 86, 34, 124, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Keywords:", 14, 52, 68, 8},
    {102, "EDIT", RESDLG_EDITTEXT, nullptr, 86, 50, 124, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Browse sequence:", 14, 68, 68, 8},
    {103, "EDIT", RESDLG_EDITTEXT, nullptr, 86, 66, 124, 12},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Top-level help topic attributes", 7, 7, 210, 77},
};

// The ids do not follow the order on the page: 107 stands between 102 and 103, and 108 after 103.
// Code must therefore go by id and not by position. The note under check box 102 takes two lines
// of 8 units, which is why the next box lies 34 units below it and not 14. Namespace box 109 is a
// drop-down that also takes typed text, as with Windows combo boxes.
const TResDialogItem kDialog116[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, "Processing options", 7, 7, 234, 143},
    {100, "BUTTON", RESDLG_CHECKBOX, "Generate class &header file", 14, 18, 108, 10},
    {101, "BUTTON", RESDLG_CHECKBOX, "Generate class &source file", 14, 32, 107, 10},
    {102, "BUTTON", RESDLG_CHECKBOX, "Generate &fractured source files", 14, 46, 127, 10},
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Each fractured source file contains source code for a single function, static data item or global data item.", 14, 60, 220, 16},
    {107, "BUTTON", RESDLG_CHECKBOX, "Generate code for &modified classes only", 14, 80, 159, 10},
    {103, "BUTTON", RESDLG_CHECKBOX, "Mark generated files as &read only", 14, 94, 135, 10},
    {108, "BUTTON", RESDLG_CHECKBOX, "Move &inline functions out of line", 14, 108, 130, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&Enclose all items in namespace:", 14, 122, 220, 8},
    {109, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 14, 132, 220, 12},
};

// Both combo boxes on the left are of the kind that takes typed text, so a call type or modifier
// outside the list can be entered. In the right column the four edit fields line up from 330 to
// 430 although their labels differ in width, which makes the numbers easy to compare. The check
// boxes 109, 110 and 107 are not in id order.
const TResDialogItem kDialog117[] = {
    {-1, "STATIC", RESDLG_LTEXT, "Default &call type:", 7, 9, 83, 8},
    {101, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 94, 7, 123, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Default class &modifier:", 7, 27, 83, 8},
    {106, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 94, 25, 123, 12},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Special statements", 7, 45, 210, 55},
    {109, "BUTTON", RESDLG_CHECKBOX, "#&define symbols for class names", 14, 58, 134, 10},
    {110, "BUTTON", RESDLG_CHECKBOX, "_Inherited &type definition", 14, 72, 106, 10},
    {107, "BUTTON", RESDLG_CHECKBOX, "_CLASSDEF mac&ro invocation", 14, 86, 122, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Formatting", 227, 7, 210, 128},
    {-1, "STATIC", RESDLG_LTEXT, "Horizontal divider &width:", 234, 20, 91, 8},
    {102, "EDIT", RESDLG_EDITTEXT, nullptr, 330, 18, 100, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Line comment column:", 234, 38, 87, 8},
    {104, "EDIT", RESDLG_EDITTEXT, nullptr, 330, 36, 100, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Indent size:", 234, 56, 45, 8},
    {103, "EDIT", RESDLG_EDITTEXT, nullptr, 330, 54, 100, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Editor ta&b size:", 234, 74, 57, 8},
    {105, "EDIT", RESDLG_EDITTEXT, nullptr, 330, 72, 100, 12},
    {108, "BUTTON", RESDLG_CHECKBOX, "&Use tab characters", 234, 92, 83, 10},
    {112, "BUTTON", RESDLG_CHECKBOX, "Use &special line drawing characters", 234, 106, 143, 10},
    {113, "BUTTON", RESDLG_CHECKBOX, "Use '&void' in empty parameter lists", 234, 120, 141, 10},
};

// A grid of eight kinds of text by three kinds of file. The id is 100 + 10 * column + kind, with
// Header, Source and Fracture as columns 0, 1 and 2: line comments are kind 2, so their fracture
// box is 122. The kinds are not in row order, as the second row is kind 3 and the fifth is kind 1.
// The boxes have no caption of their own; each heading is centred over its column, 103 + 19 and
// 117 + 5 both being 122.
const TResDialogItem kDialog118[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Class description:", 14, 31, 99, 8},
    {100, "BUTTON", RESDLG_CHECKBOX, nullptr, 117, 30, 10, 10},
    {110, "BUTTON", RESDLG_CHECKBOX, nullptr, 157, 30, 10, 10},
    {120, "BUTTON", RESDLG_CHECKBOX, nullptr, 197, 30, 10, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&Function descriptions:", 14, 45, 99, 8},
    {103, "BUTTON", RESDLG_CHECKBOX, nullptr, 117, 44, 10, 10},
    {113, "BUTTON", RESDLG_CHECKBOX, nullptr, 157, 44, 10, 10},
    {123, "BUTTON", RESDLG_CHECKBOX, nullptr, 197, 44, 10, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&Data item descriptions:", 14, 59, 99, 8},
    {104, "BUTTON", RESDLG_CHECKBOX, nullptr, 117, 58, 10, 10},
    {114, "BUTTON", RESDLG_CHECKBOX, nullptr, 157, 58, 10, 10},
    {124, "BUTTON", RESDLG_CHECKBOX, nullptr, 197, 58, 10, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&Line comments:", 14, 73, 99, 8},
    {102, "BUTTON", RESDLG_CHECKBOX, nullptr, 117, 72, 10, 10},
    {112, "BUTTON", RESDLG_CHECKBOX, nullptr, 157, 72, 10, 10},
    {122, "BUTTON", RESDLG_CHECKBOX, nullptr, 197, 72, 10, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&Modification history:", 14, 87, 99, 8},
    {101, "BUTTON", RESDLG_CHECKBOX, nullptr, 117, 86, 10, 10},
    {111, "BUTTON", RESDLG_CHECKBOX, nullptr, 157, 86, 10, 10},
    {121, "BUTTON", RESDLG_CHECKBOX, nullptr, 197, 86, 10, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&Structuring comments:", 14, 101, 99, 8},
    {105, "BUTTON", RESDLG_CHECKBOX, nullptr, 117, 100, 10, 10},
    {115, "BUTTON", RESDLG_CHECKBOX, nullptr, 157, 100, 10, 10},
    {125, "BUTTON", RESDLG_CHECKBOX, nullptr, 197, 100, 10, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&Blank lines:", 14, 115, 99, 8},
    {106, "BUTTON", RESDLG_CHECKBOX, nullptr, 117, 114, 10, 10},
    {116, "BUTTON", RESDLG_CHECKBOX, nullptr, 157, 114, 10, 10},
    {126, "BUTTON", RESDLG_CHECKBOX, nullptr, 197, 114, 10, 10},
    {-1, "STATIC", RESDLG_LTEXT, "Bo&x section comments:", 14, 129, 99, 8},
    {107, "BUTTON", RESDLG_CHECKBOX, nullptr, 117, 128, 10, 10},
    {117, "BUTTON", RESDLG_CHECKBOX, nullptr, 157, 128, 10, 10},
    {127, "BUTTON", RESDLG_CHECKBOX, nullptr, 197, 128, 10, 10},
    {-1, "STATIC", RESDLG_LTEXT, "Header", 103, 18, 38, 8},
    {-1, "STATIC", RESDLG_LTEXT, "Source", 143, 18, 38, 8},
    {-1, "STATIC", RESDLG_LTEXT, "Fracture", 183, 18, 38, 8},
    {-1, "STATIC", RESDLG_LTEXT, "Legal text &template name:", 14, 144, 99, 8},
    {130, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 117, 142, 120, 12},
    {140, "BUTTON", RESDLG_CHECKBOX, "&Use C-style comments (e.g., /* ... */)", 14, 158, 147, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Generate text for", 7, 7, 237, 167},
};

// Radio buttons 100 to 102 answer for overwriting and 103 to 105 for creating the directory;
// RESDLG_GROUP on 103 starts the second set, without which picking an answer below would clear the
// one above. The three frames come last in the template, after the controls they surround, so
// frames have to be matched to their contents by rectangle and not by order.
const TResDialogItem kDialog119[] = {
    {100, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&No", 14, 18, 24, 10},
    {101, "BUTTON", RESDLG_RADIOBUTTON, "&Yes", 14, 32, 27, 10},
    {102, "BUTTON", RESDLG_RADIOBUTTON, "&Prompt", 14, 46, 41, 10},
    {103, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "N&o", 14, 81, 24, 10},
    {104, "BUTTON", RESDLG_RADIOBUTTON, "Ye&s", 14, 95, 27, 10},
    {105, "BUTTON", RESDLG_RADIOBUTTON, "P&rompt", 14, 109, 41, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&Fracture directory:", 227, 9, 71, 8},
    {106, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 302, 7, 135, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Default &header extension:", 227, 29, 96, 8},
    {107, "EDIT", RESDLG_EDITTEXT, nullptr, 327, 27, 110, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Default source &extension:", 227, 49, 95, 8},
    {108, "EDIT", RESDLG_EDITTEXT, nullptr, 326, 47, 111, 12},
    {109, "BUTTON", RESDLG_CHECKBOX, "Use &UNIX newlines and path separators", 234, 78, 159, 10},
    {110, "BUTTON", RESDLG_CHECKBOX, "Force output file names to &lower case", 234, 92, 151, 10},
    {111, "BUTTON", RESDLG_CHECKBOX, "Force &#include file references to lower case", 234, 106, 173, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Overwrite modified files", 7, 7, 210, 55},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Create output directory", 7, 70, 210, 55},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Cross-platform compatibility", 227, 67, 210, 55},
};

// Two pairs of radio buttons choose delimiters, 109 and 110 for normal includes and 107 and 108
// for system ones, so the lower ids belong to the second pair. Each pair opens with RESDLG_GROUP.
// Three labels have the same words, "Inclusion symbol style", and differ in their access key (I,
// n, c); they belong to the boxes 100, 104 and 106.
const TResDialogItem kDialog120[] = {
    {111, "BUTTON", RESDLG_CHECKBOX, "Class header file", 7, 7, 73, 10},
    {112, "BUTTON", RESDLG_CHECKBOX, "Standard include file reference", 7, 25, 127, 10},
    {113, "BUTTON", RESDLG_CHECKBOX, "Default include file rules", 7, 43, 102, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&Inclusion symbol style:", 7, 63, 85, 8},
    {100, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 96, 61, 121, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Pathname formatting:", 7, 83, 83, 8},
    {101, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 94, 81, 123, 12},
    {102, "BUTTON", RESDLG_CHECKBOX, "&Use system include delimiters", 7, 101, 123, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&File name:", 7, 121, 40, 8},
    {103, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 51, 119, 166, 12},
    {-1, "STATIC", RESDLG_LTEXT, "I&nclusion symbol style:", 7, 141, 85, 8},
    {104, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 96, 139, 121, 12},
    {105, "BUTTON", RESDLG_CHECKBOX, "Use &system include delimiters", 227, 7, 123, 10},
    {-1, "STATIC", RESDLG_LTEXT, "In&clusion symbol style:", 227, 27, 85, 8},
    {106, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 316, 25, 121, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Normal delimiters:", 227, 45, 210, 8},
    {109, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Quotes: \"file.h\"", 227, 61, 70, 10},
    {110, "BUTTON", RESDLG_RADIOBUTTON, "&Angles: <file.h>", 227, 79, 73, 10},
    {-1, "STATIC", RESDLG_LTEXT, "System delimiters:", 227, 97, 210, 8},
    {107, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "Qu&otes: \"file.h\"", 227, 113, 70, 10},
    {108, "BUTTON", RESDLG_RADIOBUTTON, "An&gles: <file.h>", 227, 131, 73, 10},
};

// Stage and status are check boxes and not radio buttons, so a filter can admit several stages at
// once, for example 107 and 108 for classes in development or test. The text fields are drop-downs
// that accept typing. The button row is laid out from the right: 327, 273 and 219 are 54 apart, a
// button of 50 and a gap of 4, and the last one ends at 377 like the frame above it.
const TResDialogItem kDialog121[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Class name:", 14, 20, 46, 8},
    {100, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 64, 18, 116, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Keywords:", 14, 36, 46, 8},
    {101, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 64, 34, 116, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Owner:", 14, 52, 46, 8},
    {102, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 64, 50, 116, 12},
    {-1, "STATIC", RESDLG_LTEXT, "C&reator:", 14, 68, 46, 8},
    {103, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 64, 66, 116, 12},
    {115, "BUTTON", RESDLG_CHECKBOX, "Case &sensitive", 14, 82, 65, 10},
    {114, "BUTTON", RESDLG_CHECKBOX, "Regular &expressions", 14, 96, 87, 10},
    // The kernel's expressions are wildcards first: "A*" matches, "A.*" only
    // names starting with "A.".
    {-1, "STATIC", RESDLG_LTEXT, "(* and ? wildcards)", 103, 97, 80, 8},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Text attributes", 7, 7, 180, 105},
    {-1, "STATIC", RESDLG_LTEXT, "Cre&ate time:", 14, 133, 47, 8},
    {104, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 65, 131, 115, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Modify time:", 14, 149, 47, 8},
    {105, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 65, 147, 115, 12},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Timestamps", 7, 120, 180, 45},
    {-1, "STATIC", RESDLG_LTEXT, "Turnover stage:", 204, 18, 166, 8},
    {106, "BUTTON", RESDLG_CHECKBOX, "&New", 204, 30, 30, 10},
    {107, "BUTTON", RESDLG_CHECKBOX, "&Dev", 204, 44, 28, 10},
    {108, "BUTTON", RESDLG_CHECKBOX, "&Test", 204, 58, 30, 10},
    {109, "BUTTON", RESDLG_CHECKBOX, "&Prod", 204, 72, 31, 10},
    {110, "BUTTON", RESDLG_CHECKBOX, "O&ld", 204, 86, 27, 10},
    {-1, "STATIC", RESDLG_LTEXT, "Version status:", 204, 100, 166, 8},
    {111, "BUTTON", RESDLG_CHECKBOX, "Ne&w", 204, 112, 30, 10},
    {112, "BUTTON", RESDLG_CHECKBOX, "&Versioned", 204, 126, 50, 10},
    {113, "BUTTON", RESDLG_CHECKBOX, "Modi&fied", 204, 140, 45, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Change management", 197, 7, 180, 149},
    {900, "BUTTON", RESDLG_CHECKBOX, "Save settin&gs", 197, 164, 64, 10},
    {116, "BUTTON", RESDLG_CHECKBOX, "E&xceptions only", 197, 182, 72, 10},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 219, 202, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 273, 202, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 327, 202, 50, 14},
};

// The list control is named by its Windows class, SysListView32, with the kind RESDLG_LISTVIEW
// beside it. Select All and Invert only make sense for a list that allows several classes to be
// picked, which sets this dialog apart from 123. Static 101 starts empty and spans the whole width
// under the list, room for one line that is filled at run time.
const TResDialogItem kDialog122[] = {
    {-1, "STATIC", RESDLG_LTEXT, "Filtered class &list:", 14, 18, 166, 8},
    {100, "SysListView32", RESDLG_LISTVIEW, nullptr, 14, 28, 112, 70},
    {110, "BUTTON", RESDLG_PUSHBUTTON, "&Filters...", 130, 28, 50, 14},
    {102, "BUTTON", RESDLG_PUSHBUTTON, "&Select All", 14, 102, 50, 14},
    {103, "BUTTON", RESDLG_PUSHBUTTON, "&Invert", 68, 102, 50, 14},
    {111, "BUTTON", RESDLG_PUSHBUTTON, "&Class Info...", 122, 102, 54, 14},
    {112, "BUTTON", RESDLG_CHECKBOX, "&Read only", 14, 120, 50, 10},
    {101, "STATIC", RESDLG_LTEXT, nullptr, 14, 134, 166, 8},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Class selection", 7, 7, 180, 141},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 29, 158, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 83, 158, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 137, 158, 50, 14},
};

const TResDialogItem kDialog123[] = {
    {-1, "STATIC", RESDLG_LTEXT, "Filtered class &list:", 14, 18, 182, 8},
    {100, "SysListView32", RESDLG_LISTVIEW, nullptr, 14, 28, 70, 70},
    {110, "BUTTON", RESDLG_PUSHBUTTON, "&Filters...", 88, 28, 50, 14},
    {111, "BUTTON", RESDLG_PUSHBUTTON, "&Class Info...", 142, 28, 54, 14},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Class selection", 7, 7, 196, 97},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 45, 114, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 99, 114, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 153, 114, 50, 14},
};

// Nothing here can be edited: values are read-only fields or plain statics with a placeholder such
// as "<lockowner>". A row with a field takes 16 units and a row with a static 12, as the step from
// 52 to 68 and that from 98 to 110 show. The header file comes first on the page but has the
// higher ids, 110 to 112, against 107 to 109 for the source file.
const TResDialogItem kDialog124[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, "General", 7, 7, 210, 117},
    {-1, "STATIC", RESDLG_LTEXT, "Name:", 14, 20, 47, 8},
    {100, "EDIT", RESDLG_EDITTEXT | RESDLG_READONLY, nullptr, 65, 18, 145, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Type:", 14, 36, 47, 8},
    {102, "EDIT", RESDLG_EDITTEXT | RESDLG_READONLY, nullptr, 65, 34, 145, 12},
    {-1, "STATIC", RESDLG_LTEXT, "ID:", 14, 52, 47, 8},
    {101, "EDIT", RESDLG_EDITTEXT | RESDLG_READONLY, nullptr, 65, 50, 145, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Creator:", 14, 68, 47, 8},
    {103, "EDIT", RESDLG_EDITTEXT | RESDLG_READONLY, nullptr, 65, 66, 145, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Owner:", 14, 84, 47, 8},
    {104, "EDIT", RESDLG_EDITTEXT | RESDLG_READONLY, nullptr, 65, 82, 145, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Create time:", 14, 98, 47, 8},
    {105, "STATIC", RESDLG_LTEXT, "<createtime>", 65, 98, 145, 8},
    {-1, "STATIC", RESDLG_LTEXT, "Modify time:", 14, 110, 47, 8},
    {106, "STATIC", RESDLG_LTEXT, "<modifytime>", 65, 110, 145, 8},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Files", 227, 7, 210, 93},
    {-1, "STATIC", RESDLG_LTEXT, "Header file:", 234, 20, 45, 8},
    {110, "EDIT", RESDLG_EDITTEXT | RESDLG_READONLY, nullptr, 283, 18, 147, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Status:", 234, 34, 45, 8},
    {111, "STATIC", RESDLG_LTEXT, "<headerstatus>", 283, 34, 147, 8},
    {-1, "STATIC", RESDLG_LTEXT, "Timestamp:", 234, 46, 45, 8},
    {112, "STATIC", RESDLG_LTEXT, "<headertime>", 283, 46, 147, 8},
    {-1, "STATIC", RESDLG_LTEXT, "Source file:", 234, 60, 45, 8},
    {107, "EDIT", RESDLG_EDITTEXT | RESDLG_READONLY, nullptr, 283, 58, 147, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Status:", 234, 74, 45, 8},
    {108, "STATIC", RESDLG_LTEXT, "<sourcestatus>", 283, 74, 147, 8},
    {-1, "STATIC", RESDLG_LTEXT, "Timestamp:", 234, 86, 45, 8},
    {109, "STATIC", RESDLG_LTEXT, "<sourcetime>", 283, 86, 147, 8},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Change management", 227, 108, 210, 77},
    {-1, "STATIC", RESDLG_LTEXT, "Turnover stage:", 234, 119, 60, 8},
    {113, "STATIC", RESDLG_LTEXT, "<turnoverstage>", 298, 119, 132, 8},
    {-1, "STATIC", RESDLG_LTEXT, "Archive status:", 234, 131, 60, 8},
    {114, "STATIC", RESDLG_LTEXT, "<archivestatus>", 298, 131, 132, 8},
    {-1, "STATIC", RESDLG_LTEXT, "Lock status:", 234, 143, 60, 8},
    {115, "STATIC", RESDLG_LTEXT, "<lockstatus>", 298, 143, 132, 8},
    {-1, "STATIC", RESDLG_LTEXT, "Lock owner:", 234, 155, 60, 8},
    {116, "STATIC", RESDLG_LTEXT, "<lockowner>", 298, 155, 132, 8},
    {-1, "STATIC", RESDLG_LTEXT, "Keywords:", 234, 169, 60, 8},
    {117, "EDIT", RESDLG_EDITTEXT | RESDLG_READONLY, nullptr, 298, 167, 132, 12},
};

// A page that is nothing but one text area: 7 + 210 + 7 gives its width of 224 and 7 + 40 + 7 its
// height of 54. Its row in kDialogs has no caption, so the title has to come from the code that
// adds the page.
const TResDialogItem kDialog125[] = {
    {120, "EDIT", RESDLG_EDITTEXT | RESDLG_MULTILINE, nullptr, 7, 7, 210, 40},
};

// Two sets of three radio buttons, 100 to 102 and 103 to 105, share their words and are kept apart
// by RESDLG_GROUP and by their access keys. What happens when a class exists or does not is chosen
// from fixed lists (RESDLG_DROPDOWNLIST), where no free text can be typed, while the output file
// in 106 can be.
const TResDialogItem kDialog126[] = {
    {-1, "STATIC", RESDLG_LTEXT, "Output &file:", 7, 9, 44, 8},
    {106, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 55, 7, 162, 12},
    {100, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&No", 14, 38, 24, 10},
    {101, "BUTTON", RESDLG_RADIOBUTTON, "&Yes", 14, 52, 27, 10},
    {102, "BUTTON", RESDLG_RADIOBUTTON, "&Prompt", 14, 66, 41, 10},
    {103, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "N&o", 14, 101, 24, 10},
    {104, "BUTTON", RESDLG_RADIOBUTTON, "Ye&s", 14, 115, 27, 10},
    {105, "BUTTON", RESDLG_RADIOBUTTON, "P&rompt", 14, 129, 41, 10},
    {107, "BUTTON", RESDLG_CHECKBOX, "E&xport by name instead of ID", 234, 18, 122, 10},
    {110, "BUTTON", RESDLG_CHECKBOX, "Suppress &creation information", 234, 32, 125, 10},
    {111, "BUTTON", RESDLG_CHECKBOX, "Suppress o&wner information", 234, 46, 117, 10},
    {112, "BUTTON", RESDLG_CHECKBOX, "Suppress &turnover stage", 234, 60, 105, 10},
    {-1, "STATIC", RESDLG_LTEXT, "If class &exists:", 227, 86, 53, 8},
    {108, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 284, 84, 153, 12},
    {-1, "STATIC", RESDLG_LTEXT, "If c&lass does not exist:", 227, 106, 83, 8},
    {109, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 314, 104, 123, 12},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Overwrite existing file", 7, 27, 210, 55},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Create output directory", 7, 90, 210, 55},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Advanced options", 227, 7, 210, 69},
};

// The upper half collects one entry, a file and its description, and the list below holds the
// entries made. Display (106) and Delete (105) stand under the list they act on, with the higher
// id first. The file field stops at 156 to leave room for Browse from 160 to 210, while the
// description uses the full width to 210.
const TResDialogItem kDialog127[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Help file:", 14, 15, 46, 8},
    {100, "EDIT", RESDLG_EDITTEXT, nullptr, 64, 13, 92, 12},
    {103, "BUTTON", RESDLG_PUSHBUTTON, "&Browse...", 160, 12, 50, 14},
    {-1, "STATIC", RESDLG_LTEXT, "&Description:", 14, 33, 46, 8},
    {101, "EDIT", RESDLG_EDITTEXT, nullptr, 64, 31, 146, 12},
    {104, "BUTTON", RESDLG_PUSHBUTTON, "&Add", 14, 47, 27, 14},
    {-1, "STATIC", RESDLG_LTEXT, "Help &file descriptions:", 14, 65, 196, 8},
    {102, "LISTBOX", RESDLG_LISTBOX, nullptr, 14, 75, 196, 48},
    {106, "BUTTON", RESDLG_PUSHBUTTON, "Di&splay", 14, 127, 50, 14},
    {105, "BUTTON", RESDLG_PUSHBUTTON, "De&lete", 68, 127, 50, 14},
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 7, 210, 140},
};

// The stage is one of five, so the radio buttons 100 to 104 form a single set, whereas the class
// filter in dialog 121 has a check box for each stage. The three verifications are independent of
// one another. Frame heights follow from the contents: 13 + 14 * 5 = 83 and 13 + 14 * 3 = 55.
const TResDialogItem kDialog128[] = {
    {100, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&New", 14, 18, 30, 10},
    {101, "BUTTON", RESDLG_RADIOBUTTON, "&Development", 14, 32, 63, 10},
    {102, "BUTTON", RESDLG_RADIOBUTTON, "&Test", 14, 46, 30, 10},
    {103, "BUTTON", RESDLG_RADIOBUTTON, "&Production", 14, 60, 54, 10},
    {104, "BUTTON", RESDLG_RADIOBUTTON, "&Old", 14, 74, 27, 10},
    {105, "BUTTON", RESDLG_CHECKBOX, "Verify &stage sequence", 14, 109, 95, 10},
    {106, "BUTTON", RESDLG_CHECKBOX, "Verify &version on promotion", 14, 123, 115, 10},
    {107, "BUTTON", RESDLG_CHECKBOX, "Verify ve&rsion on demotion", 14, 137, 112, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Stage", 7, 7, 210, 83},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Verification", 7, 98, 210, 55},
};

// Four ways to comment a check-in, of which two need more input: the short comment and the file
// name. The unlabelled fields 104 and 105 follow in that order, and Browse stands beside 105, the
// field for the file. Both have their middle at 96, the field as 90 + 6 and the button as 89 + 7.
// The history keyword lies outside the frame, as it does not depend on the choice.
const TResDialogItem kDialog129[] = {
    {100, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&None", 14, 18, 33, 10},
    {101, "BUTTON", RESDLG_RADIOBUTTON, "Let VCS &prompt for each class", 14, 32, 125, 10},
    {102, "BUTTON", RESDLG_RADIOBUTTON, "Specify short &comment:", 14, 46, 102, 10},
    {103, "BUTTON", RESDLG_RADIOBUTTON, "Get comment from &file:", 14, 60, 99, 10},
    {104, "EDIT", RESDLG_EDITTEXT, nullptr, 14, 74, 196, 12},
    {105, "EDIT", RESDLG_EDITTEXT, nullptr, 14, 90, 142, 12},
    {106, "BUTTON", RESDLG_PUSHBUTTON, "&Browse...", 160, 89, 50, 14},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Check-in comment", 7, 7, 210, 103},
    {-1, "STATIC", RESDLG_LTEXT, "&Modification history keyword:", 7, 118, 210, 8},
    {107, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 128, 210, 12},
};

// Three of the four choices call for a value, and three fields without labels follow in the same
// number: 104, 105 and 106 under the buttons 101, 102 and 103. The first choice leaves the
// revision to the version control system and needs none. With no labels on the fields, only the
// ids tell them apart.
const TResDialogItem kDialog130[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, "Revision specification", 7, 7, 210, 117},
    {100, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&None (use VCS default)", 14, 18, 99, 10},
    {101, "BUTTON", RESDLG_RADIOBUTTON, "&Revision number:", 14, 32, 78, 10},
    {102, "BUTTON", RESDLG_RADIOBUTTON, "&Version label:", 14, 46, 63, 10},
    {103, "BUTTON", RESDLG_RADIOBUTTON, "&Custom specifier:", 14, 60, 77, 10},
    {104, "EDIT", RESDLG_EDITTEXT, nullptr, 14, 74, 196, 12},
    {105, "EDIT", RESDLG_EDITTEXT, nullptr, 14, 90, 196, 12},
    {106, "EDIT", RESDLG_EDITTEXT, nullptr, 14, 106, 196, 12},
};

// Each box selects something that is destroyed, and the ids do not run in page order: class 102,
// version control information 101, source files 100, help file 103. A caption moved without its id
// would make a tick delete something other than what it says, so the two have to travel together.
const TResDialogItem kDialog131[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 7, 210, 76},
    {-1, "STATIC", RESDLG_LTEXT, "CAUTION:  Deleted items can not be restored!", 14, 13, 196, 8},
    {102, "BUTTON", RESDLG_CHECKBOX, "Delete &class from Zorvane database", 14, 25, 145, 10},
    {101, "BUTTON", RESDLG_CHECKBOX, "Delete &version control information", 14, 39, 138, 10},
    {100, "BUTTON", RESDLG_CHECKBOX, "Delete &generated C/C++ source files", 14, 53, 147, 10},
    {103, "BUTTON", RESDLG_CHECKBOX, "Delete generated &Quick Doc help file", 14, 67, 148, 10},
};

// The page is numbered as two steps: enter a word, then pick a help file. Box 100 accepts typing
// and may stay empty, which the text offers as the way to browse the index. The captions with two
// lines are 16 units high and need RESDLG_MULTILINE; the one for step 2 fits on a single line of
// 8.
const TResDialogItem kDialog132[] = {
    {-1, "STATIC", RESDLG_LTEXT, "1", 7, 7, 210, 8},
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "&Enter the word your're looking for or leave blank to browse index.", 7, 23, 210, 16},
    {100, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 7, 41, 210, 12},
    {102, "BUTTON", RESDLG_PUSHBUTTON, "&Clear", 7, 61, 50, 14},
    {-1, "STATIC", RESDLG_LTEXT, "2", 7, 83, 210, 8},
    {-1, "STATIC", RESDLG_LTEXT, "&Select a help file and click Search.", 7, 99, 210, 8},
    {101, "LISTBOX", RESDLG_LISTBOX, nullptr, 7, 109, 210, 48},
    {103, "BUTTON", RESDLG_PUSHBUTTON, "Sea&rch", 7, 165, 50, 14},
};

// Header and source files are separate check boxes, so both, one or neither can be ticked. In the
// lower frame the button takes the place of a third row: the rows start at 67, 81 and 95, and as a
// button is 14 high instead of 10 the frame is 59 and not 55.
const TResDialogItem kDialog133[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, "Files to edit", 7, 7, 210, 41},
    {101, "BUTTON", RESDLG_CHECKBOX, "&Header files", 14, 18, 57, 10},
    {102, "BUTTON", RESDLG_CHECKBOX, "&Source files", 14, 32, 56, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Advanced options", 7, 56, 210, 59},
    {100, "BUTTON", RESDLG_CHECKBOX, "Check file &timestamps", 14, 67, 95, 10},
    {103, "BUTTON", RESDLG_CHECKBOX, "Warn about &missing files", 14, 81, 104, 10},
    {105, "BUTTON", RESDLG_PUSHBUTTON, "&Editor Setup...", 14, 95, 66, 14},
};

// Five independent switches, ids 100 to 104 in page order. The last three are also on page 135
// under the same ids, so a renumbering here has to keep that page in step. The frame of 13 + 14 *
// 5 = 83 units ends at 90, and 7 more make the page's 97.
const TResDialogItem kDialog134[] = {
    {100, "BUTTON", RESDLG_CHECKBOX, "Capture &header", 14, 18, 71, 10},
    {101, "BUTTON", RESDLG_CHECKBOX, "Capture &source", 14, 32, 70, 10},
    {102, "BUTTON", RESDLG_CHECKBOX, "&Modified files only", 14, 46, 79, 10},
    {103, "BUTTON", RESDLG_CHECKBOX, "&Import into database", 14, 60, 91, 10},
    {104, "BUTTON", RESDLG_CHECKBOX, "&Update timestamps", 14, 74, 87, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Advanced", 7, 7, 210, 83},
};

// The last three switches of page 134 without the choice between header and source, which is why
// the ids start at 102. Ids 103 and 104 have the same captions on both pages; 102 speaks of
// objects here and of files there. Everything moves up by two rows, 28 units: 46 becomes 18.
const TResDialogItem kDialog135[] = {
    {102, "BUTTON", RESDLG_CHECKBOX, "&Modified objects only", 14, 18, 91, 10},
    {103, "BUTTON", RESDLG_CHECKBOX, "&Import into database", 14, 32, 91, 10},
    {104, "BUTTON", RESDLG_CHECKBOX, "&Update timestamps", 14, 46, 87, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Advanced", 7, 7, 210, 55},
};

// The overwrite answers have the higher ids, 110 to 112, and stand above the answers for creating
// the directory, 107 to 109. On page 126 the same two frames are numbered the other way round,
// with the lower ids above, so the numbers cannot be carried over from one page to the other.
const TResDialogItem kDialog136[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&File name:", 7, 9, 40, 8},
    {106, "EDIT", RESDLG_EDITTEXT, nullptr, 51, 7, 166, 12},
    {110, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&No", 14, 38, 24, 10},
    {111, "BUTTON", RESDLG_RADIOBUTTON, "&Yes", 14, 52, 27, 10},
    {112, "BUTTON", RESDLG_RADIOBUTTON, "&Prompt", 14, 66, 41, 10},
    {107, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "N&o", 14, 101, 24, 10},
    {108, "BUTTON", RESDLG_RADIOBUTTON, "Ye&s", 14, 115, 27, 10},
    {109, "BUTTON", RESDLG_RADIOBUTTON, "P&rompt", 14, 129, 41, 10},
    {113, "BUTTON", RESDLG_CHECKBOX, "&Delete on import", 7, 153, 76, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Overwrite existing file", 7, 27, 210, 55},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Create output directory", 7, 90, 210, 55},
};

// The statics 114 to 118 are printf formats and not finished texts. The code that fills them must
// pass arguments of matching kind and order: two integers for 114, lines before files, one integer
// each for 115 to 117, and a string for 118, whose line break puts the path on a line of its own.
// The button with id 1 reads "Capture", so accepting the results is what starts the capture.
const TResDialogItem kDialog137[] = {
    {114, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Analyzed %d lines of code in %d files.  There were:", 7, 7, 186, 16},
    {115, "STATIC", RESDLG_LTEXT, "%d serious errors;", 7, 31, 186, 8},
    {116, "STATIC", RESDLG_LTEXT, "%d warnings; and", 7, 47, 186, 8},
    {117, "STATIC", RESDLG_LTEXT, "%d informational messages.", 7, 63, 186, 8},
    {118, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Details have been logged to:\n   %s", 7, 79, 186, 16},
    {119, "BUTTON", RESDLG_PUSHBUTTON, "&View Log...", 7, 103, 52, 14},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "&Capture", 89, 127, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 143, 127, 50, 14},
};

// The page is wider than its neighbours: its columns run from 7 to 232 and from 242 to 467. Of the
// four things to include, header names have id 105 and source names 104 although the header line
// comes first. Here the first button lies 13 units below its frame's top, as 45 and 58 show, where
// other pages use 11.
const TResDialogItem kDialog138[] = {
    {-1, "STATIC", RESDLG_LTEXT, "Output &file:", 7, 9, 83, 8},
    {100, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 94, 7, 76, 12},
    {101, "BUTTON", RESDLG_PUSHBUTTON, "&Browse...", 174, 6, 50, 14},
    {-1, "STATIC", RESDLG_LTEXT, "P&athname formatting:", 7, 27, 83, 8},
    {102, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 94, 25, 130, 12},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Include in generated file", 7, 45, 225, 69},
    {103, "BUTTON", RESDLG_CHECKBOX, "&DX file names", 14, 58, 64, 10},
    {105, "BUTTON", RESDLG_CHECKBOX, "&Header file names", 14, 72, 80, 10},
    {104, "BUTTON", RESDLG_CHECKBOX, "So&urce file names", 14, 86, 79, 10},
    {106, "BUTTON", RESDLG_CHECKBOX, "&Comments", 14, 100, 54, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Overwrite output file", 242, 7, 225, 55},
    {108, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&No", 249, 20, 24, 10},
    {109, "BUTTON", RESDLG_RADIOBUTTON, "&Yes", 249, 34, 27, 10},
    {110, "BUTTON", RESDLG_RADIOBUTTON, "&Prompt", 249, 48, 41, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Create output directory", 242, 70, 225, 55},
    {111, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "N&o", 249, 83, 24, 10},
    {112, "BUTTON", RESDLG_RADIOBUTTON, "Ye&s", 249, 97, 27, 10},
    {113, "BUTTON", RESDLG_RADIOBUTTON, "P&rompt", 249, 111, 41, 10},
};

// Ids 100, 101, 102 and 104 mean the same here as in 140 and 141: picture, message id, text and
// Options, so one routine can address them in all three message boxes. The text is a read-only
// edit field and not a static, which lets a message longer than its 40 units be scrolled. The help
// button reads "Details" but keeps ID_HELP.
const TResDialogItem kDialog139[] = {
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 56, 95, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 110, 95, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Details", 164, 95, 50, 14},
    {100, "STATIC", RESDLG_PICTURE, nullptr, 7, 7, 20, 20},
    {101, "STATIC", RESDLG_LTEXT, "<message ID>", 34, 7, 180, 8},
    {104, "BUTTON", RESDLG_PUSHBUTTON, "&Options...", 34, 23, 50, 14},
    {102, "EDIT", RESDLG_EDITTEXT | RESDLG_MULTILINE | RESDLG_READONLY, nullptr, 34, 45, 180, 40},
};

// The warning form of dialog 139. It asks a question, static 105 at 93, which pushes the button
// row down by 16, from 95 to 111. The answers are Yes with id 6, No with id 7 and Cancel with id
// 2, so a caller has three results to tell apart, and none of them is the 1 of an OK button.
const TResDialogItem kDialog140[] = {
    {6, "BUTTON", RESDLG_DEFPUSHBUTTON, "&Yes", 7, 111, 50, 14},
    {7, "BUTTON", RESDLG_PUSHBUTTON, "&No", 61, 111, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 115, 111, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Details", 169, 111, 50, 14},
    {100, "STATIC", RESDLG_PICTURE, nullptr, 7, 7, 20, 20},
    {101, "STATIC", RESDLG_LTEXT, "<message ID>", 34, 7, 180, 8},
    {104, "BUTTON", RESDLG_PUSHBUTTON, "&Options...", 34, 23, 50, 14},
    {102, "EDIT", RESDLG_EDITTEXT | RESDLG_MULTILINE | RESDLG_READONLY, nullptr, 34, 45, 180, 40},
    {105, "STATIC", RESDLG_LTEXT, "Ignore warning and continue?", 34, 93, 180, 8},
};

// An information message leaves nothing to decide, so there is one button besides Details. It
// reads "OK" but has id 2 and stands where dialog 139 has Cancel, at 110; a caller must not wait
// for id 1 from this box. The rest keeps the rectangles of 139, and both have the size 221 by 116.
const TResDialogItem kDialog141[] = {
    {2, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 110, 95, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Details", 164, 95, 50, 14},
    {100, "STATIC", RESDLG_PICTURE, nullptr, 7, 7, 20, 20},
    {101, "STATIC", RESDLG_LTEXT, "<message ID>", 34, 7, 180, 8},
    {104, "BUTTON", RESDLG_PUSHBUTTON, "&Options...", 34, 23, 50, 14},
    {102, "EDIT", RESDLG_EDITTEXT | RESDLG_MULTILINE | RESDLG_READONLY, nullptr, 34, 45, 180, 40},
};

// Each kind of message has a fixed list of its own: 101 for errors, 102 for warnings and 103 for
// information. The log file is a separate matter below the frame. Its row reads 106, 107, 105 from
// left to right, field, Browse and Purge, and is packed with gaps of 4: 65 to 135, 139 to 189 and
// 193 to 243.
const TResDialogItem kDialog142[] = {
    {100, "BUTTON", RESDLG_CHECKBOX, "&Quiet mode (messages are not displayed)", 14, 18, 166, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&Error messages:", 14, 34, 91, 8},
    {101, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 109, 32, 127, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Warning messages:", 14, 50, 91, 8},
    {102, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 109, 48, 127, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Informational messages:", 14, 66, 91, 8},
    {103, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 109, 64, 127, 12},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Message logging", 7, 7, 236, 75},
    {104, "BUTTON", RESDLG_CHECKBOX, "&Log messages to a file", 7, 90, 95, 10},
    {-1, "STATIC", RESDLG_LTEXT, "Log &file name:", 7, 110, 54, 8},
    {106, "EDIT", RESDLG_EDITTEXT, nullptr, 65, 108, 70, 12},
    {107, "BUTTON", RESDLG_PUSHBUTTON, "&Browse...", 139, 107, 50, 14},
    {105, "BUTTON", RESDLG_PUSHBUTTON, "&Purge...", 193, 107, 50, 14},
};

// Buttons are as wide as their captions need and flow from left to right with a gap of 4: 14 to
// 64, 68 to 122, 126 to 200. A button that would pass the inner edge at 213 goes to the next row,
// 18 units down. Box 112 decides which profile is updated, and the one closing button is the
// default with id 2, so there is no separate way to take changes back here.
const TResDialogItem kDialog143[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 7, 213, 76},
    {100, "BUTTON", RESDLG_PUSHBUTTON, "&Desktop...", 14, 13, 50, 14},
    {101, "BUTTON", RESDLG_PUSHBUTTON, "&Messages...", 68, 13, 54, 14},
    {102, "BUTTON", RESDLG_PUSHBUTTON, "&Generate Code...", 126, 13, 74, 14},
    {103, "BUTTON", RESDLG_PUSHBUTTON, "Ge&nerate Doc...", 14, 31, 69, 14},
    {104, "BUTTON", RESDLG_PUSHBUTTON, "Generate &Web...", 87, 31, 72, 14},
    {105, "BUTTON", RESDLG_PUSHBUTTON, "&Capture...", 163, 31, 50, 14},
    {106, "BUTTON", RESDLG_PUSHBUTTON, "&Editor...", 14, 49, 50, 14},
    {113, "BUTTON", RESDLG_PUSHBUTTON, "Dictionar&y...", 68, 49, 57, 14},
    {112, "BUTTON", RESDLG_CHECKBOX, "&Update system profile instead of user profile", 14, 67, 175, 10},
    {2, "BUTTON", RESDLG_DEFPUSHBUTTON, "Close", 116, 93, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 170, 93, 50, 14},
};

// Dialog 143 with five more buttons, 107 to 111. The controls that both have keep their ids, so
// common handling can serve both. Two more rows of 18 units make the difference of 36 everywhere:
// the frame grows from 76 to 112, the Close row moves from 93 to 129 and the dialog from 114 to
// 150.
const TResDialogItem kDialog144[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 7, 213, 112},
    {100, "BUTTON", RESDLG_PUSHBUTTON, "&Desktop...", 14, 13, 50, 14},
    {101, "BUTTON", RESDLG_PUSHBUTTON, "&Messages...", 68, 13, 54, 14},
    {102, "BUTTON", RESDLG_PUSHBUTTON, "&Generate Code...", 126, 13, 74, 14},
    {103, "BUTTON", RESDLG_PUSHBUTTON, "Ge&nerate Doc...", 14, 31, 69, 14},
    {104, "BUTTON", RESDLG_PUSHBUTTON, "Generate &Web...", 87, 31, 72, 14},
    {105, "BUTTON", RESDLG_PUSHBUTTON, "&Capture...", 163, 31, 50, 14},
    {106, "BUTTON", RESDLG_PUSHBUTTON, "&Editor...", 14, 49, 50, 14},
    {108, "BUTTON", RESDLG_PUSHBUTTON, "Chec&k In...", 68, 49, 52, 14},
    {109, "BUTTON", RESDLG_PUSHBUTTON, "Check &Out...", 124, 49, 58, 14},
    {107, "BUTTON", RESDLG_PUSHBUTTON, "E&xport...", 14, 67, 50, 14},
    {110, "BUTTON", RESDLG_PUSHBUTTON, "&Turnover...", 68, 67, 52, 14},
    {111, "BUTTON", RESDLG_PUSHBUTTON, "&File List...", 124, 67, 50, 14},
    {113, "BUTTON", RESDLG_PUSHBUTTON, "Dictionar&y...", 14, 85, 57, 14},
    {112, "BUTTON", RESDLG_CHECKBOX, "&Update system profile instead of user profile", 14, 103, 175, 10},
    {2, "BUTTON", RESDLG_DEFPUSHBUTTON, "Close", 116, 129, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 170, 129, 50, 14},
};

// The three radio buttons say how far the class trees are opened after a restore, so they only
// matter when box 101 is ticked. They are numbered on from the check boxes, 102 to 104. Ids 100
// and 101 have the same captions on pages 147 and 502.
const TResDialogItem kDialog145[] = {
    {100, "BUTTON", RESDLG_CHECKBOX, "&Save desktop on exit", 7, 7, 91, 10},
    {101, "BUTTON", RESDLG_CHECKBOX, "&Restore desktop on entry", 7, 21, 106, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Restore options", 7, 37, 210, 55},
    {102, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Do not expand class tree(s)", 14, 50, 115, 10},
    {103, "BUTTON", RESDLG_RADIOBUTTON, "&Expand 1st level", 14, 64, 75, 10},
    {104, "BUTTON", RESDLG_RADIOBUTTON, "Expand &all levels", 14, 78, 75, 10},
};

// Four radio buttons in two sets, 120 and 121 for the options and 122 and 123 for the classes,
// each opened by RESDLG_GROUP. Their captions describe a default and the key that reverses it for
// one command: with 121 chosen, a command runs without its options unless Shift is held. A change
// in how the keys act has to be made in these texts too.
const TResDialogItem kDialog146[] = {
    {110, "BUTTON", RESDLG_CHECKBOX, "&Use advanced inspector menus", 14, 18, 129, 10},
    {111, "BUTTON", RESDLG_CHECKBOX, "&Automatically synchronize with external edits", 14, 32, 180, 10},
    {120, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "Sho&w command options (use Shift to bypass)", 14, 46, 181, 10},
    {121, "BUTTON", RESDLG_RADIOBUTTON, "&Bypass command options (use Shift to show options)", 14, 60, 209, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Command quick start", 7, 7, 223, 69},
    {122, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Process active class (use Ctrl to process all)", 14, 95, 172, 10},
    {123, "BUTTON", RESDLG_RADIOBUTTON, "Process all &open classes (use Ctrl to process active)", 14, 109, 201, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Class processing", 7, 84, 223, 41},
};

// The general page of dialog 144's program in contrast to 145: instead of how far trees open it
// asks in 105 whether the class selections come back. The pair 120 and 121 has the ids and
// captions that pages 146 and 502 use, so the setting can be read the same way on all three.
const TResDialogItem kDialog147[] = {
    {100, "BUTTON", RESDLG_CHECKBOX, "&Save desktop on exit", 7, 7, 91, 10},
    {101, "BUTTON", RESDLG_CHECKBOX, "&Restore desktop on entry", 7, 21, 106, 10},
    {105, "BUTTON", RESDLG_CHECKBOX, "Restore &class selections", 7, 35, 100, 10},
    {120, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "Sho&w command options (use Shift to bypass)", 14, 64, 181, 10},
    {121, "BUTTON", RESDLG_RADIOBUTTON, "&Bypass command options (use Shift to show options)", 14, 78, 209, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Command quick start", 7, 51, 223, 41},
};

// Static 100 has no text here and must be filled by the page's code if it is to show anything. The
// template's label has an id of its own, 103, besides its combo box 102, so code can reach the two
// together, which a label with id -1 would not allow. The introduction takes three lines of 8
// units.
const TResDialogItem kDialog148[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 7, 234, 96},
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Zorvane can generate MemCheck-enabled source files.  MemCheck is an automatic reliability testing and debugging tool for C/C++ development.", 14, 13, 220, 24},
    {100, "STATIC", RESDLG_LTEXT, nullptr, 14, 41, 220, 8},
    {101, "BUTTON", RESDLG_CHECKBOX, "Generate &MemCheck-enabled source files", 14, 53, 165, 10},
    {103, "STATIC", RESDLG_LTEXT, "MemCheck &template:", 14, 69, 80, 8},
    {102, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 98, 67, 136, 12},
    {104, "BUTTON", RESDLG_PUSHBUTTON, "MemCheck Control Panel...", 14, 83, 110, 14},
};

// The hidden carriers 196 and 197 hold the history names for the boxes 198 and 199: in each case
// the box's id is the carrier's plus 2. They still count in the layout, since the last one ends at
// 219 and 7 more make the page's height of 226. Path formatting has the ids 105 to 107 and stands
// above the delimiters with 102 to 104.
const TResDialogItem kDialog201[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&File name:", 7, 9, 40, 8},
    {198, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 51, 7, 112, 12},
    {100, "BUTTON", RESDLG_PUSHBUTTON, "&Browse...", 167, 6, 50, 14},
    {-1, "STATIC", RESDLG_LTEXT, "Line &comment:", 7, 31, 58, 8},
    {199, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 69, 29, 148, 12},
    {105, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&As is", 14, 60, 31, 10},
    {106, "BUTTON", RESDLG_RADIOBUTTON, "Full &path", 14, 74, 47, 10},
    {107, "BUTTON", RESDLG_RADIOBUTTON, "Fi&le name only", 14, 88, 67, 10},
    {102, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Normal", 14, 123, 41, 10},
    {103, "BUTTON", RESDLG_RADIOBUTTON, "&System", 14, 137, 42, 10},
    {104, "BUTTON", RESDLG_RADIOBUTTON, "N&one", 14, 151, 33, 10},
    {108, "STATIC", RESDLG_LTEXT, "&Inclusion symbol style:", 7, 177, 85, 8},
    {101, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 96, 175, 121, 12},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Pathname formatting", 7, 49, 210, 55},
    {-1, "BUTTON", RESDLG_GROUPBOX, "File delimiters", 7, 112, 210, 55},
    {196, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Include", 7, 195, 210, 8},
    {197, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Include Comment", 7, 211, 210, 8},
};

// One set of four radio buttons says what the name stands for. The labels for modifier and
// namespace have ids of their own, 102 and 111, unlike the label "Name", so code can address them
// along with their boxes 101 and 110. All three boxes take typed text and run from 73 to 210.
const TResDialogItem kDialog202[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Name:", 14, 20, 55, 8},
    {100, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 73, 18, 137, 12},
    {103, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "C++ &class", 14, 34, 51, 10},
    {104, "BUTTON", RESDLG_RADIOBUTTON, "C or C++ &struct", 14, 48, 73, 10},
    {105, "BUTTON", RESDLG_RADIOBUTTON, "C or C++ &union ", 14, 62, 74, 10},
    {106, "BUTTON", RESDLG_RADIOBUTTON, "C or C++ &function group", 14, 76, 105, 10},
    {102, "STATIC", RESDLG_LTEXT, "Class &modifier:", 14, 92, 55, 8},
    {101, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 73, 90, 137, 12},
    {111, "STATIC", RESDLG_LTEXT, "N&amespace:", 14, 108, 55, 8},
    {110, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 73, 106, 137, 12},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Refers to", 7, 7, 210, 117},
};

// The four levels are one set because in MFC each macro includes what the one before it gives:
// DECLARE_SERIAL covers dynamic creation, which in turn covers the class information. Picking one
// level is therefore enough. The three check boxes above are independent of it, and their ids are
// not in page order: 101, 100, 102.
const TResDialogItem kDialog203[] = {
    {101, "BUTTON", RESDLG_CHECKBOX, "Uses S&tdAfx.h", 7, 7, 65, 10},
    {100, "BUTTON", RESDLG_CHECKBOX, "&Uses message map", 7, 21, 85, 10},
    {102, "BUTTON", RESDLG_CHECKBOX, "Class&Wizard compatible", 7, 35, 100, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "CObject support level", 7, 51, 220, 69},
    {103, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Basic functionality (none)", 14, 64, 108, 10},
    {104, "BUTTON", RESDLG_RADIOBUTTON, "&Dynamic class information (e.g., DECLARE_DYNAMIC)", 14, 78, 209, 10},
    {105, "BUTTON", RESDLG_RADIOBUTTON, "Dynamic class &creation (e.g., DECLARE_DYNCREATE)", 14, 92, 207, 10},
    {106, "BUTTON", RESDLG_RADIOBUTTON, "&Serialization (e.g., DECLARE_SERIAL)", 14, 106, 149, 10},
};

// One choice out of four, ids 101 to 104, that ranges from ignoring an event to passing it to one,
// two or three base classes; the id minus 101 is the number of bases. Response table box 100
// stands outside the frame, as it is a setting of its own.
const TResDialogItem kDialog204[] = {
    {100, "BUTTON", RESDLG_CHECKBOX, "&Uses response table", 7, 7, 87, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Disposition of unhandled events", 7, 23, 210, 69},
    {101, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Ignore", 14, 36, 38, 10},
    {102, "BUTTON", RESDLG_RADIOBUTTON, "&Route to a single base class", 14, 50, 115, 10},
    {103, "BUTTON", RESDLG_RADIOBUTTON, "Route to &two base classes", 14, 64, 108, 10},
    {104, "BUTTON", RESDLG_RADIOBUTTON, "Route to t&hree base classes", 14, 78, 114, 10},
};

// The plain pattern for an entry with a comment: box 198 for the text, 199 for the comment, and
// the hidden 196 and 197 with their history names. Pages 210 and 213 have the same rectangles and
// differ only in those names, which is what keeps the entries of friends, parameters and template
// arguments in separate histories.
const TResDialogItem kDialog205[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Declaration:", 7, 9, 46, 8},
    {198, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 57, 7, 160, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Line &comment:", 7, 29, 58, 8},
    {199, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 69, 27, 148, 12},
    {196, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Friend", 7, 47, 210, 8},
    {197, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Friend Comment", 7, 63, 210, 8},
};

// Access is one of three, 101 to 103. The same captions have other ids elsewhere, 102 to 104 on
// page 207 and 103 to 105 on page 220, so the number alone does not tell the access. The carriers
// hold the same two history names as those of page 208, so data members and the data of that page
// draw on common histories.
const TResDialogItem kDialog206[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Declaration:", 7, 9, 58, 8},
    {198, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 69, 7, 148, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Line &comment:", 7, 27, 58, 8},
    {199, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 69, 25, 148, 12},
    {101, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Private", 14, 56, 39, 10},
    {102, "BUTTON", RESDLG_RADIOBUTTON, "P&rotected", 14, 70, 50, 10},
    {103, "BUTTON", RESDLG_RADIOBUTTON, "P&ublic", 14, 84, 36, 10},
    {100, "BUTTON", RESDLG_CHECKBOX, "&Static", 7, 104, 36, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Access", 7, 43, 210, 55},
    {196, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Data", 7, 120, 210, 8},
    {197, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Data Comment", 7, 136, 210, 8},
};

// The name box is narrower than the comment box to make room for Browse: 69 + 94 ends at 163, and
// the button runs from 167 to 217, where the comment box ends too. Here id 101 is the virtual
// switch and the access set starts at 102. Virtual is a check box since it can be combined with
// any access.
const TResDialogItem kDialog207[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Name:", 7, 9, 58, 8},
    {198, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 69, 7, 94, 12},
    {100, "BUTTON", RESDLG_PUSHBUTTON, "&Browse...", 167, 6, 50, 14},
    {-1, "STATIC", RESDLG_LTEXT, "Line &comment:", 7, 27, 58, 8},
    {199, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 69, 25, 148, 12},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Access", 7, 43, 210, 55},
    {102, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Private", 14, 56, 39, 10},
    {103, "BUTTON", RESDLG_RADIOBUTTON, "P&rotected", 14, 70, 50, 10},
    {104, "BUTTON", RESDLG_RADIOBUTTON, "P&ublic", 14, 84, 36, 10},
    {101, "BUTTON", RESDLG_CHECKBOX, "&Virtual base class", 7, 104, 77, 10},
    {196, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Class", 7, 120, 210, 8},
    {197, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Class Comment", 7, 136, 210, 8},
};

// Data without an access frame, since it is not a member of a class. Static (100) and C linkage
// (109) are two separate switches, and the template does not stop both from being ticked; any rule
// between them has to live in the page's code. The history names are the ones page 206 carries.
const TResDialogItem kDialog208[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Declaration:", 7, 9, 46, 8},
    {198, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 57, 7, 160, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Line &comment:", 7, 29, 58, 8},
    {199, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 69, 27, 148, 12},
    {100, "BUTTON", RESDLG_CHECKBOX, "&Static", 7, 47, 36, 10},
    {109, "BUTTON", RESDLG_CHECKBOX, "C-&linkage (declare as extern \"C\")", 7, 65, 134, 10},
    {196, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Data", 7, 83, 210, 8},
    {197, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Data Comment", 7, 99, 210, 8},
};

// Same controls and rectangles as page 205, with history names for parameters. The declaration is
// one free text, type and name together, so the template has no separate box for a default value
// or a type.
const TResDialogItem kDialog210[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Declaration:", 7, 9, 46, 8},
    {198, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 57, 7, 160, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Line &comment:", 7, 29, 58, 8},
    {199, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 69, 27, 148, 12},
    {196, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Parm", 7, 47, 210, 8},
    {197, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Parm Comment", 7, 63, 210, 8},
};

// "*none" is a word the user types into box 198. It exists because an empty exception
// specification, one that names no type, could not otherwise be told from an entry that has merely
// been left blank. The text shown here and the word that the code looks for have to stay the same.
// The hint takes two lines, so the comment row starts at 51 instead of 27.
const TResDialogItem kDialog211[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Type:", 7, 9, 22, 8},
    {198, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 33, 7, 184, 12},
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Use *none to indicate an empty exception specification.", 7, 27, 210, 16},
    {-1, "STATIC", RESDLG_LTEXT, "Line &comment:", 7, 53, 58, 8},
    {199, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 69, 51, 148, 12},
    {196, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Exception", 7, 71, 210, 8},
    {197, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Exception Comment", 7, 87, 210, 8},
};

// The layout of page 205 with a shorter label, so the box starts earlier: 7 + 25 + 4 = 36, and 181
// units bring it to the common right edge at 217. The value goes with history names of its own and
// not with those for parameters, as a value passed and a parameter declared are different texts.
const TResDialogItem kDialog212[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Value:", 7, 9, 25, 8},
    {198, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 36, 7, 181, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Line &comment:", 7, 29, 58, 8},
    {199, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 69, 27, 148, 12},
    {196, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Initialization Parm", 7, 47, 210, 8},
    {197, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Initialization Parm Comment", 7, 63, 210, 8},
};

// The third page with the rectangles of 205 and 210. Since only the carriers in 196 and 197
// differ, the page height is the same as well: the last carrier ends at 71, and 7 more make 78.
const TResDialogItem kDialog213[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Declaration:", 7, 9, 46, 8},
    {198, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 57, 7, 160, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Line &comment:", 7, 29, 58, 8},
    {199, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 69, 27, 148, 12},
    {196, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Template Argument", 7, 47, 210, 8},
    {197, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Template Argument Comment", 7, 63, 210, 8},
};

// One choice out of three for a function, ids 130 to 132. Page 215 looks the same and has the same
// frame caption, but is about data and numbers its buttons 105 to 107. Both have the page title
// "MFC" in kDialogs, so only the dialog id tells them apart there.
const TResDialogItem kDialog214[] = {
    {130, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&None", 14, 18, 33, 10},
    {131, "BUTTON", RESDLG_RADIOBUTTON, "MFC &virtual function override", 14, 32, 120, 10},
    {132, "BUTTON", RESDLG_RADIOBUTTON, "Windows &message handler", 14, 46, 112, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "ClassWizard compatibility", 7, 7, 210, 55},
};

// The counterpart of page 214 for data, where the choices are the two exchange mechanisms of MFC:
// DDX moves values between controls and members, RFX between a record set and members. A member
// can take part in one of them or in none, hence a single set of radio buttons.
const TResDialogItem kDialog215[] = {
    {105, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&None", 14, 18, 33, 10},
    {106, "BUTTON", RESDLG_RADIOBUTTON, "&Dialog data exchange (DDX)", 14, 32, 118, 10},
    {107, "BUTTON", RESDLG_RADIOBUTTON, "Record &field exchange (RFX)", 14, 46, 118, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "ClassWizard compatibility", 7, 7, 210, 55},
};

// The carriers do not follow the order of the boxes: 120 has the history name for the function
// name in box 101, 121 the one for the return type in box 100, and 122 the one for the call type
// in box 102. Pages 221 to 225 also have carriers 120 to 122. Access is 103 to 105 and function
// type 106 to 108, each set with its own RESDLG_GROUP.
const TResDialogItem kDialog220[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Name:", 7, 9, 26, 8},
    {101, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 37, 7, 180, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Return &type:", 7, 29, 48, 8},
    {100, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 59, 27, 158, 12},
    {103, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Private", 14, 58, 39, 10},
    {104, "BUTTON", RESDLG_RADIOBUTTON, "P&rotected", 14, 72, 50, 10},
    {105, "BUTTON", RESDLG_RADIOBUTTON, "P&ublic", 14, 86, 36, 10},
    {106, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "N&ormal", 14, 121, 41, 10},
    {107, "BUTTON", RESDLG_RADIOBUTTON, "&Virtual", 14, 135, 38, 10},
    {108, "BUTTON", RESDLG_RADIOBUTTON, "Pur&e virtual", 14, 149, 56, 10},
    {109, "BUTTON", RESDLG_CHECKBOX, "&Static", 227, 7, 36, 10},
    {111, "BUTTON", RESDLG_CHECKBOX, "&Const", 227, 25, 35, 10},
    {112, "BUTTON", RESDLG_CHECKBOX, "&Inline", 227, 43, 34, 10},
    {113, "BUTTON", RESDLG_CHECKBOX, "&Declare function", 227, 61, 74, 10},
    {114, "BUTTON", RESDLG_CHECKBOX, "De&fine function", 227, 79, 70, 10},
    {-1, "STATIC", RESDLG_LTEXT, "Ca&ll type:", 227, 99, 36, 8},
    {102, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 267, 97, 170, 12},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Access", 7, 47, 210, 55},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Function type", 7, 110, 210, 55},
    {120, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_FnName", 227, 117, 210, 8},
    {121, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Return Type", 227, 133, 210, 8},
    {122, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Call Type", 227, 149, 210, 8},
};

// A constructor has no return type and cannot be virtual, const or static, so those controls of
// page 220 are left out, and Explicit (116) is added. The name is only a description, as C++ gives
// a constructor the name of its class. Carrier 121 for the return type is there all the same,
// which keeps the set 120 to 122 complete.
const TResDialogItem kDialog221[] = {
    {-1, "STATIC", RESDLG_LTEXT, "Descriptive &name (optional):", 7, 7, 196, 8},
    {101, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 7, 17, 210, 12},
    {103, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Private", 14, 48, 39, 10},
    {104, "BUTTON", RESDLG_RADIOBUTTON, "P&rotected", 14, 62, 50, 10},
    {105, "BUTTON", RESDLG_RADIOBUTTON, "P&ublic", 14, 76, 36, 10},
    {112, "BUTTON", RESDLG_CHECKBOX, "&Inline", 7, 96, 34, 10},
    {116, "BUTTON", RESDLG_CHECKBOX, "&Explicit", 7, 110, 41, 10},
    {113, "BUTTON", RESDLG_CHECKBOX, "&Declare constructor", 7, 124, 87, 10},
    {114, "BUTTON", RESDLG_CHECKBOX, "De&fine constructor", 7, 138, 82, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Access", 7, 35, 210, 55},
    {-1, "STATIC", RESDLG_LTEXT, "Ca&ll type:", 7, 156, 36, 8},
    {102, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 47, 154, 170, 12},
    {120, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_CtorDesc", 7, 172, 210, 8},
    {121, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Return Type", 7, 188, 210, 8},
    {122, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Call Type", 7, 204, 210, 8},
};

// A destructor has neither a name to choose nor a return type, so box 102 for the call type is the
// only text field. Unlike a constructor it may be virtual, and so the function type set 106 to 108
// is here and not on page 221. The ids for access, type and the inline, declare and define
// switches are those of page 220.
const TResDialogItem kDialog222[] = {
    {103, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Private", 14, 20, 39, 10},
    {104, "BUTTON", RESDLG_RADIOBUTTON, "P&rotected", 14, 34, 50, 10},
    {105, "BUTTON", RESDLG_RADIOBUTTON, "P&ublic", 14, 48, 36, 10},
    {106, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "N&ormal", 14, 83, 41, 10},
    {107, "BUTTON", RESDLG_RADIOBUTTON, "&Virtual", 14, 97, 38, 10},
    {108, "BUTTON", RESDLG_RADIOBUTTON, "Pur&e virtual", 14, 111, 56, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Function type", 7, 70, 210, 55},
    {-1, "STATIC", RESDLG_LTEXT, "Ca&ll type:", 227, 9, 36, 8},
    {102, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 267, 7, 170, 12},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Access", 7, 7, 210, 55},
    {120, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_DTorDesc", 227, 27, 210, 8},
    {121, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Return Type", 227, 43, 210, 8},
    {122, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Call Type", 227, 59, 210, 8},
    {112, "BUTTON", RESDLG_CHECKBOX, "&Inline", 227, 75, 34, 10},
    {113, "BUTTON", RESDLG_CHECKBOX, "&Declare destructor", 227, 93, 82, 10},
    {114, "BUTTON", RESDLG_CHECKBOX, "De&fine destructor", 227, 111, 78, 10},
};

// Page 220 for operators, without the Static box 109; the boxes below it move up by one row of 18
// units, so Const is at 7 and Inline at 25. Carrier 120 names a history of its own, "_OpName", so
// operators are not offered among function names, while return and call types share their
// histories with the other function pages.
const TResDialogItem kDialog223[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Name:", 7, 9, 26, 8},
    {101, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 37, 7, 180, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Return &type:", 7, 29, 48, 8},
    {100, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 59, 27, 158, 12},
    {103, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Private", 14, 58, 39, 10},
    {104, "BUTTON", RESDLG_RADIOBUTTON, "P&rotected", 14, 72, 50, 10},
    {105, "BUTTON", RESDLG_RADIOBUTTON, "P&ublic", 14, 86, 36, 10},
    {106, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "N&ormal", 14, 121, 41, 10},
    {107, "BUTTON", RESDLG_RADIOBUTTON, "&Virtual", 14, 135, 38, 10},
    {108, "BUTTON", RESDLG_RADIOBUTTON, "Pur&e virtual", 14, 149, 56, 10},
    {111, "BUTTON", RESDLG_CHECKBOX, "&Const", 227, 7, 35, 10},
    {112, "BUTTON", RESDLG_CHECKBOX, "&Inline", 227, 25, 34, 10},
    {113, "BUTTON", RESDLG_CHECKBOX, "&Declare operator", 227, 43, 75, 10},
    {114, "BUTTON", RESDLG_CHECKBOX, "De&fine operator", 227, 61, 71, 10},
    {-1, "STATIC", RESDLG_LTEXT, "Ca&ll type:", 227, 81, 36, 8},
    {102, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 267, 79, 170, 12},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Access", 7, 47, 210, 55},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Function type", 7, 110, 210, 55},
    {120, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_OpName", 227, 99, 210, 8},
    {121, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Return Type", 227, 115, 210, 8},
    {122, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Call Type", 227, 131, 210, 8},
};

// A function outside any class, so there is no access, no function type and no Const. Static (109)
// here means what C++ means at file level, a function visible in its own source file only, and C
// linkage (115) is a switch found on this page alone among 220 to 225. The history for names is
// the one that member functions use.
const TResDialogItem kDialog224[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Name:", 7, 9, 26, 8},
    {101, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 37, 7, 180, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Return &type:", 7, 29, 48, 8},
    {100, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 59, 27, 158, 12},
    {112, "BUTTON", RESDLG_CHECKBOX, "&Inline", 7, 47, 34, 10},
    {109, "BUTTON", RESDLG_CHECKBOX, "&Static", 7, 65, 36, 10},
    {115, "BUTTON", RESDLG_CHECKBOX, "&C-linkage (declare as extern \"C\")", 7, 83, 134, 10},
    {113, "BUTTON", RESDLG_CHECKBOX, "&Declare function", 7, 101, 74, 10},
    {114, "BUTTON", RESDLG_CHECKBOX, "De&fine function", 7, 119, 70, 10},
    {-1, "STATIC", RESDLG_LTEXT, "Ca&ll type:", 7, 139, 36, 8},
    {102, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 47, 137, 170, 12},
    {120, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_FnName", 7, 157, 210, 8},
    {121, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Return Type", 7, 173, 210, 8},
    {122, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Call Type", 7, 189, 210, 8},
};

// The operator form of page 224, without the switch for C linkage. With that row gone the rows
// from Declare on lie 18 units higher, 101 becoming 83, and the page is 186 high instead of 204.
// Its history for names is the one of page 223, so member and global operators offer the same
// entries.
const TResDialogItem kDialog225[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Name:", 7, 9, 26, 8},
    {101, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 37, 7, 180, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Return &type:", 7, 29, 48, 8},
    {100, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 59, 27, 158, 12},
    {112, "BUTTON", RESDLG_CHECKBOX, "&Inline", 7, 47, 34, 10},
    {109, "BUTTON", RESDLG_CHECKBOX, "&Static", 7, 65, 36, 10},
    {113, "BUTTON", RESDLG_CHECKBOX, "&Declare operator", 7, 83, 75, 10},
    {114, "BUTTON", RESDLG_CHECKBOX, "De&fine operator", 7, 101, 71, 10},
    {-1, "STATIC", RESDLG_LTEXT, "Ca&ll type:", 7, 121, 36, 8},
    {102, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 47, 119, 170, 12},
    {120, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_OpName", 7, 139, 210, 8},
    {121, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Return Type", 7, 155, 210, 8},
    {122, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Call Type", 7, 171, 210, 8},
};

// The label needs 127 units, so the name box starts only at 138 and, with Browse after it from 212
// to 262, the page is 269 wide instead of the common 224. The comment box below uses the whole
// width to 262. Both base classes and data members go into box 198, as both can be set in a
// constructor's initializer list.
const TResDialogItem kDialog230[] = {
    {-1, "STATIC", RESDLG_LTEXT, "Base class or member data &name:", 7, 9, 127, 8},
    {198, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 138, 7, 70, 12},
    {100, "BUTTON", RESDLG_PUSHBUTTON, "&Browse...", 212, 6, 50, 14},
    {-1, "STATIC", RESDLG_LTEXT, "Line &comment:", 7, 31, 58, 8},
    {199, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 69, 29, 193, 12},
    {196, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Initializer Override", 7, 49, 255, 8},
    {197, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Initializer Override Comment", 7, 65, 255, 8},
};

// Box 198 has no label of its own: the frame's caption, which ends in a colon and has an access
// key, serves as one. The carriers stand inside the frame, at 68 and 80, only 12 apart, and are
// counted in its height of 87. The two buttons are as wide as their captions, 14 to 97 and 101 to
// 186.
const TResDialogItem kDialog231[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, "&Message map entry:", 7, 7, 210, 87},
    {198, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 14, 18, 196, 12},
    {100, "BUTTON", RESDLG_PUSHBUTTON, "&Browse Messages...", 14, 34, 83, 14},
    {101, "BUTTON", RESDLG_PUSHBUTTON, "&Parameter Wizard...", 101, 34, 85, 14},
    {-1, "STATIC", RESDLG_LTEXT, "Line &comment:", 14, 54, 58, 8},
    {199, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 76, 52, 134, 12},
    {196, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Message", 14, 68, 196, 8},
    {197, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Message Comment", 14, 80, 196, 8},
};

// Carrier 104 is a filter of pairs, a description and its patterns, all separated by "|" and the
// patterns of a pair by ";". Its six parts make three entries, with source files first. A part
// dropped would shift every description after it onto the wrong patterns. The star in the hint
// stands for the class name: for a class Matrix, *.cpp names Matrix.cpp.
const TResDialogItem kDialog235[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Source file name:", 7, 9, 66, 8},
    {101, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 77, 7, 96, 12},
    {106, "BUTTON", RESDLG_PUSHBUTTON, "&Browse...", 177, 6, 50, 14},
    {-1, "STATIC", RESDLG_LTEXT, "Use * to represent the class name.", 7, 29, 220, 8},
    {100, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Source File", 7, 45, 220, 8},
    {102, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "F", 7, 61, 220, 8},
    {103, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "Select File", 7, 77, 220, 8},
    {104, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER | RESDLG_MULTILINE, "C/C++ source|*.cpp;*.c;*.cxx|C/C++ headers|*.h;*.hpp;*.hxx|All files|*.*", 7, 93, 220, 16},
};

// The controls and ids of page 235, so the same page code can read both. The filter lists the same
// three pairs but puts the headers first, the files this page is about. The label is one unit
// wider, which moves the box from 77 to 78 and takes a unit off its width, so that Browse stays at
// 177.
const TResDialogItem kDialog236[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Header file name:", 7, 9, 67, 8},
    {101, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 78, 7, 95, 12},
    {106, "BUTTON", RESDLG_PUSHBUTTON, "&Browse...", 177, 6, 50, 14},
    {-1, "STATIC", RESDLG_LTEXT, "Use * to represent the class name.", 7, 29, 220, 8},
    {100, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Source File", 7, 45, 220, 8},
    {102, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "F", 7, 61, 220, 8},
    {103, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "Select File", 7, 77, 220, 8},
    {104, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER | RESDLG_MULTILINE, "C/C++ headers|*.h;*.hpp;*.hxx|C/C++ source|*.cpp;*.c;*.cxx|All files|*.*", 7, 93, 220, 16},
};

// The string page in its shortest form: with no file to browse for, it has no button 106 and no
// carriers 103 and 104. Code shared with page 235 must therefore accept that those ids are absent.
// The box starts 4 units after its label, 7 + 40 + 4 = 51, and ends at 217.
const TResDialogItem kDialog237[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Keywords:", 7, 9, 40, 8},
    {101, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 51, 7, 166, 12},
    {100, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Keywords", 7, 27, 210, 8},
    {102, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "K", 7, 43, 210, 8},
};

// Same form as page 237, with a history for owners. The longer label moves the start of the box to
// 7 + 52 + 4 = 63, and its width shrinks to 154 so that it still ends at 217. The hidden rows at
// 27 and 43 make up most of the height: 43 + 8 + 7 = 58.
const TResDialogItem kDialog238[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Owner name:", 7, 9, 52, 8},
    {101, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 63, 7, 154, 12},
    {100, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Owner", 7, 27, 210, 8},
    {102, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "W", 7, 43, 210, 8},
};

// The history name in carrier 100 is the one that the function pages 220 to 225 carry in 121, so a
// return type entered there is offered here and the other way round. A change to the name has to
// be made in all of those templates, or the pages no longer share their entries.
const TResDialogItem kDialog239[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Return type:", 7, 9, 48, 8},
    {101, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 59, 7, 158, 12},
    {100, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Return Type", 7, 27, 210, 8},
    {102, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "W;W", 7, 43, 210, 8},
};

// Uses the history name that pages 220 to 225 carry in 122, so call types are common to all of
// them. Here the name is in carrier 100 and the box is 101, the numbering of the string pages, and
// not that of the function pages, where the box is 102.
const TResDialogItem kDialog240[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Call type:", 7, 9, 36, 8},
    {101, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 47, 7, 170, 12},
    {100, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Call Type", 7, 27, 210, 8},
    {102, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "W", 7, 43, 210, 8},
};

// Its history name is plain "_Comment", while the pages for single kinds of entry use names such
// as "_Data Comment" or "_Friend Comment". Comments typed here are therefore kept apart from
// those. The box starts at 7 + 58 + 4 = 69, like the comment boxes of those pages.
const TResDialogItem kDialog241[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Line comment:", 7, 9, 58, 8},
    {101, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 69, 7, 148, 12},
    {100, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "_Comment", 7, 27, 210, 8},
    {102, "STATIC", RESDLG_LTEXT | RESDLG_CARRIER, "W/W", 7, 43, 210, 8},
};

// The three style boxes are independent, so testing for a defined value and inverting the
// condition can be ticked together. Field 106 shows the conditional that results, and is read-only
// with a placeholder until it is first filled. To stay true it has to be refreshed whenever the
// tag name or one of the boxes 103 and 104 changes.
const TResDialogItem kDialog249[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Tag name:", 7, 9, 41, 8},
    {100, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 52, 7, 111, 12},
    {101, "BUTTON", RESDLG_PUSHBUTTON, "&Browse...", 167, 6, 50, 14},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Style", 7, 25, 210, 55},
    {102, "BUTTON", RESDLG_CHECKBOX, "Look up tag in dictionary", 14, 38, 106, 10},
    {103, "BUTTON", RESDLG_CHECKBOX, "Check for defined value (e.g., #if defined(...))", 14, 52, 181, 10},
    {104, "BUTTON", RESDLG_CHECKBOX, "Invert condition logic (e.g., #if !(...))", 14, 66, 148, 10},
    {105, "STATIC", RESDLG_LTEXT, "Sample conditional:", 7, 88, 210, 8},
    {106, "EDIT", RESDLG_EDITTEXT | RESDLG_MULTILINE | RESDLG_READONLY, "<sample>", 7, 98, 210, 40},
};

// A small question with two answers, 101 for the header and 102 for the source. The template marks
// neither as chosen, so the code that opens the dialog has to set one if an answer is to be there
// when OK is pressed. The frame is 13 + 14 * 2 = 41 high.
const TResDialogItem kDialog251[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, "File type", 7, 7, 180, 41},
    {101, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "Header &include file", 14, 18, 82, 10},
    {102, "BUTTON", RESDLG_RADIOBUTTON, "&Source include file", 14, 32, 82, 10},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 29, 58, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 83, 58, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 137, 58, 50, 14},
};

// All nine radio buttons are one set although they stand under two headings: only 101 has
// RESDLG_GROUP, so a place in the header file and one in the source file exclude each other. A
// second RESDLG_GROUP on 108 would allow two answers at once. Ids 101 to 107 are places in the
// header, 108 and 109 places in the source, and the like-named captions differ in their access
// keys.
const TResDialogItem kDialog252[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 7, 180, 158},
    {-1, "STATIC", RESDLG_LTEXT, "Place in header file:", 14, 13, 166, 8},
    {-1, "STATIC", RESDLG_LTEXT, "Place in source file:", 14, 123, 166, 8},
    {101, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Before include statements", 14, 25, 110, 10},
    {102, "BUTTON", RESDLG_RADIOBUTTON, "&After include statements", 14, 39, 105, 10},
    {103, "BUTTON", RESDLG_RADIOBUTTON, "After &class declaration", 14, 53, 95, 10},
    {104, "BUTTON", RESDLG_RADIOBUTTON, "After a&ll", 14, 67, 42, 10},
    {105, "BUTTON", RESDLG_RADIOBUTTON, "&Private section", 14, 81, 68, 10},
    {106, "BUTTON", RESDLG_RADIOBUTTON, "P&rotected section", 14, 95, 78, 10},
    {107, "BUTTON", RESDLG_RADIOBUTTON, "P&ublic section", 14, 109, 65, 10},
    {108, "BUTTON", RESDLG_RADIOBUTTON, "Be&fore include statements", 14, 135, 110, 10},
    {109, "BUTTON", RESDLG_RADIOBUTTON, "After &include statements", 14, 149, 105, 10},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 29, 175, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 83, 175, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 137, 175, 50, 14},
};

// One set of seven, so each use of the dialog yields a single kind of information, id 101 to 107.
// The frame has no caption, and its first button lies only 6 units below the top instead of 11;
// the height is then 8 + 14n, here 8 + 14 * 7 = 106.
const TResDialogItem kDialog253[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 7, 180, 106},
    {101, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Description comment for class", 14, 13, 125, 10},
    {102, "BUTTON", RESDLG_RADIOBUTTON, "&Source file name", 14, 27, 76, 10},
    {103, "BUTTON", RESDLG_RADIOBUTTON, "Header &file name", 14, 41, 76, 10},
    {104, "BUTTON", RESDLG_RADIOBUTTON, "&Keywords", 14, 55, 50, 10},
    {105, "BUTTON", RESDLG_RADIOBUTTON, "&Owner", 14, 69, 38, 10},
    {106, "BUTTON", RESDLG_RADIOBUTTON, "&Modification history comment", 14, 83, 123, 10},
    {107, "BUTTON", RESDLG_RADIOBUTTON, "Sam&ple code for class", 14, 97, 94, 10},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 29, 123, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 83, 123, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 137, 123, 50, 14},
};

// A bare list in a frame with the title "Select"; columns, rows and the meaning of the choice all
// come from the code that opens it. Dialog 271 is the form for several rows at a time. The list
// fills the frame with a margin of 7 at the sides and 6 above and below.
const TResDialogItem kDialog270[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 7, 180, 82},
    {100, "SysListView32", RESDLG_LISTVIEW, nullptr, 14, 13, 166, 70},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 29, 99, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 83, 99, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 137, 99, 50, 14},
};

// Dialog 270 with a row for Select all and Invert under the list. The row takes 18 units, which is
// the whole difference between the two: the frame is 100 instead of 82 high, the buttons are at
// 117 instead of 99, and the dialog is 138 high instead of 120.
const TResDialogItem kDialog271[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 7, 180, 100},
    {100, "SysListView32", RESDLG_LISTVIEW, nullptr, 14, 13, 166, 70},
    {102, "BUTTON", RESDLG_PUSHBUTTON, "Select &all", 14, 87, 50, 14},
    {103, "BUTTON", RESDLG_PUSHBUTTON, "&Invert", 68, 87, 50, 14},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 29, 117, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 83, 117, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 137, 117, 50, 14},
};

// The list and buttons of dialog 271 under the same ids, moved 27 units to the right to make room
// for picture 101. Cancel has an unusual meaning, which the text spells out: it does not stop the
// work but goes on without capturing. A caller must treat id 2 as an answer and not as a request
// to abandon what it was doing.
const TResDialogItem kDialog272[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 34, 7, 234, 152},
    {100, "SysListView32", RESDLG_LISTVIEW, nullptr, 41, 13, 220, 70},
    {102, "BUTTON", RESDLG_PUSHBUTTON, "Select &all", 41, 87, 50, 14},
    {103, "BUTTON", RESDLG_PUSHBUTTON, "&Invert", 95, 87, 50, 14},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 110, 169, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 164, 169, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 218, 169, 50, 14},
    {101, "STATIC", RESDLG_PICTURE, nullptr, 7, 7, 20, 20},
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Generated header and/or source files for the following classes were modified outside of Zorvane.\n\n    Click \"OK\" to capture changes for selected classes.\n    Click \"Cancel\" to continue without capturing changes.", 41, 105, 220, 48},
};

// Eight pairs of label and field. For n from 1 to 8 the label has id 100 + n at y = 21 + 22(n - 1)
// and the field id 110 + n lies 10 lower: n = 8 gives 108 at 175 and 118 at 185. The labels read
// "Arg1:" and so on until real names replace them. A message with more than eight arguments has no
// field to go into.
const TResDialogItem kDialog280[] = {
    {100, "STATIC", RESDLG_LTEXT, "<name>", 7, 7, 180, 8},
    {101, "STATIC", RESDLG_LTEXT, "Arg1:", 7, 21, 180, 8},
    {111, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 31, 180, 12},
    {102, "STATIC", RESDLG_LTEXT, "Arg2:", 7, 43, 180, 8},
    {112, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 53, 180, 12},
    {103, "STATIC", RESDLG_LTEXT, "Arg3:", 7, 65, 180, 8},
    {113, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 75, 180, 12},
    {104, "STATIC", RESDLG_LTEXT, "Arg4:", 7, 87, 180, 8},
    {114, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 97, 180, 12},
    {105, "STATIC", RESDLG_LTEXT, "Arg5:", 7, 109, 180, 8},
    {115, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 119, 180, 12},
    {106, "STATIC", RESDLG_LTEXT, "Arg6:", 7, 131, 180, 8},
    {116, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 141, 180, 12},
    {107, "STATIC", RESDLG_LTEXT, "Arg7:", 7, 153, 180, 8},
    {117, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 163, 180, 12},
    {108, "STATIC", RESDLG_LTEXT, "Arg8:", 7, 175, 180, 8},
    {118, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 185, 180, 12},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 29, 201, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 83, 201, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "&Help", 137, 201, 50, 14},
};

// The selected alias's folders are shown in fields wide enough for a
// folder of the user's own (about forty characters).
const TResDialogItem kDialog300[] = {
    {-1, "STATIC", RESDLG_LTEXT, "Database a&liases:", 7, 7, 240, 8},
    {100, "LISTBOX", RESDLG_LISTBOX | RESDLG_SORT, nullptr, 7, 17, 240, 48},
    {-1, "STATIC", RESDLG_LTEXT, "* Denotes a private database alias", 7, 69, 240, 8},
    {104, "BUTTON", RESDLG_PUSHBUTTON, "&Add...", 7, 81, 50, 14},
    {105, "BUTTON", RESDLG_PUSHBUTTON, "&Modify...", 61, 81, 50, 14},
    {106, "BUTTON", RESDLG_PUSHBUTTON, "&Delete", 115, 81, 50, 14},
    {107, "BUTTON", RESDLG_PUSHBUTTON, "&Tables...", 7, 99, 50, 14},
    {2, "BUTTON", RESDLG_DEFPUSHBUTTON, "Close", 143, 200, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 197, 200, 50, 14},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Selected alias properties", 7, 119, 240, 61},
    {-1, "STATIC", RESDLG_LTEXT, "Database directory:", 14, 132, 86, 8},
    {101, "EDIT", RESDLG_EDITTEXT | RESDLG_READONLY, nullptr, 104, 130, 136, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Shared work directory:", 14, 148, 86, 8},
    {102, "EDIT", RESDLG_EDITTEXT | RESDLG_READONLY, nullptr, 104, 146, 136, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Comment:", 14, 164, 86, 8},
    {103, "EDIT", RESDLG_EDITTEXT | RESDLG_READONLY, nullptr, 104, 162, 136, 12},
};

// The four fields in one column after the longest label.
const TResDialogItem kDialog301[] = {
    {-1, "STATIC", RESDLG_LTEXT, "Alias &name:", 7, 9, 86, 8},
    {100, "EDIT", RESDLG_EDITTEXT, nullptr, 97, 7, 150, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Database directory:", 7, 29, 86, 8},
    {101, "EDIT", RESDLG_EDITTEXT, nullptr, 97, 27, 150, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Shared work directory:", 7, 49, 86, 8},
    {102, "EDIT", RESDLG_EDITTEXT, nullptr, 97, 47, 150, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Comment:", 7, 69, 86, 8},
    {103, "EDIT", RESDLG_EDITTEXT, nullptr, 97, 67, 150, 12},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 89, 89, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 143, 89, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 197, 89, 50, 14},
};

// Private and shared are alternatives, so 100 and 101 form one set. The template does not
// pre-select either, which leaves that to the code that opens the dialog. It has the same size and
// frame as dialog 251, 194 by 79, with the same button row.
const TResDialogItem kDialog302[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, "Save changes in", 7, 7, 180, 41},
    {100, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&User profile (private)", 14, 18, 90, 10},
    {101, "BUTTON", RESDLG_RADIOBUTTON, "&System profile (shared)", 14, 32, 100, 10},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 29, 58, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 83, 58, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 137, 58, 50, 14},
};

// The active alias's name whole in its box: the standard alias's name
// takes about 110 units.
const TResDialogItem kDialog303[] = {
    {-1, "STATIC", RESDLG_LTEXT, "Active database:", 7, 9, 86, 8},
    {100, "COMBOBOX", RESDLG_DROPDOWNLIST | RESDLG_SORT, nullptr, 97, 7, 145, 12},
    {105, "BUTTON", RESDLG_PUSHBUTTON, "&Databases...", 246, 6, 60, 14},
    {-1, "STATIC", RESDLG_LTEXT, "Database directory:", 7, 27, 86, 8},
    {101, "EDIT", RESDLG_EDITTEXT | RESDLG_READONLY, nullptr, 97, 25, 209, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Shared work directory:", 7, 43, 86, 8},
    {102, "EDIT", RESDLG_EDITTEXT | RESDLG_READONLY, nullptr, 97, 41, 209, 12},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Comment", 7, 59, 299, 29},
    {103, "EDIT", RESDLG_EDITTEXT | RESDLG_READONLY, nullptr, 14, 72, 285, 12},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 148, 100, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 202, 100, 50, 14},
    {104, "BUTTON", RESDLG_PUSHBUTTON, "&About...", 7, 100, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 256, 100, 50, 14},
};

// The operations 103 to 106 are one set, so one is carried out at a time. The label of the
// destination has its own id 101 beside its box 102, which lets code address both together; a
// second alias has a meaning for copying and moving but none for creating or deleting. The box is
// a fixed list, so only an existing entry can be picked.
const TResDialogItem kDialog304[] = {
    {-1, "STATIC", RESDLG_LTEXT, "Table operations for:", 7, 9, 77, 8},
    {100, "STATIC", RESDLG_LTEXT, "<name>", 88, 9, 99, 8},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Operation to perform", 7, 23, 180, 69},
    {103, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Create database tables", 14, 36, 98, 10},
    {104, "BUTTON", RESDLG_RADIOBUTTON, "Co&py database tables", 14, 50, 93, 10},
    {105, "BUTTON", RESDLG_RADIOBUTTON, "&Move database tables", 14, 64, 93, 10},
    {106, "BUTTON", RESDLG_RADIOBUTTON, "De&lete database tables", 14, 78, 97, 10},
    {101, "STATIC", RESDLG_LTEXT, "&Destination alias:", 7, 100, 64, 8},
    {102, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 75, 98, 112, 12},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 29, 134, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 83, 134, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 137, 134, 50, 14},
};

// The stop icon (32 x 32 pixels) beside "W A I T !", the sentence after it.
const TResDialogItem kDialog305[] = {
    {101, "STATIC", RESDLG_LTEXT, nullptr, 7, 7, 20, 20},
    {-1, "STATIC", RESDLG_LTEXT, "W A I T !", 32, 13, 38, 8},
    {100, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "You have requested that the tables for the database \"*\" be deleted.", 74, 7, 222, 24},
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "If you proceed, all classes and function groups contained in this database will be permanently destroyed.  There is no \"undo\" for this operation.\n\nIf this is your intention, enter \"YES\" in the field below.", 7, 35, 289, 40},
    {102, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 81, 289, 12},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 138, 103, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 192, 103, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 246, 103, 50, 14},
};

// The star in static 100 holds the place of the file extension and has to be replaced before the
// text is shown; 101 to 103 are placeholders as well. There is no Cancel button: the second
// choice, 111, is the way to put off the answer, since it changes nothing and asks again next
// time. Choice 112 is the one that also silences the question.
const TResDialogItem kDialog310[] = {
    {100, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Zorvane has found that the file extension \"*\" is registered by a different application.", 7, 7, 251, 16},
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Re-registering this file extension will give you quick and convenient access to Zorvane capabilities from programs like Windows Explorer and the Windows Desktop.  You can still work with files of this type using your existing applications.", 7, 27, 251, 40},
    {-1, "STATIC", RESDLG_LTEXT, "File Extension:", 7, 71, 91, 8},
    {101, "STATIC", RESDLG_LTEXT, "<.ext>", 102, 71, 156, 8},
    {-1, "STATIC", RESDLG_LTEXT, "Current file type:", 7, 83, 91, 8},
    {102, "STATIC", RESDLG_LTEXT, "<current-type>", 102, 83, 156, 8},
    {-1, "STATIC", RESDLG_LTEXT, "Recommended file type:", 7, 95, 91, 8},
    {103, "STATIC", RESDLG_LTEXT, "<recommended-type>", 102, 95, 156, 8},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Action to take", 7, 109, 251, 55},
    {110, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "Re-register the extension as recommended.", 14, 122, 174, 10},
    {111, "BUTTON", RESDLG_RADIOBUTTON, "Do not re-register this time, but prompt me again next time.", 14, 136, 237, 10},
    {112, "BUTTON", RESDLG_RADIOBUTTON, "Do not re-register and don't prompt me again.", 14, 150, 185, 10},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 154, 184, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 208, 184, 50, 14},
};

// The picture sets the page height: 7 + 140 + 7 = 154, whatever the text beside it needs. The text
// column starts at 94, which is 7 units after the picture's right edge at 87. Pages 401, 402 and
// 404 have the same picture under the same id 104, so it can be set in one way for all of them.
const TResDialogItem kDialog400[] = {
    {104, "STATIC", RESDLG_PICTURE, nullptr, 7, 7, 80, 140},
    {-1, "STATIC", RESDLG_LTEXT, "AFG helps you quickly generate common file types.", 94, 7, 220, 8},
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Type the names of the files you wish to generate or select a previous entry from the drop down list.", 94, 23, 220, 16},
    {-1, "STATIC", RESDLG_LTEXT, "&Files to generate:", 94, 49, 65, 8},
    {100, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 163, 47, 151, 12},
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Specify the path of the default output directory or click Browse to view available directories.", 94, 67, 220, 16},
    {-1, "STATIC", RESDLG_LTEXT, "Output &directory:", 94, 93, 66, 8},
    {101, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 164, 91, 96, 12},
    {102, "BUTTON", RESDLG_PUSHBUTTON, "B&rowse...", 264, 90, 50, 14},
    {103, "BUTTON", RESDLG_CHECKBOX, "&Modify advanced options", 94, 113, 105, 10},
};

// Each button goes with a sentence that explains it: those for Options and Messages stand above
// their buttons, the one for About below its own. About shares a row with Messages, which ends at
// 148, so it starts at 152. No setting is stored in a control of this page; its buttons 110 to 112
// only open something else.
const TResDialogItem kDialog401[] = {
    {104, "STATIC", RESDLG_PICTURE, nullptr, 7, 7, 80, 140},
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Click the Options button if you wish to edit options controlling the behavior of AFG.", 94, 7, 220, 16},
    {110, "BUTTON", RESDLG_PUSHBUTTON, "&Options...", 94, 31, 50, 14},
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Click the Messages button if you wish to edit options controlling AFG message reporting.", 94, 53, 220, 16},
    {111, "BUTTON", RESDLG_PUSHBUTTON, "&Messages...", 94, 77, 54, 14},
    {112, "BUTTON", RESDLG_PUSHBUTTON, "&About...", 152, 77, 50, 14},
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Click the About button if you wish to display information about this configuration of AFG.", 94, 99, 220, 16},
};

// RESDLG_PATHELLIPSIS on static 120 shortens a path that does not fit in 210 units, as the Windows
// style of that name does, by leaving out its middle so that the file name stays visible. The
// template list is sorted and fixed, so its order does not say in which order the entries were
// added; code has to go by the entry and not by its position.
const TResDialogItem kDialog402[] = {
    {104, "STATIC", RESDLG_PICTURE, nullptr, 7, 7, 80, 140},
    {-1, "STATIC", RESDLG_LTEXT, "Preparing to generate file:", 94, 7, 210, 8},
    {120, "STATIC", RESDLG_LTEXT | RESDLG_PATHELLIPSIS, "<file>", 94, 18, 210, 9},
    {-1, "STATIC", RESDLG_LTEXT, "Select a file template and click Next to continue.", 94, 33, 210, 8},
    {-1, "STATIC", RESDLG_LTEXT, "&Template:", 94, 51, 39, 8},
    {121, "COMBOBOX", RESDLG_DROPDOWNLIST | RESDLG_SORT, nullptr, 137, 49, 167, 12},
    {122, "BUTTON", RESDLG_CHECKBOX, "&Show all templates in drop down list", 94, 69, 147, 10},
};

// Static 130 shows all files in one text, so it needs both RESDLG_MULTILINE for one file per line
// and RESDLG_PATHELLIPSIS for long paths. Its 96 units hold twelve lines of 8; a longer list has
// no scroll bar to fall back on, as a static does not scroll. The column ends at 304, as on page
// 402.
const TResDialogItem kDialog404[] = {
    {104, "STATIC", RESDLG_PICTURE, nullptr, 7, 7, 80, 140},
    {-1, "STATIC", RESDLG_LTEXT, "Click Finish to generate the files listed below.", 94, 7, 210, 8},
    {130, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE | RESDLG_PATHELLIPSIS, "<filelist>", 94, 23, 210, 96},
};

// Five independent switches whose last two are not in id order, 104 standing before 103. The frame
// has no caption, so its height is 8 + 14 * 5 = 78 and the first box lies 6 units below its top. A
// box added at the end moves the frame and the page height by 14 each.
const TResDialogItem kDialog410[] = {
    {100, "BUTTON", RESDLG_CHECKBOX, "&Close after generating", 14, 13, 95, 10},
    {101, "BUTTON", RESDLG_CHECKBOX, "Automatically &select template", 14, 27, 123, 10},
    {102, "BUTTON", RESDLG_CHECKBOX, "&Edit after generating", 14, 41, 91, 10},
    {104, "BUTTON", RESDLG_CHECKBOX, "Always on &top", 14, 55, 65, 10},
    {103, "BUTTON", RESDLG_CHECKBOX, "&Minimize after generating", 14, 69, 108, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 7, 210, 78},
};

// Ids are grouped by hundreds: 300 to 302 for overwriting, 200 to 202 for creating directories and
// 400 for the search path. Within each set the last digit gives the answer, 0 for No, 1 for Yes
// and 2 for Prompt, so subtracting 200 or 300 yields the same value for both.
const TResDialogItem kDialog411[] = {
    {300, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&No", 14, 18, 24, 10},
    {301, "BUTTON", RESDLG_RADIOBUTTON, "&Yes", 14, 32, 27, 10},
    {302, "BUTTON", RESDLG_RADIOBUTTON, "&Prompt", 14, 46, 41, 10},
    {200, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "N&o", 14, 81, 24, 10},
    {201, "BUTTON", RESDLG_RADIOBUTTON, "Ye&s", 14, 95, 27, 10},
    {202, "BUTTON", RESDLG_RADIOBUTTON, "P&rompt", 14, 109, 41, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&Template search path:", 7, 135, 85, 8},
    {400, "EDIT", RESDLG_EDITTEXT, nullptr, 96, 133, 121, 12},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Overwrite existing files", 7, 7, 210, 55},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Create output directories", 7, 70, 210, 55},
};

// One dialog both shows the dictionary and edits it: name and type in 113 and 114 describe an
// entry, and 111 and 112 add it to the list or remove it. The type comes from a fixed list, the
// name is free. Add is only 27 units wide, so Remove follows at 14 less 7 plus 31, that is 38.
const TResDialogItem kDialog500[] = {
    {100, "SysListView32", RESDLG_LISTVIEW, nullptr, 7, 7, 180, 70},
    {-1, "STATIC", RESDLG_LTEXT, "Name:", 7, 87, 26, 8},
    {113, "EDIT", RESDLG_EDITTEXT, nullptr, 37, 85, 150, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Type:", 7, 107, 22, 8},
    {114, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 33, 105, 154, 12},
    {111, "BUTTON", RESDLG_PUSHBUTTON, "&Add", 7, 125, 27, 14},
    {112, "BUTTON", RESDLG_PUSHBUTTON, "&Remove", 38, 125, 50, 14},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "&OK", 29, 149, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "&Cancel", 83, 149, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 137, 149, 50, 14},
};

// The counterpart of dialogs 143 and 144 for the intake program. Buttons that do the same have the
// same ids in all three, such as 104 for the web and 113 for the dictionary; Analyze (114) is
// found here only. The frame is narrower, 194 units, so the rows break at an inner edge of 194
// instead of 213.
const TResDialogItem kDialog501[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 7, 194, 76},
    {100, "BUTTON", RESDLG_PUSHBUTTON, "&Desktop...", 14, 13, 50, 14},
    {101, "BUTTON", RESDLG_PUSHBUTTON, "&Messages...", 68, 13, 54, 14},
    {114, "BUTTON", RESDLG_PUSHBUTTON, "&Analyze...", 126, 13, 50, 14},
    {104, "BUTTON", RESDLG_PUSHBUTTON, "Generate &Web...", 14, 31, 72, 14},
    {105, "BUTTON", RESDLG_PUSHBUTTON, "&Capture...", 90, 31, 50, 14},
    {106, "BUTTON", RESDLG_PUSHBUTTON, "&Editor...", 144, 31, 50, 14},
    {113, "BUTTON", RESDLG_PUSHBUTTON, "Dictionar&y...", 14, 49, 57, 14},
    {112, "BUTTON", RESDLG_CHECKBOX, "&Update system profile instead of user profile", 14, 67, 175, 10},
    {2, "BUTTON", RESDLG_DEFPUSHBUTTON, "Close", 97, 93, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "Help", 151, 93, 50, 14},
};

// Ids 100, 101, 120 and 121 have the captions they have on page 147, but here all four stand in
// one frame. RESDLG_GROUP on 120 starts the radio set after the two check boxes. The frame is 13 +
// 14 * 4 = 69 high and its right edge at 230 gives the page width of 237.
const TResDialogItem kDialog502[] = {
    {100, "BUTTON", RESDLG_CHECKBOX, "&Save desktop on exit", 14, 18, 91, 10},
    {101, "BUTTON", RESDLG_CHECKBOX, "&Restore desktop on entry", 14, 32, 106, 10},
    {120, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "Sho&w command options (use Shift to bypass)", 14, 46, 181, 10},
    {121, "BUTTON", RESDLG_RADIOBUTTON, "&Bypass command options (use Shift to show options)", 14, 60, 209, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Command quick start", 7, 7, 223, 69},
};

// Two sets of radio buttons: 120 to 122 for how inclusion symbols are read and 110 to 113 for how
// a header's guard is found. The second starts with RESDLG_GROUP on 110, though a list and a check
// box already stand between them. List 104 is indented, 24 against 14, to show that it belongs to
// the buttons above it and is not a setting of its own.
const TResDialogItem kDialog510[] = {
    {120, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "Determine &best match for inclusion symbol", 14, 20, 172, 10},
    {121, "BUTTON", RESDLG_RADIOBUTTON, "&Convert to use a predefined symbol style:", 14, 34, 166, 10},
    {122, "BUTTON", RESDLG_RADIOBUTTON, "&Treat all inclusion symbols like build tags", 14, 48, 163, 10},
    {104, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 24, 62, 186, 12},
    {123, "BUTTON", RESDLG_CHECKBOX, "Do &not convert system include file references", 14, 78, 180, 10},
    {110, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "Detect guard based on &structure", 14, 113, 135, 10},
    {111, "BUTTON", RESDLG_RADIOBUTTON, "Detect guard based on &inclusion symbol style", 14, 127, 181, 10},
    {112, "BUTTON", RESDLG_RADIOBUTTON, "Detect guard based on &position", 14, 141, 129, 10},
    {113, "BUTTON", RESDLG_RADIOBUTTON, "&Files do not contain guards", 14, 155, 114, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Conditional File Inclusion", 7, 7, 210, 87},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Header File Guard Logic", 7, 100, 210, 69},
};

// The star in the caption of 140 holds the place of a project's name and must be replaced before
// the page is shown. Of the seven settings for import, 101 and 102 form a second set of radio
// buttons inside the lower frame. The two lists have ids far apart, 105 for a class that exists
// and 131 for one that does not, so they cannot be reached by counting.
const TResDialogItem kDialog520[] = {
    {140, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Import and add to \"*\" project", 14, 18, 200, 10},
    {141, "BUTTON", RESDLG_RADIOBUTTON, "Import and add to &current project", 14, 32, 139, 10},
    {142, "BUTTON", RESDLG_RADIOBUTTON, "Create &DX file but do not import", 14, 46, 131, 10},
    {100, "BUTTON", RESDLG_CHECKBOX, "Delete DX file &after import", 14, 81, 109, 10},
    {101, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "Always create &new class", 14, 95, 102, 10},
    {102, "BUTTON", RESDLG_RADIOBUTTON, "&Look for class in database", 14, 109, 108, 10},
    {-1, "STATIC", RESDLG_LTEXT, "If class &exists:", 14, 125, 83, 8},
    {105, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 101, 123, 109, 12},
    {-1, "STATIC", RESDLG_LTEXT, "If class does not e&xist:", 14, 141, 83, 8},
    {131, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 101, 139, 109, 12},
    {103, "BUTTON", RESDLG_CHECKBOX, "&Preserve Zorvane class IDs", 14, 155, 111, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Class Foundry", 7, 7, 210, 55},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Class Import Disposition", 7, 70, 210, 101},
};

// Keywords and owner take typed text and start right after their own labels, at 51 and 40, without
// a common left edge; both end at 217. The ids come from two ranges, 151 and 152 for the texts and
// 130 and 132 for the switches, and the switch with the higher id stands first.
const TResDialogItem kDialog521[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Keywords:", 7, 9, 40, 8},
    {151, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 51, 7, 166, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Owner:", 7, 29, 29, 8},
    {152, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 40, 27, 177, 12},
    {132, "BUTTON", RESDLG_CHECKBOX, "&Export as skeleton classes", 7, 47, 109, 10},
    {130, "BUTTON", RESDLG_CHECKBOX, "Use Zorvane &V2.0 DX file format", 7, 65, 131, 10},
};

// Two sets of four with one expression box each: 170 to 173 with box 153 for the source file, 160
// to 163 with box 150 for the header. The box matters only for the last button of its set, the one
// that names an expression. It lies 8 units below its frame and not inside it. A header can follow
// the source file's name, while the source file can also have none.
const TResDialogItem kDialog522[] = {
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Specify names of generated source and header files associated with captured classes.", 7, 7, 220, 16},
    {170, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&None", 14, 42, 33, 10},
    {171, "BUTTON", RESDLG_RADIOBUTTON, "&Derive from class name (*)", 14, 56, 112, 10},
    {172, "BUTTON", RESDLG_RADIOBUTTON, "&Use captured source file name", 14, 70, 126, 10},
    {173, "BUTTON", RESDLG_RADIOBUTTON, "Use &file name expression:", 14, 84, 107, 10},
    {153, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 7, 108, 220, 12},
    {160, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "Derive from &source file name", 14, 139, 119, 10},
    {161, "BUTTON", RESDLG_RADIOBUTTON, "Derive from &class name (*)", 14, 153, 112, 10},
    {162, "BUTTON", RESDLG_RADIOBUTTON, "Use captured &header file name", 14, 167, 127, 10},
    {163, "BUTTON", RESDLG_RADIOBUTTON, "Use file name &expression:", 14, 181, 107, 10},
    {150, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 7, 205, 220, 12},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Source File Name", 7, 31, 220, 69},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Header File Name", 7, 128, 220, 69},
};

// One switch and two explanations. The second text ends the page at 49 + 32 = 81, and 7 more make
// the height of 88, so a longer explanation needs both its own height and that of the page raised.
// The example in it shows that a pair is matched by its name without the extension.
const TResDialogItem kDialog523[] = {
    {180, "BUTTON", RESDLG_CHECKBOX, "&Create function groups for header/source file pairs", 7, 7, 198, 10},
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "This option is useful when capturing C files or C++ files that contain only global items.", 7, 25, 220, 16},
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Fleet Intake will create a Zorvane function group for each header/source file pair.  For example, Matrix.h and Matrix.c would be captured into a function group named Matrix.", 7, 49, 220, 32},
};

// Both sizes are needed because they can differ: with an indent size of 4 and a tab size of 8, one
// tab at the start of a line stands for two levels, and four blanks for one. The template does not
// restrict what is typed into 190 and 191, so the code that reads them has to deal with empty,
// zero or non-numeric text.
const TResDialogItem kDialog524[] = {
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "These options help Zorvane understand the coding style used in the files being analyzed.", 7, 7, 220, 16},
    {-1, "STATIC", RESDLG_LTEXT, "&Indent size:", 7, 33, 45, 8},
    {190, "EDIT", RESDLG_EDITTEXT, nullptr, 56, 31, 171, 12},
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Specifies the size (in characters) of one indentation level used throughout the code.", 7, 51, 220, 16},
    {-1, "STATIC", RESDLG_LTEXT, "&Tab size:", 7, 77, 34, 8},
    {191, "EDIT", RESDLG_EDITTEXT, nullptr, 45, 75, 182, 12},
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Specifies the size of the tab stops (in characters) used throughout the code.", 7, 95, 220, 16},
};

// The button grid uses steps of 57 instead of the usual 54: 149, 206 and 263, a button of 50 and a
// gap of 7. New and Copy stand above the help button in the last column, beside the list that ends
// at 257. ID_HELP reads "Overview" here and in dialogs 601 to 603.
const TResDialogItem kDialog600[] = {
    {100, "SysListView32", RESDLG_LISTVIEW, nullptr, 7, 7, 250, 135},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "&OK", 149, 149, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "&Cancel", 206, 149, 50, 14},
    {112, "BUTTON", RESDLG_PUSHBUTTON, "New...", 263, 7, 50, 14},
    {113, "BUTTON", RESDLG_PUSHBUTTON, "Copy...", 263, 25, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "&Overview", 263, 149, 50, 14},
};

// Name and expression both take typed text and offer earlier entries. The ids 111 and 112 are used
// in dialog 600 and 602 for other controls, 112 being the New button in 600, so they have a
// meaning only together with the dialog. The rows follow each other at 20 units: 7 and 27.
const TResDialogItem kDialog601[] = {
    {-1, "STATIC", RESDLG_LTEXT, "Name:", 7, 9, 26, 8},
    {111, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 37, 7, 150, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Expression:", 7, 29, 44, 8},
    {112, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 55, 27, 132, 12},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "&OK", 29, 49, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "&Cancel", 83, 49, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "&Overview", 137, 49, 50, 14},
};

// Static 111 shows the expression that the listed tags have in common, with "<expr>" as its
// placeholder. The question asks for one preferred tag, so the list's selection at OK has to be
// exactly one row. The first text has room for two lines, 16 units, and the others for one.
const TResDialogItem kDialog602[] = {
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "More than one build tag refers to an equivalent expression.", 7, 7, 219, 16},
    {111, "STATIC", RESDLG_LTEXT, "<expr>", 7, 31, 219, 8},
    {-1, "STATIC", RESDLG_LTEXT, "Please select the preferred build tag.", 7, 47, 219, 8},
    {-1, "STATIC", RESDLG_LTEXT, "Build tags:", 7, 63, 219, 8},
    {100, "SysListView32", RESDLG_LISTVIEW, nullptr, 7, 73, 219, 70},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "&OK", 68, 153, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "&Cancel", 122, 153, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "&Overview", 176, 153, 50, 14},
};

// The list comes from the data files that exist; there is no button here to add one. As in 602 the
// answer is one row of list 100. List and texts are 185 units wide, so the dialog is 199, and the
// button row is set from the right edge at 192: 142, 88 and 34.
const TResDialogItem kDialog603[] = {
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Select a data file in which to store new build tags.", 7, 7, 185, 16},
    {-1, "STATIC", RESDLG_LTEXT, "Build tag data files:", 7, 31, 185, 8},
    {100, "SysListView32", RESDLG_LISTVIEW, nullptr, 7, 41, 185, 70},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "&OK", 34, 121, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "&Cancel", 88, 121, 50, 14},
    {ID_HELP, "BUTTON", RESDLG_PUSHBUTTON, "&Overview", 142, 121, 50, 14},
};

// The list is high enough for two rows of large icons with their two-line
// labels whole; the wizard's description has seven lines (the longest of
// the standard wizards' takes them), the banner (200 x 24 pixels) under it.
const TResDialogItem kDialog700[] = {
    {100, "SysListView32", RESDLG_LISTVIEW, nullptr, 7, 7, 210, 84},
    {110, "STATIC", RESDLG_LTEXT, "<view mode buttons>", 7, 94, 210, 8},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Description", 7, 106, 210, 74},
    {112, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, nullptr, 14, 117, 196, 58},
    {111, "STATIC", RESDLG_LTEXT, nullptr, 7, 184, 210, 16},
};

// The frame holds one row packed with gaps of 4: box 14 to 60, browse button 64 to 84, Options 88
// to 138 and About 142 to 192. The box is short for a path, but it takes typed text, and button
// 101 is the other way to fill it. OK and Cancel come before Options and About in the template
// although they stand below them.
const TResDialogItem kDialog850[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, "DX file", 7, 7, 192, 31},
    {103, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 14, 18, 46, 12},
    {101, "BUTTON", RESDLG_PUSHBUTTON, "...", 64, 17, 20, 14},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 95, 48, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 149, 48, 50, 14},
    {102, "BUTTON", RESDLG_PUSHBUTTON, "&Options...", 88, 17, 50, 14},
    {104, "BUTTON", RESDLG_PUSHBUTTON, "&About...", 142, 17, 50, 14},
};

// Update keeps a site that exists and Replace starts it over, so 204 and 205 exclude each other;
// browser box 206 in the same frame is independent. The directory box ends at 186 to leave room
// for the button at 190, and the start page uses the full width to 210. The ids from 201 on differ
// from those of pages 852 to 854, which start at 401, 501 and 301.
const TResDialogItem kDialog851[] = {
    {-1, "STATIC", RESDLG_LTEXT, "Web site &directory:", 14, 20, 71, 8},
    {201, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 89, 18, 97, 12},
    {202, "BUTTON", RESDLG_PUSHBUTTON, "...", 190, 17, 20, 14},
    {-1, "STATIC", RESDLG_LTEXT, "Default &start page:", 14, 38, 71, 8},
    {203, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 89, 36, 121, 12},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Publishing options", 7, 62, 210, 55},
    {204, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Update web site", 14, 75, 74, 10},
    {205, "BUTTON", RESDLG_RADIOBUTTON, "&Replace web site", 14, 89, 76, 10},
    {206, "BUTTON", RESDLG_CHECKBOX, "Invoke &browser on generated web", 14, 103, 139, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 7, 210, 47},
};

// The same eight choices as page 113, with the same captions and rectangles, for the web instead
// of a help file. The ids are those of page 113 plus 301: 100 becomes 401 and 107 becomes 408.
// Code for one page can serve the other only if it adds that offset.
const TResDialogItem kDialog852[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, "Include documentation for", 7, 7, 210, 125},
    {401, "BUTTON", RESDLG_CHECKBOX, "&Public members", 14, 18, 73, 10},
    {402, "BUTTON", RESDLG_CHECKBOX, "P&rotected members", 14, 32, 87, 10},
    {403, "BUTTON", RESDLG_CHECKBOX, "Pri&vate members", 14, 46, 76, 10},
    {404, "BUTTON", RESDLG_CHECKBOX, "&Implementation details", 14, 60, 99, 10},
    {405, "BUTTON", RESDLG_CHECKBOX, "&Modification history comments", 14, 74, 126, 10},
    {406, "BUTTON", RESDLG_CHECKBOX, "&Custom code blocks", 14, 88, 88, 10},
    {407, "BUTTON", RESDLG_CHECKBOX, "&Function body source code", 14, 102, 114, 10},
    {408, "BUTTON", RESDLG_CHECKBOX, "&Documentation options in effect", 14, 116, 132, 10},
};

// The note gives the rule that the template cannot enforce: a web that is updated should keep the
// node size it was made with. It matters together with the Update choice, 204 on page 851. The
// sizes are one set, 501 to 503, from large to small, so a larger id means a smaller node.
const TResDialogItem kDialog853[] = {
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "The generated web site contains pages that show an inheritance chart for each class.  The following buttons control the size of icons used in the chart.", 7, 7, 234, 24},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Node size", 7, 35, 234, 55},
    {501, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Large", 14, 48, 35, 10},
    {502, "BUTTON", RESDLG_RADIOBUTTON, "&Medium", 14, 62, 44, 10},
    {503, "BUTTON", RESDLG_RADIOBUTTON, "&Small", 14, 76, 34, 10},
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Note:  If you are updating an existing web, you should use the same size that you used previously.", 7, 96, 234, 16},
};

// Six templates in rows 16 units apart; row n, counted from 0, has id 301 + n at y = 13 + 16n, so
// the missing-class page, n = 5, is 306 at 93. The regular numbering allows a loop over all six.
// All boxes start at 90, after a label column as wide as the longest label, and end at 210.
const TResDialogItem kDialog854[] = {
    {-1, "BUTTON", RESDLG_GROUPBOX, nullptr, 7, 7, 210, 104},
    {-1, "STATIC", RESDLG_LTEXT, "&Style sheet:", 14, 15, 72, 8},
    {301, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 90, 13, 120, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Home page:", 14, 31, 72, 8},
    {302, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 90, 29, 120, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Page footer:", 14, 47, 72, 8},
    {303, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 90, 45, 120, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&About page:", 14, 63, 72, 8},
    {304, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 90, 61, 120, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Frame:", 14, 79, 72, 8},
    {305, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 90, 77, 120, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Missing class page:", 14, 95, 72, 8},
    {306, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 90, 93, 120, 12},
};

// clang-format on

}  // namespace

// Ties each template to its id, caption, flags, size and item count. A new dialog needs its item
// array above and a row here, before the row of zeros that marks the end; std::size keeps the
// count right when items are added, but width and height have to be adjusted by hand. They are
// usually the outermost edge plus 7: dialog 251's button row ends at 187 and 72, which gives 194
// by 79. Captions such as "General" recur on many pages, so only the id identifies one. Where the
// caption is nullptr, the code that opens the dialog supplies it.
const TResDialog kDialogs[] = {
    {103, "Input", 0, 194, 98, kDialog103, std::size(kDialog103)},
    {104, "Change Directory", 0, 226, 260, kDialog104, std::size(kDialog104)},
    {105, "About", 0, 221, 128, kDialog105, std::size(kDialog105)},
    {107, "Zorvane System Information", RESDLG_CHILD, 224, 169, kDialog107, std::size(kDialog107)},
    {108, nullptr, 0, 194, 58, kDialog108, std::size(kDialog108)},
    {109, nullptr, 0, 194, 86, kDialog109, std::size(kDialog109)},
    {110, nullptr, 0, 194, 114, kDialog110, std::size(kDialog110)},
    {111, "General", RESDLG_CHILD, 224, 146, kDialog111, std::size(kDialog111)},
    {112, "Files", RESDLG_CHILD, 444, 132, kDialog112, std::size(kDialog112)},
    {113, "Filters", RESDLG_CHILD, 224, 139, kDialog113, std::size(kDialog113)},
    {114, "Fonts", RESDLG_CHILD, 231, 108, kDialog114, std::size(kDialog114)},
    {115, "Topic", RESDLG_CHILD, 224, 91, kDialog115, std::size(kDialog115)},
    {116, "General", RESDLG_CHILD, 248, 157, kDialog116, std::size(kDialog116)},
    {117, "Style", RESDLG_CHILD, 444, 140, kDialog117, std::size(kDialog117)},
    {118, "Comments", RESDLG_CHILD, 251, 181, kDialog118, std::size(kDialog118)},
    {119, "Files", RESDLG_CHILD, 444, 132, kDialog119, std::size(kDialog119)},
    {120, "Include Files", RESDLG_CHILD, 444, 158, kDialog120, std::size(kDialog120)},
    {121, "Class Filters", 0, 384, 223, kDialog121, std::size(kDialog121)},
    {122, "Open Classes", 0, 194, 179, kDialog122, std::size(kDialog122)},
    {123, "Select Class", 0, 210, 135, kDialog123, std::size(kDialog123)},
    {124, "Summary", RESDLG_CHILD, 444, 192, kDialog124, std::size(kDialog124)},
    {125, nullptr, RESDLG_CHILD, 224, 54, kDialog125, std::size(kDialog125)},
    {126, "General", RESDLG_CHILD, 444, 152, kDialog126, std::size(kDialog126)},
    {127, "Configure", RESDLG_CHILD, 224, 154, kDialog127, std::size(kDialog127)},
    {128, "General", RESDLG_CHILD, 224, 160, kDialog128, std::size(kDialog128)},
    {129, "General", RESDLG_CHILD, 224, 147, kDialog129, std::size(kDialog129)},
    {130, "General", RESDLG_CHILD, 224, 131, kDialog130, std::size(kDialog130)},
    {131, "General", RESDLG_CHILD, 224, 90, kDialog131, std::size(kDialog131)},
    {132, "Search", RESDLG_CHILD, 224, 186, kDialog132, std::size(kDialog132)},
    {133, "General", RESDLG_CHILD, 224, 122, kDialog133, std::size(kDialog133)},
    {134, "General", RESDLG_CHILD, 224, 97, kDialog134, std::size(kDialog134)},
    {135, "General", RESDLG_CHILD, 224, 69, kDialog135, std::size(kDialog135)},
    {136, "DX File", RESDLG_CHILD, 224, 170, kDialog136, std::size(kDialog136)},
    {137, "Code Analysis Results", 0, 200, 148, kDialog137, std::size(kDialog137)},
    {138, "General", RESDLG_CHILD, 474, 138, kDialog138, std::size(kDialog138)},
    {139, "Zorvane Error", 0, 221, 116, kDialog139, std::size(kDialog139)},
    {140, "Zorvane Warning", 0, 226, 132, kDialog140, std::size(kDialog140)},
    {141, "Zorvane Information", 0, 221, 116, kDialog141, std::size(kDialog141)},
    {142, "General", RESDLG_CHILD, 250, 129, kDialog142, std::size(kDialog142)},
    {143, "Class Composer Preferences", 0, 227, 114, kDialog143, std::size(kDialog143)},
    {144, "Class Foundry Preferences", 0, 227, 150, kDialog144, std::size(kDialog144)},
    {145, "General", RESDLG_CHILD, 224, 109, kDialog145, std::size(kDialog145)},
    {146, "Advanced", RESDLG_CHILD, 237, 132, kDialog146, std::size(kDialog146)},
    {147, "General", RESDLG_CHILD, 237, 97, kDialog147, std::size(kDialog147)},
    {148, "MemCheck", RESDLG_CHILD, 248, 110, kDialog148, std::size(kDialog148)},
    {201, "General", RESDLG_CHILD, 224, 226, kDialog201, std::size(kDialog201)},
    {202, "General", RESDLG_CHILD, 224, 131, kDialog202, std::size(kDialog202)},
    {203, "MFC", RESDLG_CHILD, 234, 141, kDialog203, std::size(kDialog203)},
    {204, "OWL", RESDLG_CHILD, 224, 113, kDialog204, std::size(kDialog204)},
    {205, "General", RESDLG_CHILD, 224, 78, kDialog205, std::size(kDialog205)},
    {206, "General", RESDLG_CHILD, 224, 147, kDialog206, std::size(kDialog206)},
    {207, "General", RESDLG_CHILD, 224, 165, kDialog207, std::size(kDialog207)},
    {208, "General", RESDLG_CHILD, 224, 114, kDialog208, std::size(kDialog208)},
    {210, "General", RESDLG_CHILD, 224, 78, kDialog210, std::size(kDialog210)},
    {211, "General", RESDLG_CHILD, 224, 102, kDialog211, std::size(kDialog211)},
    {212, "General", RESDLG_CHILD, 224, 78, kDialog212, std::size(kDialog212)},
    {213, "General", RESDLG_CHILD, 224, 78, kDialog213, std::size(kDialog213)},
    {214, "MFC", RESDLG_CHILD, 224, 69, kDialog214, std::size(kDialog214)},
    {215, "MFC", RESDLG_CHILD, 224, 69, kDialog215, std::size(kDialog215)},
    {220, "General", RESDLG_CHILD, 444, 172, kDialog220, std::size(kDialog220)},
    {221, "General", RESDLG_CHILD, 224, 219, kDialog221, std::size(kDialog221)},
    {222, "General", RESDLG_CHILD, 444, 145, kDialog222, std::size(kDialog222)},
    {223, "General", RESDLG_CHILD, 444, 172, kDialog223, std::size(kDialog223)},
    {224, "General", RESDLG_CHILD, 224, 204, kDialog224, std::size(kDialog224)},
    {225, "General", RESDLG_CHILD, 224, 186, kDialog225, std::size(kDialog225)},
    {230, "General", RESDLG_CHILD, 269, 80, kDialog230, std::size(kDialog230)},
    {231, "General", RESDLG_CHILD, 224, 101, kDialog231, std::size(kDialog231)},
    {235, "General", RESDLG_CHILD, 234, 116, kDialog235, std::size(kDialog235)},
    {236, "General", RESDLG_CHILD, 234, 116, kDialog236, std::size(kDialog236)},
    {237, "General", RESDLG_CHILD, 224, 58, kDialog237, std::size(kDialog237)},
    {238, "General", RESDLG_CHILD, 224, 58, kDialog238, std::size(kDialog238)},
    {239, "General", RESDLG_CHILD, 224, 58, kDialog239, std::size(kDialog239)},
    {240, "General", RESDLG_CHILD, 224, 58, kDialog240, std::size(kDialog240)},
    {241, "General", RESDLG_CHILD, 224, 58, kDialog241, std::size(kDialog241)},
    {249, "Build Tag", RESDLG_CHILD, 224, 157, kDialog249, std::size(kDialog249)},
    {251, "New Include File", 0, 194, 79, kDialog251, std::size(kDialog251)},
    {252, "Custom Code", 0, 194, 196, kDialog252, std::size(kDialog252)},
    {253, "General Information", 0, 194, 144, kDialog253, std::size(kDialog253)},
    {270, "Select", 0, 194, 120, kDialog270, std::size(kDialog270)},
    {271, "Select", 0, 194, 138, kDialog271, std::size(kDialog271)},
    {272, "Synchronize Changes", 0, 275, 190, kDialog272, std::size(kDialog272)},
    {280, "Message Parameter Wizard", 0, 194, 222, kDialog280, std::size(kDialog280)},
    {300, "Zorvane Databases", 0, 254, 221, kDialog300, std::size(kDialog300)},
    {301, "Alias Properties", 0, 254, 110, kDialog301, std::size(kDialog301)},
    {302, "New Alias Setting", 0, 194, 79, kDialog302, std::size(kDialog302)},
    {303, "Zorvane Database Configuration Utility", 0, 313, 123, kDialog303, std::size(kDialog303)},
    {304, "Zorvane Database Table Operations", 0, 194, 155, kDialog304, std::size(kDialog304)},
    {305, "Confirm Delete", 0, 303, 124, kDialog305, std::size(kDialog305)},
    {310, "Zorvane File Type Registration", 0, 265, 205, kDialog310, std::size(kDialog310)},
    {400, "Auxiliary File Generator", RESDLG_CHILD, 321, 154, kDialog400, std::size(kDialog400)},
    {401, "Advanced Options", RESDLG_CHILD, 321, 154, kDialog401, std::size(kDialog401)},
    {402, "Template Selection", RESDLG_CHILD, 311, 154, kDialog402, std::size(kDialog402)},
    {404, "Generate Files", RESDLG_CHILD, 311, 154, kDialog404, std::size(kDialog404)},
    {410, "General", RESDLG_CHILD, 224, 92, kDialog410, std::size(kDialog410)},
    {411, "Files", RESDLG_CHILD, 224, 152, kDialog411, std::size(kDialog411)},
    {500, "Edit Capture Dictionary", 0, 194, 170, kDialog500, std::size(kDialog500)},
    {501, "Fleet Intake Preferences", 0, 208, 114, kDialog501, std::size(kDialog501)},
    {502, "General", RESDLG_CHILD, 237, 83, kDialog502, std::size(kDialog502)},
    {510, "Preprocessor", RESDLG_CHILD, 224, 196, kDialog510, std::size(kDialog510)},
    {520, "Import", RESDLG_CHILD, 224, 178, kDialog520, std::size(kDialog520)},
    {521, "Export", RESDLG_CHILD, 224, 82, kDialog521, std::size(kDialog521)},
    {522, "Files", RESDLG_CHILD, 234, 224, kDialog522, std::size(kDialog522)},
    {523, "Globals", RESDLG_CHILD, 234, 88, kDialog523, std::size(kDialog523)},
    {524, "Style", RESDLG_CHILD, 234, 118, kDialog524, std::size(kDialog524)},
    {600, "Select Build Tag", 0, 320, 170, kDialog600, std::size(kDialog600)},
    {601, "Build Tag Properties", 0, 194, 70, kDialog601, std::size(kDialog601)},
    {602, "Select Build Tag", 0, 233, 174, kDialog602, std::size(kDialog602)},
    {603, "Select Build Tag Data File", 0, 199, 142, kDialog603, std::size(kDialog603)},
    {700, "<category>", RESDLG_CHILD, 224, 203, kDialog700, std::size(kDialog700)},
    {850, "Zorvane DX to Web Generator", 0, 206, 69, kDialog850, std::size(kDialog850)},
    {851, "General", RESDLG_CHILD, 224, 119, kDialog851, std::size(kDialog851)},
    {852, "Filters", RESDLG_CHILD, 224, 139, kDialog852, std::size(kDialog852)},
    {853, "Hierarchy", RESDLG_CHILD, 248, 133, kDialog853, std::size(kDialog853)},
    {854, "Templates", RESDLG_CHILD, 224, 118, kDialog854, std::size(kDialog854)},
    {0, nullptr, 0, 0, 0, nullptr, 0},
};

}  // namespace uiassets
