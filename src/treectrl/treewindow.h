// The tree control's window: a window of the layer (with an HWND) over a Qt
// scroll area whose viewport is the client area. It holds the rows, the
// metrics, the definition tables and the callbacks of one control, paints
// only the rows of the update region, turns mouse and keyboard input into
// focus, selection and notifications for its parent, and scrolls.
//
// The C functions of treectrl/nodectrlapi.h find it by handle with `From`
// and work on its members; after a change they ask for the repaint and the
// scroll-bar update it needs.
#pragma once

#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <vector>

#include "treectrl/treelayout.h"
#include "treectrl/treemessages.h"
#include "ui/wnd.h"

class QAbstractScrollArea;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class TTreeWidget;

// What a creation asks for.
struct TTreeCreate {
    HWND parent = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    DWORD style = 0;
    int id = 0;
};

class TTreeCtrl : public CWnd, private TTreeRowServices, private TTextMeasure {
public:
    explicit TTreeCtrl(const TTreeCreate& create);
    ~TTreeCtrl() override;

    // The control of a handle, or null.
    static TTreeCtrl* From(HWND window);

    TTreeRows rows;
    TTreeMetrics m;
    TTreeLayout layout{rows, m};
    DWORD style;
    int id;
    bool flatList;
    bool hasFocus = false;
    bool disabled = false;

    SelectNotifTag notif;
    UINT messages[5] = {NDN_SINGLECLICK, NDN_DOUBLECLICK, NDN_DROPFILES, NDN_DRAGBEGIN, NDN_RBUTTON};

    struct TCallbacks {
        NDC_NOTIFYPROC notify = nullptr;
        LPARAM notifyUser = 0;
        NDC_DELETEPROC remove = nullptr;
        LPARAM removeUser = 0;
        NDC_POSPROC hscroll = nullptr;
        LPARAM hscrollUser = 0;
        NDC_POSPROC topIndex = nullptr;
        LPARAM topIndexUser = 0;
        int lastTopReported = -1;
        NDC_DELAYPROC delay = nullptr;
        DWORD delayFlags = 0;
        LPARAM delayUser = 0;
        NDC_OWNERDRAWPROC ownerDraw = nullptr;
        LPARAM ownerDrawUser = 0;
    } callbacks;

    // Definition tables; handle mode lasts until the first explicit bitmap
    // definition.
    std::vector<BitmapDefTag> bitmaps;
    std::vector<MicroDefTag> micros;
    std::vector<FontDefTag> fonts;
    bool handleMode = true;
    int focusFont = 0;                // 1-based font id of the focus row, 0 none
    int fontRowHeight = 0;            // tallest font definition plus 2
    ColumnDefTag* columns = nullptr;  // the control's layout for roots

    // Colours (COLORREF); custom ones win over the system colours.
    COLORREF lineColours[3] = {0x0000FF, 0x000000, 0xFF0000};
    enum TColour { kWindow, kHilight, kText, kHilightText, kGrayText, kColours };
    COLORREF custom[kColours] = {};
    bool customSet[kColours] = {};
    COLORREF Colour(TColour which) const;
    // Grayed text in the gray colour needs one that differs from both the
    // text and the window; otherwise it is drawn thinned.
    bool grayTextUsable = true;
    // The pattern of dotted lines (style 0x2000), null otherwise.
    QImage dotPattern;
    // Takes the system's or the custom colours afresh: the gray-text test,
    // the dot pattern and the pictures made for the window colour.
    void SysColorChange();
    // The colour a display of `depth` bits per pixel shows for `colour`.
    static COLORREF NearestColour(COLORREF colour, int depth);
    // The same for the screen the control is on.
    COLORREF NearestDisplayColour(COLORREF colour) const;

    // Font: the control's, owned when set by NDC_SetGlobalFont.
    HFONT font = nullptr;
    bool ownsFont = false;
    bool indentSet = false;
    void SetFont(HFONT newFont, bool own);

    // Drag and input settings.
    bool dragEnabled;
    int dragDistX = 0, dragDistY = 0;
    int dragTimeout = 200;
    bool notifyOnKeyRepeat = true;
    bool addMode = false;
    bool dropFiles = false;

    // Subclassing: a window object that sees every message first (the
    // wrapper's message map); true from it means handled.
    std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> subclass;

    // Repaints and scroll bars.
    void InvalidateRow(int row);
    void InvalidateFrom(int row);
    void InvalidateAll();
    void UpdateScrollBars();
    void SetTop(int top);
    void SetHorizontal(int units);
    void ShowRow(int row);
    // Remeasures one node, or every node, and the content width.
    void Remeasure(TreeNodeTag& node);
    void RemeasureAll();
    // Recomputes the row height from fonts and bitmap spaces.
    void RecomputeRowHeight();

    // The notification of event 0-4 (single click ... right button) to the
    // callback or the parent; for files dropped, `drop` and `second`.
    void Notify(int event, WPARAM drop = 0, LPARAM second = 0);
    // Fills the record for a keyboard or programmatic event on the focus row.
    void FillKeyRecord(unsigned key, bool keyboard);
    // Moves the focus as the focus functions do: scroll (unless absolute),
    // fill the record, notify; a row of -1 removes the focus.
    void SetFocusRow(int row, bool scroll);
    void SelectRow(int row, bool on);

    // The definition id stored for a bitmap handle (handle mode).
    int DefinitionForHandle(HBITMAP bitmap, HBITMAP hilight, HICON icon);
    // Drops the cached pictures of the tables.
    void ClearImages();
    THitContext HitContext() const;

    QWidget* Viewport() const;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PostNcDestroy() override
    {
        widget = nullptr;
        delete this;
    }

private:
    friend class TTreeWidget;
    friend class TTreePainter;

    // TTreeRowServices.
    void MeasureText(TreeNodeTag& node) override;
    int BitmapValue(const TreeNodeDefTag& def, int space) override;
    int HasMicro(int id) override;
    int HasFont(int id) override;
    void NodeDeleted(TreeNodeTag& node) override;
    // TTextMeasure.
    int TextWidth(const char* text, int length, int font, bool focusFont) override;

    void MeasureControlFont();
    void OnVScroll(int request, int position);
    void OnHScroll(int request, int position);
    void SyncScrollBars();
    void ReportHorizontal();
    LRESULT DialogCode(LPARAM lParam) const;

    // Input (treeinput.cpp).
    void OnPress(QMouseEvent* event, bool doubleClick);
    bool ApplyPress(int x, int y, bool doubleClick, bool shift, bool ctrl);
    void OnMove(QMouseEvent* event);
    void OnRelease(QMouseEvent* event);
    void DragSelectionStep(int x, int y);
    void AutoScrollTick();
    // The drag begins with the node that was pressed, wherever the mouse has
    // gone since: motion events come compressed, so the first one seen may
    // already be rows away.
    void BeginDrag();
    void EndDragStart(bool byRelease, int x, int y);
    void EndRightButton();
    // Ends whatever a press began, its release never to come (WM_CANCELMODE).
    void CancelPress();
    void OnFocus(bool in);
    void StartDragStart();
    int PageKeyRow(unsigned key, int focus);
    void OnKey(QKeyEvent* event);
    void OnKeyUp(QKeyEvent* event);
    void KeyMove(int row, unsigned key, bool shift, bool ctrl, bool repeat);
    void CommitRange();
    void HitTestAt(int x, int y);
    bool OverTrackedButton(int x, int y);
    void TrackPushButton(int x, int y);
    void ReleasePushButton(int x, int y);
    void FixPartlyShownRow(int y);

    TTreeWidget* widget = nullptr;
    QFont qfont;
    std::map<std::pair<const void*, int>, QImage> images;
    bool syncingBars = false;

    // Press state.
    bool keyboardBusy = false;
    bool buttonDown = false;
    unsigned deferredKey = 0;
    UINT pendingClick = 0;
    int pressX = -1, pressY = 0;
    bool capturing = false;
    bool deferredClick = false;
    bool dragging = false;
    bool pressedOnSelected = false;
    bool inDragStart = false;
    bool pressShift = false, pressCtrl = false;
    bool shiftNow = false, ctrlNow = false;
    // A press that scrolled a partly shown focus row up: the double click
    // that follows is taken at `fixY`, where that row now lies.
    bool doubleClickFix = false;
    int fixY = 0;
    // Push buttons: the last hit test was on one; one is tracked (its row and
    // space, -1 for the micro bitmap) and drawn pressed while the mouse is
    // over it.
    bool pushHit = false;
    bool pushTracking = false;
    bool pushDrawnPressed = false;
    int pushRow = -1, pushSpace = -1;
    QElapsedTimer pressTime;
    QTimer dragStartTimer;
    QTimer scrollTimer;
    bool scrollUp = false;
    int lastMoveX = 0, lastMoveY = 0;
};
