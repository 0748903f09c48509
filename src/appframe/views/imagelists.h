// The process-wide image lists of the list windows: the class types, the
// kinds of generated file and the two states of a status column.
//
// Each list is made on first use from the icons of the module that holds
// them (the user-interface library, the current resource module) and kept
// until the process ends; callers share the one `CImageList` and never
// delete it. An icon the module lacks leaves its place out, so the indexes
// after it would shift: the user-interface library has all of them.
#pragma once

#include "model/enums.h"
#include "ui/imagelist.h"

// The two states of a status column.
enum OKSTATUS : int { OKSTATUS_OK = 0, OKSTATUS_NOTOK = 1 };

class TClassTypeImageList {
public:
    static CImageList* GetLargeImageList();
    static CImageList* GetSmallImageList();
    static int GetImageIndex(CLASSTYPE type) { return static_cast<int>(type); }

private:
    static void LoadImages(CImageList& images, int large);
};

class TFileTypeImageList {
public:
    static CImageList* GetLargeImageList();
    static CImageList* GetSmallImageList();
    static int GetImageIndex(GENFILETYPE type) { return type == GENFILE_HEADER ? 0 : 1; }

private:
    static void LoadImages(CImageList& images, int large);
};

class TStatusTypeImageList {
public:
    static CImageList* GetSmallImageList();
    static int GetImageIndex(OKSTATUS status) { return static_cast<int>(status); }

private:
    static void LoadImages(CImageList& images, int large);
};
