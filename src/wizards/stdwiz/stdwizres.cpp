// The resource tables of the standard wizard module: its icons and the
// pictures of its pages, drawn by the compiler from a few shapes and
// colours, and the dialog templates of its pages.
#include <cstdint>
#include <iterator>

#include "platform/icon.h"
#include "platform/restables.h"
#include "wizards/stdwiz/stdwizres.h"

namespace {

// ---- Icons: a framed tile in the category's colour with its mark.

enum TMark { MarkBox, MarkBars, MarkDiamond, MarkEmpty };

// Fill and Mark are template arguments, so each icon is a type of its own, and its pixels are
// computed at compile time when the object is declared constexpr. Pixel decides by layers: margin,
// frame, then the mark or the fill.
template <std::uint32_t Fill, TMark Mark> struct TIconArt {
    // Rows run from the top down, unlike those of the pictures below: pixel (5, 3) is element 3 *
    // 32 + 5 = 101.
    std::uint32_t argb[32 * 32];
    constexpr TIconArt() : argb()
    {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                argb[y * 32 + x] = Pixel(x, y);
    }
    static constexpr std::uint32_t Pixel(int x, int y)
    {
        const std::uint32_t frame = 0xFF203040;
        const std::uint32_t ink = 0xFFFFFFFF;
        // The order of the tests matters. This one takes the two outer pixels on every side, so
        // that the frame runs from 2 to 29. Tested the other way round, the frame lines would
        // reach the icon's edge.
        if (x < 2 || y < 2 || x > 29 || y > 29)
            return 0;  // transparent margin
        if (x == 2 || y == 2 || x == 29 || y == 29)
            return frame;
        // Fill is given as RGB without alpha, so the opaque alpha byte is added here: 0x3A6FB0
        // becomes 0xFF3A6FB0. Without it the tile would have alpha 0 like the margin.
        return InMark(x, y) ? ink : (0xFF000000 | Fill);
    }
    static constexpr bool InMark(int x, int y)
    {
        switch (Mark) {
        case MarkBox:
            // A 14 by 14 square with sides two pixels thick, 9 to 10 and 21 to 22, and a one-pixel
            // line across it at y = 15.
            return x >= 9 && x <= 22 && y >= 9 && y <= 22 && (x <= 10 || x >= 21 || y <= 10 || y >= 21 || y == 15);
        case MarkBars:
            // Three bars, each 16 pixels wide and 2 high. They start at y = 9, 15 and 21, which
            // leaves four empty rows between one and the next.
            return x >= 8 && x <= 23 && (y == 9 || y == 10 || y == 15 || y == 16 || y == 21 || y == 22);
        case MarkDiamond:
            // The middle of a 32-pixel side lies between pixels 15 and 16, so both count as
            // distance 0 and the shape is symmetric. In row 15 the sum stays within 8 from x = 7
            // to x = 24; in row 7 only x = 15 and 16 remain.
            return (x > 15 ? x - 16 : 15 - x) + (y > 15 ? y - 16 : 15 - y) <= 8;
        case MarkEmpty:
            // The square of MarkBox without its middle line; a change of its size has to be made
            // in both cases.
            return x >= 9 && x <= 22 && y >= 9 && y <= 22 && (x <= 10 || x >= 21 || y <= 10 || y >= 21);
        }
        return false;
    }
};

constexpr TIconArt<0x3A6FB0, MarkBars> kMembersIcon;
constexpr TIconArt<0x2E8B57, MarkBox> kObjectsIcon;
constexpr TIconArt<0xB0572E, MarkDiamond> kPatternsIcon;
constexpr TIconArt<0x7A8A9A, MarkEmpty> kEmptyClassIcon;

// The entry with id 0 closes the table. Width and height are written out by hand and must agree
// with the 32 by 32 array of TIconArt.
const TResIconEntry kIcons[] = {
    {IDI_STDWIZ_MEMBERS, 32, 32, kMembersIcon.argb},
    {IDI_STDWIZ_OBJECTS, 32, 32, kObjectsIcon.argb},
    {IDI_STDWIZ_PATTERNS, 32, 32, kPatternsIcon.argb},
    {IDI_STDWIZ_EMPTYCLASS, 32, 32, kEmptyClassIcon.argb},
    {0, 0, 0, nullptr},
};

// ---- Pictures: 8-bit bitmaps over one palette, a gradient band with a
// motif per picture, so that the pages of the wizards tell apart.

// Eight blues for the band, then white, rose, amber, green and ink.
// clang-format off
const std::uint32_t kPalette[] = {
    0xF4F6FA, 0xDDE6F2, 0xB9CDE6, 0x8FB0D8, 0x6A93C8, 0x4E78B0, 0x3A5E90, 0x2A4670,
    0xFFFFFF, 0xE0567F, 0xF0B040, 0x2E8B57, 0x203040,
};
// clang-format on
constexpr int kPaletteSize = static_cast<int>(std::size(kPalette));
// Indices into kPalette, after the eight band blues 0 to 7. The numbers follow the order of the
// palette, so a colour inserted before them would shift what they stand for: Ink, 12, must remain
// the index of 0x203040.
enum : std::uint8_t { White = 8, Rose = 9, Amber = 10, Green = 11, Ink = 12 };

// Windows stores the rows of a bitmap in multiples of four bytes. At one byte per pixel a row of
// 136 needs no padding; a width such as 138 would need two more bytes per row, which `bits` does
// not provide.
constexpr int kPictureWidth = 136;

// Computed like the icons, but holding palette indices instead of colours. The motif is drawn over
// the band, and the same formulas serve heights 40 and 60.
template <int Height, int Motif> struct TPictureArt {
    std::uint8_t bits[kPictureWidth * Height];
    // For a picture 60 rows high, the top left pixel (0, 0) goes to element 59 * 136 = 8024, the
    // start of the last stored row, and y = 59 fills the first 136 bytes.
    constexpr TPictureArt() : bits()
    {
        // Rows are stored bottom-up.
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                bits[(Height - 1 - y) * kPictureWidth + x] = Pixel(x, y);
    }
    static constexpr std::uint8_t Pixel(int x, int y)
    {
        // The value 0 can mean "no motif here" because the motif draws with indices 9 to 12 only.
        // A motif in palette colour 0 would vanish behind the band.
        const std::uint8_t mark = MotifPixel(x, y);
        if (mark != 0)
            return mark;
        // Gives band colours 0 to 7 along the diagonal. At height 60 the divisor is 196: x + y =
        // 24 gives 192 / 196 = 0, 25 gives 200 / 196 = 1, and the bottom right corner gives 194 *
        // 8 / 196 = 7. As x + y stays below width plus height, 8, the first index after the blues,
        // cannot come out.
        return static_cast<std::uint8_t>((x + y) * 8 / (kPictureWidth + Height));
    }
    // Motif n: n small squares in a row, in alternating colours, below a
    // line; 0 is a plain band.
    static constexpr std::uint8_t MotifPixel(int x, int y)
    {
        if (Motif == 0)
            return 0;
        // Draws one row of ink over the full width: row 15 at height 60, row 10 at height 40. The
        // squares start lower, at row 24 or 14, so the two do not meet.
        if (y == Height / 4)
            return Ink;
        const int top = Height / 2 - 6;
        if (y < top || y >= top + 12)
            return 0;
        // Squares are 12 wide with a gap of 4. With Motif 8 the last starts at 10 + 7 * 16 = 122
        // and ends at 133, inside the width of 136; a ninth would start at 138 and not be seen.
        for (int i = 0; i < Motif; ++i) {
            const int left = 10 + i * 16;
            if (x >= left && x < left + 12)
                return i % 3 == 0 ? Rose : i % 3 == 1 ? Amber : Green;
        }
        return 0;
    }
};

constexpr TPictureArt<40, 0> kBanner;
constexpr TPictureArt<60, 1> kCast;
constexpr TPictureArt<60, 2> kComparison;
constexpr TPictureArt<60, 3> kConcrete;
constexpr TPictureArt<60, 4> kMemberFn;
constexpr TPictureArt<60, 5> kGlobalFn;
constexpr TPictureArt<60, 6> kProperty;
constexpr TPictureArt<60, 7> kNewObject;
// The motifs 1 to 4 come again from here: kOwnedObject has the same template arguments as kCast
// and so the same pixels, though in an array of its own. The same holds for kPrototype and
// kComparison, kSingleton and kConcrete, kSingletonEx and kMemberFn.
constexpr TPictureArt<60, 1> kOwnedObject;
constexpr TPictureArt<60, 2> kPrototype;
constexpr TPictureArt<60, 3> kSingleton;
constexpr TPictureArt<60, 4> kSingletonEx;
constexpr TPictureArt<40, 1> kMembers;
constexpr TPictureArt<40, 2> kObjects;
constexpr TPictureArt<40, 3> kPatterns;
constexpr TPictureArt<60, 8> kFinish;

// A pixel is one byte, so the size of `bits` divided by the width is the height: 8160 / 136 = 60,
// or 5440 / 136 = 40. The macro needs the art object itself, since sizeof on a pointer would not
// give the array's size.
#define STDWIZ_PICTURE(id, art)                                                                                        \
    {                                                                                                                  \
        id, kPictureWidth, sizeof(art.bits) / kPictureWidth, 8, kPaletteSize, kPalette, art.bits                       \
    }
const TResBitmap kBitmaps[] = {
    STDWIZ_PICTURE(IDB_STDWIZ_BANNER, kBanner),
    STDWIZ_PICTURE(IDB_STDWIZ_COMPARISON, kComparison),
    STDWIZ_PICTURE(IDB_STDWIZ_CONCRETE, kConcrete),
    STDWIZ_PICTURE(IDB_STDWIZ_CAST, kCast),
    STDWIZ_PICTURE(IDB_STDWIZ_MEMBERFN, kMemberFn),
    STDWIZ_PICTURE(IDB_STDWIZ_NEWOBJECT, kNewObject),
    STDWIZ_PICTURE(IDB_STDWIZ_OWNEDOBJECT, kOwnedObject),
    STDWIZ_PICTURE(IDB_STDWIZ_PROPERTY, kProperty),
    STDWIZ_PICTURE(IDB_STDWIZ_PROTOTYPE, kPrototype),
    STDWIZ_PICTURE(IDB_STDWIZ_SINGLETON, kSingleton),
    STDWIZ_PICTURE(IDB_STDWIZ_SINGLETONEX, kSingletonEx),
    STDWIZ_PICTURE(IDB_STDWIZ_MEMBERS, kMembers),
    STDWIZ_PICTURE(IDB_STDWIZ_OBJECTS, kObjects),
    STDWIZ_PICTURE(IDB_STDWIZ_PATTERNS, kPatterns),
    STDWIZ_PICTURE(IDB_STDWIZ_FINISH, kFinish),
    STDWIZ_PICTURE(IDB_STDWIZ_GLOBALFN, kGlobalFn),
    {0, 0, 0, 0, 0, nullptr, nullptr},
};
#undef STDWIZ_PICTURE

// ---- Page dialogs: 270 by 140 dialog units; pages with pictures keep
// their controls right of x = 99.

// clang-format off
const TResDialogItem kFinishItems[] = {
    {IDC_STDWIZ_SUMMARY, "EDIT", RESDLG_EDITTEXT | RESDLG_MULTILINE | RESDLG_READONLY, nullptr, 102, 7, 161, 126},
};
// The labels have id -1, as no code looks them up by id. In a Windows dialog the mnemonic of a
// static label moves the focus to the control after it, so each label must stay right before the
// list or edit it names.
const TResDialogItem kConfigItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "Configuration &variables:", 102, 7, 161, 8},
    {IDC_STDWIZ_CONFIG_LIST, "LISTBOX", RESDLG_LISTBOX | RESDLG_SORT, nullptr, 102, 17, 161, 70},
    {-1, "STATIC", RESDLG_LTEXT, "Current &setting of selected variable:", 102, 92, 161, 8},
    {IDC_STDWIZ_CONFIG_VALUE, "EDIT", RESDLG_EDITTEXT, nullptr, 102, 102, 161, 12},
    {IDC_STDWIZ_CONFIG_RESET, "BUTTON", RESDLG_PUSHBUTTON, "&Reset All", 213, 119, 50, 14},
};
// Both columns end at the same right edge, 102 + 161 = 263 for the check boxes and 155 + 108 = 263
// for the name and type edits, which leaves a margin of 7 in the 270. Labels start two units lower
// than their edits, so that the texts line up.
const TResDialogItem kPropertyItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Name:", 102, 9, 50, 8},
    {IDC_STDWIZ_NAME, "EDIT", RESDLG_EDITTEXT, nullptr, 155, 7, 108, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Type:", 102, 25, 50, 8},
    {IDC_STDWIZ_TYPE, "EDIT", RESDLG_EDITTEXT, nullptr, 155, 23, 108, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Prefix:", 102, 41, 50, 8},
    {IDC_STDWIZ_PREFIX, "EDIT", RESDLG_EDITTEXT, nullptr, 155, 39, 24, 12},
    {-1, "STATIC", RESDLG_LTEXT, "(for Hungarian notation)", 183, 41, 80, 8},
    {IDC_STDWIZ_FDATA, "BUTTON", RESDLG_CHECKBOX, "Create &data member", 102, 60, 161, 10},
    {IDC_STDWIZ_FGET, "BUTTON", RESDLG_CHECKBOX, "Create &get (accessor) method", 102, 74, 161, 10},
    {IDC_STDWIZ_FSET, "BUTTON", RESDLG_CHECKBOX, "Create &set (mutator) method", 102, 88, 161, 10},
    {IDC_STDWIZ_FCONFIG, "BUTTON", RESDLG_CHECKBOX, "Show &advanced configuration options", 102, 118, 161, 10},
};
// Mnemonics must differ within a dialog: "D&efault" marks its second letter because D already
// belongs to "&Declaration".
const TResDialogItem kPropertyDataItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Name", 102, 9, 60, 8},
    {IDC_STDWIZ_DATANAME, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 7, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Declaration:", 102, 25, 60, 8},
    {IDC_STDWIZ_DATADECL, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 23, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Line comment:", 102, 41, 60, 8},
    {IDC_STDWIZ_DATACOMMENT, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 39, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT, "D&efault initialization parameter:", 102, 57, 161, 8},
    {IDC_STDWIZ_DATAINIT, "EDIT", RESDLG_EDITTEXT, nullptr, 102, 67, 161, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Access:", 102, 89, 60, 8},
    {IDC_STDWIZ_ACCESS, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 165, 87, 98, 12},
};
// Ids such as IDC_STDWIZ_NAME and IDC_STDWIZ_ACCESS come back in other dialogs. They need to be
// unique only within one template; the binding table of the page decides which variable they mean.
const TResDialogItem kPropertyGetItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Method name:", 102, 9, 60, 8},
    {IDC_STDWIZ_NAME, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 7, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Return type:", 102, 25, 60, 8},
    {IDC_STDWIZ_RETURNTYPE, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 23, 98, 12},
    {IDC_STDWIZ_VIRTUAL, "BUTTON", RESDLG_CHECKBOX, "&Virtual", 102, 44, 60, 10},
    {IDC_STDWIZ_INLINE, "BUTTON", RESDLG_CHECKBOX, "&Inline", 102, 58, 60, 10},
    {IDC_STDWIZ_CONST, "BUTTON", RESDLG_CHECKBOX, "&Const", 102, 72, 60, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&Access:", 102, 91, 60, 8},
    {IDC_STDWIZ_ACCESS, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 165, 89, 98, 12},
};
// The parameter labels are 75 wide, up to 102 + 75 = 177, so their edits begin at 180 and are 83
// wide to keep the right edge at 263.
const TResDialogItem kPropertySetItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Method name:", 102, 9, 60, 8},
    {IDC_STDWIZ_NAME, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 7, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Parameter name", 102, 25, 75, 8},
    {IDC_STDWIZ_SETPARMNAME, "EDIT", RESDLG_EDITTEXT, nullptr, 180, 23, 83, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Parameter &declaration:", 102, 41, 75, 8},
    {IDC_STDWIZ_SETPARMDECL, "EDIT", RESDLG_EDITTEXT, nullptr, 180, 39, 83, 12},
    {IDC_STDWIZ_VIRTUAL, "BUTTON", RESDLG_CHECKBOX, "&Virtual", 102, 60, 60, 10},
    {IDC_STDWIZ_INLINE, "BUTTON", RESDLG_CHECKBOX, "&Inline", 102, 74, 60, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&Access:", 102, 93, 60, 8},
    {IDC_STDWIZ_ACCESS, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 165, 91, 98, 12},
};
// A grid: the rows at y = 38, 52 and 66 hold one operator each, and the boxes at x = 200 and 234
// stand under the headings Inline and Const, so they need no caption. CStdIdiomPage enables a
// row's two small boxes only while its operator box is ticked. The multiline style lets the last
// caption break at its newline.
const TResDialogItem kComparisonItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Semantic idiom:", 102, 9, 60, 8},
    {IDC_STDWIZ_IDIOM, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 165, 7, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Inline", 196, 26, 30, 8},
    {-1, "STATIC", RESDLG_LTEXT, "Const", 230, 26, 30, 8},
    {IDC_STDWIZ_OPEQUAL, "BUTTON", RESDLG_CHECKBOX, "&Equals (==)", 102, 38, 90, 10},
    {IDC_STDWIZ_OPEQUAL_INLINE, "BUTTON", RESDLG_CHECKBOX, nullptr, 200, 38, 10, 10},
    {IDC_STDWIZ_OPEQUAL_CONST, "BUTTON", RESDLG_CHECKBOX, nullptr, 234, 38, 10, 10},
    {IDC_STDWIZ_OPLESS, "BUTTON", RESDLG_CHECKBOX, "&Less than (<)", 102, 52, 90, 10},
    {IDC_STDWIZ_OPLESS_INLINE, "BUTTON", RESDLG_CHECKBOX, nullptr, 200, 52, 10, 10},
    {IDC_STDWIZ_OPLESS_CONST, "BUTTON", RESDLG_CHECKBOX, nullptr, 234, 52, 10, 10},
    {IDC_STDWIZ_OPGREATER, "BUTTON", RESDLG_CHECKBOX, "&Greater than (>)", 102, 66, 90, 10},
    {IDC_STDWIZ_OPGREATER_INLINE, "BUTTON", RESDLG_CHECKBOX, nullptr, 200, 66, 10, 10},
    {IDC_STDWIZ_OPGREATER_CONST, "BUTTON", RESDLG_CHECKBOX, nullptr, 234, 66, 10, 10},
    {IDC_STDWIZ_INLINE_COMPLEMENTARY, "BUTTON", RESDLG_CHECKBOX | RESDLG_MULTILINE,
     "&Inline complementary operators\n(e.g., generate an inline operator != if operator == is specified.)",
     102, 90, 161, 24},
};
// The brackets around "Disabled" are split: a static text opens them and the caption of the check
// box closes them, so the two must move together. The copy constructor box uses IDC_STDWIZ_DEFINE,
// the id that the constructor pages give to their "define" box; kStdConcreteBindings binds it to
// `CopyCtor` here.
const TResDialogItem kConcreteItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "Se&mantic idiom:", 102, 9, 60, 8},
    {IDC_STDWIZ_IDIOM, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 165, 7, 98, 12},
    {IDC_STDWIZ_DEFCTOR, "BUTTON", RESDLG_CHECKBOX, "Add default &constructor", 102, 32, 100, 10},
    {-1, "STATIC", RESDLG_LTEXT, "( ", 206, 33, 6, 8},
    {IDC_STDWIZ_DISABLE_DEFCTOR, "BUTTON", RESDLG_CHECKBOX, "D&isabled   )", 213, 32, 50, 10},
    {IDC_STDWIZ_DEFINE, "BUTTON", RESDLG_CHECKBOX, "Add co&py constructor", 102, 48, 100, 10},
    {-1, "STATIC", RESDLG_LTEXT, "( ", 206, 49, 6, 8},
    {IDC_STDWIZ_DISABLE_COPYCTOR, "BUTTON", RESDLG_CHECKBOX, "Di&sabled   )", 213, 48, 50, 10},
    {IDC_STDWIZ_ASSIGNOP, "BUTTON", RESDLG_CHECKBOX, "Add assignment &operator", 102, 64, 100, 10},
    {-1, "STATIC", RESDLG_LTEXT, "( ", 206, 65, 6, 8},
    {IDC_STDWIZ_DISABLE_ASSIGNOP, "BUTTON", RESDLG_CHECKBOX, "Dis&abled   )", 213, 64, 50, 10},
    {IDC_STDWIZ_DTOR, "BUTTON", RESDLG_CHECKBOX, "Add &destructor", 102, 80, 100, 10},
};
// Pages 112 and 113; 114 and 115 add the function type.
const TResDialogItem kCtorItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Access:", 102, 9, 60, 8},
    {IDC_STDWIZ_ACCESS, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 165, 7, 98, 12},
    {IDC_STDWIZ_INLINE, "BUTTON", RESDLG_CHECKBOX, "&Inline", 102, 28, 100, 10},
    {IDC_STDWIZ_EXPLICIT, "BUTTON", RESDLG_CHECKBOX, "&Explicit", 102, 42, 100, 10},
    {IDC_STDWIZ_DECLARE, "BUTTON", RESDLG_CHECKBOX, "&Declare constructor", 102, 56, 100, 10},
    {IDC_STDWIZ_DEFINE, "BUTTON", RESDLG_CHECKBOX, "De&fine constructor", 102, 70, 100, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&Build tag:", 102, 91, 60, 8},
    {IDC_STDWIZ_BUILDTAG, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 89, 98, 12},
};
// Compared with kCtorItems, a function type row is inserted at y = 23 and the Explicit box is left
// out. That moves Inline down by 16, from 28 to 44, but Declare and Define only by 2, and the
// build tag keeps its place.
const TResDialogItem kAssignItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Access:", 102, 9, 60, 8},
    {IDC_STDWIZ_ACCESS, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 165, 7, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Function &type:", 102, 25, 60, 8},
    {IDC_STDWIZ_FNTYPE, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 165, 23, 98, 12},
    {IDC_STDWIZ_INLINE, "BUTTON", RESDLG_CHECKBOX, "&Inline", 102, 44, 100, 10},
    {IDC_STDWIZ_DECLARE, "BUTTON", RESDLG_CHECKBOX, "&Declare operator", 102, 58, 100, 10},
    {IDC_STDWIZ_DEFINE, "BUTTON", RESDLG_CHECKBOX, "De&fine operator", 102, 72, 100, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&Build tag:", 102, 91, 60, 8},
    {IDC_STDWIZ_BUILDTAG, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 89, 98, 12},
};
// Has the same ids and positions as kAssignItems; only the captions of the Declare and Define
// boxes differ. A change to the layout of one belongs in the other as well.
const TResDialogItem kDtorItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Access:", 102, 9, 60, 8},
    {IDC_STDWIZ_ACCESS, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 165, 7, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Function &type:", 102, 25, 60, 8},
    {IDC_STDWIZ_FNTYPE, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 165, 23, 98, 12},
    {IDC_STDWIZ_INLINE, "BUTTON", RESDLG_CHECKBOX, "&Inline", 102, 44, 100, 10},
    {IDC_STDWIZ_DECLARE, "BUTTON", RESDLG_CHECKBOX, "&Declare destructor", 102, 58, 100, 10},
    {IDC_STDWIZ_DEFINE, "BUTTON", RESDLG_CHECKBOX, "De&fine destructor", 102, 72, 100, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&Build tag:", 102, 91, 60, 8},
    {IDC_STDWIZ_BUILDTAG, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 89, 98, 12},
};
// A doubled ampersand shows as one in a caption, while a single one marks the mnemonic, so the
// first box reads "Add concrete methods & operators". MFC and OWL are check boxes, not radio
// buttons, so both can be off; CStdNewObjectPage::OnCommand clears the one when the other is
// clicked.
const TResDialogItem kNewObjectItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Name:", 102, 9, 60, 8},
    {IDC_STDWIZ_NAME, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 7, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Name&space:", 102, 25, 60, 8},
    {IDC_STDWIZ_NAMESPACE, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 23, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Object &type:", 102, 41, 60, 8},
    {IDC_STDWIZ_CLSTYPE, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 165, 39, 98, 12},
    {IDC_STDWIZ_CONCRETEOPS, "BUTTON", RESDLG_CHECKBOX, "Add &concrete methods && operators", 102, 62, 161, 10},
    {IDC_STDWIZ_COMPARISONOPS, "BUTTON", RESDLG_CHECKBOX, "Add comparison &operators", 102, 76, 161, 10},
    {IDC_STDWIZ_MFC, "BUTTON", RESDLG_CHECKBOX, "Add &MFC support", 102, 90, 161, 10},
    {IDC_STDWIZ_OWL, "BUTTON", RESDLG_CHECKBOX, "Add O&WL support", 102, 104, 161, 10},
};
const TResDialogItem kAdvancedObjectItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Keywords (separate with semicolon):", 102, 7, 161, 8},
    {IDC_STDWIZ_KEYWORDS, "EDIT", RESDLG_EDITTEXT, nullptr, 102, 17, 161, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Source file:", 102, 33, 161, 8},
    {IDC_STDWIZ_SOURCEFILE, "EDIT", RESDLG_EDITTEXT, nullptr, 102, 43, 161, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Header file (leave blank to derive from source):", 102, 59, 161, 8},
    {IDC_STDWIZ_HEADERFILE, "EDIT", RESDLG_EDITTEXT, nullptr, 102, 69, 161, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Owner:", 102, 89, 40, 8},
    {IDC_STDWIZ_OWNER, "EDIT", RESDLG_EDITTEXT, nullptr, 145, 87, 118, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Modifier:", 102, 105, 40, 8},
    {IDC_STDWIZ_MODIFIER, "EDIT", RESDLG_EDITTEXT, nullptr, 145, 103, 118, 12},
};
// The group style on the first radio button starts the set of four, and the others must follow it
// directly, as in a Windows dialog the set runs to the next control with that style. The group box
// only draws the frame, from y = 48 to 134, around them. 1087 is the id that kStdMfcBindings binds
// to `MfcClassWizard`.
const TResDialogItem kMfcItems[] = {
    {IDC_STDWIZ_MFC_STDAFX, "BUTTON", RESDLG_CHECKBOX, "Uses &StdAfx.h", 102, 7, 161, 10},
    {IDC_STDWIZ_MFC_MESSAGEMAP, "BUTTON", RESDLG_CHECKBOX, "Uses &message map", 102, 20, 161, 10},
    {1087, "BUTTON", RESDLG_CHECKBOX, "Class&Wizard compatible", 102, 33, 161, 10},
    {65534, "BUTTON", RESDLG_GROUPBOX, "CObject support level", 102, 48, 161, 86},
    {IDC_STDWIZ_MFC_BASIC, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Basic functionality (none)", 108, 60, 150, 10},
    {IDC_STDWIZ_MFC_DYNAMIC, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_MULTILINE,
     "&Dynamic class information\n    (e.g., DECLARE_DYNAMIC)", 108, 72, 150, 18},
    {IDC_STDWIZ_MFC_DYNCREATE, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_MULTILINE,
     "Dynamic class &creation\n    (e.g., DECLARE_DYNCREATE)", 108, 92, 150, 18},
    {IDC_STDWIZ_MFC_SERIAL, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_MULTILINE,
     "S&erialization\n    (e.g., DECLARE_SERIAL)", 108, 112, 150, 18},
};
// Built like the MFC page: the frame, then the radio buttons, the first of them starting the
// group. Their rows are 13 apart, and the frame ends at 24 + 66 = 90, so a further button at y =
// 88 would need a taller frame.
const TResDialogItem kOwlItems[] = {
    {IDC_STDWIZ_OWL_RESPONSETABLE, "BUTTON", RESDLG_CHECKBOX, "&Uses response table", 102, 7, 161, 10},
    {65534, "BUTTON", RESDLG_GROUPBOX, "Disposition of unhandled event", 102, 24, 161, 66},
    {IDC_STDWIZ_OWL_IGNORE, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Ignore", 108, 36, 150, 10},
    {IDC_STDWIZ_OWL_ONE, "BUTTON", RESDLG_RADIOBUTTON, "&Route to a single base class", 108, 49, 150, 10},
    {IDC_STDWIZ_OWL_TWO, "BUTTON", RESDLG_RADIOBUTTON, "Route to &two base classes", 108, 62, 150, 10},
    {IDC_STDWIZ_OWL_THREE, "BUTTON", RESDLG_RADIOBUTTON, "Route to t&hree base classes", 108, 75, 150, 10},
};
const TResDialogItem kCastItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Return type:", 102, 9, 60, 8},
    {IDC_STDWIZ_RETURNTYPE, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 7, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Access:", 102, 25, 60, 8},
    {IDC_STDWIZ_ACCESS, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 165, 23, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Function &type:", 102, 41, 60, 8},
    {IDC_STDWIZ_FNTYPE, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 165, 39, 98, 12},
    {IDC_STDWIZ_INLINE, "BUTTON", RESDLG_CHECKBOX, "&Inline", 102, 58, 75, 10},
    {IDC_STDWIZ_CONST, "BUTTON", RESDLG_CHECKBOX, "&Const", 185, 58, 75, 10},
    {IDC_STDWIZ_DECLARE, "BUTTON", RESDLG_CHECKBOX, "&Declare operator", 102, 72, 75, 10},
    {IDC_STDWIZ_DEFINE, "BUTTON", RESDLG_CHECKBOX, "De&fine operator", 185, 72, 75, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&Build tag:", 102, 93, 60, 8},
    {IDC_STDWIZ_BUILDTAG, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 91, 98, 12},
};
// The three boxes share one row with widths chosen to fit it: they start at 102, 152 and 201, and
// the last ends at 201 + 62 = 263.
const TResDialogItem kGlobalFnItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Name:", 102, 9, 60, 8},
    {IDC_STDWIZ_NAME, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 7, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Return type:", 102, 25, 60, 8},
    {IDC_STDWIZ_RETURNTYPE, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 23, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "&Parameters (comma delimited; comments permitted):", 102, 41, 161, 16},
    {IDC_STDWIZ_LIST, "EDIT", RESDLG_EDITTEXT | RESDLG_MULTILINE, nullptr, 102, 59, 161, 48},
    {IDC_STDWIZ_INLINE, "BUTTON", RESDLG_CHECKBOX, "&Inline", 102, 114, 48, 10},
    {IDC_STDWIZ_STATIC, "BUTTON", RESDLG_CHECKBOX, "&Static", 152, 114, 48, 10},
    {IDC_STDWIZ_EXTERNC, "BUTTON", RESDLG_CHECKBOX, "Use \"&C\" linkage", 201, 114, 62, 10},
};
// IDC_STDWIZ_FNTYPE and IDC_STDWIZ_CONST must stay in this template, since
// CStdMemberFnPage::EnableConst uses both when the page opens. Two more rows than on the global
// function page need space, so the list edit is 32 high instead of 48, and the last combo box ends
// at 122 + 12 = 134.
const TResDialogItem kMemberFnItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Name:", 102, 9, 60, 8},
    {IDC_STDWIZ_NAME, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 7, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Return type:", 102, 23, 60, 8},
    {IDC_STDWIZ_RETURNTYPE, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 21, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "&Parameters (comma delimited; comments permitted):", 102, 37, 161, 16},
    {IDC_STDWIZ_LIST, "EDIT", RESDLG_EDITTEXT | RESDLG_MULTILINE, nullptr, 102, 55, 161, 32},
    {IDC_STDWIZ_INLINE, "BUTTON", RESDLG_CHECKBOX, "&Inline", 102, 92, 60, 10},
    {IDC_STDWIZ_CONST, "BUTTON", RESDLG_CHECKBOX, "&Const", 165, 92, 60, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&Access:", 102, 108, 60, 8},
    {IDC_STDWIZ_ACCESS, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 165, 106, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Function &type:", 102, 124, 60, 8},
    {IDC_STDWIZ_FNTYPE, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 165, 122, 98, 12},
};
// The More button must stay in the template because CStdAdvancedFnPage::OnInitDialog looks it up
// to hide and disable it.
const TResDialogItem kAdvancedFnItems[] = {
    {IDC_STDWIZ_FEXCEPTIONS, "BUTTON", RESDLG_CHECKBOX, "Add e&xception specification", 102, 7, 161, 10},
    {IDC_STDWIZ_FDESCRIPTION, "BUTTON", RESDLG_CHECKBOX, "Add function &description", 102, 21, 161, 10},
    {IDC_STDWIZ_FSAMPLECODE, "BUTTON", RESDLG_CHECKBOX, "Add &sample code", 102, 35, 161, 10},
    {IDC_STDWIZ_DECLARE, "BUTTON", RESDLG_CHECKBOX, "De&clare function", 102, 49, 161, 10},
    {IDC_STDWIZ_DEFINE, "BUTTON", RESDLG_CHECKBOX, "De&fine function", 102, 63, 161, 10},
    {-1, "STATIC", RESDLG_LTEXT, "Call &type:", 102, 84, 60, 8},
    {IDC_STDWIZ_CALLTYPE, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 82, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Build tag:", 102, 100, 60, 8},
    {IDC_STDWIZ_BUILDTAG, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 98, 98, 12},
    {IDC_STDWIZ_ADVANCED_MORE, "BUTTON", RESDLG_PUSHBUTTON, "&More...", 213, 119, 50, 14},
};
const TResDialogItem kExceptionsItems[] = {
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "&Exceptions (comma delimited; comments permitted):", 102, 7, 161, 16},
    {IDC_STDWIZ_LIST, "EDIT", RESDLG_EDITTEXT | RESDLG_MULTILINE, nullptr, 102, 25, 161, 82},
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Tip: put each exception on a line of its own, with its comment after //.",
     102, 112, 161, 18},
};
// The text pages show no pictures: their controls use the page's width.
const TResDialogItem kDescriptionItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Description (use Ctrl+I to enter tab characters):", 7, 7, 256, 8},
    {IDC_STDWIZ_TEXT, "EDIT", RESDLG_EDITTEXT | RESDLG_MULTILINE, nullptr, 7, 17, 256, 100},
    {-1, "STATIC", RESDLG_LTEXT, "Tip: the description is written as the function's comment.", 7, 122, 256, 8},
};
// Ids and positions match kDescriptionItems: the controls run from x = 7 to 7 + 256 = 263. That
// works because CStdTextPage overrides SetBitmaps without calling the base class; pictures would
// take the space left of x = 99.
const TResDialogItem kSampleCodeItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Sample code (use Ctrl+I to enter tab characters):", 7, 7, 256, 8},
    {IDC_STDWIZ_TEXT, "EDIT", RESDLG_EDITTEXT | RESDLG_MULTILINE, nullptr, 7, 17, 256, 100},
    {-1, "STATIC", RESDLG_LTEXT, "Tip: the sample code shows how the function is called.", 7, 122, 256, 8},
};
// Page 128; page 129 adds the enhanced singleton's three boxes.
const TResDialogItem kSingletonItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Object type:", 102, 9, 60, 8},
    {IDC_STDWIZ_CLSTYPE, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 165, 7, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Name:", 102, 25, 60, 8},
    {IDC_STDWIZ_NAME, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 23, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Name&space:", 102, 41, 60, 8},
    {IDC_STDWIZ_NAMESPACE, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 39, 98, 12},
    {IDC_STDWIZ_MFC, "BUTTON", RESDLG_CHECKBOX, "Add &MFC support", 102, 62, 161, 10},
    {IDC_STDWIZ_OWL, "BUTTON", RESDLG_CHECKBOX, "Add O&WL support", 102, 76, 161, 10},
};
// The first rows are those of kSingletonItems. To make room for three more boxes, the MFC and OWL
// boxes start at 60 instead of 62 and are 13 units apart instead of 14; the last box then ends at
// 118 + 10 = 128.
const TResDialogItem kSingletonExItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "&Object type:", 102, 9, 60, 8},
    {IDC_STDWIZ_CLSTYPE, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 165, 7, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT, "&Name:", 102, 25, 60, 8},
    {IDC_STDWIZ_NAME, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 23, 98, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Name&space:", 102, 41, 60, 8},
    {IDC_STDWIZ_NAMESPACE, "EDIT", RESDLG_EDITTEXT, nullptr, 165, 39, 98, 12},
    {IDC_STDWIZ_MFC, "BUTTON", RESDLG_CHECKBOX, "Add &MFC support", 102, 60, 161, 10},
    {IDC_STDWIZ_OWL, "BUTTON", RESDLG_CHECKBOX, "Add O&WL support", 102, 73, 161, 10},
    {IDC_STDWIZ_REFCOUNT, "BUTTON", RESDLG_CHECKBOX, "Add &reference counting", 102, 92, 161, 10},
    {IDC_STDWIZ_SUBCLASS, "BUTTON", RESDLG_CHECKBOX, "Add s&ubclassing and abstract factory", 102, 105, 161, 10},
    {IDC_STDWIZ_GARBAGE, "BUTTON", RESDLG_CHECKBOX, "Add &garbage collection", 102, 118, 161, 10},
};
// The two string literals are joined by the compiler into one caption, so the space at the end of
// the first is needed to part the words. The multiline style lets the text wrap within its 34
// units of height.
const TResDialogItem kPrototypeItems[] = {
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE,
     "This wizard adds a method for cloning the current class.  Use the options below to control various "
     "asspects of the new method.", 102, 7, 161, 34},
    {IDC_STDWIZ_CONST, "BUTTON", RESDLG_CHECKBOX, "&Const", 102, 50, 161, 10},
    {IDC_STDWIZ_ABSTRACT, "BUTTON", RESDLG_CHECKBOX, "&Abstract (pure virtual)", 102, 64, 161, 10},
    {IDC_STDWIZ_BYREFERENCE, "BUTTON", RESDLG_CHECKBOX, "&Return object by reference", 102, 78, 161, 10},
};
// The order of the items is the tab order in a Windows dialog, so the user comes from the type to
// the name, the reverse of the property page.
const TResDialogItem kOwnedObjectItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "Specify the &type of the owned object.", 102, 7, 161, 8},
    {IDC_STDWIZ_TYPE, "EDIT", RESDLG_EDITTEXT, nullptr, 102, 17, 161, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Specify the &name (i.e., role) of the owned object.", 102, 35, 161, 8},
    {IDC_STDWIZ_NAME, "EDIT", RESDLG_EDITTEXT, nullptr, 102, 45, 161, 12},
    {IDC_STDWIZ_USE_FACTORY, "BUTTON", RESDLG_CHECKBOX, "&Use a factory method to create the object", 102, 66, 161, 10},
    {IDC_STDWIZ_AUTO_CLEANUP, "BUTTON", RESDLG_CHECKBOX, "&Perform automatic clean up using auto_ptr<>", 102, 80,
     161, 10},
    {IDC_STDWIZ_FCONFIG, "BUTTON", RESDLG_CHECKBOX, "Show &advanced configuration options", 102, 118, 161, 10},
};
// Three blocks of one pattern, 38 units apart, with frames at 22, 60 and 98. In each, the box is
// 14, the label 15 and the combo box 12 units below the top of the frame. Repeated captions mark
// different letters, as in "&Inline", "I&nline" and "Inlin&e", so that a mnemonic reaches one
// control only. Each block has ids of its own, since all three stand in one dialog.
const TResDialogItem kStdMethodsItems[] = {
    {-1, "STATIC", RESDLG_LTEXT | RESDLG_MULTILINE, "Specify the characteristics of the following methods.", 102, 4, 161, 16},
    {IDC_STDWIZ_GET_GROUP, "BUTTON", RESDLG_GROUPBOX, "Get method", 102, 22, 161, 36},
    {IDC_STDWIZ_GET_INLINE, "BUTTON", RESDLG_CHECKBOX, "&Inline", 108, 36, 45, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&Access:", 158, 37, 30, 8},
    {IDC_STDWIZ_GET_ACCESS, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 190, 34, 68, 12},
    {IDC_STDWIZ_PEEK_GROUP, "BUTTON", RESDLG_GROUPBOX, "Peek method", 102, 60, 161, 36},
    {IDC_STDWIZ_PEEK_INLINE, "BUTTON", RESDLG_CHECKBOX, "I&nline", 108, 74, 45, 10},
    {-1, "STATIC", RESDLG_LTEXT, "A&ccess:", 158, 75, 30, 8},
    {IDC_STDWIZ_PEEK_ACCESS, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 190, 72, 68, 12},
    {IDC_STDWIZ_DESTROY_GROUP, "BUTTON", RESDLG_GROUPBOX, "Destroy method", 102, 98, 161, 36},
    {IDC_STDWIZ_DESTROY_INLINE, "BUTTON", RESDLG_CHECKBOX, "Inlin&e", 108, 112, 45, 10},
    {-1, "STATIC", RESDLG_LTEXT, "Acce&ss:", 158, 113, 30, 8},
    {IDC_STDWIZ_DESTROY_ACCESS, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 190, 110, 68, 12},
};
// Every control after 1123, up to the group box 1134, follows that box.
const TResDialogItem kFactoryItems[] = {
    {-1, "STATIC", RESDLG_LTEXT, "Specify the &name of the factory method.", 102, 7, 161, 8},
    {IDC_STDWIZ_NAME, "EDIT", RESDLG_EDITTEXT, nullptr, 102, 17, 161, 12},
    {IDC_STDWIZ_CREATE_FACTORY, "BUTTON", RESDLG_CHECKBOX, "&Create the factory method", 102, 36, 161, 10},
    {-1, "STATIC", RESDLG_LTEXT, "&Access:", 110, 67, 55, 8},
    {IDC_STDWIZ_ACCESS, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 168, 65, 88, 12},
    {-1, "STATIC", RESDLG_LTEXT, "Function &type:", 110, 85, 55, 8},
    {IDC_STDWIZ_FNTYPE, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 168, 83, 88, 12},
    {IDC_STDWIZ_INLINE, "BUTTON", RESDLG_CHECKBOX, "&Inline", 110, 103, 80, 10},
    {IDC_STDWIZ_FACTORY_GROUP, "BUTTON", RESDLG_GROUPBOX, "Factory method characteristics", 102, 52, 161, 70},
};
// clang-format on

#define STDWIZ_PAGE(id, caption, items)                                                                                \
    {                                                                                                                  \
        id, caption, RESDLG_CHILD, 270, 140, items, std::size(items)                                                   \
    }
// The macro counts the items with std::size, so the item arrays need no closing entry, while this
// table itself ends with an entry of id 0. Both constructor pages use kCtorItems: a change there
// shows on both, and the dialogs differ only in id and caption. The size of 270 by 140 is set in
// the macro for all pages at once.
const TResDialog kDialogs[] = {
    STDWIZ_PAGE(IDD_STDWIZ_FINISH, "Finish", kFinishItems),
    STDWIZ_PAGE(IDD_STDWIZ_PROPERTY, "New Property", kPropertyItems),
    STDWIZ_PAGE(IDD_STDWIZ_PROPERTY_DATA, "New Property Data Member", kPropertyDataItems),
    STDWIZ_PAGE(IDD_STDWIZ_PROPERTY_GET, "New Property Get (Accessor) Method", kPropertyGetItems),
    STDWIZ_PAGE(IDD_STDWIZ_PROPERTY_SET, "New Property Set (Mutator) Method", kPropertySetItems),
    STDWIZ_PAGE(IDD_STDWIZ_CONFIG, "Wizard Configuration Settings", kConfigItems),
    STDWIZ_PAGE(IDD_STDWIZ_NEWOBJECT, "New Object", kNewObjectItems),
    STDWIZ_PAGE(IDD_STDWIZ_ADVANCED_OBJECT, "Advanced Object Properties", kAdvancedObjectItems),
    STDWIZ_PAGE(IDD_STDWIZ_MFC, "Object MFC Properties", kMfcItems),
    STDWIZ_PAGE(IDD_STDWIZ_OWL, "Object OWL Properties", kOwlItems),
    STDWIZ_PAGE(IDD_STDWIZ_CONCRETE, "Concrete Methods & Operators", kConcreteItems),
    STDWIZ_PAGE(IDD_STDWIZ_COMPARISON, "Comparison Operators", kComparisonItems),
    STDWIZ_PAGE(IDD_STDWIZ_DEFCTOR, "Default Constructor", kCtorItems),
    STDWIZ_PAGE(IDD_STDWIZ_COPYCTOR, "Copy Constructor", kCtorItems),
    STDWIZ_PAGE(IDD_STDWIZ_ASSIGNOP, "Assignment Operator", kAssignItems),
    STDWIZ_PAGE(IDD_STDWIZ_DTOR, "Destructor", kDtorItems),
    STDWIZ_PAGE(IDD_STDWIZ_CAST, "Conversion (Cast) Operator", kCastItems),
    STDWIZ_PAGE(IDD_STDWIZ_GLOBALFN, "Global Function", kGlobalFnItems),
    STDWIZ_PAGE(IDD_STDWIZ_MEMBERFN, "Member Function", kMemberFnItems),
    STDWIZ_PAGE(IDD_STDWIZ_ADVANCED_FN, "Advanced Function Properties", kAdvancedFnItems),
    STDWIZ_PAGE(IDD_STDWIZ_EXCEPTIONS, "Exceptions", kExceptionsItems),
    STDWIZ_PAGE(IDD_STDWIZ_DESCRIPTION, "Description", kDescriptionItems),
    STDWIZ_PAGE(IDD_STDWIZ_SAMPLECODE, "Sample Code", kSampleCodeItems),
    STDWIZ_PAGE(IDD_STDWIZ_SINGLETON, "New Singleton (GoF) Object", kSingletonItems),
    STDWIZ_PAGE(IDD_STDWIZ_SINGLETONEX, "New Singleton (Enhanced) Object", kSingletonExItems),
    STDWIZ_PAGE(IDD_STDWIZ_PROTOTYPE, "Prototype", kPrototypeItems),
    STDWIZ_PAGE(IDD_STDWIZ_OWNEDOBJECT, "Owned Object", kOwnedObjectItems),
    STDWIZ_PAGE(IDD_STDWIZ_STDMETHODS, "Standard Methods", kStdMethodsItems),
    STDWIZ_PAGE(IDD_STDWIZ_FACTORY, "Factory Method", kFactoryItems),
    {0, nullptr, 0, 0, 0, nullptr, 0},
};
#undef STDWIZ_PAGE

}  // namespace

// The three tables stand in the unnamed namespace, so no other source file can name them; they
// have to be handed on here. A table left out would be used by nothing.
ZRVN_ICON_TABLE(kIcons)
ZRVN_RESOURCE_TABLE(ZrvnBitmapTable, TResBitmap, kBitmaps)
ZRVN_RESOURCE_TABLE(ZrvnDialogTable, TResDialog, kDialogs)
