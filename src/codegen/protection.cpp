/*
 * Keeps the section of the next item apart from the section last synchronised, and writes a label
 * only when the two differ or a label is forced. Entering a body sets both; later section changes
 * touch only the first, and synchronising brings the second level with it. Leaving the body sets
 * both to a state without a word, so nothing more is written.
 */
#include "codegen/protection.h"

#include <ostream>

#include "kernel/outputfile.h"

namespace {

const char* AccessWord(int state)
{
    switch (state) {
    case PROT_PRIVATE:
        return "private";
    case PROT_PROTECTED:
        return "protected";
    case PROT_PUBLIC:
        return "public";
    default:
        return nullptr;
    }
}

}  // namespace

int TProtectionContext::EnterObjectContext(CLASSTYPE type)
{
    switch (type) {
    case CLASSTYPE_CLASS:
        objectDefault = PROT_PRIVATE;
        break;
    case CLASSTYPE_STRUCT:
    case CLASSTYPE_UNION:
        objectDefault = PROT_PUBLIC;
        break;
    default:
        objectDefault = PROT_NONE;
        break;
    }
    current = objectDefault;
    forced = 0;
    lastWritten = PROT_UNDETERMINED;
    return 1;
}

int TProtectionContext::LeaveObjectContext()
{
    objectDefault = current = lastWritten = PROT_NONE;
    forced = 0;
    return 1;
}

int TProtectionContext::SetCurrentProtectionState(PROTSTATE state)
{
    current = state == PROT_OBJECT_DEFAULT ? objectDefault : state;
    return 1;
}

int TProtectionContext::SyncWillOutput() const
{
    return (forced || current != lastWritten) && AccessWord(current) != nullptr;
}

void TProtectionContext::SyncProtContext(int indentSize)
{
    if (!forced && current == lastWritten)
        return;
    forced = 0;
    if (AccessWord(current) != nullptr)
        GenProtection(current, indentSize);
    // Recorded even when no label was written: after PROT_PUBLIC, a synchronisation in PROT_NONE
    // makes the next PROT_PUBLIC write its label again.
    lastWritten = current;
}

void TProtectionContext::GenAccessName(ACCESS access)
{
    // The cast relies on ACCESS and PROTSTATE numbering the three sections alike.
    GenAccessName(static_cast<PROTSTATE>(access));
}

void TProtectionContext::GenAccessName(PROTSTATE state)
{
    const char* word = AccessWord(state);
    if (tabber != nullptr && word != nullptr)
        tabber->Stream() << word;
}

int TProtectionContext::GenProtection(PROTSTATE state, int indentSize)
{
    if (tabber == nullptr)
        return 0;
    tabber->Newline();
    // An indent of 4 gives column 2; 3, 2 and 0 all give column 1.
    tabber->TabToCol(indentSize / 2 > 1 ? indentSize / 2 : 1, 0);
    GenAccessName(state);
    tabber->Stream() << ':';
    tabber->Newline();
    return 1;
}

ACCESS TProtectionContext::TranslateAccess(PROTSTATE state)
{
    return state == PROT_PROTECTED || state == PROT_PUBLIC ? static_cast<ACCESS>(state) : ACCESS_PRIVATE;
}
