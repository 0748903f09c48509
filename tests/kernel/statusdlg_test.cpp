// Status dialog interface, its worker side, the notifier and the window registry.
#include "kernel/statusdlg.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A dialog that records what the worker asked of it.
class TRecordingDialog : public TStatusDialog {
public:
    // A null counter switches the counting off; a test that passes one must keep it alive until
    // the dialog is destroyed, because the destructor writes through it.
    explicit TRecordingDialog(int* deletions = nullptr) : deletions(deletions) {}
    ~TRecordingDialog() override
    {
        if (deletions)
            ++*deletions;
    }
    int Begin(int allowCancel) override
    {
        lastAllowCancel = allowCancel;
        // Returns the nesting depth after this call, so a first Begin yields 1, the same value
        // StatBegin gives when there is no dialog at all.
        return ++openCount;
    }
    void End() override { --openCount; }
    void Status(const char* text, int line) override
    {
        // The pointer itself is stored, not a copy of its characters, because the value may be a
        // string id packed into a pointer and must not be dereferenced.
        texts.push_back(text);
        lines.push_back(line);
    }

    int* deletions;
    int lastAllowCancel = -1;
    std::vector<const char*> texts;
    std::vector<int> lines;
};

// A worker that exposes the protected operations to the tests.
class TWorker : public TStatusDialogUser, public TNotifier {
public:
    using TNotifier::NotifierCanNotify;
    using TNotifier::PostNotification;
    using TNotifier::SendNotification;
    using TStatusDialogUser::IsCanceled;
    using TStatusDialogUser::StatBegin;
    using TStatusDialogUser::StatCancel;
    using TStatusDialogUser::StatEnd;
    using TStatusDialogUser::StatIsCanceled;
    using TStatusDialogUser::StatIsOpen;
    using TStatusDialogUser::StatStatus;
    using TStatusDialogUser::TStatusDialogUser;
};

// Stands in for a real window: it logs what arrives and gives a different answer per route, 42 for
// a sent message and 1 for a posted one. A result of 0 in the tests therefore means that the
// window was not reached.
class TTestWindow : public TWindowTarget {
public:
    LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        sent.push_back({message, wParam, lParam});
        return answer;
    }
    int PostMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        posted.push_back({message, wParam, lParam});
        return 1;
    }
    void Enable(int on) override { enabled = on; }
    int IsEnabled() const override { return enabled; }

    struct Msg {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Msg> sent, posted;
    LRESULT answer = 42;
    int enabled = 1;
};

// Counts the pumps the status calls make while installed.
class PumpCounter {
public:
    PumpCounter()
    {
        // The hook captures this, so the counter has to stay in place while installed. The hook it
        // replaces is kept and put back by the destructor, which stops one test's counting from
        // leaking into the next.
        previous = platform::SetMessagePumpHook([this](HWND window) {
            ++count;
            lastWindow = window;
        });
    }
    ~PumpCounter() { platform::SetMessagePumpHook(previous); }
    int count = 0;
    // Starts as a non-null dummy so that a null handle passed by a pump can be told from no pump
    // having happened.
    HWND lastWindow = reinterpret_cast<HWND>(1);

private:
    platform::TMessagePumpHook previous;
};

// With no dialog bound, the begin and status calls still succeed, and the cancel request lives in
// the worker. StatIsOpen stays 0 even after a StatBegin that returned 1, so the return value does
// not prove that a dialog is showing.
TEST(StatusDialogUser, WithoutDialogCancelIsOwnFlagClearedByBegin)
{
    TWorker worker;
    EXPECT_EQ(worker.GetStatusDialog(), nullptr);
    EXPECT_EQ(worker.StatBegin(1), 1);
    EXPECT_EQ(worker.StatIsOpen(), 0);
    worker.StatStatus("item", 1);  // nothing to show it on, nothing breaks
    EXPECT_EQ(worker.StatIsCanceled(), 0);
    EXPECT_EQ(worker.IsCanceled(), 0);
    EXPECT_EQ(worker.Error(), 0);

    worker.StatCancel();
    EXPECT_EQ(worker.StatIsCanceled(), 1);
    // Asked twice on purpose: reading the flag must not clear it. A new StatBegin does.
    EXPECT_EQ(worker.StatIsCanceled(), 1);
    EXPECT_EQ(worker.StatBegin(0), 1);
    EXPECT_EQ(worker.StatIsCanceled(), 0);
}

// The request and the error status are separate: CancelRequested marks the dialog, and the
// worker's status turns from ESP_NO_ERROR to ESP_CANCELED once IsCanceled has been asked.
TEST(StatusDialogUser, CancelBecomesTheCanceledStatus)
{
    TRecordingDialog dialog;
    TWorker worker(&dialog, 0);
    EXPECT_EQ(worker.StatBegin(1), 1);
    EXPECT_EQ(dialog.lastAllowCancel, 1);
    EXPECT_EQ(worker.StatIsOpen(), 1);
    EXPECT_EQ(worker.IsCanceled(), 0);
    EXPECT_EQ(worker.Status(), ESP_NO_ERROR);

    dialog.CancelRequested();  // the Cancel button
    EXPECT_EQ(worker.IsCanceled(), 1);
    EXPECT_EQ(worker.Status(), ESP_CANCELED);

    // A cancelled dialog stays cancelled, also across a new Begin.
    worker.ClearError();
    // Balances the StatBegin above, taking the open count from 1 back to 0; the cancel mark is not
    // touched by this.
    worker.StatEnd();
    EXPECT_EQ(worker.StatIsOpen(), 0);
    worker.StatBegin(1);
    EXPECT_EQ(dialog.IsCanceled(), 1);
    EXPECT_EQ(worker.StatIsCanceled(), 1);

    // StatCancel with a dialog goes to the dialog.
    TRecordingDialog other;
    // Passing 0 leaves ownership with the test. That matters here because the dialog is a local
    // variable, which the worker must not delete.
    worker.SetStatusDialog(&other, 0);
    EXPECT_EQ(worker.StatIsCanceled(), 0);
    worker.StatCancel();
    EXPECT_EQ(other.IsCanceled(), 1);
}

TEST(StatusDialogUser, OwnedDialogsAreDeletedBorrowedOnesNot)
{
    // Declared before the dialogs, so it is still alive when the borrowed one, destroyed last,
    // adds its own count after the final check.
    int deletions = 0;
    TRecordingDialog borrowed(&deletions);
    {
        TWorker worker(new TRecordingDialog(&deletions), 1);
        worker.SetStatusDialog(new TRecordingDialog(&deletions), 1);
        EXPECT_EQ(deletions, 1);  // the first owned dialog
        worker.SetStatusDialog(&borrowed, 0);
        EXPECT_EQ(deletions, 2);  // the second owned dialog
        worker.SetStatusDialog(nullptr, 0);
        EXPECT_EQ(deletions, 2);  // borrowed: not deleted
        // Leaves an owned dialog bound at the end of the block, so that the worker's destructor,
        // and not another SetStatusDialog, has to raise the count from 2 to 3.
        worker.SetStatusDialog(new TRecordingDialog(&deletions), 1);
    }
    EXPECT_EQ(deletions, 3);  // the destructor deleted the owned one
}

TEST(StatusDialogUser, RebindingTheOwnedDialogKeepsIt)
{
    int deletions = 0;
    TRecordingDialog* dialog = new TRecordingDialog(&deletions);
    {
        TWorker worker(dialog, 1);
        // Binding the same pointer again must not run the usual deletion of the old owned dialog,
        // or the worker would be left holding a dangling pointer.
        worker.SetStatusDialog(dialog, 1);
        EXPECT_EQ(deletions, 0);
        EXPECT_EQ(worker.StatBegin(1), 1);  // still alive and usable
    }
    // Exactly one deletion: binding twice must not lead to deleting twice.
    EXPECT_EQ(deletions, 1);
}

TEST(StatusDialogUser, StringIdsTravelAsLow16BitsInTheTextValue)
{
    TRecordingDialog dialog;
    TWorker worker(&dialog, 0);
    const char* text = "Reading";
    worker.StatStatus(text, -1);
    // The id is cut to its low 16 bits: 0x12345 becomes 0x2345. The dialog receives that number as
    // a pointer value.
    worker.StatStatus(0x12345, 2);
    worker.StatStatus(nullptr, 3);
    ASSERT_EQ(dialog.texts.size(), 3u);
    // Compares addresses, not characters: real text must arrive as the very pointer that was
    // passed in.
    EXPECT_EQ(dialog.texts[0], text);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(dialog.texts[1]), 0x2345u);
    EXPECT_EQ(dialog.lines, (std::vector<int>{-1, 2, 3}));
    EXPECT_EQ(TStatusDialog::IsStringId(dialog.texts[1]), 1);
    EXPECT_EQ(TStatusDialog::StringId(dialog.texts[1]), 0x2345u);
    EXPECT_EQ(TStatusDialog::IsStringId(text), 0);
    // Null has no high bits set either, yet it counts as no text rather than as string id 0.
    EXPECT_EQ(TStatusDialog::IsStringId(nullptr), 0);
}

TEST(StatusDialogUser, StatusCallsLetPendingMessagesThroughFirst)
{
    PumpCounter pump;
    TRecordingDialog dialog;
    TWorker worker(&dialog, 0);
    worker.StatStatus("x", 1);
    EXPECT_EQ(pump.count, 1);
    EXPECT_EQ(pump.lastWindow, nullptr);  // the whole thread
    worker.StatIsCanceled();              // pumps, and the dialog's IsCanceled pumps too
    // Two pumps for one question, 1 + 2 = 3; the worker's own IsCanceled below costs two more and
    // gives 5.
    EXPECT_EQ(pump.count, 3);
    worker.IsCanceled();
    EXPECT_EQ(pump.count, 5);

    // A Cancel button pressed while messages are pumped is seen at once.
    platform::SetMessagePumpHook([&dialog](HWND) { dialog.CancelRequested(); });
    // The hook just installed replaces the counting one. The request arrives during the call
    // itself, so this result shows that pumping comes before the flag is read. The counter's
    // destructor still restores the hook it saved.
    EXPECT_EQ(worker.IsCanceled(), 1);
    EXPECT_EQ(worker.Status(), ESP_CANCELED);
}

TEST(Notifier, SendsAndPostsToALiveWindowOnly)
{
    TTestWindow window;
    HWND handle = platform::RegisterWindow(&window);
    ASSERT_NE(handle, nullptr);

    TWorker worker;
    EXPECT_EQ(worker.NotifierCanNotify(), 0);
    EXPECT_EQ(worker.SendNotification(ZRVN_NOTIFY_CLASS_DONE, 1, 2), 0);
    // Returns the handle that was set before, which is null the first time.
    EXPECT_EQ(worker.SetNotifyWnd(handle), nullptr);
    EXPECT_EQ(worker.NotifierCanNotify(), 1);

    EXPECT_EQ(worker.SendNotification(ZRVN_NOTIFY_CLASS_DONE, 7, -3), 42);
    EXPECT_EQ(worker.PostNotification(ZRVN_NOTIFY_CLASS_STORED, 8, 9), 1);
    ASSERT_EQ(window.sent.size(), 1u);
    // The literal numbers pin the message values, so that renumbering the constants shows up here.
    EXPECT_EQ(window.sent[0].message, 1124u);
    EXPECT_EQ(window.sent[0].wParam, 7u);
    EXPECT_EQ(window.sent[0].lParam, -3);
    ASSERT_EQ(window.posted.size(), 1u);
    EXPECT_EQ(window.posted[0].message, 1125u);

    // The window goes away: nothing more reaches it, and the answer is 0.
    TWorker copy;
    // The cast copies just the notifier part, leaving the copy's dialog binding alone. Both
    // workers now hold the same handle, and both must notice when it is unregistered.
    static_cast<TNotifier&>(copy) = worker;
    platform::UnregisterWindow(handle);
    EXPECT_EQ(worker.NotifierCanNotify(), 0);
    EXPECT_EQ(worker.SendNotification(ZRVN_NOTIFY_CLASS_DONE, 1, 1), 0);
    EXPECT_EQ(worker.PostNotification(ZRVN_NOTIFY_CLASS_DONE, 1, 1), 0);
    EXPECT_EQ(copy.SendNotification(ZRVN_NOTIFY_CLASS_DONE, 1, 1), 0);
    EXPECT_EQ(window.sent.size(), 1u);
    EXPECT_EQ(window.posted.size(), 1u);
    // The stored handle survives the window's removal; validity is judged when notifying, not by
    // clearing the handle.
    EXPECT_EQ(worker.SetNotifyWnd(nullptr), handle);
}

TEST(WindowRegistry, HandlesAreNeverReused)
{
    TTestWindow first, second;
    HWND a = platform::RegisterWindow(&first);
    platform::UnregisterWindow(a);
    HWND b = platform::RegisterWindow(&second);
    EXPECT_NE(a, b);
    EXPECT_EQ(platform::IsWindow(a), 0);
    // The stale handle must answer 0 instead of reaching the second window, whose answer would be
    // 42.
    EXPECT_EQ(platform::SendMessage(a, 1, 0, 0), 0);
    EXPECT_EQ(platform::SendMessage(b, 1, 0, 0), 42);
    EXPECT_TRUE(first.sent.empty());
    EXPECT_EQ(platform::RegisterWindow(nullptr), nullptr);
    EXPECT_EQ(platform::IsWindow(nullptr), 0);
    platform::UnregisterWindow(b);
}

// The LPARAM carries the address of the vector to fill, so the caller must keep that vector alive
// during the enumeration. Returning 1 asks for the next window, as in the Win32 callback
// convention.
int Collect(HWND window, LPARAM data)
{
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return 1;
}

TEST(WindowRegistry, EnumeratesEveryWindowBelowAParent)
{
    TTestWindow top, child, grandchild, stranger;
    HWND hTop = platform::RegisterWindow(&top);
    HWND hChild = platform::RegisterWindow(&child, hTop);
    HWND hGrand = platform::RegisterWindow(&grandchild, hChild);
    HWND hStranger = platform::RegisterWindow(&stranger);

    std::vector<HWND> seen;
    EXPECT_EQ(platform::EnumChildWindows(hTop, &Collect, reinterpret_cast<LPARAM>(&seen)), 1);
    // Descendants at any depth are listed, here a child before its own child. The starting window
    // and the unrelated top-level one are left out.
    EXPECT_EQ(seen, (std::vector<HWND>{hChild, hGrand}));
    EXPECT_EQ(platform::GetParent(hGrand), hChild);
    EXPECT_EQ(platform::GetParent(hTop), nullptr);

    EXPECT_EQ(platform::EnableWindow(hChild, 0), 0);  // was enabled
    EXPECT_EQ(platform::IsWindowEnabled(hChild), 0);
    EXPECT_EQ(platform::EnableWindow(hChild, 1), 1);  // was disabled

    for (HWND h : {hTop, hChild, hGrand, hStranger})
        platform::UnregisterWindow(h);
    seen.clear();
    // The handle is dead by now, so the result is 0 and the callback is not run.
    EXPECT_EQ(platform::EnumChildWindows(hTop, &Collect, reinterpret_cast<LPARAM>(&seen)), 0);
    EXPECT_TRUE(seen.empty());
}

}  // namespace
