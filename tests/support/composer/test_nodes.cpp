// Test node kinds and the class tree window of the composer's tests.
#include "support/composer/test_nodes.h"

#include <algorithm>
#include <cstdio>

#include "treectrl/treewindow.h"
#include "ui/msgbox.h"

// ------------------------------------------------------------ TTestTreeHost

TTestTreeHost::TTestTreeHost(TSystem* system) : services(system)
{
    tree.CreateCtrl(window.m_hWnd, 0, 0, 380, 280, kTreeStyleOfTree, 0, 100);
    services.PrepareTree(tree);
    InstallDeleteCallback();
}

TTestTreeHost::~TTestTreeHost()
{
    // The control's window goes first, while the services that prepared it and the window above it
    // still exist; as members they are destroyed only after this body.
    tree.DestroyWindow();
}

// Reads the rows from the control itself in index order, so a test sees what is shown and not what
// the nodes believe. A copy stays in `rows` for RowOf.
std::vector<TTestTreeHost::TRow> TTestTreeHost::Rows()
{
    std::vector<TRow> result;
    TTreeCtrl* control = TTreeCtrl::From(tree.m_hWnd);
    // Bitmap numbers in a node count from 1, with 0 for none: 3 reads bitmaps[2], and a number
    // past the end gives null.
    auto handle = [&](int value) -> HBITMAP {
        if (control == nullptr || value <= 0 || value > static_cast<int>(control->bitmaps.size()))
            return nullptr;
        return control->bitmaps[static_cast<std::size_t>(value - 1)].source[2];
    };
    for (int i = 0; i < tree.GetNodeCount(); ++i) {
        TreeNodeTag* item = tree.GetNodeFromIndex(i);
        TRow row;
        // The length comes from the item, not from a terminator; an item without text gives an
        // empty string.
        row.text.assign(item->text ? item->text : "", item->text ? static_cast<std::size_t>(item->textLength) : 0);
        row.level = tree.GetLevel(item);
        row.nodeImage = handle(item->bitmaps[0]);
        row.statusImage = handle(item->bitmaps[1]);
        // The control counts micro and font definitions from 1 as well, so its 0 turns into the -1
        // that TRow uses for none.
        row.micro = item->micro - 1;
        row.font = item->font - 1;
        row.node = static_cast<TAbsClassProperty*>(item->userData);
        result.push_back(row);
    }
    rows = result;
    return result;
}

std::vector<std::string> TTestTreeHost::Texts()
{
    std::vector<std::string> texts;
    // One blank per level goes before the text, so "new" at level 2 reads "  new".
    for (const TRow& row : Rows())
        texts.push_back(std::string(static_cast<std::size_t>(row.level), ' ') + row.text);
    return texts;
}

const TTestTreeHost::TRow* TTestTreeHost::RowOf(TAbsClassProperty* node)
{
    // Refreshes `rows` first. The pointer answered leads into that vector and holds only until the
    // next call of Rows, Texts or RowOf.
    Rows();
    auto it = std::find_if(rows.begin(), rows.end(), [&](const TRow& row) { return row.node == node; });
    return it == rows.end() ? nullptr : &*it;
}

// ---------------------------------------------------------------- TTestNode

TTestNode::TTestNode(int typeId, std::string value, int style, int image)
    : TAbsClassProperty(typeId, image), value(std::move(value))
{
    labelStyle = style;
}

TAbsClassProperty* TTestNode::Create() const
{
    if (failCreate) {
        // Create is const but recording a failure is not, hence the cast; the failure lands on the
        // node being copied, not on a new one.
        const_cast<TTestNode*>(this)->Fail(failCreate, value.c_str(), "TTestNode::Create()");
        return nullptr;
    }
    return new TTestNode(GetTypeId(), "");
}

// Takes over what shapes the node's behaviour. The counters, the scripted failures and
// `editOnActivate` stay behind, so a copy does not fail or open a dialog just because its source
// was set to.
void TTestNode::CopyFrom(const TAbsClassProperty& other)
{
    TAbsClassProperty::CopyFrom(other);
    ++copyFromCalls;
    if (const auto* node = dynamic_cast<const TTestNode*>(&other)) {
        value = node->value;
        insertCommand = node->insertCommand;
        defines = node->defines;
        pasteMode = node->pasteMode;
        editable = node->editable;
        saveable = node->saveable;
        font = node->font;
        defineValue = node->defineValue;
    }
}

int TTestNode::Load()
{
    // Counted before the scripted failure, so `loads` includes the attempts that failed.
    ++loads;
    if (failLoad)
        return Fail(failLoad, value.c_str(), "TTestNode::Load()");
    SetStatus(loadStatus);
    return 1;
}

int TTestNode::FillChildren(int show)
{
    ++fills;
    return TAbsClassProperty::FillChildren(show);
}

int TTestNode::Activate()
{
    // The dialog runs before the base class activates the node; a cancelled or failed edit answers
    // 0 and the base step is not reached.
    if (editOnActivate && !DoEdit())
        return 0;
    return TAbsClassProperty::Activate();
}

int TTestNode::CanDefine(int command)
{
    if (std::find(defines.begin(), defines.end(), command) != defines.end())
        return 1;
    return TAbsClassProperty::CanDefine(command);
}

int TTestNode::DoDefine(int command)
{
    if (std::find(defines.begin(), defines.end(), command) == defines.end())
        return TAbsClassProperty::DoDefine(command);
    // Noted before the node is made, so a command whose dialog is cancelled later still appears in
    // the list.
    definedCommands.push_back(command);
    auto* node = new TTestNode(NODETYPE_MEMBER_FUNCTION, defineValue);
    // Load sets the status from `loadStatus`, so the node comes out of loading as new instead of
    // unchanged. The two flags after it let Activate run the property dialog.
    node->loadStatus = NODE_NEW;
    node->editable = 1;
    node->editOnActivate = 1;
    return DefineNode(this, node, 1);
}

int TTestNode::DoPaste(TAbsClassProperty* scrap)
{
    // A negative mode means that the node takes no pastes, as in CanPaste, and leaves the answer
    // to the base class.
    if (pasteMode < 0)
        return TAbsClassProperty::DoPaste(scrap);
    return Paste(scrap, pasteMode, 1, 2);
}

int TTestNode::UpdNodeBegin()
{
    TAbsUpdateEngine* engine = GetUpdateEngine();
    if (engine == nullptr)
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TTestNode::UpdNodeBegin()");
    String text = "Begin ";
    text += GetText();
    // When the engine refuses the call, its failure is handed on to this node, so the save reports
    // the engine's reason. UpdNodeSave and UpdNodeEnd do the same.
    return engine->Comment(text.c_str()) ? 1 : TheFailure(*engine);
}

int TTestNode::UpdNodeSave()
{
    TAbsUpdateEngine* engine = GetUpdateEngine();
    return engine->Name(GetText().c_str()) ? 1 : TheFailure(*engine);
}

int TTestNode::UpdNodeEnd()
{
    TAbsUpdateEngine* engine = GetUpdateEngine();
    String text = "End ";
    text += GetText();
    return engine->Comment(text.c_str()) ? 1 : TheFailure(*engine);
}

TTestNode* TTestNode::Add(TTestNode* child, int status)
{
    // The status is set before the insertion, so the child is already marked as loaded when it
    // enters the tree. Answering the child lets a test build deeper levels from the result.
    child->SetStatus(status);
    InsertChildNode(child, nullptr, 0, 1);
    return child;
}

// ------------------------------------------------- TScriptedPropertyDialogs

namespace {

// Stands in for a property dialog: DoModal answers at once and shows nothing.
class TAnsweringDialog : public TNodePropertyDialog {
public:
    explicit TAnsweringDialog(int answer) : answer(answer) {}
    int DoModal() override { return answer; }
    int answer;
};

}  // namespace

TScriptedPropertyDialogs::TScriptedPropertyDialogs(TComposerServices& services) : services(services)
{
    // Answers are used up from the front, one for each dialog: after a single Answer(IDOK) the
    // first dialog gets IDOK and the second IDCANCEL. The node's text is noted in either case.
    services.SetPropertyDialogMaker([this](TAbsClassProperty& node) -> TNodePropertyDialog* {
        opened.push_back(node.GetText().c_str());
        int answer = IDCANCEL;
        if (!answers.empty()) {
            answer = answers.front();
            answers.erase(answers.begin());
        }
        return new TAnsweringDialog(answer);
    });
}

TScriptedPropertyDialogs::~TScriptedPropertyDialogs()
{
    // The maker holds `this`, so it must not stay in the services beyond this object.
    services.SetPropertyDialogMaker(nullptr);
}

// ---------------------------------------------------------------- TTestRoot

TTestRoot::TTestRoot(TTestTreeHost* host, TAbsUpdateEngine* engine, std::string name)
    : TTestNode(NODETYPE_CLASS, std::move(name), LABEL_VALUE, 1), host(host), engine(engine)
{
    record.cid = 42;
    // Reads `value` because `name` has already been moved into the base class. A name longer than
    // the field is cut and still terminated.
    std::snprintf(record.szName, sizeof record.szName, "%s", value.c_str());
}

TTestRoot::~TTestRoot()
{
    // The host must therefore outlive its root; the fixtures reset the root first.
    if (host != nullptr)
        host->tree.DeleteAll();
}

TAbsClassProperty* TTestRoot::Create() const
{
    // Without a host, deleting the copy leaves the tree of the original's window alone.
    return new TTestRoot(nullptr, nullptr, "");
}

int TTestRoot::UpdNodeBegin()
{
    return engine->Class(record.cid, EXIST_UPDATE, NOEXIST_ERROR, nullptr) ? 1 : TheFailure(*engine);
}

int TTestRoot::UpdNodeEnd()
{
    return engine->EndClass(nullptr) ? 1 : TheFailure(*engine);
}

// -------------------------------------------------------------------- outline

namespace {

// Writes a node before its children, one blank per depth: a root "CShape" with status 1 and a
// child "a" with status 1 give "CShape(1)" and " a(1)". Children are read as they are and not
// filled, so a branch that was never filled shows only its top node.
void OutlineInto(TAbsClassProperty* node, int depth, std::vector<std::string>& lines)
{
    lines.push_back(std::string(static_cast<std::size_t>(depth), ' ') + node->GetText().c_str() + "(" +
                    std::to_string(node->GetOwnStatus()) + ")");
    for (TAbsClassProperty* child : node->Children())
        OutlineInto(child, depth + 1, lines);
}

}  // namespace

std::vector<std::string> Outline(TAbsClassProperty* node)
{
    std::vector<std::string> lines;
    if (node != nullptr)
        OutlineInto(node, 0, lines);
    return lines;
}
