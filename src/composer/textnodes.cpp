// Text property nodes: reading the text lazily, saving it, and the kinds.
#include "composer/textnodes.h"

#include <cstring>
#include <sstream>

#include "composer/treehost.h"
#include "kernel/status.h"
#include "model/classrecord.h"
#include "model/dbuser.h"
#include "model/updateengine.h"

namespace {

// The custom-code blocks in node-type order (1630-1638) with their fields
// and operations.
struct TCustomBlock {
    ITEMFIELD field;
    int (TAbsUpdateEngine::*send)(TTextBlock& text);
};

// The position in this table is the node type less the first custom-code type, so type 1632 takes
// entry 2, CustomH2. An entry out of order would read and save one block's text under another
// block's field.
const TCustomBlock kBlocks[] = {
    {ITEM_CLASS_CUSTOMH0, &TAbsUpdateEngine::CustomH0},
    {ITEM_CLASS_CUSTOMH1, &TAbsUpdateEngine::CustomH1},
    {ITEM_CLASS_CUSTOMH2, &TAbsUpdateEngine::CustomH2},
    {ITEM_CLASS_CUSTOMH3, &TAbsUpdateEngine::CustomH3},
    {ITEM_CLASS_CUSTOMPRIVATE, &TAbsUpdateEngine::CustomPrivate},
    {ITEM_CLASS_CUSTOMPROTECTED, &TAbsUpdateEngine::CustomProtected},
    {ITEM_CLASS_CUSTOMPUBLIC, &TAbsUpdateEngine::CustomPublic},
    {ITEM_CLASS_CUSTOMS0, &TAbsUpdateEngine::CustomS0},
    {ITEM_CLASS_CUSTOMS1, &TAbsUpdateEngine::CustomS1},
};

// Checks the range before indexing, so a type outside the block range gives null. Callers use that
// null to tell custom-code nodes from the other text nodes.
const TCustomBlock* BlockOf(int typeId)
{
    if (typeId < NODETYPE_CUSTOM_CODE_FIRST || typeId > NODETYPE_CUSTOM_CODE_LAST)
        return nullptr;
    return &kBlocks[typeId - NODETYPE_CUSTOM_CODE_FIRST];
}

enum { IMAGE_DESCRIPTION = 61, IMAGE_HISTORY = 62, IMAGE_CODE = 63, IMAGE_SAMPLE_CODE = 64, IMAGE_INITIALIZER = 65 };

// Sends the text with `send`, taking a refusal over into `node`.
int Send(
    TAbsClassProperty& node, TAbsUpdateEngine* engine, int (TAbsUpdateEngine::*send)(TTextBlock&), TTextBlock& text)
{
    // Without an engine there is nothing to send to, and the save counts as done.
    if (engine == nullptr)
        return 1;
    return (engine->*send)(text) ? 1 : node.TheFailure(*engine);
}

}  // namespace

TTextPropNode::TTextPropNode(int typeId, ITEMFIELD field, int image, int menuId)
    : TAbsClassProperty(typeId, image), itemId(field), menuId(menuId)
{
    labelStyle = LABEL_TYPE;
    TAbsClassProperty::FillChildren(0);
}

TTextPropNode::~TTextPropNode()
{
    if (window != nullptr) {
        // The member is cleared and the window told to forget the node before it is closed.
        // Closing a window that still knew the node would store its buffer into, or detach it
        // from, an object already being destroyed.
        TTextWindowLink* open = window;
        window = nullptr;
        open->ForgetNode();
        open->CloseWindow();
    }
}

int TTextPropNode::DoEdit()
{
    if (window != nullptr) {
        window->ActivateWindow();
        return 1;
    }
    TClassTreeHost* host = GetClassTreeWindow();
    TTextWindowLink* opened = nullptr;
    // A missing host is treated like one that has no text windows: both give -1 and fall back to
    // the base class's edit.
    const int made = host != nullptr ? host->OpenTextWindow(*this, opened) : -1;
    if (made < 0)
        return TAbsClassProperty::DoEdit();
    // If the host already recorded its reason on this node, that reason stands. An internal error
    // is recorded only when there is none, which includes a host that reports success but hands
    // back no window.
    if (made == 0 || opened == nullptr)
        return Error() ? 0 : Fail(ESP_INTERNAL_ERROR, nullptr, "TTextPropNode::DoEdit");
    window = opened;
    UpdateDisplay();
    return 1;
}

int TTextPropNode::Activate()
{
    return DoEdit() && TAbsClassProperty::Activate();
}

int TTextPropNode::DoClose()
{
    if (window != nullptr) {
        window->CloseWindow();
        UpdateDisplay();
    }
    return window == nullptr ? 1 : 0;
}

int TTextPropNode::Notify(TAbsClassProperty* sender, int code)
{
    if (sender != nullptr && sender == GetParent() && window != nullptr)
        window->RefreshWindowTitle();
    return TAbsClassProperty::Notify(sender, code);
}

bool TTextPropNode::DetachWindow()
{
    window = nullptr;
    // Only a new node with a loaded, empty text and a parent goes away. A node in any other status
    // stays even when its text is empty, so emptying a stored text does not remove the node here.
    if (GetOwnStatus() == NODE_NEW && textLoaded && text.Length() == 0 && GetParent() != nullptr) {
        delete this;
        return true;
    }
    UpdateDisplay();
    return false;
}

int TTextPropNode::CanPaste(TAbsClassProperty* scrap)
{
    return CanPasteSameKind(scrap);
}

int TTextPropNode::DoPaste(TAbsClassProperty* scrap)
{
    return PasteSameKind(scrap);
}

int TTextPropNode::PrepareDrop(TAbsClassProperty*& copy, int mode, int, int)
{
    // CopyFrom takes over the source's item id along with its text. Without this step, a class
    // description that replaces a data item's description would still point at the class's field,
    // and would be saved through the wrong operation.
    if (auto* text = dynamic_cast<TTextPropNode*>(copy); text != nullptr && mode == PASTE_REPLACE)
        text->SetItemField(itemId.GetField());
    return 1;
}

int TTextPropNode::CanSave()
{
    // A text cannot be saved apart from its owner: a parent that refuses saving refuses it for
    // this node too.
    TAbsClassProperty* parent = GetParent();
    return (parent == nullptr || parent->CanSave()) && TAbsClassProperty::CanSave();
}

void TTextPropNode::CopyFrom(const TAbsClassProperty& other)
{
    TAbsClassProperty::CopyFrom(other);
    // The const is cast away because copying can change the source: its open window stores its
    // buffer into it, and its text may have to be read from the repository first.
    auto* node = dynamic_cast<TTextPropNode*>(&const_cast<TAbsClassProperty&>(other));
    if (node != nullptr && node->window != nullptr)
        node->window->StoreBuffer();
    // If the source's text cannot be read, only the base class's part has been copied; this node's
    // own text and item id stay as they were.
    if (node == nullptr || node->GetTextBlock() == nullptr)
        return;
    menuId = node->menuId;
    itemId = node->itemId;
    // Only the flags are taken from the source's row; the other fields of this node's text record
    // are left alone.
    textRecord.dwFlags = node->textRecord.dwFlags;
    text = node->text;
    textLoaded = node->textLoaded;
    if (window != nullptr)
        window->LoadBuffer();
}

int TTextPropNode::GetBitmap(int which)
{
    return which == -1 ? -1 : TAbsClassProperty::GetBitmap(which);
}

int TTextPropNode::GetInspectorMenuId(int group)
{
    if (group == 0)
        return -menuId;
    // Only custom-code nodes have a second group, the list of the blocks; for other text nodes the
    // answer is 0.
    if (group == 1)
        return BlockOf(GetTypeId()) ? -NODETYPE_CUSTOM_CODE_LIST : 0;
    return TAbsClassProperty::GetInspectorMenuId(group);
}

int TTextPropNode::Load()
{
    ULONG32* iid = itemId.Resolve(this, 0);
    TClassRecord* record = GetClassRecord(0);
    switch (GetOwnStatus()) {
    case NODE_EMPTY:
        // With no stored text, or no database or class to read it from, the node starts as new,
        // which is not a failure.
        if (iid == nullptr || *iid == 0 || GetDatabaseUser() == nullptr || record == nullptr) {
            SetStatus(NODE_NEW);
            return 1;
        }
        return ReadRow(*iid);
    case NODE_CHANGED:
    case NODE_DELETED:
        // A changed or deleted node reads its row again. With no stored row the comma expression
        // makes the node new and still answers 1.
        return iid != nullptr && *iid != 0 ? ReadRow(*iid) : (SetStatus(NODE_NEW), 1);
    default:
        return 1;
    }
}

int TTextPropNode::ReadRow(ULONG32 iid)
{
    TDatabaseUser* user = GetDatabaseUser();
    TClassRecord* record = GetClassRecord(0);
    if (user == nullptr || record == nullptr)
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TTextPropNode::Load");
    if (!user->LoadText(iid, record->cid))
        return TheFailure(*user);
    // Only the row is kept here; the text itself waits until ReadText is asked for it.
    textRecord = *user->GetTextRecord();
    SetStatus(NODE_UNCHANGED);
    return 1;
}

TTextBlock* TTextPropNode::GetTextBlock()
{
    return ReadText() ? &text : nullptr;
}

// The text is read whole by its chunks and cut into lines here: the line
// reader's buffer would cut a long line into pieces that cannot be told
// from lines.
int TTextPropNode::ReadText()
{
    ULONG32* iid = itemId.Resolve(this, 0);
    // An unresolved field answers success without marking the text loaded, so a later call tries
    // again.
    if (iid == nullptr || textLoaded)
        return 1;
    // An earlier read may have failed after adding some lines; they must not precede the new ones.
    text.Flush();
    if (*iid == 0) {
        textLoaded = 1;
        return 1;
    }
    TDatabaseUser* user = GetDatabaseUser();
    TClassRecord* record = GetClassRecord(0);
    if (user == nullptr || record == nullptr)
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TTextPropNode::ReadText");
    std::string whole;
    int ok = user->LoadText(*iid, record->cid) && user->TxtOpen(0);
    const LONG32 count = ok ? user->TxtGetChunkCount() : 0;
    const std::size_t size = static_cast<std::size_t>(user->TxtGetChunkSize());
    // Every chunk but the last is taken at full size, the last up to its terminating zero. With a
    // chunk size of 100 and three chunks, the last holding 20 characters, the text has 220.
    for (LONG32 i = 0; ok && i < count; ++i) {
        ok = user->TxtLoadChunk(i);
        const char* chunk = ok ? user->TxtGetChunkPtr() : nullptr;
        if (chunk != nullptr)
            whole.append(chunk, i + 1 < count ? size : std::strlen(chunk));
    }
    if (!ok) {
        // The failure is taken over before the text is closed, since closing can record a failure
        // of its own. The text stays unloaded, so the next request reads it again.
        TheFailure(*user);
        user->TxtClose();
        return 0;
    }
    user->TxtClose();
    // A final newline adds no line: "a\nb\n" and "a\nb" both give two lines, while "a\n\nb" gives
    // three, the middle one empty.
    std::istringstream lines(whole);
    for (std::string line; std::getline(lines, line);)
        if (!text.AddLine(line.c_str()))
            return Fail(ESP_INTERNAL_ERROR, nullptr, "TTextPropNode::ReadText");
    textLoaded = 1;
    return 1;
}

int TTextPropNode::SetText(const std::string& newText)
{
    // The old text is loaded although it is about to be replaced: once it is marked loaded, a
    // later GetTextBlock cannot read the stored text over the new one.
    if (GetTextBlock() == nullptr)
        return 0;
    text.Flush();
    std::istringstream lines(newText);
    for (std::string line; std::getline(lines, line);)
        if (!text.AddLine(line.c_str()))
            return Fail(ESP_INTERNAL_ERROR, nullptr, "TTextPropNode::SetText");
    NodeEdited();
    return 1;
}

int TTextPropNode::UpdNodeSave()
{
    // An empty block marked as loaded is what deletes the stored text; the mark keeps a later
    // request from reading the old text back.
    if (GetOwnStatus() == NODE_DELETED) {
        text.Flush();
        textLoaded = 1;
    } else {
        // Typing still in the window's buffer is moved into the node first, or the save would send
        // the older text.
        if (window != nullptr)
            window->StoreBuffer();
        // A text never asked for is read now. Sending it unread would send an empty block and so
        // delete what is stored; a failed read therefore stops the save.
        if (GetTextBlock() == nullptr)
            return 0;
    }
    if (!MyNodeSave(GetUpdateEngine()))
        return 0;
    if (window != nullptr)
        window->StatusFollowsBuffer();
    return 1;
}

int TTextPropNode::SendItemText(TAbsUpdateEngine* engine, int structured)
{
    auto* repository = dynamic_cast<TUpdateEngine*>(engine);
    ULONG32* field = itemId.Resolve(this, 1);
    // An engine that is not a TUpdateEngine, or a field that does not resolve, counts as success
    // with nothing sent.
    if (repository == nullptr || field == nullptr)
        return 1;
    return repository->UpdateText(*field, structured, text) ? 1 : TheFailure(*repository);
}

// ------------------------------------------------------------------ kinds

TDescriptionPropNode::TDescriptionPropNode(ITEMFIELD field)
    : TTextPropNode(NODETYPE_DESCRIPTION, field, IMAGE_DESCRIPTION, NODEMENU_EDIT_TEXT)
{}

int TDescriptionPropNode::MyNodeSave(TAbsUpdateEngine* engine)
{
    // The record kind of the item id decides the route: a data item's description goes through its
    // row's field, others through the engine's Description operation.
    if (itemId.GetRecordKind() == RECORD_DATA)
        return SendItemText(engine, 1);
    return Send(*this, engine, &TAbsUpdateEngine::Description, text);
}

THistoryPropNode::THistoryPropNode()
    : TTextPropNode(NODETYPE_HISTORY, ITEM_CLASS_HISTORY, IMAGE_HISTORY, NODEMENU_EDIT_TEXT)
{}

int THistoryPropNode::MyNodeSave(TAbsUpdateEngine* engine)
{
    return Send(*this, engine, &TAbsUpdateEngine::History, text);
}

TSampleCodePropNode::TSampleCodePropNode(ITEMFIELD field)
    : TTextPropNode(NODETYPE_SAMPLE_CODE, field, IMAGE_SAMPLE_CODE, NODEMENU_EDIT_CODE)
{}

int TSampleCodePropNode::MyNodeSave(TAbsUpdateEngine* engine)
{
    return Send(*this, engine, &TAbsUpdateEngine::SampleCode, text);
}

TFunctionBodyPropNode::TFunctionBodyPropNode()
    : TTextPropNode(NODETYPE_FUNCTION_BODY, ITEM_MEMBER_CODE, IMAGE_CODE, NODEMENU_EDIT_CODE)
{}

int TFunctionBodyPropNode::MyNodeSave(TAbsUpdateEngine* engine)
{
    return Send(*this, engine, &TAbsUpdateEngine::Code, text);
}

TStaticInitializerPropNode::TStaticInitializerPropNode()
    : TTextPropNode(NODETYPE_STATIC_INITIALIZER, ITEM_DATA_EXTRA, IMAGE_INITIALIZER, NODEMENU_EDIT_CODE)
{}

int TStaticInitializerPropNode::MyNodeSave(TAbsUpdateEngine* engine)
{
    return SendItemText(engine, 0);
}

// A type outside the block range still needs some field for the base class and gets the first
// block's. MyNodeSave looks the type up again and fails, so such a node never overwrites that
// block.
TCustomCodePropNode::TCustomCodePropNode(int typeId)
    : TTextPropNode(
          typeId, BlockOf(typeId) ? BlockOf(typeId)->field : ITEM_CLASS_CUSTOMH0, IMAGE_CODE, NODEMENU_EDIT_CODE)
{}

ITEMFIELD TCustomCodePropNode::FieldOf(int typeId)
{
    const TCustomBlock* block = BlockOf(typeId);
    return block ? block->field : ITEMFIELD_COUNT;
}

int TCustomCodePropNode::MyNodeSave(TAbsUpdateEngine* engine)
{
    const TCustomBlock* block = BlockOf(GetTypeId());
    if (block == nullptr)
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TCustomCodePropNode::MyNodeSave");
    return Send(*this, engine, block->send, text);
}
