// The list categories and their data items: filling a list from its chain,
// reading a row, and rewriting the chain when the list is saved.
#include "composer/listnodes.h"

#include <vector>

#include "kernel/status.h"
#include "kernel/system.h"
#include "model/dbuser.h"
#include "model/listupdate.h"
#include "model/updateengine.h"
#include "platform/uiids.h"

namespace {

enum : int {
    NODETYPE_BASE_CLASS = 1620,
    NODETYPE_FRIEND = 1627,
    IMAGE_BASE_CLASSES = 14,
    IMAGE_FRIENDS = 28,
    IMAGE_BASE_CLASS = 40,
    IMAGE_FRIEND = 47,
};

}  // namespace

// -------------------------------------------------------------- data items

TAbsDataPropNode::TAbsDataPropNode(int typeId, int image, ULONG32 itemId, const TDataRecord* row)
    : TAbsClassProperty(typeId, image), haveRow(row != nullptr)
{
    labelStyle = LABEL_VALUE;
    alwaysSave = 1;
    if (row != nullptr)
        record = *row;
    else
        record.iid = itemId;
}

void TAbsDataPropNode::CopyFrom(const TAbsClassProperty& other)
{
    TAbsClassProperty::CopyFrom(other);
    const auto* item = dynamic_cast<const TAbsDataPropNode*>(&other);
    if (item == nullptr)
        return;
    record.dwFlags = item->record.dwFlags;
    record.Name(item->record.szName);
    record.BuildTag(item->record.szBuildTag);
    record.LineComment(item->record.szLineComment);
}

int TAbsDataPropNode::Load()
{
    ResetBranch();
    int effective = GetStatus(0);
    if (effective == NODE_UNCHANGED || effective == NODE_NEW)
        return 1;
    if (haveRow && effective == NODE_EMPTY) {
        SetStatus(NODE_UNCHANGED);
        return 1;
    }
    TDatabaseUser* user = GetDatabaseUser();
    TClassRecord* owner = GetClassRecord(1);
    if (record.iid == 0 || user == nullptr || owner == nullptr) {
        SetStatus(NODE_NEW);
        return 1;
    }
    if (!user->LoadData(record.iid, owner->cid))
        return TheFailure(*user);
    record = user->DataRecord();
    haveRow = 1;
    SetStatus(NODE_UNCHANGED);
    Resort(1);
    return 1;
}

int TAbsDataPropNode::UpdNodeSave()
{
    auto* list = dynamic_cast<TListBasePropNode*>(GetParent());
    TListUpdateTool* tool = list ? list->GetUpdateTool() : nullptr;
    if (tool == nullptr)
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TAbsDataPropNode::UpdNodeSave()");
    int ok = 0;
    switch (GetStatus(0)) {
    case NODE_UNCHANGED:
        ok = tool->Next();
        break;
    case NODE_CHANGED:
        ok = tool->Next() && tool->SetRecord(record);
        break;
    case NODE_NEW:
        ok = tool->InsertRecord(record, 1);
        break;
    case NODE_DELETED:
        ok = tool->DeleteNextRecord();
        break;
    default:
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TAbsDataPropNode::UpdNodeSave()");
    }
    return ok ? 1 : TheFailure(*tool);
}

TBaseClassPropNode::TBaseClassPropNode(ULONG32 itemId, const TDataRecord* row)
    : TAbsDataPropNode(NODETYPE_BASE_CLASS, IMAGE_BASE_CLASS, itemId, row)
{
    positional = 1;
    if (row == nullptr) {
        static_cast<TBaseClassRecord&>(record).Clear();
        static_cast<TBaseClassRecord&>(record).Public();
        record.iid = itemId;
    }
}

TFriendPropNode::TFriendPropNode(ULONG32 itemId, const TDataRecord* row)
    : TAbsDataPropNode(NODETYPE_FRIEND, IMAGE_FRIEND, itemId, row)
{
    if (row == nullptr) {
        static_cast<TFriendRecord&>(record).Clear();
        record.iid = itemId;
    }
}

// ------------------------------------------------------------------- lists

TListBasePropNode::TListBasePropNode(
    int typeId, int defineCommand, ITEMFIELD head, int leafTypeId, int image, int closedImage)
    : TCategoryBasePropNode(typeId, image, closedImage), listHead(head), defineCommand(defineCommand)
{
    childTypeId = leafTypeId;
}

TListBasePropNode::~TListBasePropNode() = default;

// The walk reads the whole chain first, so that loading the leaves does not
// move the repository's record buffers under it.
int TListBasePropNode::FillChildren(int show)
{
    if (IsFilled())
        return 1;
    TAbsClassProperty::FillChildren(show);
    ULONG32* head = listHead.Resolve(this, 1);
    TClassRecord* owner = GetClassRecord(1);
    TDatabaseUser* user = GetDatabaseUser();
    if (head == nullptr || *head == 0 || owner == nullptr || user == nullptr)
        return 1;
    std::vector<TDataRecord> rows;
    TZorvaneDatabase& repository = user->Database();
    damaged = !repository.WalkDataList(owner->cid, *head, [&rows](const TDataRecord& row) {
        rows.push_back(row);
        return 1;
    });
    if (damaged) {
        damage = repository.Status();
        repository.ClearError();
        Fail(damage, user->System().UIStringOr(GetTypeId(), ""), "TListBasePropNode::FillChildren()");
        user->System().WarningMsg(*this);
        ClearError();
    }
    for (const TDataRecord& row : rows)
        if (!AddChildNode(CreateItemNode(&row)))
            break;
    return 1;
}

int TListBasePropNode::UpdNodeBegin()
{
    if (damaged)
        return Fail(damage, nullptr, "TListBasePropNode::UpdNodeBegin()");
    auto* engine = dynamic_cast<TUpdateEngine*>(GetUpdateEngine());
    ULONG32* head = listHead.Resolve(this, 1);
    if (engine == nullptr || head == nullptr)
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TListBasePropNode::UpdNodeBegin()");
    auto tool = std::make_unique<TListUpdateTool>(engine);
    if (!tool->BeginListUpdate(*head))
        return TheFailure(*tool);
    updateTool = std::move(tool);
    return 1;
}

// The stored rows after the last one the tree holds are deleted here: the
// end of the rewrite only leaves its cursor, which would keep them chained.
int TListBasePropNode::UpdNodeEnd()
{
    if (!updateTool)
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TListBasePropNode::UpdNodeEnd()");
    int ok = 1;
    while (ok && !updateTool->AtEnd())
        ok = updateTool->DeleteNextRecord();
    ok = ok && updateTool->EndListUpdate();
    if (!ok)
        TheFailure(*updateTool);
    updateTool.reset();
    return ok;
}

TBaseClassCategoryPropNode::TBaseClassCategoryPropNode()
    : TListBasePropNode(
          NODETYPE_BASE_CLASSES, ID_DEFINE_BASE_CLASS, ITEM_CLASS_BASELIST, NODETYPE_BASE_CLASS, IMAGE_BASE_CLASSES)
{}

TAbsDataPropNode* TBaseClassCategoryPropNode::CreateItemNode(const TDataRecord* row)
{
    return new TBaseClassPropNode(row ? row->iid : 0, row);
}

TFriendCategoryPropNode::TFriendCategoryPropNode()
    : TListBasePropNode(NODETYPE_FRIENDS, ID_DEFINE_FRIEND, ITEM_CLASS_FRIENDLIST, NODETYPE_FRIEND, IMAGE_FRIENDS)
{}

TAbsDataPropNode* TFriendCategoryPropNode::CreateItemNode(const TDataRecord* row)
{
    return new TFriendPropNode(row ? row->iid : 0, row);
}
