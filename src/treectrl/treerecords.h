// The records of the tree control: nodes, node definitions, column layouts,
// definition tables and the notification record, with their flag bits and
// the status codes of the control's C functions.
//
// Callers hold `TreeNodeTag` pointers as node handles and fill arrays of
// `TreeNodeDefTag` for bulk insertion; the control owns every node and frees
// it on deletion. Words that held pointers are native pointers here. This
// header includes no Qt: the rows and the geometry are tested headless.
#pragma once

#include <cstdint>

#include "platform/dropfiles.h"
#include "platform/gdi.h"
#include "platform/icon.h"
#include "platform/window.h"

using DWORD = std::uint32_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR: red in the low byte

// Status codes of the C functions (0 is success).
inline constexpr int NDE_NOMEMORY = -1;
inline constexpr int NDE_TOODEEP = -2;
inline constexpr int NDE_TOOMANYROWS = -3;
inline constexpr int NDE_BADINDEX = -7;
inline constexpr int NDE_BADARG = -9;
inline constexpr int NDE_BADTABLEINDEX = -10;
inline constexpr int NDE_BADSPACE = -12;
inline constexpr int NDE_NODEFINITION = -13;
inline constexpr int NDE_FLATLIST = -14;
inline constexpr int NDE_BADCOLUMN = -17;
inline constexpr int NDE_BADSPACEINDEX = -18;
inline constexpr int NDE_NOTFLAT = -19;
inline constexpr int NDE_NOLAYOUT = -20;

constexpr int kTreeMaxRows = 32767;
constexpr int kTreeMaxLevels = 32;
constexpr int kTreeRowsPerBlock = 512;
constexpr int kTreeMaxBlocks = 64;
constexpr int kTreeMaxDefinitions = 512;
constexpr int kTreeMaxColumns = 16;
constexpr unsigned kTreeVersion = 0x0A02;

// Node flags (`TreeNodeTag::flags`); the low byte is the last used space.
inline constexpr std::uint32_t NODE_LASTSPACE = 0xFF;
inline constexpr std::uint32_t NODE_NOSPACE = 0xFF;
inline constexpr std::uint32_t NODE_CLOSED = 0x100;
inline constexpr std::uint32_t NODE_OPENED = 0x200;
inline constexpr std::uint32_t NODE_OWNUSERDATA = 0x400;
inline constexpr std::uint32_t NODE_HASTAB = 0x800;
inline constexpr std::uint32_t NODE_OWNTEXT = 0x1000;
inline constexpr std::uint32_t NODE_COLUMNS = 0x2000;
inline constexpr std::uint32_t NODE_OWNSLAYOUT = 0x4000;
inline constexpr std::uint32_t NODE_GRAYED = 0x8000;
inline constexpr std::uint32_t NODE_TEXTGRAYED = 0x10000;
inline constexpr std::uint32_t NODE_OWNCOLOUR = 0x20000;
inline constexpr std::uint32_t NODE_MICROGRAYED = 0x40000;
inline constexpr std::uint32_t NODE_MULTILINE = 0x80000;

// Row state word (`TreeRowTag::state`); the low 16 bits are the level.
inline constexpr std::uint32_t ROW_LEVEL = 0xFFFF;
inline constexpr std::uint32_t ROW_DROPTARGET = 0x08000000;
inline constexpr std::uint32_t ROW_MARKED = 0x10000000;
inline constexpr std::uint32_t ROW_SELECTED = 0x20000000;
inline constexpr std::uint32_t ROW_HASNEXT = 0x40000000;
inline constexpr std::uint32_t ROW_HASPREV = 0x80000000;

// Node-definition flags (`TreeNodeDefTag::flags`).
inline constexpr std::uint32_t NDEF_CALLERTEXT = 0x01;
inline constexpr std::uint32_t NDEF_GRAYNODE = 0x02;
inline constexpr std::uint32_t NDEF_GRAYTEXT = 0x04;
inline constexpr std::uint32_t NDEF_GRAYMICRO = 0x08;
inline constexpr std::uint32_t NDEF_TEXTCOLOUR = 0x10;

// Notification flags (`SelectNotifTag::flags`).
inline constexpr std::uint32_t NOTIF_CLOSED = 0x1;
inline constexpr std::uint32_t NOTIF_OPENED = 0x2;
inline constexpr std::uint32_t NOTIF_TEXT = 0x4;
inline constexpr std::uint32_t NOTIF_INDENT = 0x8;
inline constexpr std::uint32_t NOTIF_SELECTED = 0x10;
inline constexpr std::uint32_t NOTIF_MULTISEL = 0x20;
inline constexpr std::uint32_t NOTIF_SPACE = 0x40;
inline constexpr std::uint32_t NOTIF_KEYBOARD = 0x80;
inline constexpr std::uint32_t NOTIF_SHIFT = 0x100;
inline constexpr std::uint32_t NOTIF_CTRL = 0x200;
inline constexpr std::uint32_t NOTIF_RBUTTON = 0x400;
inline constexpr std::uint32_t NOTIF_COLUMN = 0x800;
inline constexpr std::uint32_t NOTIF_NODEGRAYED = 0x1000;
inline constexpr std::uint32_t NOTIF_TEXTGRAYED = 0x2000;
inline constexpr std::uint32_t NOTIF_INSPACES = 0x4000;
inline constexpr std::uint32_t NOTIF_RIGHTOFTEXT = 0x8000;
inline constexpr std::uint32_t NOTIF_MICRO = 0x10000;
inline constexpr std::uint32_t NOTIF_CONVERTED = 0x20000;
inline constexpr std::uint32_t NOTIF_PUSHBUTTON = 0x40000;
inline constexpr std::uint32_t NOTIF_ADDMODE = 0x80000;

// Window style bits of the control (the low half of the window style).
inline constexpr DWORD NDS_TREE = 0x0001;
inline constexpr DWORD NDS_LIST = 0x0002;
inline constexpr DWORD NDS_DISABLEBARS = 0x0004;
inline constexpr DWORD NDS_HILIGHTTEXTONLY = 0x0008;
inline constexpr DWORD NDS_MULTISEL = 0x0010;
inline constexpr DWORD NDS_DRAGDROP = 0x0020;
inline constexpr DWORD NDS_NOVSCROLL = 0x0040;
inline constexpr DWORD NDS_NOHSCROLL = 0x0080;
inline constexpr DWORD NDS_FLATLIST = 0x0100;
inline constexpr DWORD NDS_NOLINES = 0x0200;
inline constexpr DWORD NDS_HOMEENDLEFT = 0x0400;
inline constexpr DWORD NDS_ROOTLINES = 0x0800;
inline constexpr DWORD NDS_ROOTLINES2 = 0x1000;
inline constexpr DWORD NDS_DOTTEDLINES = 0x2000;

// Window styles the creation functions add or read.
inline constexpr DWORD kTreeWsVScroll = 0x00200000;
inline constexpr DWORD kTreeWsHScroll = 0x00100000;
inline constexpr DWORD kTreeWsDisabled = 0x08000000;
inline constexpr DWORD kTreeStyleOfTree = 0x46330001;
inline constexpr DWORD kTreeStyleOfList = 0x46330002;

// Definition kinds (`BitmapDefTag::kind`, `MicroDefTag::kind`).
inline constexpr int BDK_TRANSPARENT = 0x01;
inline constexpr int BDK_ICON = 0x10;
inline constexpr int BDK_BITMAP = 0x20;
inline constexpr int BDK_PUSH = 0x40;
inline constexpr int BDK_OPENCLOSE = 0x80;

struct ColumnDefTag {
    int count = 0;
    int separator = 0;
    int* rightEdges = nullptr;  // owned by the layout
    int gap = 0;
    std::uint32_t alignMask = 0;  // bit i right, bit 16 + i centre
    DWORD reserved = 0;
};

struct TreeNodeTag {
    std::uint32_t flags = 0;
    int row = 0;
    ColumnDefTag* columns = nullptr;
    std::uint32_t grayColumns = 0;
    void* userData = nullptr;
    int textLength = 0;
    char* text = nullptr;
    COLORREF textColour = 0;
    int textWidth = 0;
    int bitmaps[4] = {0, 0, 0, 0};
    std::uint32_t grayBitmaps = 0;
    int micro = 0;
    int font = 0;
    TreeNodeTag* parent = nullptr;
    int focusTextWidth = 0;
};

struct TreeRowTag {
    TreeNodeTag* node = nullptr;
    std::uint32_t state = 0;
    std::uint32_t lineMask = 0;
};

// A bitmap or an icon handle of a node definition (the icon mask tells which).
union TreeImageHandle {
    HBITMAP bitmap;
    HICON icon;
};

struct TreeNodeDefTag {
    std::uint32_t flags;
    TreeNodeTag* node;
    int userDataSize;
    void* userData;
    int textLength;
    char* text;
    COLORREF textColour;
    int columnCount;
    int separator;
    int* rightEdges;
    std::uint32_t grayColumns;
    int gap;
    int reserved13;
    int bitmaps[4];
    std::uint32_t grayBitmaps;
    int micro;
    int font;
    int level;
    std::uint32_t iconMask;
    TreeImageHandle handles[4];
    HBITMAP highlight[4];
    int reserved31;
    int reserved32;
};

struct BitmapDefTag {
    int id = 0;
    int kind = 0;
    HICON icon = nullptr;
    HICON grayIcon = nullptr;
    // Opened, opened gray, closed (or the single bitmap), closed gray.
    HBITMAP source[4] = {nullptr, nullptr, nullptr, nullptr};
    // The highlight-colour bitmaps given with a handle (second handles).
    HBITMAP highlight = nullptr;
    HBITMAP pushReleased = nullptr;
    HBITMAP pushPressed = nullptr;
    HBITMAP pushGray = nullptr;
};
using MicroDefTag = BitmapDefTag;

struct FontDefTag {
    HFONT font = nullptr;
    int averageWidth = 0;
    int height = 0;
};

struct SelectNotifTag {
    int space = -1;
    int bitmapId = -1;
    int definition = -1;
    int column = -1;
    std::uint32_t flags = 0;
    unsigned key = 0;
    TreeNodeTag* node = nullptr;
    int topIndex = 0;
    int windowId = 0;
    int elementLeft = -1;
    int reserved11 = 0;
    int reserved12 = 0;
};

inline int RowLevel(const TreeRowTag& row)
{
    return static_cast<int>(row.state & ROW_LEVEL);
}
