// The class composer's recent-class list: the classes most recently opened
// or saved, newest first, in the File menu (commands ID_FILE_MRU_FIRST to
// ID_FILE_MRU_LAST) and in the user profile's section "Recent Classes"
// under the keys "Class1" to "Class9".
//
// The entries are class reference texts ("+Point@1", "-Point@1") and are
// matched by class id alone, so a class whose name or read-only mark changed
// replaces its old entry. A reference without a class id (a class never
// saved) is not recorded. The menu shows the class name with its '&'
// doubled, and " (r/o)" for an entry marked read-only.
#pragma once

#include "appframe/frame/recentfiles.h"

class TRecentClassList : public TRecentFileList {
public:
    enum { Size = 9 };

    TRecentClassList();

    void Add(const char* classRef) override;
    // Removes the entries that do not read as a class reference with a class
    // id (a profile edited by hand); the others close up in their order, over
    // the gaps too, since the menu stops at the first empty entry. The number
    // removed.
    int DropMalformed();

protected:
    String GetDisplayName(int index) const override;

private:
    // The class id of entry `index`; 0 when it is empty or malformed.
    ULONG32 EntryClassId(int index) const;
};
