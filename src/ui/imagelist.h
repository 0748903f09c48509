// Image lists: rows of equally sized images kept by index, and the one drag
// image of the process.
//
// A list holds images of the size it was created with; `Add` and
// `ReplaceIcon(-1, ...)` scale an icon of another size to it. The drag image
// is process-wide, as the platform's is: `BeginDrag` takes an image of a list
// with its hot spot, `DragEnter` shows it over a window at a point of that
// window's client area, `DragMove` moves it, `DragLeave` hides it and
// `EndDrag` forgets it (whether it is shown stays as `DragShowNolock` set
// it). `GetDragState` tells what the drag image does, so
// that callers and tests can see it without reading pixels.
//
// The images are kept as icon records of platform/icon.h (32-bit ARGB
// pixels); the toolkit's side (adding a picture, showing an image beside a
// row) is in ui/qt/imagelistqt.h.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/icon.h"
#include "ui/wnd.h"

// `Create` flags: the colour depth (ignored: images are kept in 32 bits) and
// whether the list is masked (transparent pixels stay transparent).
enum : UINT {
    ILC_COLOR = 0x0000,
    ILC_MASK = 0x0001,
    ILC_COLOR32 = 0x0020,
};

class CImageList {
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    ~CImageList();

    // An empty list of `cx` by `cy` images; FALSE when already created or for
    // a size below 1. `initial` and `grow` are room hints only.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL IsCreated() const { return width > 0; }
    int GetImageCount() const { return static_cast<int>(images.size()); }
    // The size of every image (0 by 0 before `Create`).
    CSize GetImageSize() const { return CSize(width, height); }

    // Appends an icon (scaled to the list's size); its index, or -1 for a
    // null icon or a list not created.
    int Add(HICON icon);
    // Appends a transparent image, to keep the indexes of another list; its
    // index, or -1 for a list not created.
    int AddEmpty();
    // Replaces image `index` by the icon; -1 appends. The index, or -1.
    int ReplaceIcon(int index, HICON icon);
    // Image `index` (of the list's size), or null.
    const TIcon* GetImage(int index) const;

    // The drag image: image `index` of this list with `hotSpot` inside it.
    BOOL BeginDrag(int index, CPoint hotSpot);
    // Draws image `index` of this list over the drag image as its cursor,
    // `hotSpot` being the cursor's point in it; it lasts until `EndDrag`.
    BOOL SetDragCursorImage(int index, CPoint hotSpot);
    static BOOL DragEnter(CWnd* window, CPoint point);
    static BOOL DragMove(CPoint point);
    static BOOL DragLeave(CWnd* window);
    static void EndDrag();
    // Shows or hides the drag image without locking the window's updates.
    static BOOL DragShowNolock(BOOL show);

    struct TDragState {
        bool began = false;    // between BeginDrag and EndDrag
        bool entered = false;  // between DragEnter and DragLeave
        bool shown = false;
        HWND window = nullptr;  // the window entered
        CPoint point;           // the image's top-left point in that window
        CPoint hotSpot;         // of the image (BeginDrag)
        CPoint cursorHotSpot;   // of the cursor image (SetDragCursorImage)
        CSize size;
    };
    static TDragState GetDragState();

private:
    int width = 0;
    int height = 0;
    // Pixels, not pixmaps: a process-wide list outlives the application
    // object, and only plain pixels may.
    std::vector<TIcon> images;
};
