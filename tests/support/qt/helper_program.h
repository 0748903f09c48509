// What the programs that the framework's tests start as real processes share:
// lines told on the standard output, message boxes told and answered OK, and
// a main frame that is made, shown, runs the command strings it is sent and
// tells when it closes.
#pragma once

#include <unistd.h>

#include <string>

#include "appframe/app/appmodule.h"
#include "platform/uiids.h"
#include "platform/window.h"
#include "ui/msgbox.h"
#include "ui/qt/wndqt.h"
#include "ui/wnd.h"

namespace helperprogram {

// Writes one line whole, so that the lines of several programs on one pipe
// do not mix.
inline void Say(const std::string& line)
{
    const std::string whole = line + "\n";
    (void)!::write(1, whole.data(), whole.size());
}

// Runs the program's application: every message box is told as
// "box <caption>|<text>" (the text as `shown` gives it, when given) and
// answered OK.
inline int Run(int argc, char** argv, std::string (*shown)(const std::string&) = nullptr)
{
    static std::string (*theShown)(const std::string&) = nullptr;
    theShown = shown;
    SetMessageBoxScript([](const char* text, const char* caption, UINT) {
        const std::string body = text != nullptr ? text : "";
        Say(std::string("box ") + (caption != nullptr ? caption : "") + "|" + (theShown ? theShown(body) : body));
        return IDOK;
    });
    return AfxWinMain(argc, argv);
}

// A main frame of a helper program: menu IDM_COMPOSER_TEXT, no repository, and "closed"
// told when it closes.
template <class Frame> class TSayingFrame : public Frame {
public:
    explicit TSayingFrame(TZorvaneApp* app) : Frame(app)
    {
        this->menuId = IDM_COMPOSER_TEXT;
        this->openRepository = 0;
    }
    void BeforeClose() override
    {
        Say("closed");
        Frame::BeforeClose();
    }
};

// Makes `frame` the main window of `app`, which sends it the command strings
// it receives, and shows it, `width` by `height` when given; false when the
// frame cannot be created.
template <class Frame> bool ShowMainFrame(TZorvaneApp& app, Frame* frame, int width = 0, int height = 0)
{
    if (!frame->CreateFrame())
        return false;
    app.m_pMainWnd = frame;
    app.SetCommandHandler(frame);
    if (width > 0 && height > 0)
        AfxWidgetOf(frame)->resize(width, height);
    frame->ShowWindow(SW_SHOW);
    return true;
}

// Runs one command string on the frame and tells "result <ok> <status>";
// the frame's status is cleared before and after.
template <class Frame> int RunCommand(Frame* frame, char* text)
{
    // A command served inside this one's modal loop may close the frame: it
    // is known by its handle afterwards.
    const HWND handle = frame->GetSafeHwnd();
    frame->ClearError();
    const int ok = frame->ExecDdeCommand(text);
    const bool alive = platform::IsWindow(handle);
    Say("result " + std::to_string(ok) + " " + std::to_string(alive ? frame->Status() : 0));
    if (alive)
        frame->ClearError();
    return ok;
}

}  // namespace helperprogram
