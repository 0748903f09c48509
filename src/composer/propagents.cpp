// The property-tree agents.
#include "composer/propagents.h"

#include "composer/fieldref.h"
#include "composer/propnode.h"

// Agents act on property nodes one at a time, with `depth` telling the level. One fills nodes down
// to a limit, one builds a parallel tree, one flushes string buffers and one refreshes the
// display. The copying agent keeps its place in `current`, so its VisitNode and AfterNode calls
// must pair up.
int TExpandAgent::VisitNode(TAbsClassProperty* node)
{
    if (depth >= maxDepth) {
        stop = 1;
        return 1;
    }
    if (node->IsFilled())
        return 1;
    node->FillChildren(0);
    if (node->Error())
        return TheFailure(*node);
    return 1;
}

TCopyAgent::~TCopyAgent()
{
    delete result;
    // Still set only when a copy was left unfinished; it may point deep into the tree, so the root
    // is found first.
    if (current != nullptr) {
        while (current->GetParent() != nullptr)
            current = current->GetParent();
        delete current;
    }
}

int TCopyAgent::BeforeNode(TAbsClassProperty* node)
{
    int own = node->GetOwnStatus();
    return own != NODE_EMPTY && own != NODE_DELETED;
}

int TCopyAgent::VisitNode(TAbsClassProperty* node)
{
    TAbsClassProperty* copy = node->Create();
    if (copy == nullptr) {
        if (node->Error())
            return TheFailure(*node);
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TCopyAgent::VisitNode()");
    }
    copy->CopyFrom(*node);
    // Set after CopyFrom, so that the new status is the one that stays.
    copy->SetStatus(NODE_NEW);
    // At depth 0 there is no parent yet, and the copy becomes the root.
    if (depth > 0 && !current->AddChildNode(copy))
        return TheFailure(*current);
    current = copy;
    return 1;
}

int TCopyAgent::AfterNode(TAbsClassProperty*)
{
    // The finished root moves to `result`, and clearing `current` keeps the destructor from
    // deleting it twice.
    if (depth == 0) {
        result = current;
        current = nullptr;
    } else {
        current = current->GetParent();
    }
    return 1;
}

TAbsClassProperty* TCopyAgent::TakeResult()
{
    // The caller now owns the tree; a second call gives null.
    TAbsClassProperty* taken = result;
    result = nullptr;
    return taken;
}

int TFixupAgent::VisitNode(TAbsClassProperty* node)
{
    int type = node->GetTypeId();
    if (type >= NODETYPE_FIRST_STRING && type <= NODETYPE_LAST_STRING)
        if (TRelativeStringBuffer* buffer = node->GetFieldBuffer())
            buffer->Flush();
    return 1;
}

int TPaintAgent::BeforeNode(TAbsClassProperty* node)
{
    if (!show)
        return 1;
    // A missing tree item is made only under an open parent.
    TAbsClassProperty* parent = node->GetParent();
    if (node->GetTreeItem() == nullptr && parent != nullptr && parent->IsOpen())
        node->ShowNode(1, 0);
    if (node->IsFilled())
        return node->FillChildren(1);
    return 1;
}

int TPaintAgent::VisitNode(TAbsClassProperty* node)
{
    node->UpdateDisplay();
    return 1;
}
