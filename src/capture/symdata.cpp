// The capture symbol table's data items and friends: `AddDataItem` at its
// steps, the declarations kept as custom code instead, and the look-up of
// an existing data item.
#include <cstring>

#include "capture/buildtagcontext.h"
#include "capture/captureparser.h"
#include "capture/quickcapturemap.h"
#include "capture/symboltable.h"
#include "kernel/pathname.h"
#include "model/declnorm.h"

namespace {

// CompressWhiteSpace changes the text it is given, so it gets a copy and the caller's declaration
// keeps its spacing.
String Compressed(const String& text)
{
    String copy(text);
    TCaptureParser::CompressWhiteSpace(copy);
    return copy;
}

String Trimmed(String text)
{
    text.Trim(TrimBoth);
    return text;
}

// Whether the two texts hold the same bytes, all of them.
bool SameBytes(const String& a, const String& b)
{
    // The lengths are compared first, so memcmp stays inside both texts, and a zero byte in the
    // middle does not end the comparison early.
    return a.Len() == b.Len() &&
           std::memcmp(String::NullConvert(a), String::NullConvert(b), static_cast<size_t>(a.Len())) == 0;
}

}  // namespace

// What one data declarator brings, prepared once.
struct TCaptureSymbolTable::TDataDeclarator {
    // May arrive empty, with the name still inside the type text; AddDataItem then reads it out of
    // the declaration.
    String name;
    String type;
    String suffix;
    String rawDeclaration;  // before white space was compressed
    String declaration;
    TTextRange initializer;
    TGA_DataRecord* initializerArgs = nullptr;
    int hasInitializer = 0;
    // Set inside a class or without an initializer, so a member given its value inside the class
    // has both this and hasInitializer set.
    int isDeclaration = 0;
    int keywordStatic = 0;
    int global = 0;
    // Stays null when the declaration was kept as custom code, and AddDataItem then stops without
    // making an item.
    CsrClass* target = nullptr;
};

// Joins type and suffix, then puts the name where the "$" stands, or at the end if there is none.
// Type "int", suffix "$[10]" and name "a" give "int $[10]" and then "int a[10]"; type "int" alone
// gives "int a".
String TCaptureSymbolTable::MakeDataDeclaration(const String& name, const String& type, const String& suffix)
{
    String declaration(type);
    if (type.Len() && suffix.Len())
        declaration += " ";
    declaration += suffix;
    const int marker = declaration.Index('$');
    if (marker < 0) {
        if (declaration.Len() && name.Len())
            declaration += " ";
        return declaration + name;
    }
    // The name in the marker's place, put together in one buffer.
    const char* text = declaration;
    const size_t at = static_cast<size_t>(marker);
    std::string joined;
    joined.reserve(static_cast<size_t>(declaration.Len()) + static_cast<size_t>(name.Len()));
    joined.append(text, at).append(String::NullConvert(name)).append(text + at + 1);
    const String replaced(joined.c_str(), static_cast<unsigned>(joined.size()));
    // The result counts only if the same name can be read back from it. Otherwise the "$" stays
    // and the name goes right behind it, as in "int $a[10]".
    if (GetNameFromDataDecl(replaced) == name)
        return replaced;
    // The model's marker then names the item.
    declaration.Insert(static_cast<unsigned>(marker + 1), name);
    return declaration;
}

// Prepares the declarator, settles its class, then either keeps the text as custom code or finds
// or makes the item and fills it in. A friend leaves early, before NormalizeNamespace can open a
// scope that would need closing.
void TCaptureSymbolTable::AddDataItem(const char* name, const char* typeText, const char* suffixText,
    TTextRange initializer, TGA_DataRecord* initializerArgs)
{
    ReportCodeToGuard();
    NoteItemAfterClass();
    TDataDeclarator d;
    d.name = Trimmed(PrepareText(name));
    d.type = Trimmed(PrepareText(typeText));
    d.suffix = Trimmed(PrepareText(suffixText));
    d.initializer = initializer;
    d.initializerArgs = initializerArgs;
    d.hasInitializer = !initializer.IsNull() && !initializer.empty();
    d.isDeclaration = (parser != nullptr && parser->GetClassSpecifier() != nullptr) || !d.hasInitializer;
    d.keywordStatic = parser != nullptr && parser->GetStatic();
    if (parser != nullptr && parser->GetFriend()) {
        AddFriend(MakeDataDeclaration(d.name, d.type, d.suffix));
        return;
    }
    const int opened = NormalizeNamespace(d.name);
    const String classPart = DetermineClassNameForItem(d.name);
    d.global = classPart.Len() == 0;
    StatSetMember(d.name);
    StatSetClass(d.global ? nullptr : static_cast<const char*>(classPart));
    d.declaration = MakeDataDeclaration(d.name, d.type, d.suffix);
    // These copies bypass PrepareText, so the \x01 bytes are taken out here. Their line breaks
    // remain, and MoveSpecialDeclaration needs them to recognise a "//" comment inside the
    // declaration.
    String rawType(typeText != nullptr ? typeText : ""), rawSuffix(suffixText != nullptr ? suffixText : "");
    rawType.Replace("\x01", "");
    rawSuffix.Replace("\x01", "");
    rawType = Trimmed(rawType);
    rawSuffix = Trimmed(rawSuffix);
    // Mostly the texts were already compressed: the declaration is the same.
    d.rawDeclaration = SameBytes(rawType, d.type) && SameBytes(rawSuffix, d.suffix)
                           ? d.declaration
                           : MakeDataDeclaration(d.name, rawType, rawSuffix);
    // IsSpecialCaseDataItem passes a whole declaration as the type and no name, so the name has to
    // come from the text before the item is looked up.
    if (d.name.Len() == 0)
        d.name = GetNameFromDataDecl(d.declaration);
    // Chosen after the declarations kept as custom code, so that those make
    // no empty function group.
    if (!MoveSpecialDeclaration(d))
        d.target = d.global ? FindClassForGlobalItems(d.keywordStatic) : FindClassForMemberItem(classPart);
    // The scope is closed before the return below, so a declaration kept as custom code leaves the
    // parser's scopes balanced too.
    if (opened && parser != nullptr)
        parser->PopScope();
    if (d.target == nullptr)
        return;

    // An id from a marker comment wins. Without one, an open region asks the quick capture map,
    // first by the name as given, then by the name read from the declaration. Zero means no id.
    ULONG32 id = IsZorvaneDataItemId() ? GetZorvaneItemId() : 0;
    if (id == 0 && quickCaptureMap != nullptr && cwizRegion.IsOpen()) {
        id = quickCaptureMap->LookUpDataItemID(d.name, d.global);
        if (id == 0)
            id = quickCaptureMap->LookUpDataItemID(GetNameFromDataDecl(d.declaration), d.global);
    }
    // The id decides first, so an item whose name has changed is still found; name and build tag
    // are tried only after that.
    CsrData* item = FindDataItemByID(d.target, id);
    if (item == nullptr)
        item = FindDataItem(d.target, d.name, GetDeclaratorBuildTagContext());
    if (item == nullptr) {
        // Only a new item is noted with its list, so DropUncommittedItems can take it out again.
        // Changes made to an item that already existed are not undone.
        item = New<CsrData>();
        item->itemId = id;
        d.target->dataItems.Append(item);
        uncommittedData.emplace_back(&d.target->dataItems, item);
    }
    SetDataAttributes(d, item);
    // The first initializer stays; a later one only brings a warning.
    if (d.hasInitializer) {
        if (item->staticInitializer)
            LogWarning(ESP_ALREADY_INITIALIZED, nullptr);
        else
            item->staticInitializer = RegisterCode(d.initializer, 1);
    }
    for (TGA_DataRecord* record = d.initializerArgs; record != nullptr; record = record->GetNext()) {
        auto* parm = New<CsrInitializerParm>();
        FillItem(parm, record);
        item->initializerArgs.Append(parm);
    }
    CreateCommentProxy(&item->lineComment, &item->description, 0);
}

// Only forgets the notes: the items stay in their lists and can no longer be dropped.
void TCaptureSymbolTable::CommitDeclaration()
{
    uncommittedData.clear();
    uncommittedFunctions.clear();
}

// Takes the noted items out of their lists, newest first, then clears the notes, so a second call
// finds nothing to remove.
void TCaptureSymbolTable::DropUncommittedItems()
{
    for (auto it = uncommittedData.rbegin(); it != uncommittedData.rend(); ++it)
        it->first->Remove(it->second);
    for (auto it = uncommittedFunctions.rbegin(); it != uncommittedFunctions.rend(); ++it)
        it->first->Remove(it->second);
    CommitDeclaration();
}

// Step 5: declarations kept as custom code instead of items. 1 when `d` was
// moved.
int TCaptureSymbolTable::MoveSpecialDeclaration(TDataDeclarator& d)
{
    // An item with an id from the generator is never turned into custom code, whatever its text
    // looks like.
    if (IsZorvaneDataItemId())
        return 0;
    const int staticGlobalWithValue = d.global && d.keywordStatic && d.hasInitializer;
    const String value = d.hasInitializer ? String(d.initializer) : String();
    // Type "const IID" with suffix "$" matches, however the white space is spread. The text is put
    // together again from its parts, so "static" and the braces round the value have to be added.
    if (staticGlobalWithValue && Compressed(d.type + " " + d.suffix) == "const IID $") {
        MoveDeclToCustomCode("static " + d.declaration + " = \n{" + value + "}", 0);
        return 1;
    }
    if (staticGlobalWithValue && d.name == "THIS_FILE") {
        MoveDeclToCustomCode("static " + d.declaration + " = " + value, 0);
        return 1;
    }
    // With type and suffix both empty, the whole text sits in the name, so the enum is recognised
    // there.
    if (d.type.Len() == 0 && d.suffix.Len() == 0 && std::strncmp(d.name, "enum", 4) == 0 && !cwizRegion.IsOpen()) {
        MoveDeclToCustomCode(d.declaration, 0);
        return 1;
    }
    // The text as written: compressed, a "//" comment would swallow the
    // rest of the declaration.
    if (d.rawDeclaration.Index('\n') >= 0 && d.rawDeclaration.Index("//") >= 0) {
        MoveDeclToCustomCode(d.rawDeclaration, ESP_MOVED_FOR_COMMENTS);
        return 1;
    }
    // Tested after the comment check, so a declaration that is both commented and too long is
    // reported for its comments.
    if (d.declaration.Len() >= kMaxDeclarationSize) {
        MoveDeclToCustomCode(d.declaration, ESP_MOVED_FOR_SIZE);
        return 1;
    }
    return 0;
}

// Step 8: what the declarator says of the item.
void TCaptureSymbolTable::SetDataAttributes(TDataDeclarator& d, CsrData* item)
{
    // Text that is unchanged is not registered again.
    if (!SameText(item->declaration, d.declaration))
        item->declaration = RegisterName(d.declaration);
    if (TBuildTagContext* context = GetDeclaratorBuildTagContext())
        SetItemBuildTag(item->buildTag, context->GetTagText(), d.name);
    // This closes the previous item's comment proxy and uses up the waiting comments, so it has to
    // run before AddDataItem opens the new item's proxy.
    SetItemDescription(item->description);
    // A member given its value outside the class, as in "int TFoo::count = 0;", must be static in
    // C++ even though the keyword is not repeated there. The flag is only set here, never cleared.
    if (d.keywordStatic || (!d.global && !d.isDeclaration && d.hasInitializer))
        item->isStatic = 1;
    item->global = d.global;
    if (item->itemId != 0 && quickCaptureMap != nullptr)
        quickCaptureMap->UseDataItem(item->itemId);
    if (d.isDeclaration)
        item->declared = 1;
    // The flags add up: an item declared in a header and defined in a source ends with both. The
    // first defining source file is kept.
    if (d.hasInitializer) {
        item->defined = 1;
        if (item->definingSourceFile == nullptr)
            item->definingSourceFile = currentSource;
    }
    // A definition outside the class says nothing about access, so the value from the declaration
    // is left alone. For globals, "static" is recorded as private and the rest as public.
    if (d.isDeclaration) {
        if (d.global)
            item->access = d.keywordStatic ? ACCESS_PRIVATE : ACCESS_PUBLIC;
        else if (parser != nullptr)
            item->access = parser->GetAccess();
    }
    if (IsExternC()) {
        if (d.global)
            item->externC = 1;
        else
            WarnExternCOnClassMember();
    }
    if (d.isDeclaration && cwizRegion.IsOpen()) {
        const MFC_DATA_TYPE type = RegionDataType();
        if (type != MFCDATA_BASIC)
            item->mfcType = type;
    }
}

CsrData* TCaptureSymbolTable::FindDataItemByID(CsrClass* cls, ULONG32 id)
{
    // Items without an id carry 0, so without this test a search for 0 would return the first of
    // them.
    if (id == 0)
        return nullptr;
    for (CsrData* item : cls->dataItems)
        if (item->itemId == id)
            return item;
    return nullptr;
}

CsrData* TCaptureSymbolTable::FindDataItem(CsrClass* cls, const char* name, TBuildTagContext* ctx)
{
    const String tag = ctx != nullptr ? ctx->GetTagText() : String();
    CsrData* found = nullptr;
    int count = 0;
    for (CsrData* item : cls->dataItems) {
        // The name read from a declaration is a piece of its text: a
        // declaration without the name is passed over unread.
        if (name != nullptr && *name != '\0' &&
            (item->declaration == nullptr || std::strstr(item->declaration, name) == nullptr))
            continue;
        // The search above accepts a name as part of a longer word: "n" also occurs in "int x".
        // Only the name read from the declaration settles it.
        if (GetNameFromDataDecl(item->declaration) != name)
            continue;
        // Outside a conditional only an item without a tag matches. Inside one, the tag may be the
        // item's own or that of its whole class.
        const int tagMatches =
            tag.Len() == 0 ? item->buildTag == nullptr : SameText(item->buildTag, tag) || SameText(cls->buildTag, tag);
        if (!tagMatches)
            continue;
        found = item;
        ++count;
    }
    // With several matches none is chosen, and AddDataItem then adds a new item rather than
    // changing the wrong one.
    if (count > 1) {
        LogWarning(ESP_CANT_RESOLVE_OVERLOAD, ClassLabel(cls, name));
        return nullptr;
    }
    return found;
}

void TCaptureSymbolTable::AddFriend(const char* declaration)
{
    // A friend needs a real class to belong to; a function group does not count as one.
    if (currentClass == nullptr || currentClass->classType == CLASSTYPE_FNGROUP) {
        LogError(ESP_GLOBAL_FRIEND, nullptr);
        return;
    }
    const String text = PrepareText(declaration);
    if (text.Len() == 0)
        return;
    if (text.Len() >= kMaxDeclarationSize) {
        // The declaration arrives without the word "friend", so it is put back for the custom
        // code.
        MoveDeclToCustomCode("friend " + text, ESP_MOVED_FOR_SIZE);
        return;
    }
    auto* item = New<CsrFriend>();
    item->text = RegisterName(text);
    currentClass->friends.Append(item);
}

// Returns 1 when the fragment was taken as a data item, which tells AddCustomCode and AddTypedef
// to keep nothing themselves. Text that is too long or spans several lines is refused.
int TCaptureSymbolTable::IsSpecialCaseDataItem(const TTextRange& range)
{
    if (!IsZorvaneDataItemId())
        return 0;
    String fragment(range);
    fragment.Trim(TrimBoth);
    if (fragment.Len() >= kMaxDeclarationSize || fragment.Index('\n') >= 0)
        return 0;
    AddDataItem(nullptr, fragment, nullptr, TTextRange(), nullptr);
    return 1;
}

// ------------------------------------------------------------------ global items

CsrClass* TCaptureSymbolTable::GetGlobalWaitingRoom()
{
    // Made on first use, so a null pointer also means that no global item is waiting.
    if (waitingRoom == nullptr)
        waitingRoom = New<CsrClass>();
    return waitingRoom;
}

int TCaptureSymbolTable::IsGlobalWaitingRoomEmpty() const
{
    return waitingRoom == nullptr || (waitingRoom->dataItems.IsEmpty() && waitingRoom->functions.IsEmpty());
}

void TCaptureSymbolTable::CommitGlobalWaitingRoomMembers(CsrClass* target)
{
    // The waiting room itself can be passed in, and its lists must not be put in front of
    // themselves.
    if (waitingRoom == nullptr || target == nullptr || target == waitingRoom)
        return;
    target->dataItems.Prepend(waitingRoom->dataItems);
    target->functions.Prepend(waitingRoom->functions);
}

void TCaptureSymbolTable::LastChanceToCommitGlobals()
{
    // Without this test a file with no waiting globals would still get a function group.
    if (IsGlobalWaitingRoomEmpty())
        return;
    TPathname input(GetInputFilename());
    String name("Static Globals - *");
    name.Replace("*", input.File());
    CsrClass* group = FindClass(name, CLASSTYPE_FNGROUP, nullptr, 1);
    if (group == nullptr)
        return;
    String description("This function group contains static global items captured\n"
                       "from *\n\n"
                       "Zorvane Fleet Intake was unable to determine a better\n"
                       "class or function group with which to associate these items.\n\n"
                       "Use the Zorvane Class Composer's drag-and-drop or cut-and-paste\n"
                       "capabilities to place each of these items in an appropriate object\n"
                       "after determining where each item properly belongs.");
    description.Replace("*", input.Path());
    group->description = RegisterStringText(description);
}
