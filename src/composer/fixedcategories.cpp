// The General Information and Custom Code categories: their children from
// the class record.
#include "composer/fixedcategories.h"

#include "composer/stringnodes.h"
#include "composer/textnodes.h"
#include "model/classrecord.h"
#include "platform/uiids.h"

namespace {

enum { IMAGE_GENERAL = 12, IMAGE_CUSTOM_CODE = 30 };

const std::vector<int> kGeneralTypes = {NODETYPE_DESCRIPTION, NODETYPE_SOURCE_FILE, NODETYPE_HEADER_FILE,
    NODETYPE_OWNER, NODETYPE_KEYWORDS, NODETYPE_HISTORY, NODETYPE_SAMPLE_CODE};

const std::vector<int> kCustomTypes = {1630, 1631, 1632, 1633, 1634, 1635, 1636, 1637, 1638};

// The order in which the category adds its blocks; the child types decide
// their places.
const int kCustomFillOrder[] = {1630, 1631, 1632, 1633, 1637, 1638, 1634, 1635, 1636};

// A category is loaded as the class record it shows: status 1 for a stored
// class, 3 for a new one.
int LoadCategory(TAbsClassProperty& category)
{
    TClassRecord* record = category.GetClassRecord(0);
    category.SetStatus(record != nullptr && record->cid != 0 ? NODE_UNCHANGED : NODE_NEW);
    return 1;
}

}  // namespace

// ------------------------------------------------------ general information

TGeneralCategoryPropNode::TGeneralCategoryPropNode()
    : TCategoryBasePropNode(NODETYPE_GENERAL_INFORMATION, IMAGE_GENERAL)
{}

int TGeneralCategoryPropNode::Load()
{
    return LoadCategory(*this);
}

int TGeneralCategoryPropNode::GetInsertCommand()
{
    return ID_DEFINE_GENERAL_INFORMATION;
}

const std::vector<int>* TGeneralCategoryPropNode::GetChildTypes()
{
    return &kGeneralTypes;
}

TAbsClassProperty* TGeneralCategoryPropNode::FindChild(int typeId)
{
    for (TAbsClassProperty* child : Children())
        if (child->GetTypeId() == typeId)
            return child;
    return nullptr;
}

int TGeneralCategoryPropNode::FillChildren(int force)
{
    if (IsFilled() && !force)
        return 1;
    TClassRecord* record = GetClassRecord(0);
    if (record == nullptr)
        return TAbsClassProperty::FillChildren(force);
    const int stored = record->cid != 0 ? NODE_UNCHANGED : NODE_NEW;
    auto add = [&](int set, int typeId, auto make) {
        if (set && FindChild(typeId) == nullptr)
            AddChildNode(make());
    };
    add(record->szSourceFile[0], NODETYPE_SOURCE_FILE, [&] { return new TSourceFilePropNode(1, stored); });
    add(record->szHeaderFile[0], NODETYPE_HEADER_FILE, [&] { return new THeaderFilePropNode(1, stored); });
    add(record->szKeywords[0], NODETYPE_KEYWORDS, [&] { return new TKeywordsPropNode(1, stored); });
    add(record->szOwner[0], NODETYPE_OWNER, [&] { return new TOwnerPropNode(1, stored); });
    add(record->iidDescription != 0, NODETYPE_DESCRIPTION,
        [] { return new TDescriptionPropNode(ITEM_CLASS_DESCRIPTION); });
    add(record->iidSampleCode != 0, NODETYPE_SAMPLE_CODE,
        [] { return new TSampleCodePropNode(ITEM_CLASS_SAMPLECODE); });
    add(record->iidHistory != 0, NODETYPE_HISTORY, [] { return new THistoryPropNode; });
    return TAbsClassProperty::FillChildren(force);
}

// -------------------------------------------------------------- custom code

TCustomCodeCategoryPropNode::TCustomCodeCategoryPropNode()
    : TCategoryBasePropNode(NODETYPE_CUSTOM_CODE, IMAGE_CUSTOM_CODE)
{}

int TCustomCodeCategoryPropNode::Load()
{
    return LoadCategory(*this);
}

int TCustomCodeCategoryPropNode::GetInsertCommand()
{
    return ID_DEFINE_CUSTOM_CODE;
}

const std::vector<int>* TCustomCodeCategoryPropNode::GetChildTypes()
{
    return &kCustomTypes;
}

int TCustomCodeCategoryPropNode::FillChildren(int force)
{
    if (IsFilled())
        return 1;
    TClassRecord* record = GetClassRecord(0);
    if (record != nullptr)
        for (int typeId : kCustomFillOrder)
            if (*TRelativeItemId(TCustomCodePropNode::FieldOf(typeId)).In(record) != 0)
                AddChildNode(new TCustomCodePropNode(typeId));
    return TAbsClassProperty::FillChildren(force);
}
