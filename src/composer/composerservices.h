// The class composer frame's services that every property node uses: the
// composer options, the node clipboard, the table of node and status images
// over the user-interface library's bitmaps, the normal and bold fonts of the
// class trees and the message database. The frame owns one; tests make one
// alone. Nothing is loaded before it is asked for.
//
// The bitmap table has 94 entries in this order: bitmaps 500-503 (indexes
// 0-3), 308-315 (4-11), 320-348 (12-40), the even ids 350-420 (41-76),
// 421-427 (77-83), the status images 300-307 (84-91) and the expanders 610
// and 611 (92, 93); node types and statuses name their images by index into
// it (composer/composerids.h).
//
// `PrepareTree` gives a class tree's control what the nodes refer to by
// index: the bold font as font definition `NODEFONT_BOLD`, the normal font as
// its global font, and the closed and open expander buttons (bitmaps 610 and
// 611) as micro definitions `MICRO_CLOSED` and `MICRO_OPEN`.
//
// Define and Properties open a node's property dialog. The dialogs come with
// the program; until a maker is installed (`SetPropertyDialogMaker`) a node
// has none, and tests install one that answers as they script.
#pragma once

#include <functional>
#include <memory>

#include "codegen/tooloptions.h"
#include "kernel/bitmapmgr.h"
#include "kernel/msgdb.h"
#include "kernel/string.h"

class CNodeCtrl;
class CWnd;
class TAbsClassProperty;
class TScrapHeap;
class TSystem;

// A node's property dialog as the node commands see it.
class TNodePropertyDialog {
public:
    virtual ~TNodePropertyDialog() = default;
    // IDOK when the user accepted the changes.
    virtual int DoModal() = 0;
    // After IDOK: 0 when the dialog changed nothing of the node, which then
    // stays unchanged.
    virtual int Changed() { return 1; }
};

class TComposerServices {
public:
    static constexpr int kBitmapCount = 94;
    enum { MICRO_CLOSED = 0, MICRO_OPEN = 1 };
    using PropertyDialogMaker = std::function<TNodePropertyDialog*(TAbsClassProperty& node)>;

    explicit TComposerServices(TSystem* system);
    ~TComposerServices();
    TComposerServices(const TComposerServices&) = delete;
    TComposerServices& operator=(const TComposerServices&) = delete;

    TSystem* GetSystem() const { return system; }
    TClassComposerOptions& Options() { return options; }
    // The node clipboard, made on first use.
    TScrapHeap* GetScrapHeap();
    TBitmapManager& Bitmaps() { return bitmaps; }
    HFONT GetNormalFont();
    HFONT GetBoldFont();
    // The message database, loaded on first use from the message data files
    // that the profiles name (MessageData0 to MessageData9 of Options); a
    // file that cannot be loaded is shown and the others still load.
    TMessageDatabase& Messages();

    void PrepareTree(CNodeCtrl& tree);

    void SetPropertyDialogMaker(PropertyDialogMaker maker) { dialogMaker = std::move(maker); }
    // The class selection of the pages that name a class (a base class's
    // "Browse..."): the program's class picker over the repository, which
    // puts the chosen class's name into `name` and answers 1, or 0 when the
    // user chose none. Without a picker the pages offer none.
    using ClassPicker = std::function<int(CWnd* parent, String& name)>;
    void SetClassPicker(ClassPicker picker) { classPicker = std::move(picker); }
    const ClassPicker& GetClassPicker() const { return classPicker; }
    // A new dialog for the node that the caller deletes; null when none.
    TNodePropertyDialog* MakePropertyDialog(TAbsClassProperty& node);

    // The bitmap table: resource id and colour index of each entry.
    static const int* BitmapTable();

private:
    HFONT MakeFont(HFONT& font, int weight);

    TSystem* system;
    TClassComposerOptions options;
    std::unique_ptr<TScrapHeap> scrapHeap;
    TBitmapManager bitmaps;
    HFONT normalFont = nullptr;
    HFONT boldFont = nullptr;
    TMessageDatabase messages;
    bool messagesLoaded = false;
    PropertyDialogMaker dialogMaker;
    ClassPicker classPicker;
};
