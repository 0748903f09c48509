// TAbsClassProperty: the tree structure, the status bookkeeping, sorted
// insertion and the walk of agents.
#include "composer/propnode.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "composer/composerservices.h"
#include "composer/propagents.h"
#include "composer/treehost.h"
#include "model/classrecord.h"
#include "model/dbuser.h"

int TAbsClassProperty::savingBranch = 0;
unsigned TAbsClassProperty::sortKeyEpoch = 0;
int TAbsClassProperty::sortKeyMemos = 0;

// A memo begun or ended makes every kept key stale.
TAbsClassProperty::TSortKeyMemo::TSortKeyMemo()
{
    ++sortKeyEpoch;
    ++sortKeyMemos;
}

TAbsClassProperty::TSortKeyMemo::~TSortKeyMemo()
{
    --sortKeyMemos;
    ++sortKeyEpoch;
}

TAbsClassProperty::TAbsClassProperty(int typeId, int openImage, int closedImage)
    : openImage(openImage), closedImage(closedImage == -1 ? openImage : closedImage), typeId(typeId)
{}

// The row goes first (with the rows of the whole branch), then the children;
// a dying parent is not told about each child it loses. The parent left
// behind takes the node out of its count of changed children and hears of
// the loss.
TAbsClassProperty::~TAbsClassProperty()
{
    dying = true;
    RemoveTreeItem();
    while (TAbsClassProperty* child = GetFirstChild())
        delete child;
    TAbsClassProperty* parent = GetParent();
    UnlinkTree();
    if (parent != nullptr && !parent->dying)
        parent->Notify(nullptr, NOTIFY_REMOVED);
}

// --------------------------------------------------------------- structure

TAbsClassProperty* TAbsClassProperty::GetNextSibling() const
{
    TAbsClassProperty* parent = GetParent();
    TRingTreeNode* next = NextTree();
    if (next == this || (parent != nullptr && next == parent->Child()))
        return nullptr;
    return static_cast<TAbsClassProperty*>(next);
}

TAbsClassProperty* TAbsClassProperty::UnlinkTree()
{
    TAbsClassProperty* parent = GetParent();
    TRingTreeNode::UnlinkTree();
    if (parent != nullptr && countedIn == parent && !parent->dying && GetStatus(0) != NODE_UNCHANGED)
        parent->NoteChildStatus(-1);
    countedIn = nullptr;
    return this;
}

std::vector<TAbsClassProperty*> TAbsClassProperty::Children() const
{
    std::vector<TAbsClassProperty*> children;
    for (TAbsClassProperty* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        children.push_back(child);
    return children;
}

TClassTreeHost* TAbsClassProperty::GetClassTreeWindow()
{
    TAbsClassProperty* parent = GetParent();
    return parent ? parent->GetClassTreeWindow() : nullptr;
}

TClassRecord* TAbsClassProperty::GetClassRecord(int current)
{
    TAbsClassProperty* parent = GetParent();
    return parent ? parent->GetClassRecord(current) : nullptr;
}

TMemberRecord* TAbsClassProperty::GetMemberRecord(int current)
{
    TAbsClassProperty* parent = GetParent();
    return parent ? parent->GetMemberRecord(current) : nullptr;
}

TDataRecord* TAbsClassProperty::GetDataRecord(int current)
{
    TAbsClassProperty* parent = GetParent();
    return parent ? parent->GetDataRecord(current) : nullptr;
}

TDatabaseUser* TAbsClassProperty::GetDatabaseUser()
{
    TAbsClassProperty* parent = GetParent();
    return parent ? parent->GetDatabaseUser() : nullptr;
}

TAbsUpdateEngine* TAbsClassProperty::GetUpdateEngine()
{
    TAbsClassProperty* parent = GetParent();
    return parent ? parent->GetUpdateEngine() : nullptr;
}

int TAbsClassProperty::LoadItemRow(
    int& haveRow, ULONG32 iid, const std::function<bool(TDatabaseUser& user, ULONG32 cid)>& read)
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
    if (iid == 0 || user == nullptr || owner == nullptr) {
        SetStatus(NODE_NEW);
        return 1;
    }
    if (!read(*user, owner->cid))
        return TheFailure(*user);
    haveRow = 1;
    SetStatus(NODE_UNCHANGED);
    Resort(1);
    return 1;
}

int TAbsClassProperty::GetInsertCommand()
{
    TAbsClassProperty* parent = GetParent();
    return parent ? parent->GetInsertCommand() : 0;
}

int TAbsClassProperty::IsReadOnly()
{
    TClassTreeHost* host = GetClassTreeWindow();
    return host ? host->IsReadOnly() : 0;
}

TComposerServices* TAbsClassProperty::GetServices()
{
    TClassTreeHost* host = GetClassTreeWindow();
    return host ? host->GetServices() : nullptr;
}

TSystem* TAbsClassProperty::GetAskingSystem()
{
    if (TComposerServices* services = GetServices())
        if (TSystem* system = services->GetSystem())
            return system;
    TDatabaseUser* user = GetDatabaseUser();
    return user != nullptr ? &user->System() : nullptr;
}

CNodeCtrl* TAbsClassProperty::GetTree()
{
    TClassTreeHost* host = GetClassTreeWindow();
    return host ? host->GetNodeCtrl() : nullptr;
}

int TAbsClassProperty::Notify(TAbsClassProperty* sender, int code)
{
    TAbsClassProperty* parent = GetParent();
    if (parent == nullptr)
        return 1;
    if (sender == parent)
        return 0;
    return parent->Notify(this, code);
}

void TAbsClassProperty::CopyFrom(const TAbsClassProperty& other)
{
    labelStyle = other.labelStyle;
    openImage = other.openImage;
    closedImage = other.closedImage;
    alwaysSave = other.alwaysSave;
    positional = other.positional;
    typeId = other.typeId;
    loaded = other.loaded;
}

int TAbsClassProperty::FillChildren(int)
{
    loaded = 1;
    return 1;
}

int TAbsClassProperty::Compact()
{
    if (loaded && GetStatus(0) == NODE_UNCHANGED)
        ResetBranch();
    return !loaded;
}

void TAbsClassProperty::ResetBranch()
{
    if (open)
        ShowNode(0, 2);
    while (TAbsClassProperty* child = GetFirstChild())
        delete child;
    loaded = 0;
    changedChildren = 0;
}

void TAbsClassProperty::SetAppearance(int newTypeId, int newOpenImage, int newClosedImage, int refresh)
{
    if (newTypeId != 0)
        typeId = newTypeId;
    if (newOpenImage != 0)
        openImage = newOpenImage;
    if (newClosedImage != 0)
        closedImage = newClosedImage == -1 ? openImage : newClosedImage;
    if (refresh)
        UpdateDisplay();
}

// ------------------------------------------------------------------ status

int TAbsClassProperty::GetStatus(int fromAncestors)
{
    int effective = status == NODE_UNCHANGED && changedChildren > 0 ? NODE_CHANGED : status;
    if (fromAncestors)
        for (TAbsClassProperty* a = GetParent(); a != nullptr; a = a->GetParent())
            if (a->GetStatus(0) == NODE_NEW)
                return NODE_NEW;
    return effective;
}

void TAbsClassProperty::SetStatus(int newStatus)
{
    int old = GetStatus(0);
    status = newStatus;
    Propagate(old);
}

void TAbsClassProperty::NoteChildStatus(int delta)
{
    int old = GetStatus(0);
    changedChildren = delta == 0 ? CountChangedChildren() : changedChildren + delta;
    Propagate(old);
}

// Every linked child counts here from now on.
int TAbsClassProperty::CountChangedChildren()
{
    int count = 0;
    for (TAbsClassProperty* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        child->countedIn = this;
        if (child->GetStatus(0) != NODE_UNCHANGED)
            ++count;
    }
    return count;
}

// A changed effective status redraws the node and moves the count of the
// parent it counts in: one that leaves "unchanged" adds one, one that comes
// back to it takes one away.
void TAbsClassProperty::Propagate(int oldEffective)
{
    int now = GetStatus(0);
    if (now == oldEffective)
        return;
    UpdateDisplay();
    TAbsClassProperty* parent = GetParent();
    if (parent == nullptr || parent->dying)
        return;
    if (countedIn == parent) {
        int delta = (now != NODE_UNCHANGED ? 1 : 0) - (oldEffective != NODE_UNCHANGED ? 1 : 0);
        if (delta != 0)
            parent->NoteChildStatus(delta);
    }
    if (now == NODE_DELETED) {
        parent->Notify(this, NOTIFY_CHANGED);
        if (TClassTreeHost* host = GetClassTreeWindow())
            host->CheckTextWindows();
    }
}

// --------------------------------------------------------------- insertion

String TAbsClassProperty::GetSortKey()
{
    if (positional)
        return String();
    String key = GetText();
    key.Lower();
    return key;
}

String TAbsClassProperty::GetChildSortKey(TAbsClassProperty* child)
{
    const std::vector<int>* types = GetChildTypes();
    if (types == nullptr)
        return child->GetSortKey();
    int index = 0;
    while (index < static_cast<int>(types->size()) && (*types)[static_cast<std::size_t>(index)] != child->GetTypeId())
        ++index;
    return String(1000 + index);
}

const String& TAbsClassProperty::PlaceKey(TAbsClassProperty* child, std::optional<String>& scratch)
{
    // Only a linked child's key is kept: one being placed is linked only for
    // the moment its key is built (`NewChildKey`).
    if (sortKeyMemos == 0 || child->GetParent() != this)
        return scratch.emplace(GetChildSortKey(child));
    if (child->memoEpoch != sortKeyEpoch || child->memoParent != this) {
        child->memoKey = GetChildSortKey(child);
        child->memoEpoch = sortKeyEpoch;
        child->memoParent = this;
    }
    return child->memoKey;
}

// A node's label, and so its key, may depend on the records it reaches
// through its parent (a function shows its class's name and parameters): a
// child about to be placed is linked here while its key is built, as it will
// be, so that it sorts by the label it is going to show. The ring's own link
// and unlink are used, so that the count of changed children, and the
// parent a re-sorted child is counted in, stay as they are.
const String& TAbsClassProperty::NewChildKey(TAbsClassProperty* child, std::optional<String>& scratch)
{
    if (child->GetParent() != nullptr)
        return scratch.emplace(GetChildSortKey(child));
    const bool indexed = ChildIndexCurrent();
    AddChild(child);
    scratch.emplace(GetChildSortKey(child));
    child->TRingTreeNode::UnlinkTree();
    // Linked and unlinked again with nothing else between leaves the same
    // children, so the index stays current.
    if (indexed && ChildVersion() == childIndexVersion + 2)
        childIndexVersion = ChildVersion();
    return *scratch;
}

const std::vector<TAbsClassProperty*>& TAbsClassProperty::ChildIndex()
{
    if (!ChildIndexCurrent()) {
        childIndex.clear();
        for (TAbsClassProperty* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            childIndex.push_back(child);
        childIndexVersion = ChildVersion();
        childIndexValid = true;
    }
    return childIndex;
}

// The first child whose key sorts after the new child's (unsigned bytes);
// null appends. The children are kept in key order, so the place is found by
// halving: a key means building a label, and asking every sibling for its key
// made opening a class of a few thousand functions take seconds.
TAbsClassProperty* TAbsClassProperty::SortedPlace(TAbsClassProperty* child, std::size_t* indexPlace)
{
    if (indexPlace != nullptr)
        *indexPlace = kNoIndexPlace;
    std::optional<String> scratch;
    const String& key = child->GetParent() == this ? PlaceKey(child, scratch) : NewChildKey(child, scratch);
    TAbsClassProperty* first = GetFirstChild();
    if (first == nullptr) {
        if (indexPlace != nullptr)
            *indexPlace = ChildIndex().size();
        return nullptr;
    }
    // A list loads in key order, so a new child mostly sorts after the last
    // one: that is answered from the ring's last child without the index.
    auto* last = static_cast<TAbsClassProperty*>(first->PrevTree());
    std::optional<String> lastScratch;
    if (last != child && std::strcmp(PlaceKey(last, lastScratch).c_str(), key.c_str()) <= 0) {
        if (indexPlace != nullptr && child->GetParent() != this && ChildIndexCurrent())
            *indexPlace = childIndex.size();
        return nullptr;
    }
    auto after = [this](const String& wanted, TAbsClassProperty* sibling) {
        std::optional<String> siblingScratch;
        return std::strcmp(PlaceKey(sibling, siblingScratch).c_str(), wanted.c_str()) > 0;
    };
    // A child placed again among its own siblings is left out of them.
    if (child->GetParent() == this) {
        std::vector<TAbsClassProperty*> siblings = Children();
        std::erase(siblings, child);
        auto place = std::upper_bound(siblings.begin(), siblings.end(), key, after);
        return place == siblings.end() ? nullptr : *place;
    }
    const std::vector<TAbsClassProperty*>& siblings = ChildIndex();
    auto place = std::upper_bound(siblings.begin(), siblings.end(), key, after);
    if (indexPlace != nullptr)
        *indexPlace = static_cast<std::size_t>(place - siblings.begin());
    return place == siblings.end() ? nullptr : *place;
}

// The child is loaded while linked here, so that it reaches its records
// through this node, and unlinked again to be placed; it does not count
// among the changed children until it is placed.
int TAbsClassProperty::LoadBeforeInsert(TAbsClassProperty* child, int deleteOnFailure)
{
    child->UnlinkTree();
    // Linked and unlinked again with nothing else between leaves the same
    // children, so the index stays current.
    const bool indexed = ChildIndexCurrent();
    AddChild(child);
    int ok = child->Load();
    child->UnlinkTree();
    if (indexed && ChildVersion() == childIndexVersion + 2)
        childIndexVersion = ChildVersion();
    if (ok)
        return 1;
    TheFailure(*child);
    if (deleteOnFailure)
        delete child;
    NoteChildStatus(0);
    return 0;
}

int TAbsClassProperty::InsertChildNode(
    TAbsClassProperty* child, TAbsClassProperty* before, int autoLoad, int deleteOnFailure)
{
    if (child == nullptr)
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TAbsClassProperty::InsertChildNode()");
    if (autoLoad && child->status == NODE_EMPTY && !LoadBeforeInsert(child, deleteOnFailure))
        return 0;
    if (child->GetParent() != this)
        child->UnlinkTree();
    std::size_t indexPlace = kNoIndexPlace;
    if (!child->positional || before == nullptr)
        before = SortedPlace(child, &indexPlace);
    const bool indexed = indexPlace != kNoIndexPlace && ChildIndexCurrent();
    const unsigned linked = ChildVersion() + 1;
    InsertChild(child, before);
    if (indexed && ChildVersion() == linked) {
        childIndex.insert(childIndex.begin() + static_cast<std::ptrdiff_t>(indexPlace), child);
        childIndexVersion = linked;
    }
    loaded = 1;
    // A child made new by a copy counts as changed as much as one loaded
    // here.
    if (child->countedIn != this) {
        child->countedIn = this;
        if (child->GetStatus(0) != NODE_UNCHANGED)
            NoteChildStatus(+1);
    }
    child->Notify(nullptr, NOTIFY_ADDED);
    return 1;
}

int TAbsClassProperty::AddFirstChildNode(TAbsClassProperty* child)
{
    return InsertChildNode(child, GetFirstChild(), 1, 1);
}

int TAbsClassProperty::AddSiblingNode(TAbsClassProperty* child)
{
    TAbsClassProperty* parent = GetParent();
    if (parent == nullptr) {
        delete child;
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TAbsClassProperty::DoPaste()");
    }
    if (!parent->InsertChildNode(child, GetNextSibling(), 1, 1))
        return TheFailure(*parent);
    return 1;
}

void TAbsClassProperty::Resort(int refresh)
{
    TAbsClassProperty* parent = GetParent();
    if (positional || parent == nullptr || (GetNextSibling() == nullptr && parent->GetFirstChild() == this))
        return;
    TAbsClassProperty* oldNext = GetNextSibling();
    // It stays among the same parent's children, counted as it was.
    TRingTreeNode::UnlinkTree();
    parent->InsertChild(this, parent->SortedPlace(this));
    if (GetNextSibling() == oldNext || treeItem == nullptr)
        return;
    int wasOpen = open;
    RemoveTreeItem();
    if (refresh) {
        ShowNode(1, wasOpen ? 3 : 0);
        SelectNode();
    }
}

// -------------------------------------------------------------------- walks

int TAbsClassProperty::Walk(TPropNodeAgent& agent, int postOrder)
{
    agent.stop = 0;
    agent.depth = 0;
    agent.count = 0;
    if (WalkNode(this, agent, postOrder))
        return 1;
    if (agent.Error())
        return TheFailure(agent);
    if (!Error())
        Fail(ESP_INTERNAL_ERROR, nullptr, "TAbsClassProperty::Walk()");
    return 0;
}

int TAbsClassProperty::WalkNode(TAbsClassProperty* node, TPropNodeAgent& agent, int postOrder)
{
    if (!agent.BeforeNode(node))
        return agent.Error() ? 0 : 1;
    if (!postOrder) {
        ++agent.count;
        if (!agent.VisitNode(node))
            return 0;
    }
    if (agent.stop == 0) {
        ++agent.depth;
        for (TAbsClassProperty* child : node->Children()) {
            if (agent.stop != 0)
                break;
            if (!WalkNode(child, agent, postOrder))
                return 0;
        }
        --agent.depth;
        if (agent.stop == 1)
            agent.stop = 0;
    }
    if (postOrder && agent.stop == 0) {
        ++agent.count;
        if (!agent.VisitNode(node))
            return 0;
    }
    return agent.AfterNode(node);
}
