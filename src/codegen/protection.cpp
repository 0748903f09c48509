#include "codegen/protection.h"

#include <ostream>

#include "kernel/outputfile.h"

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
    lastWritten = PROT_UNKNOWN;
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
    current = state == PROT_DEFAULT ? objectDefault : state;
    return 1;
}

void TProtectionContext::SyncProtContext(int indentSize)
{
    if (!Due())
        return;
    forced = 0;
    if (IsLabel(current))
        GenProtection(current, indentSize);
    lastWritten = current;
}

int TProtectionContext::SyncWillOutput() const
{
    return Due() && IsLabel(current) ? 1 : 0;
}

void TProtectionContext::GenAccessName(ACCESS access)
{
    GenAccessName(static_cast<PROTSTATE>(access));
}

void TProtectionContext::GenAccessName(PROTSTATE state)
{
    static const char* const words[] = {"private", "protected", "public"};
    if (tabber != nullptr && IsLabel(state))
        tabber->Stream() << words[state];
}

int TProtectionContext::GenProtection(PROTSTATE state, int indentSize)
{
    if (tabber == nullptr)
        return 0;
    tabber->Newline();
    const int column = indentSize / 2 > 1 ? indentSize / 2 : 1;
    tabber->TabToCol(column, 0);
    GenAccessName(state);
    tabber->Stream() << ':';
    tabber->Newline();
    return 1;
}

ACCESS TProtectionContext::TranslateAccess(PROTSTATE state)
{
    return IsLabel(state) ? static_cast<ACCESS>(state) : ACCESS_PRIVATE;
}
