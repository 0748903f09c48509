// The Log window of the fleet intake program (window type 22): the project's
// capture log in a read-only editor-kit window, its entries coloured, its
// headlines (the lines that begin with neither blank nor tab) listed, and
// jumps from an entry to its source, to the help of its message or to a
// capture dictionary with the word at the cursor.
//
// What the window reads out of the log is intake/filogmodel.h; this window
// only loads the file, applies the colours and runs what a macro asks.
// The macros come from the kit's menus and keys as "Name" or
// "Name:parameter" (`ExecMacro`); F1 asks "MessageHelp".
#pragma once

#include <string>
#include <vector>

#include "appframe/frame/mdichild.h"
#include "intake/filogmodel.h"

class TFIMainFrame;
class TKitWindow;

class TFILogWindow : public TZorvaneMDIChild {
public:
    enum { WindowType = 22 };

    explicit TFILogWindow(TFIMainFrame* frame);

    int GetType() override { return WindowType; }
    // While the project is open the window only hides.
    int CanClose() override;
    String GetRestoreName() override;
    // Reloads the log when its file changed (a missing file every time),
    // with the cursor at the end.
    void Refresh() override;
    // Deletes the log file and empties the window.
    void Purge();
    // Runs a macro call: Grep, EditSource, MessageHelp, AddToDictionary or
    // PrintLog, each with its parameter after ':'; any other name is told
    // to the user. 0 when it did nothing.
    int ExecMacro(const std::string& argument);
    // Moves the cursor to the "File:" line of `path`'s section; "File not
    // found." when the log has none. 0 then.
    int FindFile(const std::string& path);
    // Colours lines `first` to `last` (-1: the first and last line).
    void ColorLines(int first, int last);

    // Attaches the window to the kit's macro calls, or detaches it; the
    // active MDI child holds them.
    void Activate(int flag);
    int IsActiveLog() const;

    TKitWindow* GetKitWindow() const { return kit; }
    // The line numbers the last grep listed.
    const std::vector<int>& GetHeadlines() const { return headlines; }
    // The headline list: a menu of the headlines at the cursor; the one
    // chosen takes the cursor to its line.
    void ShowHeadlines();
    // Prints the log, coloured as shown, into the PDF file beside it (the
    // project's name with ".pdf") and tells where; 0 when it could not.
    int PrintLog();
    // The PDF file `PrintLog` writes.
    std::string PrintName() const;

protected:
    int AfterCreate() override;
    void BeforeDestroy() override;
    // The window's menu: a right click opens it where the mouse is, with the
    // cursor moved there first (the line and the word the commands take);
    // the menu key opens it at the cursor.
    void ContextMenu(CWnd* window, CPoint point) override;
    LRESULT OnMDIActivate(WPARAM, LPARAM activated);
    void OnCmdEditLog();
    void OnCmdPurgeLog();
    void OnUpdAlways(CCmdUI* ui);
    // The kit's brace and paragraph commands, run and enabled as the editor
    // bridge answers.
    void OnCmdApi(UINT id);
    void OnUpdApi(CCmdUI* ui);
    void OnCmdCopy();
    void OnCmdMessageHelp();
    void OnCmdEditSource();
    void OnCmdAddToDictionary();
    void OnCmdHeadlines();
    void OnCmdPrintLog();
    void OnCmdHeadline(UINT id);
    void OnUpdHeadline(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    std::string LineOf(int line);
    void Load(bool cursorAtEnd);
    void LoadDone();
    int Grep(const std::string& pattern);
    int EditSource(const FILog::MacroCall& call);
    int MessageHelp();
    int AddToDictionary(const FILog::MacroCall& call);
    // The word at the cursor, or empty.
    std::string WordAtCursor();

    TFIMainFrame* frame;
    TKitWindow* kit = nullptr;
    // The log file's modification time as last loaded; -1 when none was.
    long long loadedTime = -1;
    std::vector<int> headlines;
    // The headlines the open headline list shows, by entry.
    std::vector<int> listed;
    bool inContextMenu = false;
};
