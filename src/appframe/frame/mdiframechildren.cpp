// The MDI frame's children, the toolbox operations it forwards and the
// executor of the command strings (TZorvaneMDIFrame, appframe/frame/mdiframe.h).
#include "appframe/frame/mdiframe.h"

#include <vector>

#include "appframe/app/appmodule.h"
#include "appframe/app/toolbox.h"
#include "appframe/frame/mdichild.h"
#include "kernel/fileident.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/vectors.h"
#include "model/classref.h"
#include "platform/window.h"

// Children

TZorvaneMDIChild* TZorvaneMDIFrame::CastZorvaneMDIChild(CWnd* window)
{
    // A null window, or one of another class, comes out as null, so the result of a window lookup
    // can be passed straight in.
    return dynamic_cast<TZorvaneMDIChild*>(window);
}

TZorvaneMDIChild* TZorvaneMDIFrame::GetActiveZorvaneMDIChild() const
{
    return CastZorvaneMDIChild(MDIGetActive());
}

TZorvaneMDIChild* TZorvaneMDIFrame::GetZorvaneMDIChild() const
{
    if (TZorvaneMDIChild* active = GetActiveZorvaneMDIChild())
        return active;
    // The vector only supplies one sibling to start from: GW_HWNDFIRST then leads to the top of
    // the z-order, and windows of another class are passed over by the cast. This path is taken
    // when no child is active or the active one is of another class.
    std::vector<CMDIChildWnd*> children = GetChildren();
    if (children.empty())
        return nullptr;
    // From the topmost child down.
    for (CWnd* at = children.front()->GetWindow(GW_HWNDFIRST); at != nullptr; at = at->GetWindow(GW_HWNDNEXT))
        if (TZorvaneMDIChild* child = CastZorvaneMDIChild(at))
            return child;
    return nullptr;
}

TZorvaneMDIChild* TZorvaneMDIFrame::FindZorvaneMDIChild(int type) const
{
    // The type is compared as it stands; -1 is no wildcard here, unlike in RefreshZorvaneMDIChild.
    // The first match wins when several children share a type.
    for (TZorvaneMDIChildIter child(this); child; ++child)
        if (child->GetType() == type)
            return child;
    return nullptr;
}

void TZorvaneMDIFrame::RefreshZorvaneMDIChild(int type)
{
    for (TZorvaneMDIChildIter child(this); child; ++child)
        if (type == -1 || child->GetType() == type)
            child->Refresh();
}

int TZorvaneMDIFrame::IsDirty() const
{
    for (TZorvaneMDIChildIter child(this); child; ++child)
        if (child->IsDirty())
            return 1;
    return 0;
}

int TZorvaneMDIFrame::IsActiveDirty() const
{
    TZorvaneMDIChild* active = GetActiveZorvaneMDIChild();
    return active && active->IsDirty();
}

// Toolbox forwarders

int TZorvaneMDIFrame::TakeToolboxFailure()
{
    // Fetches the toolbox again, because the forwarders come here both when it is absent and when
    // its call failed: absent gives the general failure, otherwise the toolbox's own error is
    // passed on.
    TStandardToolbox* toolbox = GetStandardToolbox();
    return toolbox ? TheFailure(*toolbox) : Fail(ESP_GENERAL_FAILURE);
}

int TZorvaneMDIFrame::Edit(const char* file)
{
    TStandardToolbox* toolbox = GetStandardToolbox();
    return toolbox && toolbox->Edit(file) ? 1 : TakeToolboxFailure();
}

int TZorvaneMDIFrame::EditClass(unsigned long classId, int readOnly)
{
    TStandardToolbox* toolbox = GetStandardToolbox();
    return toolbox && toolbox->EditClass(classId, readOnly) ? 1 : TakeToolboxFailure();
}

int TZorvaneMDIFrame::Import(const char* file, int appWizard, int marked)
{
    TStandardToolbox* toolbox = GetStandardToolbox();
    return toolbox && toolbox->Import(file, appWizard, marked) ? 1 : TakeToolboxFailure();
}

void TZorvaneMDIFrame::ShowClassInfo(unsigned long classId)
{
    // The Show forwarders return nothing, so a frame without a toolbox drops the request silently.
    if (TStandardToolbox* toolbox = GetStandardToolbox())
        toolbox->ShowClassInfo(classId);
}

void TZorvaneMDIFrame::ShowQuickDoc(unsigned long classId)
{
    if (TStandardToolbox* toolbox = GetStandardToolbox())
        toolbox->ShowQuickDoc(classId);
}

void TZorvaneMDIFrame::ShowSource(unsigned long classId, int openSource, int openHeader)
{
    if (TStandardToolbox* toolbox = GetStandardToolbox())
        toolbox->ShowSource(classId, openSource, openHeader);
}

// Command executor

int TZorvaneMDIFrame::GetDdeParm(String& parameter)
{
    // On failure the caller's string stays untouched and the error names the command.
    if (!command.HasStringParm())
        return Fail(ESP_BAD_COMMAND_PARAMETER, command.GetCmd().c_str());
    parameter = command.GetParm();
    return 1;
}

unsigned long TZorvaneMDIFrame::GetDdeClassIdParm()
{
    // Zero stands for no class, both while searching and as the failure result. A command without
    // a parameter therefore falls through to the check at the end.
    unsigned long id = 0;
    if (command.HasNumericParm()) {
        id = static_cast<unsigned long>(command.GetNumericParm());
    } else if (command.HasStringParm()) {
        String parameter = command.GetParm();
        TClassRef ref;
        // Text is tried as a class reference first and only then as the name of a file, whose
        // stored information supplies the id. The comma expressions record the error and still
        // return 0, whatever the error call itself returns.
        if (ref.Parse(parameter.c_str()) && ref.cid != 0) {
            id = ref.cid;
        } else {
            TFileIdentInfo info;
            if (!info.Open(parameter.c_str()))
                return TheFailure(info), 0;
            if (!info.IsInfoValid())
                return Fail(ESP_NOT_GENERATED_FILE, parameter.c_str()), 0;
            id = info.GetClassId();
        }
    }
    if (id == 0)
        return Fail(ESP_BAD_COMMAND_PARAMETER, command.GetCmd().c_str()), 0;
    return id;
}

int TZorvaneMDIFrame::ChangeDirCommand()
{
    // Without a parameter the user picks the folder in a dialog, and the command counts as done
    // even if that is canceled. With one the change happens here, and the project's stored folder
    // is left alone.
    if (!command.HasParm()) {
        OnCmdCommonChDir();
        return 1;
    }
    String parameter;
    if (!GetDdeParm(parameter))
        return 0;
    TPathname dir(parameter.c_str());
    dir.Fullpath();
    if (!dir.ChangeDir())
        return TheFailure(dir);
    // Only a directory that was really entered joins the history, the same list the folder dialog
    // is given.
    if (TSystem* system = GetSystem())
        if (TArgv* history = system->GetHistory(workingDirHistory.c_str()))
            history->Add(dir.Path());
    return 1;
}

// Show(n) with a number, Show alone; 0 with 2402 for a text.
int TZorvaneMDIFrame::ShowStateCommand(int& showState)
{
    if (command.HasStringParm())
        return Fail(ESP_BAD_COMMAND_PARAMETER, command.GetCmd().c_str());
    showState = command.HasNumericParm() ? command.GetNumericParm() : SW_SHOW;
    return 1;
}

int TZorvaneMDIFrame::ExecZorvaneDdeCommand()
{
    // Marks that no show state was asked for. It can't be 0, since that is SW_HIDE and Show(0) is
    // a valid request.
    constexpr int kNone = -100;
    int showState = kNone;
    int ok = 1;
    String parameter;
    // Kept in a local because the member can no longer be read once a command has led to this
    // frame being destroyed.
    const HWND self = m_hWnd;
    switch (command.GetZorvaneCmd()) {
    case TZorvaneDdeCommand::Open:
        ok = GetDdeParm(parameter) && Open(parameter.c_str(), nullptr);
        break;
    case TZorvaneDdeCommand::New:
        if (command.HasParm())
            return Fail(ESP_BAD_COMMAND_PARAMETER, command.GetCmd().c_str());
        ok = Open(nullptr, nullptr);
        break;
    case TZorvaneDdeCommand::Close:
        if (command.HasParm())
            return Fail(ESP_BAD_COMMAND_PARAMETER, command.GetCmd().c_str());
        if (TZorvaneMDIChild* child = GetActiveZorvaneMDIChild())
            child->Close();
        break;
    case TZorvaneDdeCommand::Quit:
        // Posted, not sent, so that the close is handled after this command has returned.
        PostMessage(WM_CLOSE);
        break;
    case TZorvaneDdeCommand::ClassInfo:
    case TZorvaneDdeCommand::QuickDoc: {
        bool info = command.GetZorvaneCmd() == TZorvaneDdeCommand::ClassInfo;
        unsigned long id = GetDdeClassIdParm();
        if (id == 0)
            return 0;
        info ? ShowClassInfo(id) : ShowQuickDoc(id);
        break;
    }
    case TZorvaneDdeCommand::StartMinimized:
        if (app)
            app->SetInitialShowState(SW_SHOWMINIMIZED);
        break;
    case TZorvaneDdeCommand::StartMaximized:
        if (app)
            app->SetInitialShowState(SW_SHOWMAXIMIZED);
        break;
    case TZorvaneDdeCommand::Edit:
        if (command.HasNumericParm())
            return Fail(ESP_BAD_COMMAND_PARAMETER, command.GetCmd().c_str());
        ok = Edit(command.GetParm().c_str());
        break;
    case TZorvaneDdeCommand::Restore:
        showState = SW_RESTORE;
        break;
    case TZorvaneDdeCommand::Minimize:
        showState = SW_SHOWMINIMIZED;
        break;
    case TZorvaneDdeCommand::Maximize:
        showState = SW_SHOWMAXIMIZED;
        break;
    case TZorvaneDdeCommand::Show:
        ok = ShowStateCommand(showState);
        break;
    case TZorvaneDdeCommand::ChDir:
        ok = ChangeDirCommand();
        break;
    default:
        return TZorvaneDdeCommandHandler::ExecZorvaneDdeCommand();
    }
    // A string served inside a command's loop may have closed this frame.
    if (!platform::IsWindow(self))
        return ok;
    // A step that failed without leaving an error still gets one, naming the command; an error
    // already set is kept, as it says more.
    if (!ok) {
        if (!Error())
            Fail(ESP_GENERAL_FAILURE, command.GetCmd().c_str());
        return 0;
    }
    // Applied after the switch so that the commands that only choose a state share one path.
    // Show(0) hides the frame and must not bring it to the foreground.
    if (showState != kNone) {
        ShowWindow(showState);
        if (showState != SW_HIDE)
            SetForegroundWindow();
    }
    return 1;
}
