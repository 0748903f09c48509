// The timers of ui/wnd.h by handle: a window's timer goes to
// `CWnd::SetTimer`; a timer without a window belongs to the program and
// calls its procedure from the event loop until it is killed.
#include <map>

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QTimerEvent>

#include "ui/qt/wndqt.h"
#include "ui/wnd.h"

namespace {

// The program's timers, keyed by the toolkit's timer id, which is also the
// id the caller gets.
class TProgramTimers : public QObject {
public:
    static TProgramTimers* Get()
    {
        static QPointer<TProgramTimers> timers;
        if (timers.isNull() && QCoreApplication::instance() != nullptr)
            timers = new TProgramTimers(QCoreApplication::instance());
        return timers.data();
    }

    UINT Start(UINT elapse, TIMERPROC proc)
    {
        const int id = startTimer(static_cast<int>(elapse));
        if (id <= 0)
            return 0;
        procs[id] = proc;
        return static_cast<UINT>(id);
    }

    BOOL Stop(UINT id)
    {
        if (procs.erase(static_cast<int>(id)) == 0)
            return FALSE;
        killTimer(static_cast<int>(id));
        return TRUE;
    }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        auto found = procs.find(event->timerId());
        if (found != procs.end() && found->second != nullptr)
            found->second(nullptr, WM_TIMER, static_cast<UINT>(found->first), AfxTickCount());
    }

private:
    explicit TProgramTimers(QObject* parent) : QObject(parent) {}

    std::map<int, TIMERPROC> procs;
};

}  // namespace

UINT SetTimer(HWND window, UINT id, UINT elapse, TIMERPROC proc)
{
    if (window != nullptr) {
        CWnd* target = CWnd::FromHandle(window);
        return target != nullptr ? target->SetTimer(id, elapse, proc) : 0;
    }
    TProgramTimers* timers = TProgramTimers::Get();
    return timers != nullptr && proc != nullptr ? timers->Start(elapse, proc) : 0;
}

BOOL KillTimer(HWND window, UINT id)
{
    if (window != nullptr) {
        CWnd* target = CWnd::FromHandle(window);
        return target != nullptr && target->KillTimer(id);
    }
    TProgramTimers* timers = TProgramTimers::Get();
    return timers != nullptr && timers->Stop(id);
}
