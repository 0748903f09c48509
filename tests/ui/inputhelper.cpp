// A small program on the layer's own classes, for the tests of a person's
// input under a window manager (inputscreen_test.cpp): a frame with the
// composer's menu bar and a pad window in it.
//
// - File > Open Class... opens dialog 103 (a combo box, an edit, OK and
//   Cancel) modally over the frame.
// - A right click on the pad takes the release (WM_RBUTTONUP) and shows the
//   pad's menu ("Open...", "Note"); the frame's WM_CONTEXTMENU shows a menu
//   of its own ("Frame Note"), which the menu key or Shift+F10 on the pad
//   asks for.
// - A double click on the pad opens dialog 103 from the second press.
//
// Every handler appends a line to the file named by --record: "open <text>"
// or "cancel" as a dialog ends (its combo box's text), "note <flags>" for the
// pad's Note (the MK_ flags of the click that opened the menu), "context ctrl
// down|up" as the frame's menu is asked for and "frame note", "rbuttonup
// <flags>" and "cancelmode" for the pad.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <QApplication>
#include <QWidget>

#include "platform/resmodule.h"
#include "platform/uiids.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/listctrl.h"
#include "ui/menu.h"
#include "ui/qt/wndqt.h"
#include "ui/winapp.h"
#include "ui/winmessages.h"

namespace {

constexpr UINT kOpenDialog = 103;
constexpr int kComboBox = 102;
constexpr UINT kPadOpen = 40001;
constexpr UINT kPadNote = 40002;
constexpr UINT kFrameNote = 40003;

std::string recording;

void Record(const std::string& line)
{
    if (recording.empty())
        return;
    std::ofstream out(recording, std::ios::app);
    out << line << "\n";
}

// Dialog 103; OK keeps its combo box's text.
class TOpenDialog : public CDialog {
public:
    explicit TOpenDialog(CWnd* owner) : CDialog(kOpenDialog, owner) {}
    std::string text;

protected:
    void OnOK() override
    {
        if (CWnd* combo = GetDlgItem(kComboBox))
            text = combo->GetWindowText();
        CDialog::OnOK();
    }
};

// Runs dialog 103 over `owner` and writes down how it ended.
void RunOpenDialog(CWnd* owner)
{
    TOpenDialog dialog(owner);
    if (dialog.DoModal() == IDOK)
        Record("open " + dialog.text);
    else
        Record("cancel");
}

class TPad : public CWnd {
public:
    explicit TPad(CWnd* frame)
    {
        auto* widget = new QWidget(AfxClientWidgetOf(frame));
        widget->setFocusPolicy(Qt::StrongFocus);
        widget->setAutoFillBackground(true);
        AfxAttachWidget(this, widget, frame);
        SetDlgCtrlID(1100);
        SetWindowText("Pad");
    }

protected:
    void OnRButtonUp(UINT flags, CPoint point)
    {
        Record("rbuttonup " + std::to_string(flags & (MK_SHIFT | MK_CONTROL)));
        lastFlags = flags & (MK_SHIFT | MK_CONTROL);
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, kPadOpen, "Open...");
        menu.AppendMenu(MF_STRING, kPadNote, "Note");
        ClientToScreen(&point);
        menu.TrackPopupMenu(0, point.x, point.y, this);
    }
    void OnLButtonDblClk(UINT, CPoint) { RunOpenDialog(this); }
    LRESULT OnCancelMode(WPARAM, LPARAM)
    {
        Record("cancelmode");
        Default();
        return 0;
    }
    void OnPadOpen() { RunOpenDialog(this); }
    void OnPadNote() { Record("note " + std::to_string(lastFlags)); }
    DECLARE_MESSAGE_MAP()

private:
    UINT lastFlags = 0;
};

BEGIN_MESSAGE_MAP(TPad, CWnd)
ON_WM_RBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_MESSAGE(WM_CANCELMODE, OnCancelMode)
ON_COMMAND(kPadOpen, OnPadOpen)
ON_COMMAND(kPadNote, OnPadNote)
END_MESSAGE_MAP()

class TInputFrame : public CFrameWnd {
public:
    bool Make()
    {
        if (!Create("Input Helper") || !LoadMenu(IDM_COMPOSER_TEXT))
            return false;
        AfxWidgetOf(this)->resize(640, 480);
        pad = new TPad(this);
        AfxWidgetOf(pad)->setGeometry(20, 20, 400, 300);
        ShowWindow(SW_SHOW);
        AfxWidgetOf(pad)->show();
        return true;
    }

protected:
    void OnOpenClass() { RunOpenDialog(this); }
    void OnContextMenu(CWnd*, CPoint point)
    {
        // Ctrl as of the request, however quickly it was let go after.
        Record(std::string("context ctrl ") + (AfxIsKeyDown(platform::VK_CONTROL) ? "down" : "up"));
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, kFrameNote, "Frame Note");
        if (point.x == -1 && point.y == -1) {
            point = CPoint(30, 30);
            ClientToScreen(&point);
        }
        menu.TrackPopupMenu(0, point.x, point.y, this);
    }
    void OnFrameNote() { Record("frame note"); }
    DECLARE_MESSAGE_MAP()

private:
    TPad* pad = nullptr;
};

BEGIN_MESSAGE_MAP(TInputFrame, CFrameWnd)
ON_COMMAND(ID_FILE_OPEN_CLASS, OnOpenClass)
ON_COMMAND(kFrameNote, OnFrameNote)
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--record") == 0)
        recording = argv[2];
    HINSTANCE assets = platform::LoadLibrary(ZRVN_SYSTEM_DIR "/libuiassets.so");
    if (assets == nullptr) {
        std::fprintf(stderr, "ui_inputhelper: no libuiassets.so\n");
        return 1;
    }
    platform::SetResourceModule(assets);
    CWinApp app;
    auto* frame = new TInputFrame;
    if (!frame->Make()) {
        std::fprintf(stderr, "ui_inputhelper: cannot make the frame\n");
        return 1;
    }
    app.m_pMainWnd = frame;
    return app.Run();
}
