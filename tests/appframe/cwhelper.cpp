// A small program on the editor-kit frame, which the tests start as a real
// process: they send it command strings over the channel ("[Edit(...)]"
// opens a file in a kit window) and, under a virtual X server, type into its
// kit window. It tells what happens on its standard output, one line each:
//   "ready"                     the frame is made and shown
//   "result <ok> <status>"      after each command string it ran
//   "text <bytes>"              then the active kit window's text, line feeds as "\n"
//   "window <type> <file>"      the active window (type 11: a kit window), last
//   "modified <0|1>"            a kit window's buffer became modified or was saved
//   "closed"                    the frame is closing
//   "box <caption>|<text>"      a message box (answered OK)
#include <deque>
#include <set>
#include <string>

#include <QApplication>
#include <QTimer>

#include "appframe/app/appmodule.h"
#include "appframe/frame/cwframe.h"
#include "editkit/kitwindow.h"
#include "editkit/qt/kitwindowqt.h"
#include "support/qt/helper_program.h"
#include "ui/qt/wndqt.h"

// Under a real X server the platform's D-Bus connection keeps a buffer that
// libdbus frees only at its own shutdown, which the toolkit never calls; the
// leak checker of a sanitizer build would end the program with a failure.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

namespace {

using helperprogram::Say;

std::string OneLine(const std::string& text)
{
    std::string line;
    for (char c : text)
        line += c == '\n' ? std::string("\\n") : std::string(1, c);
    return line;
}

class TDemoFrame : public helperprogram::TSayingFrame<TZorvaneMDICwFrame> {
public:
    using TSayingFrame::TSayingFrame;
    int Open(const char* item, TAppWindowInfo*) override { return OpenKitFile(item); }
    int CreateStatusBar() override
    {
        static const UINT panes[] = {0, IdPaneModified};
        return statusBar.Create(this) && statusBar.SetIndicators(panes, 2);
    }
};

class TDemoApp : public TZorvaneApp, public TCwAppMixIn {
public:
    TDemoApp()
    {
        appId = ZRVNAPP_COMPOSER;
        m_pszAppName = "Kit Demo";
    }

    int CreateMainWindow() override
    {
        frame = new TDemoFrame(this);
        if (!helperprogram::ShowMainFrame(*this, frame, 800, 500))
            return 0;
        Say("ready");
        return 1;
    }

    int OnDDECommand(char* text) override
    {
        const int ok = helperprogram::RunCommand(frame, text);
        TellActiveWindow();
        return ok;
    }

private:
    void TellActiveWindow()
    {
        TZorvaneMDIChild* child = frame->GetActiveZorvaneMDIChild();
        auto* kitChild = dynamic_cast<TCwEditChild*>(child);
        if (kitChild == nullptr) {
            Say(child ? "window " + std::to_string(child->GetType()) : std::string("window none"));
            return;
        }
        TKitWindow* window = kitChild->GetKitWindow();
        Say("text " + OneLine(window->Text()));
        Say("window " + std::to_string(kitChild->GetType()) + " " + window->FileName());
        Watch(window);
    }

    // Reports the window's modified state as it changes. The report comes
    // once the key that changed it is handled, after a repaint that reached
    // the display server, so that a screenshot taken after it shows the text.
    void Watch(TKitWindow* window)
    {
        if (!watched.insert(window).second)
            return;
        TKitEditor* editor = KitEditorOf(window);
        QObject::connect(editor, &QsciScintilla::modificationChanged, editor,
            [this](bool on) { QTimer::singleShot(0, AfxWidgetOf(frame), [this, on]() { Report(on); }); });
    }

    // The sync handles events, among them keys typed after the one that
    // changed the state and the reports they queue: those wait here, so
    // that the reports come in the order of the changes.
    void Report(bool on)
    {
        pending.push_back(on);
        if (reporting)
            return;
        reporting = true;
        while (!pending.empty()) {
            AfxWidgetOf(frame)->repaint();
            QGuiApplication::sync();
            const bool next = pending.front();
            pending.pop_front();
            Say(std::string("modified ") + (next ? "1" : "0"));
        }
        reporting = false;
    }
    std::deque<bool> pending;
    bool reporting = false;

    TDemoFrame* frame = nullptr;
    std::set<TKitWindow*> watched;
};

TDemoApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    return helperprogram::Run(argc, argv);
}
