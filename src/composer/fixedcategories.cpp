// The General Information and Custom Code categories: their children from
// the class record.
#include "composer/fixedcategories.h"

#include <algorithm>
#include <iterator>

#include "composer/choicedialogs.h"
#include "composer/listnodes.h"
#include "composer/stringnodes.h"
#include "composer/textnodes.h"
#include "kernel/status.h"
#include "kernel/uistrings.h"
#include "model/classrecord.h"
#include "platform/uiids.h"

namespace {

// Image numbers for the category constructors; the include files category passes an open and a
// closed one, the other two a single image.
enum { IMAGE_GENERAL = 12, IMAGE_INCLUDE_FILES_OPEN = 16, IMAGE_INCLUDE_FILES_CLOSED = 17, IMAGE_CUSTOM_CODE = 30 };

// Serves both as the child types reported by GetChildTypes and as the list of single items
// CanPaste accepts, so adding a type here changes both.
const std::vector<int> kGeneralTypes = {NODETYPE_DESCRIPTION, NODETYPE_SOURCE_FILE, NODETYPE_HEADER_FILE,
    NODETYPE_OWNER, NODETYPE_KEYWORDS, NODETYPE_HISTORY, NODETYPE_SAMPLE_CODE};

// The same nine types appear in kCustomFillOrder and in kBlockOfChoice of DoDefine, each in an
// order of its own; a new block has to be added to all three.
const std::vector<int> kCustomTypes = {1630, 1631, 1632, 1633, 1634, 1635, 1636, 1637, 1638};

// The order in which the category adds its blocks; the child types decide
// their places.
const int kCustomFillOrder[] = {1630, 1631, 1632, 1633, 1637, 1638, 1634, 1635, 1636};

// A category is loaded as the class record it shows: status 1 for a stored
// class, 3 for a new one.
int LoadCategory(TAbsClassProperty& category)
{
    // A category that cannot reach a class record counts as new, like one whose record still has
    // cid 0. Loading succeeds in either case.
    TClassRecord* record = category.GetClassRecord(0);
    category.SetStatus(record != nullptr && record->cid != 0 ? NODE_UNCHANGED : NODE_NEW);
    return 1;
}

// The commands of the general-information choices 101-107, in order, and
// the child type each one edits.
const struct {
    // DoDefine uses the dialog's selection as an index into this table, so the rows must follow
    // the order of the buttons: selection 3 gives ID_DEFINE_KEYWORDS.
    int command;
    int typeId;
} kGeneralChoices[] = {
    {ID_DEFINE_DESCRIPTION, NODETYPE_DESCRIPTION},
    {ID_DEFINE_SOURCE_FILE, NODETYPE_SOURCE_FILE},
    {ID_DEFINE_HEADER_FILE, NODETYPE_HEADER_FILE},
    {ID_DEFINE_KEYWORDS, NODETYPE_KEYWORDS},
    {ID_DEFINE_OWNER, NODETYPE_OWNER},
    {ID_DEFINE_HISTORY, NODETYPE_HISTORY},
    {ID_DEFINE_SAMPLE_CODE, NODETYPE_SAMPLE_CODE},
};

// Runs a choice dialog; the chosen button's index, or -1 after Cancel with
// status 1024 recorded in `node`.
int Choose(TAbsClassPropertyChoiceDialog& dialog, TAbsClassProperty& node)
{
    // Callers test for a negative result and return 0 at once, leaving the canceled status in the
    // node. They check the upper bound of the selection themselves.
    if (dialog.DoModal() != IDOK) {
        node.Fail(ESP_CANCELED);
        return -1;
    }
    return dialog.GetSelection();
}

// A fixed category that is made and activated goes on to define its first
// item with its insert command (its choice dialog).
int ActivateThenInsert(TCategoryBasePropNode& category)
{
    // The qualified name pins the base version: the derived Activate methods call this helper, and
    // dispatching to them would recurse. If the base activation fails, no dialog opens; if the
    // dialog is canceled, DoDefine returns 0 and so does the activation.
    return category.TCategoryBasePropNode::Activate() && category.DoDefine(category.GetInsertCommand());
}

}  // namespace

// ------------------------------------------------------ general information

int TGeneralCategoryPropNode::Activate()
{
    return ActivateThenInsert(*this);
}

int TIncludeFileCategoryPropNode::Activate()
{
    return ActivateThenInsert(*this);
}

int TCustomCodeCategoryPropNode::Activate()
{
    return ActivateThenInsert(*this);
}

TGeneralCategoryPropNode::TGeneralCategoryPropNode()
    : TCategoryBasePropNode(NODETYPE_GENERAL_INFORMATION, IMAGE_GENERAL)
{
    pasteMode = PASTE_REPLACE_CHILD;
}

// Accepts a whole General Information category or any single item that can be its child.
int TGeneralCategoryPropNode::CanPaste(TAbsClassProperty* scrap)
{
    scrap = PeekScrap(scrap);
    return scrap != nullptr &&
           (scrap->GetTypeId() == GetTypeId() ||
               std::find(kGeneralTypes.begin(), kGeneralTypes.end(), scrap->GetTypeId()) != kGeneralTypes.end());
}

// Points a dropped description or sample code at the class record's field. The same kind of text
// can also belong to a member (ITEM_MEMBER_SAMPLECODE), and with that field the node would ask its
// new parent for a member record. Other nodes pass unchanged, and the drop is not refused here.
int TGeneralCategoryPropNode::PrepareDrop(TAbsClassProperty*& copy, int, int, int)
{
    if (auto* text = dynamic_cast<TTextPropNode*>(copy)) {
        if (copy->GetTypeId() == NODETYPE_DESCRIPTION)
            text->SetItemField(ITEM_CLASS_DESCRIPTION);
        else if (copy->GetTypeId() == NODETYPE_SAMPLE_CODE)
            text->SetItemField(ITEM_CLASS_SAMPLECODE);
    }
    return 1;
}

int TGeneralCategoryPropNode::Load()
{
    return LoadCategory(*this);
}

// ActivateThenInsert passes this command to DoDefine, which answers it with the choice dialog.
int TGeneralCategoryPropNode::GetInsertCommand()
{
    return ID_DEFINE_GENERAL_INFORMATION;
}

const std::vector<int>* TGeneralCategoryPropNode::GetChildTypes()
{
    return &kGeneralTypes;
}

int TGeneralCategoryPropNode::CanDefine(int command)
{
    if (command == ID_DEFINE_GENERAL_INFORMATION)
        return 1;
    for (const auto& choice : kGeneralChoices)
        if (choice.command == command)
            return 1;
    return TCategoryBasePropNode::CanDefine(command);
}

// The general command is first turned into a specific one through the dialog; from there both ways
// share one path. An item that already exists is shown and edited, and a new node is made only
// when there is none, which keeps one child of each type.
int TGeneralCategoryPropNode::DoDefine(int command)
{
    if (command == ID_DEFINE_GENERAL_INFORMATION) {
        TGeneralCategoryPropNodeChoiceDialog dialog(this, 101);
        const int choice = Choose(dialog, *this);
        if (choice < 0)
            return 0;
        // Guards the table index below against a dialog with more buttons than the table has rows.
        if (choice >= static_cast<int>(std::size(kGeneralChoices)))
            return Fail(ESP_INTERNAL_ERROR, nullptr, "TGeneralCategoryPropNode::DoDefine()");
        command = kGeneralChoices[choice].command;
    }
    // Zero stands for a command that is not in the table; such commands go to the base class.
    int typeId = 0;
    for (const auto& choice : kGeneralChoices)
        if (choice.command == command)
            typeId = choice.typeId;
    if (typeId == 0)
        return TCategoryBasePropNode::DoDefine(command);
    DoOpen();
    // Children must be filled from the record before the search. Otherwise an item that is stored
    // but not yet shown would be missed and defined a second time.
    FillChildren(0);
    if (TAbsClassProperty* child = FindChild(typeId)) {
        child->ShowNode(1, 0);
        return child->DoEdit() ? 1 : TheFailure(*child);
    }
    // String nodes are created with status NODE_NEW, while description and sample code are told
    // which id field of the class record they stand for.
    TAbsClassProperty* node = nullptr;
    switch (typeId) {
    case NODETYPE_SOURCE_FILE:
        node = new TSourceFilePropNode(1, NODE_NEW);
        break;
    case NODETYPE_HEADER_FILE:
        node = new THeaderFilePropNode(1, NODE_NEW);
        break;
    case NODETYPE_KEYWORDS:
        node = new TKeywordsPropNode(1, NODE_NEW);
        break;
    case NODETYPE_OWNER:
        node = new TOwnerPropNode(1, NODE_NEW);
        break;
    case NODETYPE_DESCRIPTION:
        node = new TDescriptionPropNode(ITEM_CLASS_DESCRIPTION);
        break;
    case NODETYPE_SAMPLE_CODE:
        node = new TSampleCodePropNode(ITEM_CLASS_SAMPLECODE);
        break;
    // Of the seven types in kGeneralChoices only History is left here. A type added to that table
    // needs its own case, or it would become a History node.
    default:
        node = new THistoryPropNode;
        break;
    }
    return DefineNode(this, node, 1);
}

// Looks only at children already present and does not fill the category, so callers that need the
// stored items call FillChildren first.
TAbsClassProperty* TGeneralCategoryPropNode::FindChild(int typeId)
{
    for (TAbsClassProperty* child : Children())
        if (child->GetTypeId() == typeId)
            return child;
    return nullptr;
}

int TGeneralCategoryPropNode::FillChildren(int force)
{
    // A forced call runs again on a filled category; the FindChild test in add then keeps items
    // that are already there from being added twice.
    if (IsFilled() && !force)
        return 1;
    TClassRecord* record = GetClassRecord(0);
    if (record == nullptr)
        return TAbsClassProperty::FillChildren(force);
    // String nodes take over the state of the class record: with cid 0 they are new, otherwise
    // unchanged.
    const int stored = record->cid != 0 ? NODE_UNCHANGED : NODE_NEW;
    // Adds a child when its field is in use and no child of that type exists. The node is built by
    // a callback so that nothing is allocated for a field that is skipped.
    auto add = [&](int set, int typeId, auto make) {
        if (set && FindChild(typeId) == nullptr)
            AddChildNode(make());
    };
    // A text field counts as set when its first character is not the terminating zero; the id
    // fields further down count as set when they are not 0.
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

// ------------------------------------------------------------ include files

TIncludeFileCategoryPropNode::TIncludeFileCategoryPropNode()
    : TCategoryBasePropNode(NODETYPE_INCLUDE_FILES, IMAGE_INCLUDE_FILES_OPEN, IMAGE_INCLUDE_FILES_CLOSED)
{}

int TIncludeFileCategoryPropNode::Load()
{
    return LoadCategory(*this);
}

int TIncludeFileCategoryPropNode::GetInsertCommand()
{
    return ID_DEFINE_INCLUDE_FILE;
}

int TIncludeFileCategoryPropNode::FillChildren(int force)
{
    // Returns even when forced, unlike the general category: the additions below do not look for
    // existing children, so a second run would add each subcategory again.
    if (IsFilled())
        return 1;
    TAbsClassProperty::FillChildren(force);
    TClassRecord* record = GetClassRecord(0);
    // A list head of 0 means that no include is stored, and the subcategory is then left out. The
    // constructor argument selects the side, 1 for header and 0 for source.
    if (record != nullptr && record->iidHeaderIncludesList != 0)
        AddChildNode(new TIncludeSubCategoryPropNode(1));
    if (record != nullptr && record->iidSourceIncludesList != 0)
        AddChildNode(new TIncludeSubCategoryPropNode(0));
    return 1;
}

// Finds the header or source subcategory, filling the category first so that stored lists are
// seen. When it is absent the result is null, unless make asks for a new one, which is also null
// if it cannot be added.
TIncludeSubCategoryPropNode* TIncludeFileCategoryPropNode::SubCategory(int header, int make)
{
    FillChildren(0);
    const int type = header ? NODETYPE_HEADER_INCLUDES : NODETYPE_SOURCE_INCLUDES;
    for (TAbsClassProperty* child : Children())
        if (child->GetTypeId() == type)
            return dynamic_cast<TIncludeSubCategoryPropNode*>(child);
    if (!make)
        return nullptr;
    auto* sub = new TIncludeSubCategoryPropNode(header);
    if (!AddChildNode(sub))
        return nullptr;
    // Naming the base class runs its Activate directly and bypasses any override in the
    // subcategory, so a subcategory made for a paste does not go through an activation of its own
    // class.
    sub->TAbsClassProperty::Activate();
    return sub;
}

int TIncludeFileCategoryPropNode::CanDefine(int command)
{
    return command == ID_DEFINE_INCLUDE_FILE || command == ID_DEFINE_HEADER_INCLUDE_FILE ||
           command == ID_DEFINE_SOURCE_INCLUDE_FILE || TCategoryBasePropNode::CanDefine(command);
}

// The plain define command asks header or source in its choice dialog.
int TIncludeFileCategoryPropNode::DoDefine(int command)
{
    switch (command) {
    case ID_DEFINE_INCLUDE_FILE: {
        TIncludeFileCategoryPropNodeChoiceDialog dialog(this, 101);
        const int choice = Choose(dialog, *this);
        if (choice < 0)
            return 0;
        // Selection 0 is the header and 1 the source; anything higher has no list to go to.
        if (choice > 1)
            return Fail(ESP_INTERNAL_ERROR, nullptr, "TIncludeFileCategoryPropNode::DoDefine()");
        return DefineInclude(choice == 0);
    }
    case ID_DEFINE_HEADER_INCLUDE_FILE:
        return DefineInclude(1);
    case ID_DEFINE_SOURCE_INCLUDE_FILE:
        return DefineInclude(0);
    default:
        return TCategoryBasePropNode::DoDefine(command);
    }
}

// An existing subcategory is asked to define the include file itself. SubCategory is called
// without make, because a missing one has to go through DefineNode as a new node.
int TIncludeFileCategoryPropNode::DefineInclude(int header)
{
    DoOpen();
    if (TIncludeSubCategoryPropNode* sub = SubCategory(header, 0)) {
        sub->ShowNode(1, 0);
        return sub->DoDefine(ID_DEFINE_INCLUDE_FILE) ? 1 : TheFailure(*sub);
    }
    return DefineNode(this, new TIncludeSubCategoryPropNode(header), 1);
}

// These four types are the ones DoPaste has cases for; a type added here without a case there
// would end in its internal error.
int TIncludeFileCategoryPropNode::CanPaste(TAbsClassProperty* scrap)
{
    scrap = PeekScrap(scrap);
    if (scrap == nullptr)
        return 0;
    int type = scrap->GetTypeId();
    return type == NODETYPE_INCLUDE_FILES || type == NODETYPE_HEADER_INCLUDES || type == NODETYPE_SOURCE_INCLUDES ||
           type == NODETYPE_INCLUDE_FILE;
}

int TIncludeFileCategoryPropNode::DoPaste(TAbsClassProperty* scrap)
{
    scrap = FindScrap(scrap);
    if (scrap == nullptr)
        return 0;
    switch (scrap->GetTypeId()) {
    // A copied category is pasted child by child through this same method. The first failure stops
    // the loop, and what was pasted before it stays.
    case NODETYPE_INCLUDE_FILES:
        for (TAbsClassProperty* child : scrap->Children())
            if (!DoPaste(child))
                return 0;
        return 1;
    // A single include file goes to the header list, as does a copied header list; only a copied
    // source list goes to the source side.
    case NODETYPE_HEADER_INCLUDES:
    case NODETYPE_INCLUDE_FILE:
        return PasteInclude(scrap, 1);
    case NODETYPE_SOURCE_INCLUDES:
        return PasteInclude(scrap, 0);
    default:
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TIncludeFileCategoryPropNode::DoPaste()");
    }
}

// Opens the category, finds or makes the subcategory for the chosen side, and lets that node do
// the actual paste. Its failure becomes the result of this node.
int TIncludeFileCategoryPropNode::PasteInclude(TAbsClassProperty* scrap, int header)
{
    ShowNode(1, 0);
    DoOpen();
    TIncludeSubCategoryPropNode* sub = SubCategory(header, 1);
    // An error already recorded in this node is kept; the internal error is reported only when
    // there is none.
    if (sub == nullptr)
        return Error() ? 0 : Fail(ESP_INTERNAL_ERROR, nullptr, "TIncludeFileCategoryPropNode::DoPaste()");
    sub->ShowNode(1, 0);
    sub->DoOpen();
    return sub->DoPaste(scrap) ? 1 : TheFailure(*sub);
}

int TIncludeFileCategoryPropNode::DoDelete(int confirm)
{
    // Declining the question counts as success: the recorded error is cleared and nothing is
    // deleted.
    if (confirm && !ConfirmAction(IDS_OKAY_TO_DELETE)) {
        ClearError();
        return 1;
    }
    // SubCategory fills the category first, so include lists that were stored but not yet shown
    // are deleted too. The subcategories get 0 for confirm because the user has already been
    // asked. If one fails, the category itself is not deleted.
    for (int header : {1, 0})
        if (TIncludeSubCategoryPropNode* sub = SubCategory(header, 0))
            if (!sub->DoDelete(0))
                return TheFailure(*sub);
    return TCategoryBasePropNode::DoDelete(0);
}

// -------------------------------------------------------------- custom code

TCustomCodeCategoryPropNode::TCustomCodeCategoryPropNode()
    : TCategoryBasePropNode(NODETYPE_CUSTOM_CODE, IMAGE_CUSTOM_CODE)
{
    pasteMode = PASTE_REPLACE_CHILD;
}

// Accepts the whole category or a single block whose type lies in the custom-code range.
int TCustomCodeCategoryPropNode::CanPaste(TAbsClassProperty* scrap)
{
    scrap = PeekScrap(scrap);
    if (scrap == nullptr)
        return 0;
    const int type = scrap->GetTypeId();
    return type == GetTypeId() || (type >= NODETYPE_CUSTOM_CODE_FIRST && type <= NODETYPE_CUSTOM_CODE_LAST);
}

int TCustomCodeCategoryPropNode::Load()
{
    return LoadCategory(*this);
}

int TCustomCodeCategoryPropNode::GetInsertCommand()
{
    return ID_DEFINE_CUSTOM_CODE;
}

namespace {

// The commands that name a custom-code block directly.
bool NamesCustomBlock(int command)
{
    // A plain range test, which relies on the block commands being numbered without gaps; DoDefine
    // also uses the distance from the first one as an index.
    return command >= static_cast<int>(ID_DEFINE_CODE_HEADER_BEFORE_INCLUDES) &&
           command <= static_cast<int>(ID_DEFINE_CODE_SOURCE_AFTER_INCLUDES);
}

}  // namespace

int TCustomCodeCategoryPropNode::CanDefine(int command)
{
    return command == ID_DEFINE_CUSTOM_CODE || NamesCustomBlock(command) || TCategoryBasePropNode::CanDefine(command);
}

// The choices 101-109 and the block commands name the blocks in command
// order: the header's four places and three sections, then the source's two.
int TCustomCodeCategoryPropNode::DoDefine(int command)
{
    static const int kBlockOfChoice[] = {1630, 1631, 1632, 1633, 1634, 1635, 1636, 1637, 1638};
    int choice = -1;
    // The dialog and the direct commands both yield an index into kBlockOfChoice. A command four
    // above ID_DEFINE_CODE_HEADER_BEFORE_INCLUDES gives choice 4, which is type 1634.
    if (command == ID_DEFINE_CUSTOM_CODE) {
        TCustomCodeCategoryPropNodeChoiceDialog dialog(this, 101);
        choice = Choose(dialog, *this);
        if (choice < 0)
            return 0;
    } else if (NamesCustomBlock(command)) {
        choice = static_cast<int>(command - ID_DEFINE_CODE_HEADER_BEFORE_INCLUDES);
    } else {
        return TCategoryBasePropNode::DoDefine(command);
    }
    DoOpen();
    // Covers both sources of the index before the table is read.
    if (choice >= static_cast<int>(std::size(kBlockOfChoice)))
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TCustomCodeCategoryPropNode::DoDefine()");
    const int typeId = kBlockOfChoice[choice];
    // Stored blocks must be present before the search, or a second node would be made for a block
    // that already has text.
    FillChildren(0);
    // An existing block is handed to DefineNode with 0 as its last argument, while a newly made
    // one gets 1.
    for (TAbsClassProperty* child : Children())
        if (child->GetTypeId() == typeId)
            return DefineNode(this, child, 0);
    return DefineNode(this, new TCustomCodePropNode(typeId), 1);
}

// Rewrites the command in place, so that the general code command opens this category's own choice
// dialog; other commands are left to the base class.
void TCustomCodeCategoryPropNode::MapCommand(int& command)
{
    if (command == static_cast<int>(ID_ALIAS_CODE))
        command = ID_DEFINE_CUSTOM_CODE;
    else
        TCategoryBasePropNode::MapCommand(command);
}

const std::vector<int>* TCustomCodeCategoryPropNode::GetChildTypes()
{
    return &kCustomTypes;
}

int TCustomCodeCategoryPropNode::FillChildren(int force)
{
    // Holds even for a forced call, because the loop below adds blocks without looking for ones
    // already there.
    if (IsFilled())
        return 1;
    TClassRecord* record = GetClassRecord(0);
    // FieldOf gives the id field for a block type and In reads it from the class record at hand;
    // Resolve would need a node with a parent, which does not exist yet. A block gets a node only
    // if its id is not 0. Without a record no block is added, and the base class still finishes
    // the fill.
    if (record != nullptr)
        for (int typeId : kCustomFillOrder)
            if (*TRelativeItemId(TCustomCodePropNode::FieldOf(typeId)).In(record) != 0)
                AddChildNode(new TCustomCodePropNode(typeId));
    return TAbsClassProperty::FillChildren(force);
}
