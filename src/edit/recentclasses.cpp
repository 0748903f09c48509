#include "edit/recentclasses.h"

#include "model/classref.h"

namespace {

// The class id of a reference text; 0 when the text is not a whole
// reference or names no class id.
ULONG32 ClassIdOf(const char* text)
{
    TClassRef reference;
    if (text == nullptr || *text == '\0' || !reference.Parse(text))
        return 0;
    return reference.cid;
}

}  // namespace

TRecentClassList::TRecentClassList() : TRecentFileList("Recent Classes", "Class%d", Size) {}

ULONG32 TRecentClassList::EntryClassId(int index) const
{
    return ClassIdOf((*this)[index].c_str());
}

void TRecentClassList::Add(const char* classRef)
{
    const ULONG32 cid = ClassIdOf(classRef);
    if (cid == 0 || GetSize() == 0)
        return;
    // The last place is not searched: it falls off whether it matches or not.
    int at = GetSize() - 1;
    for (int i = 0; i < GetSize() - 1; ++i)
        if (EntryClassId(i) == cid) {
            at = i;
            break;
        }
    for (int i = at; i > 0; --i)
        (*this)[i] = (*this)[i - 1];
    (*this)[0] = classRef;
}

int TRecentClassList::DropMalformed()
{
    int dropped = 0;
    int kept = 0;
    for (int i = 0; i < GetSize(); ++i) {
        if ((*this)[i].Length() == 0)
            continue;
        if (EntryClassId(i) == 0) {
            ++dropped;
            continue;
        }
        if (kept != i)
            (*this)[kept] = (*this)[i];
        ++kept;
    }
    for (int i = kept; i < GetSize(); ++i)
        (*this)[i] = "";
    return dropped;
}

String TRecentClassList::GetDisplayName(int index) const
{
    const String& entry = (*this)[index];
    TClassRef reference(entry.c_str());
    String name = reference.strClassName;
    if (entry.c_str()[0] == '-')
        name += " (r/o)";
    return name;
}
