// A table of bitmap resources loaded on demand, whose background colour is
// replaced by a system colour so that tool and tree images blend into the
// user's colours, and recoloured when the system colours change.
//
// The table is `count` pairs of ints: a resource id and a system colour index
// (platform/gdi.h), or -1 to keep the bitmap's own colours. An id of 0 or
// more names a bitmap of the user-interface library; a negative id names the
// bitmap of its absolute value in the module the system object was created
// for. The background is the colour index of the bitmap's first pixel (its
// bottom-left one). An index outside the table is taken as 0 (but for
// `Unload(-1)`, which unloads all). A bitmap that cannot be found, or whose
// library is not loaded, stays unloaded: its handle is null.
#pragma once

#include <vector>

#include "platform/gdi.h"

class TSystem;

class TBitmapManager {
public:
    // Nothing is loaded until asked for.
    TBitmapManager(const int* table, int count, TSystem* system);
    virtual ~TBitmapManager();
    TBitmapManager(const TBitmapManager&) = delete;
    TBitmapManager& operator=(const TBitmapManager&) = delete;

    int GetMaxBitmaps() const { return count; }
    int IsLoaded(int index) const;
    // (Re)loads one bitmap; 1 when it is loaded afterwards.
    int Load(int index);
    // Deletes one bitmap, or all of them for -1.
    void Unload(int index);
    // The bitmap, loaded on first use; null when it cannot be loaded.
    HBITMAP GetBitmapHandle(int index);
    // Its size, loaded on first use; 0 when it cannot be loaded.
    int GetBitmapSize(int index, int& width, int& height);
    // Puts the current system colour into the background of every loaded
    // bitmap that has one; the owner calls it after the colours changed.
    void SysColorChanged();

private:
    int Index(int index) const { return index >= 0 && index < count ? index : 0; }
    int ResourceId(int index) const { return table[2 * index]; }
    int ColourIndex(int index) const { return table[2 * index + 1]; }
    void Recolour(TBitmap& bitmap, int colourIndex) const;

    const int* table;
    int count;
    TSystem* system;
    std::vector<HBITMAP> handles;
};
