/*
 * Fills class records straight from the arguments of a test. SetClass comes first, since
 * AddFunction and AddData copy the class id out of the container into each item they make. The
 * helpers that add something hand its ownership to the class or list and return a reference,
 * through which the test can fill in the rest.
 */
#include "support/docgen/class_records.h"

#include <memory>

namespace {

// Sets what functions and data items have in common. The id is appended to the name in the anchor,
// so overloads of one name with different ids get different anchors.
template <class T> void SetItem(T& item, const char* name, ULONG32 itemId, int access, int global, ULONG32 classId)
{
    item.name = name;
    item.itemId = itemId;
    item.classId = classId;
    item.access = access;
    item.global = global;
    item.anchor = name;
    item.anchor << static_cast<unsigned long>(itemId);
}

}  // namespace

void SetClass(TClassContainer& cls, const char* name, ULONG32 classId, int classType)
{
    cls.name = name;
    cls.classId = classId;
    cls.classType = classType;
}

TEntryContainer& AddEntry(
    TOwnedList<TEntryContainer>& list, const char* text, const char* comment, const char* buildTag)
{
    auto entry = std::make_unique<TEntryContainer>();
    entry->text = text;
    entry->comment = comment;
    entry->buildTag = buildTag;
    list.push_back(std::move(entry));
    return *list.back();
}

void SetLines(TTextBlock& block, std::initializer_list<const char*> lines)
{
    block.Flush();
    for (const char* line : lines)
        block.AddLine(line);
}

TFunctionContainer& AddFunction(
    TClassContainer& cls, const char* name, ULONG32 itemId, int access, int kind, int global)
{
    auto fn = std::make_unique<TFunctionContainer>();
    SetItem(*fn, name, itemId, access, global, cls.classId);
    fn->kind = kind;
    // Taken before the move, which leaves fn null; the reference is good only while the class
    // keeps this object.
    TFunctionContainer& placed = *fn;
    cls.PlaceFunction(std::move(fn));
    return placed;
}

TDataContainer& AddData(
    TClassContainer& cls, const char* name, ULONG32 itemId, const char* type, int access, int global)
{
    auto data = std::make_unique<TDataContainer>();
    SetItem(*data, name, itemId, access, global, cls.classId);
    data->type = type;
    data->isStatic = 0;
    TDataContainer& placed = *data;
    cls.PlaceData(std::move(data));
    return placed;
}

TBaseClassContainer& AddBase(TClassContainer& cls, const char* name, int access, int isVirtual)
{
    auto base = std::make_unique<TBaseClassContainer>();
    base->name = name;
    base->access = access;
    base->isVirtual = isVirtual;
    cls.bases.push_back(std::move(base));
    return *cls.bases.back();
}
