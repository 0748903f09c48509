// The close protocol of the suite's programs as a person meets it, for the
// program tests of every program (support/appframe/person.h): a window's
// changed mark goes with what saves it; "Save changes?" answered Yes saves
// and closes, No closes without saving, Cancel stays; each window asks at
// most once per close; a window opened and closed without a change leaves
// nothing behind.
//
// Two walks check it for a program:
//
//   - `RunCloseTable`, one row per kind of window: changed by a click, then
//     saved and closed (no question); changed again and closed answered
//     Cancel (one question, still running), then No (one question, nothing
//     stored, ended); started again, changed and closed answered Yes (one
//     question, stored, ended).
//   - `RunMenuSweep`: every enabled item of the frame's menus that opens a
//     dialog ("..." ends its text) or a window (named by the test), chosen
//     with the mouse (and those of a pop-up menu, `SweepPopupMenu`); each
//     dialog that comes is left by its way out (Escape unless the test
//     names another), each new window closed by its close box; then no
//     changed mark, no question and no new file is left, nothing stored has
//     changed, and the close at the end asks nothing.
//
// A close is asked for as a person does it (a menu item chosen with the
// mouse, or a key) and its questions are answered with a click on their
// buttons; what came is told in a `TCloseSeen`. Where the program ends with
// the click, the click's handling cannot be waited for: its end is.
//
//     TCloseProtocol close(person, frame);
//     const TCloseSeen seen = close.Close({{"File", "Exit"}}, {"No"});
//     EXPECT_EQ(seen.questions.size(), 1u);
//     EXPECT_TRUE(seen.ended);
#pragma once

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/appframe/person.h"
#include "support/platform/dialogwalk.h"

// How a person asks for a close or a save: a menu path chosen with the
// mouse ({"File", "Exit"}), or a chord of keys ("alt+F4") when `menu` is
// empty.
struct TCloseWay {
    std::vector<std::string> menu;
    std::string keys;
};

// What a close led to.
struct TCloseSeen {
    // The text of each box that came, in order.
    std::vector<std::string> questions;
    // The program ended, with its exit code.
    bool ended = false;
    int exitCode = -1;
    // The walk itself could not go on (an item missing, a button not found).
    std::string failure;
};

inline std::string CloseWayName(const TCloseWay& way)
{
    if (way.menu.empty())
        return way.keys;
    std::string name;
    for (const std::string& part : way.menu)
        name += (name.empty() ? "" : " > ") + part;
    return name;
}

// The walks of one person at one program's frame.
class TCloseProtocol {
public:
    TCloseProtocol(TProgramPerson& person, const TProbeWindow& frame) : person(person), frame(frame) {}

    const TProbeWindow& Frame() const { return frame; }
    void SetFrame(const TProbeWindow& now) { frame = now; }

    // The program's innermost modal window other than the frame (a box, a
    // dialog), once the program has handled what it was sent; null when
    // there is none.
    std::optional<TProbeWindow> ModalWindow()
    {
        const std::optional<TProbeFocus> focus = person.Probe().Focus();
        if (!focus || focus->modal == 0 || focus->modal == frame.xid)
            return std::nullopt;
        // Once it is exposed: the window manager places a window before it
        // shows it, so that its buttons are then where the program says.
        return person.Probe().WaitModalOver(frame.xid);
    }

    // The texts of a box's controls that say something, its question first.
    std::vector<std::string> TextsOf(const TProbeWindow& box)
    {
        std::vector<std::string> texts;
        if (const std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(box.xid))
            for (const TProbeControl& control : *controls)
                if (!control.text.empty())
                    texts.push_back(control.text);
        return texts;
    }

    // The button of `box` that reads `text` (its mnemonic mark aside).
    std::optional<TProbeControl> ButtonOf(const TProbeWindow& box, const std::string& text)
    {
        if (const std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(box.xid))
            for (const TProbeControl& control : *controls) {
                std::string shown = control.text;
                std::erase(shown, '&');
                if (shown == text && control.className.find("Button") != std::string::npos)
                    return control;
            }
        return std::nullopt;
    }

    // The longest text of a box: its question.
    std::string QuestionOf(const TProbeWindow& box)
    {
        std::string question;
        for (const std::string& text : TextsOf(box))
            if (text.size() > question.size())
                question = text;
        return question;
    }

    // The titles of the frame's windows that carry the changed mark.
    std::vector<std::string> MarkedWindows()
    {
        std::vector<std::string> marked;
        if (const std::optional<std::vector<std::string>> titles = person.ChildTitles(frame))
            for (const std::string& title : *titles)
                if (title.size() > 2 && title.compare(title.size() - 2, 2, " *") == 0)
                    marked.push_back(title);
        return marked;
    }

    // Asks for the close by `way` and answers the questions that come with
    // `answers` in turn; a question beyond them is answered Cancel (and
    // counted), so that a program that asks again and again is seen, not
    // waited for.
    TCloseSeen Close(const TCloseWay& way, const std::vector<std::string>& answers)
    {
        TCloseSeen seen;
        if (!Ask(way, seen))
            return seen;
        // A program that asks for ever is stopped after a few more.
        const std::size_t most = answers.size() + 3;
        for (;;) {
            if (!Settled(seen))
                return seen;
            const std::optional<TProbeWindow> box = ModalWindow();
            if (!box) {
                if (!FrameShown())
                    EndOfProgram(seen);
                return seen;
            }
            seen.questions.push_back(QuestionOf(*box));
            if (seen.questions.size() > most) {
                seen.failure = "the program asks again and again: " + seen.questions.back();
                person.User().Stop(person.Pid());
                seen.ended = true;
                return seen;
            }
            const std::size_t at = seen.questions.size() - 1;
            const std::string answer = at < answers.size() ? answers[at] : "Cancel";
            const std::optional<TProbeControl> button = ButtonOf(*box, answer);
            if (!button || !person.Shows(button->hit, button->xid)) {
                seen.failure = "no button " + answer + " in the box \"" + seen.questions.back() + "\": " + person.Why();
                return seen;
            }
            const TScreenPoint point = Centre(button->hit);
            person.Hands().Click(point.x, point.y);
        }
    }

    // Chooses the item `menu` with the mouse, or presses `keys`, and returns
    // once the program has handled it; false with the reason.
    bool Do(const TCloseWay& way, std::string& why)
    {
        if (way.menu.empty()) {
            if (!person.Press(way.keys)) {
                why = person.Why();
                return false;
            }
            return true;
        }
        return ChooseMenuItem(person, frame, way.menu, why);
    }

private:
    // The last step of the way is taken without waiting for its handling:
    // the program may end with it.
    bool Ask(const TCloseWay& way, TCloseSeen& seen)
    {
        if (way.menu.empty()) {
            if (!person.KeysReachProgram()) {
                seen.failure = person.Why();
                return false;
            }
            std::string why;
            if (!person.Hands().Keys(way.keys, &why)) {
                seen.failure = why;
                return false;
            }
            return true;
        }
        std::string why;
        const std::vector<std::string> before(way.menu.begin(), way.menu.end() - 1);
        if (way.menu.size() < 2 || !ChooseMenuItem(person, frame, before, why)) {
            seen.failure = way.menu.size() < 2 ? "no menu item named" : why;
            return false;
        }
        const std::optional<TProbeEntry> item = person.MenuItem(way.menu.back());
        if (!item || !item->enabled || !person.Shows(item->rect, item->xid)) {
            seen.failure = !item ? person.Why() : "\"" + CloseWayName(way) + "\" is disabled";
            return false;
        }
        const TScreenPoint point = Centre(item->rect);
        person.Hands().Click(point.x, point.y);
        return true;
    }

    // Waits until the program has handled what the hands did; false once
    // it has ended (its probe no longer answers), which is then told.
    bool Settled(TCloseSeen& seen)
    {
        if (person.Handled())
            return true;
        EndOfProgram(seen);
        return false;
    }

    bool FrameShown()
    {
        const std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
        return windows && std::any_of(windows->begin(), windows->end(),
                              [&](const TProbeWindow& window) { return window.xid == frame.xid; });
    }

    // The program has ended or is ending: its exit code, once it has. A
    // program that neither ends nor answers is a failure (a hang guard).
    void EndOfProgram(TCloseSeen& seen)
    {
        const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, person.Pid(), 0));
        pollfd end{pidfd, POLLIN, 0};
        const bool ended = pidfd < 0 || ::poll(&end, 1, TUiProbeClient::kLimitMs) == 1;
        if (pidfd >= 0)
            ::close(pidfd);
        if (!ended) {
            seen.failure = "the program neither answers nor ends";
            return;
        }
        seen.ended = true;
        seen.exitCode = person.User().WaitForEnd(person.Pid());
    }

    TProgramPerson& person;
    TProbeWindow frame;
};

// The frame's child window titled `title` as the probe shows it, title bar
// included; null when it does not show.
inline std::optional<TProbeControl> ChildWindowOf(TPerson& person, const TProbeWindow& frame, const std::string& title)
{
    if (const std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(frame.xid))
        for (const TProbeControl& control : *controls)
            if (control.className == "QMdiSubWindow" && control.text == title)
                return control;
    return std::nullopt;
}

// The title bar of the frame's child window `title`: the band above the
// largest control inside the window (its content); null with the reason.
inline std::optional<TProbeRect> TitleBarOf(
    TPerson& person, const TProbeWindow& frame, const std::string& title, std::string& why)
{
    const std::optional<TProbeControl> child = ChildWindowOf(person, frame, title);
    const std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(frame.xid);
    if (!child || !controls) {
        why = "no window " + title + " in the frame";
        return std::nullopt;
    }
    const TProbeRect& outer = child->rect;
    int top = outer.y;
    long largest = 0;
    for (const TProbeControl& control : *controls) {
        const TProbeRect& inner = control.rect;
        const long area = static_cast<long>(inner.width) * inner.height;
        const bool inside = inner.x >= outer.x && inner.y >= outer.y &&
                            inner.x + inner.width <= outer.x + outer.width &&
                            inner.y + inner.height <= outer.y + outer.height;
        if (control.ref != child->ref && inside && area > largest) {
            largest = area;
            top = inner.y;
        }
    }
    if (top - outer.y < 8) {
        why = "the window " + title + " shows no title bar";
        return std::nullopt;
    }
    return TProbeRect{outer.x, outer.y, outer.width, top - outer.y};
}

// A click on the close box at the right end of the title bar of the frame's
// child window `title`, or on the middle of its title bar (which activates
// the window); each waits for the click's handling; false with the reason.
inline bool ClickCloseBox(TPerson& person, const TProbeWindow& frame, const std::string& title, std::string& why)
{
    const std::optional<TProbeRect> bar = TitleBarOf(person, frame, title, why);
    if (!bar)
        return false;
    const TProbeRect box{bar->x + bar->width - bar->height, bar->y + 2, bar->height - 4, bar->height - 4};
    return person.Click(box) || (why = person.Why(), false);
}
inline bool ClickTitleBar(TPerson& person, const TProbeWindow& frame, const std::string& title, std::string& why)
{
    const std::optional<TProbeRect> bar = TitleBarOf(person, frame, title, why);
    if (!bar)
        return false;
    const TProbeRect middle{bar->x + bar->width / 2 - 2, bar->y + 2, 4, bar->height - 4};
    return person.Click(middle) || (why = person.Why(), false);
}

// The text of the INI file at `path` as a close may fairly leave it: without
// its blank lines and without the sections named in `dropped` (a window's
// place, the desktop, which every close writes by design); with `kept`
// given, only the sections it names.
inline std::string StoredSections(
    const std::string& path, const std::vector<std::string>& dropped, const std::vector<std::string>& kept = {})
{
    std::string stored;
    std::ifstream in(path);
    bool keep = true;
    for (std::string line; std::getline(in, line);) {
        if (line.empty())
            continue;
        if (line.front() == '[') {
            const std::string name = line.substr(1, line.find(']') - 1);
            keep = std::find(dropped.begin(), dropped.end(), name) == dropped.end() &&
                   (kept.empty() || std::find(kept.begin(), kept.end(), name) != kept.end());
        }
        if (keep)
            stored += line + "\n";
    }
    return stored;
}

// ---------------------------------------------------------------- the table

// A program as the walks start it: `start` starts it (the first time on a
// new desktop, `again` on the same desktop once it has ended) and finds its
// frame; false with the reason.
struct TCloseProgram {
    std::function<bool(TProgramPerson& person, bool again, TProbeWindow& frame, std::string& why)> start;
    // Closes the program: File > Exit as a rule.
    TCloseWay exit;
    // What the program has stored, as a text that a save changes (rows of
    // the repository, a project file).
    std::function<std::string()> stored;
};

// One kind of window of a program.
struct TCloseRow {
    std::string window;
    // Changes the window by a click (or a few): `round` 0 for the first
    // change, 1 for the one after it was saved, so that each stores
    // something else. False with the reason.
    std::function<bool(TProgramPerson& person, TCloseProtocol& close, int round, std::string& why)> change;
    // The title of the window once it carries the changed mark.
    std::string markedTitle;
    // Saves it.
    TCloseWay save;
    // The question a close asks for it (a regular expression).
    std::string question;
};

// Starts the program; false (the test failed) when it does not come.
inline bool StartForClose(TProgramPerson& person, const TCloseProgram& program, bool again, TCloseProtocol& close)
{
    TProbeWindow frame;
    std::string why;
    if (!program.start(person, again, frame, why)) {
        ADD_FAILURE() << "the program did not start: " << why;
        return false;
    }
    close.SetFrame(frame);
    return true;
}

inline bool ChangeForClose(TProgramPerson& person, TCloseProtocol& close, const TCloseRow& row, int round)
{
    std::string why;
    if (!row.change(person, close, round, why)) {
        ADD_FAILURE() << "the change did not happen: " << why;
        return false;
    }
    const std::vector<std::string> marked = close.MarkedWindows();
    EXPECT_NE(std::find(marked.begin(), marked.end(), row.markedTitle), marked.end())
        << "changed, the window is not marked: " << ::testing::PrintToString(marked);
    return true;
}

inline void ExpectOneQuestion(const TCloseSeen& seen, const TCloseRow& row, const std::string& answer)
{
    EXPECT_TRUE(seen.failure.empty()) << seen.failure;
    ASSERT_FALSE(seen.questions.empty()) << "answered " << answer << ": no question came";
    EXPECT_EQ(seen.questions.size(), 1u) << "answered " << answer << ": " << ::testing::PrintToString(seen.questions);
    EXPECT_TRUE(std::regex_search(seen.questions.front(), std::regex(row.question)))
        << "the question is \"" << seen.questions.front() << "\"";
}

// The row's walk (see the top of the file). Every check is a non-fatal
// expectation; the walk stops where it cannot go on.
inline void RunCloseTable(TProgramPerson& person, const TCloseProgram& program, const TCloseRow& row)
{
    SCOPED_TRACE("the " + row.window + " window");
    TCloseProtocol close(person, TProbeWindow());
    // Changed, saved and closed: no question.
    if (!StartForClose(person, program, false, close))
        return;
    const std::string before = program.stored();
    if (!ChangeForClose(person, close, row, 0))
        return;
    {
        SCOPED_TRACE("saved by " + CloseWayName(row.save));
        std::string why;
        ASSERT_TRUE(close.Do(row.save, why)) << why;
        EXPECT_FALSE(close.ModalWindow()) << "the save asked something";
        EXPECT_EQ(close.MarkedWindows(), std::vector<std::string>()) << "saved, a window is still marked";
        const std::string saved = program.stored();
        EXPECT_NE(saved, before) << "nothing was stored";
        const TCloseSeen seen = close.Close(program.exit, {});
        EXPECT_TRUE(seen.failure.empty()) << seen.failure;
        EXPECT_EQ(seen.questions, std::vector<std::string>()) << "saved, the close asked";
        ASSERT_TRUE(seen.ended) << "saved, the close did not end the program";
        EXPECT_EQ(seen.exitCode, 0);
        EXPECT_EQ(program.stored(), saved) << "the close changed what was saved";
    }
    const std::string saved = program.stored();
    // Changed again and closed: Cancel stays, No ends without storing; then
    // started again and changed, Yes stores and ends.
    struct TAnswer {
        const char* button;
        bool ends;
        bool stores;
    };
    bool running = false;
    for (const TAnswer& answer :
        {TAnswer{"Cancel", false, false}, TAnswer{"No", true, false}, TAnswer{"Yes", true, true}}) {
        SCOPED_TRACE(std::string("closed, answered ") + answer.button);
        if (!running && (!StartForClose(person, program, true, close) || !ChangeForClose(person, close, row, 1)))
            return;
        const TCloseSeen seen = close.Close(program.exit, {answer.button});
        ExpectOneQuestion(seen, row, answer.button);
        running = !seen.ended;
        ASSERT_EQ(seen.ended, answer.ends) << (answer.ends ? "the program did not end" : "the program ended");
        if (seen.ended) {
            EXPECT_EQ(seen.exitCode, 0);
        } else {
            const std::vector<std::string> marked = close.MarkedWindows();
            EXPECT_NE(std::find(marked.begin(), marked.end(), row.markedTitle), marked.end())
                << "the window lost its mark: " << ::testing::PrintToString(marked);
        }
        if (answer.stores)
            EXPECT_NE(program.stored(), saved) << "nothing was stored";
        else
            EXPECT_EQ(program.stored(), saved) << "something was stored";
    }
}

// A program started for the walks by `arguments` (the first start) and by
// `again` (a start once it has ended), with its frame titled as `frame`
// says (a regular expression), closed by File > Exit.
inline TCloseProgram StartedProgram(const std::string& frame, const std::vector<std::string>& arguments,
    const std::vector<std::string>& again, std::function<std::string()> stored)
{
    TCloseProgram program;
    program.start = [=](TProgramPerson& who, bool second, TProbeWindow& found, std::string& why) {
        std::optional<TProbeWindow> shown;
        if (!(second ? who.StartAgain(again) : who.StartProgram(arguments)) || !(shown = who.Window(frame))) {
            why = who.Why();
            return false;
        }
        found = *shown;
        return true;
    };
    program.exit = {{"File", "Exit"}, ""};
    program.stored = std::move(stored);
    return program;
}

// ---------------------------------------------------------------- the sweep

// What the sweep of one program's menus needs to know.
struct TMenuSweep {
    // The items that open a window though their text does not end in "..."
    // ("View > Wizard Gallery").
    std::vector<std::string> windowItems;
    // The items left out, each with the reason in the test (a browser, an
    // outside program, a change of stored data by design).
    std::vector<std::string> leftOut;
    // The way out of an item's first dialog where it is not Escape: a chord,
    // or "click:" and a button's text.
    std::map<std::string, std::string> wayOut;
    // The folders whose files no item may add to or take from.
    std::vector<std::string> watched;
};

// The files under `folders`, by path.
inline std::set<std::string> FilesUnder(const std::vector<std::string>& folders)
{
    std::set<std::string> files;
    for (const std::string& folder : folders) {
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator at(folder, error), end; !error && at != end;
             at.increment(error))
            if (!at->is_directory(error))
                files.insert(at->path().string());
    }
    return files;
}

inline std::vector<std::string> SplitMenuPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = path.find(" > ", start)) != std::string::npos; start = at + 3)
        parts.push_back(path.substr(start, at - start));
    parts.push_back(path.substr(start));
    return parts;
}

// Leaves the dialogs that `item` opened, the first by its way out, the
// ones after by Escape; each is a failure when it asks whether to save.
inline bool LeaveDialogs(
    TProgramPerson& person, TCloseProtocol& close, const std::string& item, const TMenuSweep& sweep)
{
    const std::regex saveQuestion("[Ss]ave changes|has changed|have not been saved");
    for (int dialogs = 0;; ++dialogs) {
        const std::optional<TProbeWindow> dialog = close.ModalWindow();
        if (!dialog)
            return true;
        if (dialogs > 4) {
            ADD_FAILURE() << item << ": a dialog after every way out (" << dialog->title << ")";
            return false;
        }
        const std::string question = close.QuestionOf(*dialog);
        EXPECT_FALSE(std::regex_search(question, saveQuestion)) << item << ": \"" << question << "\"";
        const auto named = sweep.wayOut.find(item);
        const std::string way = dialogs == 0 && named != sweep.wayOut.end() ? named->second : "Escape";
        bool left = false;
        if (way.rfind("click:", 0) == 0) {
            const std::optional<TProbeControl> button = close.ButtonOf(*dialog, way.substr(6));
            left = button && person.Click(*button);
        } else {
            left = person.Press(way);
        }
        if (!left) {
            ADD_FAILURE() << item << ": the way out of \"" << dialog->title << "\" (" << way << "): " << person.Why();
            return false;
        }
    }
}

// Leaves what an item opened: its dialogs (`LeaveDialogs`), then each new
// window of the frame by its close box, as a person would; then the frame
// shows the windows it showed before, none of them marked. False when the
// walk cannot go on.
inline bool LeaveWhatOpened(TProgramPerson& person, TCloseProtocol& close, const std::string& item,
    const TMenuSweep& sweep, const std::vector<std::string>& windowsBefore)
{
    if (!LeaveDialogs(person, close, item, sweep))
        return false;
    // A window shown before may carry a mark now: it is the same window.
    auto unmarked = [](std::string title) {
        if (title.size() > 2 && title.compare(title.size() - 2, 2, " *") == 0)
            title.resize(title.size() - 2);
        return title;
    };
    std::set<std::string> before;
    for (const std::string& title : windowsBefore)
        before.insert(unmarked(title));
    for (int closed = 0;; ++closed) {
        const std::optional<std::vector<std::string>> now = person.ChildTitles(close.Frame());
        if (!now) {
            ADD_FAILURE() << item << ": " << person.Why();
            return false;
        }
        const auto opened = std::find_if(
            now->begin(), now->end(), [&](const std::string& title) { return !before.count(unmarked(title)); });
        if (opened == now->end())
            break;
        std::string why;
        if (closed > 4 || !ClickCloseBox(person, close.Frame(), *opened, why)) {
            ADD_FAILURE() << item << ": the window " << *opened << " does not close: " << why;
            return false;
        }
        if (!LeaveDialogs(person, close, item + " (its window " + *opened + " closed)", sweep))
            return false;
    }
    EXPECT_EQ(person.ChildTitles(close.Frame()), windowsBefore) << item << ": the windows are not as before";
    EXPECT_EQ(close.MarkedWindows(), std::vector<std::string>()) << item << ": a window is marked changed";
    return true;
}

// The sweep's items (see the top of the file) at the frame of a program, as
// its menus are now; `stored` tells what the program has stored.
inline void SweepMenus(TProgramPerson& person, const TProbeWindow& frame, const TMenuSweep& sweep,
    const std::function<std::string()>& stored)
{
    TCloseProtocol close(person, frame);
    std::string why;
    const std::vector<TMenuItemSeen> items = ReadMenus(person, frame, why);
    ASSERT_FALSE(items.empty()) << why;
    const std::string storedBefore = stored();
    const std::set<std::string> filesBefore = FilesUnder(sweep.watched);
    const std::optional<std::vector<std::string>> windowsBefore = person.ChildTitles(frame);
    ASSERT_TRUE(windowsBefore) << person.Why();
    int swept = 0;
    for (const TMenuItemSeen& item : items) {
        const bool dialog = item.path.size() > 3 && item.path.compare(item.path.size() - 3, 3, "...") == 0;
        const bool window =
            std::find(sweep.windowItems.begin(), sweep.windowItems.end(), item.path) != sweep.windowItems.end();
        const bool leftOut = std::find(sweep.leftOut.begin(), sweep.leftOut.end(), item.path) != sweep.leftOut.end();
        if (!item.enabled || leftOut || !(dialog || window))
            continue;
        SCOPED_TRACE(item.path);
        ++swept;
        ASSERT_TRUE(ChooseMenuItem(person, frame, SplitMenuPath(item.path), why)) << why;
        if (!LeaveWhatOpened(person, close, item.path, sweep, *windowsBefore))
            return;
        EXPECT_EQ(FilesUnder(sweep.watched), filesBefore) << "the files are not as before";
        EXPECT_EQ(stored(), storedBefore) << "what is stored changed";
    }
    EXPECT_GT(swept, 0) << "no item of the menus opens a dialog";
}

// The sweep's items of the pop-up menu that `open` opens (an inspector
// menu, from the frame's menus): each enabled item that ends in "...",
// chosen with the mouse in the pop-up opened afresh, after `ready` has put
// back what the pop-up is for (the current row, which a closed window may
// have moved).
inline void SweepPopupMenu(TProgramPerson& person, const TProbeWindow& frame, const TCloseWay& open,
    const std::function<bool(std::string& why)>& ready, const TMenuSweep& sweep,
    const std::function<std::string()>& stored)
{
    TCloseProtocol close(person, frame);
    std::string why;
    auto popup = [&]() -> std::optional<TProbeWindow> {
        if (!ready(why) || !close.Do(open, why))
            return std::nullopt;
        if (const std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows())
            for (const TProbeWindow& window : *windows)
                if (window.menu)
                    return window;
        why = "no pop-up menu came";
        return std::nullopt;
    };
    std::optional<TProbeWindow> menu = popup();
    ASSERT_TRUE(menu) << why;
    std::vector<std::string> items;
    for (const TProbeEntry& entry : person.Entries(*menu, "menu"))
        if (entry.enabled && !entry.submenu && entry.text.size() > 3 &&
            entry.text.compare(entry.text.size() - 3, 3, "...") == 0)
            items.push_back(entry.text);
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    ASSERT_FALSE(items.empty()) << "no item of the pop-up opens a dialog";
    const std::string storedBefore = stored();
    const std::set<std::string> filesBefore = FilesUnder(sweep.watched);
    const std::optional<std::vector<std::string>> windowsBefore = person.ChildTitles(frame);
    ASSERT_TRUE(windowsBefore) << person.Why();
    for (const std::string& item : items) {
        const std::string name = CloseWayName(open) + " > " + item;
        SCOPED_TRACE(name);
        ASSERT_TRUE(popup()) << why;
        const std::optional<TProbeEntry> entry = person.MenuItem(item);
        ASSERT_TRUE(entry) << person.Why();
        ASSERT_TRUE(person.Click(*entry)) << person.Why();
        if (!LeaveWhatOpened(person, close, name, sweep, *windowsBefore))
            return;
        EXPECT_EQ(FilesUnder(sweep.watched), filesBefore) << "the files are not as before";
        EXPECT_EQ(stored(), storedBefore) << "what is stored changed";
    }
}

// The sweep at the frame of a program that was just started, then the
// program's close by `exit`, which asks nothing.
inline void RunMenuSweep(TProgramPerson& person, const TProbeWindow& frame, const TMenuSweep& sweep,
    const TCloseWay& exit, const std::function<std::string()>& stored)
{
    const std::string storedBefore = stored();
    SweepMenus(person, frame, sweep, stored);
    TCloseProtocol close(person, frame);
    const TCloseSeen seen = close.Close(exit, {});
    EXPECT_TRUE(seen.failure.empty()) << seen.failure;
    EXPECT_EQ(seen.questions, std::vector<std::string>()) << "after the sweep, the close asked";
    EXPECT_TRUE(seen.ended) << "after the sweep, the close did not end the program";
    EXPECT_EQ(stored(), storedBefore) << "after the sweep, what is stored changed";
}
