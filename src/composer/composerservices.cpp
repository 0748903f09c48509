// The composer frame's shared services.
#include "composer/composerservices.h"

#include <array>

#include "composer/composerids.h"
#include "composer/scrapheap.h"
#include "platform/gdi.h"
#include "treectrl/nodectrl.h"
#include "ui/cursor.h"

namespace {

// A colour index that leaves a picture's background as drawn.
constexpr int kKeepBackground = -1;
// The one node image among 350-420 that keeps its own background.
constexpr int kOwnBackgroundBitmap = 386;

// Entry i is { resource id, colour index }. The node types, the status
// images and the expanders name their pictures by index, so the order is
// fixed: the four small menu pictures first (menu colour as background),
// then the node images, the access and storage images, the node status
// images and the two expanders. Most pictures take the window's colour as
// background so that they blend into the tree; bitmap 386 and the
// expanders keep their own.
std::array<int, 2 * TComposerServices::kBitmapCount> MakeTable()
{
    std::array<int, 2 * TComposerServices::kBitmapCount> table{};
    int n = 0;
    auto add = [&](int id, int colour) {
        table[static_cast<std::size_t>(2 * n)] = id;
        table[static_cast<std::size_t>(2 * n + 1)] = colour;
        ++n;
    };
    for (int id = 500; id <= 503; ++id)  // 0-3
        add(id, COLOR_MENU);
    for (int id = 308; id <= 315; ++id)  // 4-11
        add(id, COLOR_WINDOW);
    for (int id = 320; id <= 348; ++id)  // 12-40
        add(id, COLOR_WINDOW);
    for (int id = 350; id <= 420; id += 2)  // 41-76
        add(id, id == kOwnBackgroundBitmap ? kKeepBackground : COLOR_WINDOW);
    for (int id = 421; id <= 427; ++id)  // 77-83
        add(id, COLOR_WINDOW);
    for (int id = 300; id <= 307; ++id)  // 84-91, the node status images
        add(id, COLOR_WINDOW);
    add(610, kKeepBackground);  // 92, 93
    add(611, kKeepBackground);
    return table;
}

const std::array<int, 2 * TComposerServices::kBitmapCount> kTable = MakeTable();

constexpr int kExpanderClosedIndex = 92;  // bitmap 610
constexpr int kExpanderOpenIndex = 93;    // bitmap 611

}  // namespace

const int* TComposerServices::BitmapTable()
{
    return kTable.data();
}

TComposerServices::TComposerServices(TSystem* system) : system(system), bitmaps(kTable.data(), kBitmapCount, system) {}

TComposerServices::~TComposerServices()
{
    scrapHeap.reset();
    platform::DeleteObject(normalFont);
    platform::DeleteObject(boldFont);
}

TMessageDatabase& TComposerServices::Messages()
{
    if (!messagesLoaded) {
        messagesLoaded = true;
        CWaitCursor wait;
        messages.LoadMessageData(system, 1);
    }
    return messages;
}

TScrapHeap* TComposerServices::GetScrapHeap()
{
    if (!scrapHeap)
        scrapHeap = std::make_unique<TScrapHeap>();
    return scrapHeap.get();
}

HFONT TComposerServices::MakeFont(HFONT& font, int weight)
{
    if (font == nullptr) {
        TFont description;
        description.weight = weight;
        font = platform::CreateFontIndirect(description);
    }
    return font;
}

HFONT TComposerServices::GetNormalFont()
{
    return MakeFont(normalFont, 400);
}

HFONT TComposerServices::GetBoldFont()
{
    return MakeFont(boldFont, 700);
}

void TComposerServices::PrepareTree(CNodeCtrl& tree)
{
    // The control takes its global font over; the font table only refers.
    tree.SetGlobalFont(platform::CreateFontIndirect(*GetNormalFont()));
    tree.FontDefSetFont(NODEFONT_BOLD, GetBoldFont(), 0);
    tree.MicroDefSetBitmap(MICRO_CLOSED, MICRO_CLOSED, bitmaps.GetBitmapHandle(kExpanderClosedIndex), nullptr, 0);
    tree.MicroDefSetBitmap(MICRO_OPEN, MICRO_OPEN, bitmaps.GetBitmapHandle(kExpanderOpenIndex), nullptr, 0);
}

TNodePropertyDialog* TComposerServices::MakePropertyDialog(TAbsClassProperty& node)
{
    return dialogMaker ? dialogMaker(node) : nullptr;
}
