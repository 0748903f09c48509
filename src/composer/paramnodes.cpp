// Parameter lists and their items: the kinds' table, the joined text and its
// split, paste and the conversion to initializer parameters.
#include "composer/paramnodes.h"

#include <cctype>
#include <cstring>

#include "kernel/status.h"
#include "model/declnorm.h"
#include "platform/uiids.h"

namespace {

// Converts between a list of declaration items and its one-line text, and adapts parameters moved
// to initializer lists. Both node constructors look up their images in one table by type id.
// SetParameterText splits its text, then renames, deletes or defines items until the list matches,
// while GetJoinedText reads the items back. The splitter scans once from left to right, with
// counters that tell whether a comma separates declarations. Drops pass through PrepareDrop, which
// converts the copy before it is used.
struct TParameterKind {
    int listType;
    int listImage;
    int itemImage;
    int defineCommand;
};

const TParameterKind kKinds[] = {
    {NODETYPE_PARAMETERS, 52, 53, static_cast<int>(ID_DEFINE_PARAMETER)},
    {NODETYPE_TEMPLATE_ARGUMENTS, 70, 71, static_cast<int>(ID_DEFINE_TEMPLATE_ARGUMENT)},
    {NODETYPE_EXCEPTIONS, 72, 73, static_cast<int>(ID_DEFINE_EXCEPTION)},
    {NODETYPE_INITIALIZER_PARAMETERS, 68, 69, static_cast<int>(ID_DEFINE_INITIALIZER_PARAMETER)},
    {NODETYPE_MESSAGES, 74, 75, static_cast<int>(ID_DEFINE_MESSAGE)},
};

// The kind of a list type or of its item type; null for another type.
const TParameterKind* KindOf(int typeId)
{
    // An item type is its list type plus one, so 1650 and 1651 both find the first row. The list
    // types must therefore stay at least two apart.
    for (const TParameterKind& kind : kKinds)
        if (kind.listType == typeId || kind.listType + 1 == typeId)
            return &kind;
    return nullptr;
}

int IsListType(int typeId)
{
    const TParameterKind* kind = KindOf(typeId);
    return kind != nullptr && kind->listType == typeId;
}

// --- the split

int IsIdentChar(char c)
{
    // The cast is needed because isalnum is undefined for negative values, which a plain char
    // above 127 can have.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':';
}

// The index after a quoted literal that starts at `at`.
size_t SkipQuoted(const char* text, size_t at)
{
    char quote = text[at++];
    // A backslash is skipped together with the character after it, so an escaped quote does not
    // end the literal. The test for '\0' keeps a final backslash from stepping over the
    // terminator.
    while (text[at] != '\0' && text[at] != quote)
        at += text[at] == '\\' && text[at + 1] != '\0' ? 2 : 1;
    return text[at] == quote ? at + 1 : at;
}

// An '=' that is no part of "==", "!=", "<=" or ">=".
int IsAssignment(const char* text, size_t at)
{
    // Both neighbours are tested: the first '=' of "==" fails on the next character, the second on
    // the one before. At index 0 there is no character before to read.
    return text[at] == '=' && text[at + 1] != '=' && (at == 0 || std::strchr("=!<>", text[at - 1]) == nullptr);
}

// In a default value a '<' right after a name opens template arguments when
// its '>' comes before the value could end: before a ';', a closing bracket
// of the enclosing level, an assignment (the next declaration's default) or
// the end. "f<int, 2>()" keeps its comma; "a<b, int c = d>e" is a
// comparison followed by a second declaration.
int OpensTemplate(const char* text, size_t at)
{
    if (at == 0 || !IsIdentChar(text[at - 1]))
        return 0;
    // The count starts at 1 for the '<' at `at`. In "f<g<int>, 2>" it goes 2, 1, 0 and the answer
    // is yes. Angle signs inside brackets are not counted, so "f<(a > b), 2>" closes at its last
    // '>'.
    int angles = 1;
    int brackets = 0;
    for (size_t i = at + 1; text[i] != '\0'; ++i) {
        char c = text[i];
        if (c == '"' || c == '\'') {
            // SkipQuoted answers the index after the literal and the loop adds one, so one is
            // taken off here.
            i = SkipQuoted(text, i) - 1;
        } else if (c == '(' || c == '[' || c == '{') {
            ++brackets;
        } else if (c == ')' || c == ']' || c == '}') {
            if (--brackets < 0)
                return 0;
        } else if (brackets == 0 && c == '<') {
            ++angles;
        } else if (brackets == 0 && c == '>') {
            if (--angles == 0)
                return 1;
        } else if (c == ';' || (brackets == 0 && IsAssignment(text, i))) {
            return 0;
        }
    }
    return 0;
}

// Cuts one level of text at its commas.
class TParameterSplitter {
public:
    explicit TParameterSplitter(const char* text) : text(text) {}

    // The counters are not reset at the start, so one splitter serves one call.
    std::vector<String> Split()
    {
        std::vector<String> pieces;
        size_t start = 0;
        size_t i = 0;
        for (; text[i] != '\0'; ++i) {
            i = Step(i);
            if (text[i] == '\0')
                break;
            if (text[i] == ',' && Outside()) {
                Add(pieces, start, i);
                start = i + 1;
                // The next declaration starts with its type again, where a '<' counts without the
                // look-ahead of OpensTemplate.
                inDefault = 0;
            }
        }
        // The last piece has no comma after it. Empty pieces are kept: "a,,b" gives "a", "" and
        // "b".
        Add(pieces, start, i);
        return pieces;
    }

private:
    int Outside() const { return brackets == 0 && angles == 0; }

    // Accounts for the character at `i`; answers the index of the last
    // character it consumed.
    size_t Step(size_t i)
    {
        char c = text[i];
        if (c == '"' || c == '\'')
            return SkipQuoted(text, i) - 1;
        // A closing bracket without an opening one is ignored, so the count cannot go negative and
        // block later commas. Outside brackets a '<' opens a level at once before the '=', but in
        // a default value it needs OpensTemplate unless a level is already open. In "int a = x<y,
        // int b = 2" the look-ahead meets the second '=' and refuses, so the comma cuts.
        if (c == '(' || c == '[' || c == '{')
            ++brackets;
        else if ((c == ')' || c == ']' || c == '}') && brackets > 0)
            --brackets;
        else if (c == '<' && brackets == 0 && (!inDefault || angles > 0 || OpensTemplate(text, i)))
            ++angles;
        else if (c == '>' && brackets == 0 && angles > 0)
            --angles;
        else if (Outside() && IsAssignment(text, i))
            inDefault = 1;
        return i;
    }

    void Add(std::vector<String>& pieces, size_t from, size_t to) const
    {
        String piece(text + from, static_cast<unsigned>(to - from));
        piece.Trim(TrimBoth, 0);
        pieces.push_back(piece);
    }

    // Borrowed, not copied: the text must outlive the splitter.
    const char* text;
    // A comma cuts only while both counts are 0, and `angles` changes only while `brackets` is 0.
    int brackets = 0;
    int angles = 0;
    // Set from an '=' outside all levels until the next cut.
    int inDefault = 0;
};

}  // namespace

std::vector<String> SplitParameterText(const char* text)
{
    if (text == nullptr)
        return {};
    String trimmed(text);
    trimmed.Trim(TrimBoth, 0);
    // The splitter would give one empty piece for blank text. Returning none here lets
    // SetParameterText delete all live items instead of renaming one to nothing.
    if (trimmed.Len() == 0)
        return {};
    return TParameterSplitter(trimmed).Split();
}

String JoinParameterText(const std::vector<String>& declarations)
{
    String joined;
    for (size_t i = 0; i < declarations.size(); ++i) {
        if (i > 0)
            joined << ", ";
        joined << declarations[i];
    }
    return joined;
}

// A parameter's name is its declaration's name: "const char* s = 0" gives s.
void ConvertToInitializer(TAbsClassProperty* copy)
{
    // The list changes its own type first, then each child comes back through this function and
    // takes the item branch below.
    if (copy->GetTypeId() == NODETYPE_PARAMETERS) {
        copy->SetAppearance(NODETYPE_INITIALIZER_PARAMETERS, 68, -1, 0);
        for (TAbsClassProperty* child : copy->Children())
            ConvertToInitializer(child);
        return;
    }
    auto* item = dynamic_cast<TParameterPropNode*>(copy);
    // Items of other kinds stay as they are, so a second conversion of the same copy changes
    // nothing.
    if (item == nullptr || copy->GetTypeId() != NODETYPE_PARAMETER)
        return;
    item->record.Name(GetNameFromDataDecl(item->record.szName));
    item->SetAppearance(NODETYPE_INITIALIZER_PARAMETER, 69, -1, 1);
    item->SetDefineCommand(static_cast<int>(ID_DEFINE_INITIALIZER_PARAMETER));
}

// ------------------------------------------------------------------- list

TParameterListPropNode::TParameterListPropNode(ITEMFIELD head, int typeId, int defineCommand)
    : TListBasePropNode(typeId ? typeId : NODETYPE_PARAMETERS,
          defineCommand ? defineCommand : static_cast<int>(ID_DEFINE_PARAMETER), head,
          (typeId ? typeId : NODETYPE_PARAMETERS) + 1, -1)
{
    // The lookup uses GetTypeId(), since the argument may be 0 for the default kind.
    if (const TParameterKind* kind = KindOf(GetTypeId())) {
        SetAppearance(0, kind->listImage, -1, 0);
        childImage = kind->itemImage;
    }
    childClosedImage = -1;
}

TAbsClassProperty* TParameterListPropNode::Create() const
{
    return new TParameterListPropNode(listHead.GetField(), GetTypeId(), defineCommand);
}

TAbsDataPropNode* TParameterListPropNode::CreateItemNode(const TDataRecord* row)
{
    return new TParameterPropNode(row ? row->iid : 0, row, childTypeId, defineCommand);
}

int TParameterListPropNode::GetFont()
{
    return GetTypeId() == NODETYPE_TEMPLATE_ARGUMENTS ? TListBasePropNode::GetFont() : NODEFONT_NORMAL;
}

int TParameterListPropNode::CanSave()
{
    return GetTypeId() != NODETYPE_INITIALIZER_PARAMETERS && TListBasePropNode::CanSave();
}

int TParameterListPropNode::TakesType(int typeId) const
{
    // Goes together with PrepareDrop, which turns the parameters accepted here into initializer
    // parameters.
    if (GetTypeId() == NODETYPE_INITIALIZER_PARAMETERS &&
        (typeId == NODETYPE_PARAMETERS || typeId == NODETYPE_PARAMETER))
        return 1;
    return TListBasePropNode::TakesType(typeId);
}

int TParameterListPropNode::IsCategoryType(int typeId) const
{
    return IsListType(typeId);
}

int TParameterListPropNode::PrepareDrop(TAbsClassProperty*& copy, int, int, int)
{
    if (GetTypeId() != NODETYPE_INITIALIZER_PARAMETERS)
        return 1;
    ConvertToInitializer(copy);
    // True for a whole list only, which then takes over this list's own data; a converted single
    // item has the type one higher.
    if (copy->GetTypeId() == GetTypeId())
        copy->CopyFrom(*this);
    return 1;
}

String TParameterListPropNode::GetJoinedText()
{
    // The children are read next, so the list has to be filled first.
    FillChildren(0);
    std::vector<String> declarations;
    for (TAbsClassProperty* child : Children()) {
        int status = child->GetOwnStatus();
        if (status == NODE_UNCHANGED || status == NODE_CHANGED || status == NODE_NEW)
            declarations.push_back(child->GetValue());
    }
    return JoinParameterText(declarations);
}

int TParameterListPropNode::SetParameterText(const char* text)
{
    FillChildren(0);
    std::vector<String> declarations = SplitParameterText(text);
    size_t next = 0;
    // With items a, b, c and the text "x, b", a is renamed, b is left alone and c is deleted. A
    // failure returns at once and keeps the changes made so far.
    for (TAbsClassProperty* child : Children()) {
        auto* item = dynamic_cast<TAbsDataPropNode*>(child);
        int status = child->GetOwnStatus();
        // Skipped items use up no declaration, so the text is matched against live items only.
        if (item == nullptr || status == NODE_EMPTY || status == NODE_DELETED)
            continue;
        if (next >= declarations.size()) {
            if (!child->DoDelete(0))
                return TheFailure(*child);
            continue;
        }
        // An equal name is not touched, so that NodeEdited() runs only for real changes.
        if (declarations[next] != item->record.szName) {
            item->record.Name(declarations[next]);
            item->NodeEdited();
        }
        ++next;
    }
    // `next` now counts the declarations that found an item: with one item and three declarations
    // it is 1, and two items are defined.
    for (; next < declarations.size(); ++next) {
        TAbsDataPropNode* item = DefineItem(nullptr);
        if (item == nullptr)
            return 0;
        item->record.Name(declarations[next]);
        item->UpdateText();
    }
    return 1;
}

// ------------------------------------------------------------------- item

TParameterPropNode::TParameterPropNode(ULONG32 itemId, const TDataRecord* row, int typeId, int defineCommand)
    : TAbsDataPropNode(typeId ? typeId : NODETYPE_PARAMETER, -1, itemId, row),
      defineCommand(defineCommand ? defineCommand : static_cast<int>(ID_DEFINE_PARAMETER))
{
    positional = 1;
    if (const TParameterKind* kind = KindOf(GetTypeId()))
        SetAppearance(0, kind->itemImage, -1, 0);
    if (row == nullptr) {
        // The id is set after Clear(), so clearing cannot undo it.
        static_cast<TParameterRecord&>(record).Clear();
        record.iid = itemId;
    }
}

TAbsClassProperty* TParameterPropNode::Create() const
{
    return new TParameterPropNode(0, nullptr, GetTypeId(), defineCommand);
}

void TParameterPropNode::CopyFrom(const TAbsClassProperty& other)
{
    TAbsDataPropNode::CopyFrom(other);
    // The command is a field of this class, so it is copied here; a source of another class leaves
    // it unchanged.
    if (const auto* item = dynamic_cast<const TParameterPropNode*>(&other))
        defineCommand = item->defineCommand;
}

int TParameterPropNode::CanDefine(int command)
{
    return command == defineCommand || TAbsDataPropNode::CanDefine(command);
}

int TParameterPropNode::CanPaste(TAbsClassProperty* scrap)
{
    if (TAbsDataPropNode::CanPaste(scrap))
        return 1;
    // The base class has refused by now. Only an initializer parameter goes on to accept plain
    // parameters, and the scrap found may be null.
    scrap = PeekScrap(scrap);
    return scrap != nullptr && GetTypeId() == NODETYPE_INITIALIZER_PARAMETER &&
           (scrap->GetTypeId() == NODETYPE_PARAMETERS || scrap->GetTypeId() == NODETYPE_PARAMETER);
}

int TParameterPropNode::DoPaste(TAbsClassProperty* scrap)
{
    scrap = FindScrap(scrap);
    if (scrap == nullptr)
        return 0;
    if (GetTypeId() == NODETYPE_INITIALIZER_PARAMETER) {
        // A whole list is opened up and its children become siblings of this item, while a single
        // parameter may replace it.
        if (scrap->GetTypeId() == NODETYPE_PARAMETERS)
            return PasteChildren(scrap, PASTE_SIBLING, 1, 2);
        if (scrap->GetTypeId() == NODETYPE_PARAMETER)
            return Paste(scrap, PASTE_REPLACE_OR_SIBLING, 1, 2);
    }
    return TAbsDataPropNode::DoPaste(scrap);
}

int TParameterPropNode::PrepareDrop(TAbsClassProperty*& copy, int mode, int confirm, int shiftAnswer)
{
    // Conversion comes before the base call, so the base class already sees the initializer type.
    if (GetTypeId() == NODETYPE_INITIALIZER_PARAMETER)
        ConvertToInitializer(copy);
    return TAbsDataPropNode::PrepareDrop(copy, mode, confirm, shiftAnswer);
}
