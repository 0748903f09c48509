/*
 * Returns class records to their starting state and files finished data and function records into
 * the class's lists. A placement first picks a list from the record's global flag, access and, for
 * functions, kind, then hands over ownership in a sorted insert. That insert relies on the list
 * being in name order already, which holds while records enter only this way.
 */
#include "docgen/webrecords.h"

#include <algorithm>
#include <cstring>

TItemContainer::~TItemContainer() = default;

// Not virtual: called through a base reference to a class record, it resets only the fields
// declared here and leaves the class's own lists filled.
int TItemContainer::Reset()
{
    access = 0;
    externC = 1;
    global = 0;
    classId = 0;
    itemId = 0;
    buildTag = "";
    anchor = "";
    name = "";
    description.Flush();
    sampleCode.Flush();
    entries.clear();
    return 1;
}

int TClassContainer::Reset()
{
    TItemContainer::Reset();
    owlGiven = mfcStdAfx = owlUsesTable = mfcMessageMap = mfcGiven = 0;
    classType = owlArgStyle = mfcKind = 0;
    stage = NoStage;
    modifyTime = createTime = 0;
    bases.clear();
    // Each braced list must hold pointers of one type, so the lists are cleared in one loop per
    // record type.
    for (auto* list : {&privateData, &protectedData, &globalData, &publicData})
        list->clear();
    for (auto* list :
        {&publicConstructors, &privateConstructors, &protectedConstructors, &publicDestructors, &privateDestructors,
            &protectedDestructors, &globalFunctions, &privateFunctions, &protectedFunctions, &publicFunctions})
        list->clear();
    for (auto* list : {&friends, &sourceIncludes, &headerIncludes, &templateParms})
        list->clear();
    for (String* text : {&headerFile, &creator, &keywords, &modifier, &owner, &sourceFile})
        *text = "";
    pageDir = TPathname();
    seeAlso.clear();
    historySeeAlso.clear();
    for (TTextBlock* block : {&history, &customH0, &customH1, &customH2, &customH3, &customS0, &customS1, &customPublic,
             &customProtected, &customPrivate})
        block->Flush();
    return 1;
}

TOwnedList<TDataContainer>& TClassContainer::DataListFor(const TDataContainer& item)
{
    if (item.global)
        return globalData;
    switch (item.access) {
    case 2:
        return publicData;
    case 1:
        return protectedData;
    default:
        return privateData;
    }
}

TOwnedList<TFunctionContainer>& TClassContainer::FunctionListFor(const TFunctionContainer& item)
{
    // Global wins over kind and access, so a global record never reaches the table.
    if (item.global)
        return globalFunctions;
    // Rows: constructors, destructors, other functions; columns: private,
    // protected, public.
    TOwnedList<TFunctionContainer>* const lists[3][3] = {
        {&privateConstructors, &protectedConstructors, &publicConstructors},
        {&privateDestructors, &protectedDestructors, &publicDestructors},
        {&privateFunctions, &protectedFunctions, &publicFunctions},
    };
    const int row = item.kind == TFunctionContainer::Constructor  ? 0
                    : item.kind == TFunctionContainer::Destructor ? 1
                                                                  : 2;
    // A destructor with access 1 gives row 1, column 1: protectedDestructors. An access of 7 falls
    // to column 0, private.
    const int column = item.access == 2 ? 2 : item.access == 1 ? 1 : 0;
    return *lists[row][column];
}

void TClassContainer::PlaceData(std::unique_ptr<TDataContainer> item)
{
    // The list is chosen in its own statement because the move empties the pointer that the choice
    // reads; the item must not be null.
    TOwnedList<TDataContainer>& list = DataListFor(*item);
    InsertByName(list, std::move(item));
}

void TClassContainer::PlaceFunction(std::unique_ptr<TFunctionContainer> item)
{
    TOwnedList<TFunctionContainer>& list = FunctionListFor(*item);
    InsertByName(list, std::move(item));
}

template <class T> void InsertByName(TOwnedList<T>& list, std::unique_ptr<T> item)
{
    // strcmp compares as unsigned characters.
    auto at = std::find_if(list.begin(), list.end(),
        [&](const std::unique_ptr<T>& held) { return std::strcmp(held->name, item->name) >= 0; });
    // With Add and Open held, a second Open lands at index 1, before the first; Zoom finds no
    // match and is appended.
    list.insert(at, std::move(item));
}

// The template's body is visible only here, so each record type needs its instantiation in this
// place.
template void InsertByName(TOwnedList<TDataContainer>&, std::unique_ptr<TDataContainer>);
template void InsertByName(TOwnedList<TFunctionContainer>&, std::unique_ptr<TFunctionContainer>);
