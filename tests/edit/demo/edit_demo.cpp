// Shows the class composer's frame with the sample class Point open, its tree
// fully expanded and the inspector menu of a function (else of the last row)
// open, for a screenshot: the repository is made in a scratch folder as a
// first start makes it, and the program prints "ready" once the frame is
// exposed and the menu shown; it closes when its standard input reaches its
// end (scripts/screenshot.sh takes the picture in between).
//
// With the argument "text" it opens the body of the function Offset in a
// text window instead, with a line typed into it, and shows the window's
// smart-insert menu at the caret. With "advanced" the inspector menu is the
// extended one, with the function's choice lists and flags.
#include <cstdio>
#include <string>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include "appframe/app/firstrepository.h"
#include "composer/classroot.h"
#include "composer/composerids.h"
#include "composer/composerservices.h"
#include "composer/propnode.h"
#include "composer/textnodes.h"
#include "edit/classwindow.h"
#include "edit/composerapp.h"
#include "edit/editorframe.h"
#include "edit/textwindow.h"
#include "editkit/kit.h"
#include "editkit/kitwindow.h"
#include "kernel/esp.h"
#include "platform/uiids.h"
#include "support/kernel/system_fixture.h"
#include "support/qt/show_until_input_ends.h"
#include "support/qt/ui_assets.h"
#include "treectrl/nodectrl.h"
#include "ui/qt/wndqt.h"
#include "ui/winapp.h"

namespace {

// The row to open the menu on: the first whose text reads like a function
// (it has a parenthesis), else the last one.
TreeNodeTag* MenuRow(CNodeCtrl& tree)
{
    TreeNodeTag* last = nullptr;
    for (int i = 0; i < tree.GetNodeCount(); ++i) {
        TreeNodeTag* row = tree.GetNodeFromIndex(i);
        const std::string text = row->text ? std::string(row->text, static_cast<std::size_t>(row->textLength)) : "";
        if (text.find('(') != std::string::npos)
            return row;
        last = row;
    }
    return last;
}

// The body of the function whose value starts with `name`, below `from`.
TTextPropNode* FunctionBody(TAbsClassProperty* from, const std::string& name)
{
    if (!from->IsFilled())
        from->FillChildren(0);
    for (TAbsClassProperty* child : from->Children()) {
        if (child->GetTypeId() == NODETYPE_FUNCTION_BODY && std::string(from->GetValue().c_str()).rfind(name, 0) == 0)
            return dynamic_cast<TTextPropNode*>(child);
        if (TTextPropNode* found = FunctionBody(child, name))
            return found;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    TSystemFixture sys("zrvn-editdemo");
    TUiAssetsModule assets;
    if (!sys.Ready() || !assets.Module()) {
        std::fprintf(stderr, "edit_demo: %s\n", sys.Why().c_str());
        return 1;
    }
    TClassComposerApp app;
    app.UseSystem(&sys.System());
    AfxSetAppIcon(app.GetAppIcon());
    if (!sys.ActivateAlias("Standard Zorvane Database", sys.At("repo"), "shared"))
        return 1;
    auto* frame = new TEditorFrame(&app);
    if (!frame->CreateFrame())
        return 1;
    app.m_pMainWnd = frame;
    AfxWidgetOf(frame)->resize(1000, 700);
    frame->ShowWindow(SW_SHOW);
    ESP failure;
    TZorvaneDatabase* database = frame->GetDatabase(1);
    if (database == nullptr || !ImportSampleClasses(sys.System(), *database, failure))
        return 1;
    if (!frame->Open("Point@1", nullptr) || frame->GetClassWindows().empty())
        return 1;
    TClassTreeWindow* window = frame->GetClassWindows().front();
    window->ExpandBranch(window->GetRoot(), 1);
    if (argc > 1 && std::string(argv[1]) == "advanced")
        frame->GetServices().Options().AdvancedInspectorMenus = 1;
    CWnd* menuOwner = window;
    UINT menuCommand = ID_TREE_INSPECTOR_MENU;
    if (argc > 1 && std::string(argv[1]) == "text") {
        TTextPropNode* body = FunctionBody(window->GetRoot(), "Offset");
        if (body == nullptr || !body->DoEdit())
            return 1;
        auto* text = dynamic_cast<TTextPropNodeWindow*>(body->GetWindow());
        if (text == nullptr)
            return 1;
        TKitWindow* kit = text->GetKitWindow();
        kit->SetText(kit->Text() + "\nif (dx != 0)\n    ");
        TEditKit::Instance().SetCurrent(kit);
        TEditKit::Instance().MovToPos(1000, 5);
        menuOwner = text;
        menuCommand = ID_EDIT_SMART_INSERT;
    }
    if (TreeNodeTag* row = menuCommand == ID_TREE_INSPECTOR_MENU ? MenuRow(*window->GetNodeCtrl()) : nullptr)
        static_cast<TAbsClassProperty*>(row->userData)->SelectNode();
    // The menu runs its own loop: the picture is taken inside it (or after
    // it, when the node offers no menu).
    bool shown = false;
    QTimer::singleShot(0, [frame, &shown]() {
        ShowUntilInputEnds(AfxWidgetOf(frame));
        shown = true;
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    menuOwner->SendMessage(WM_COMMAND, menuCommand, 0);
    while (!shown)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    delete AfxWidgetOf(frame);
    app.UseSystem(nullptr);
    return 0;
}
