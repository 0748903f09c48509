// The build-tag database with dialogs, and its dialogs.
//
// `TBuildTagDatabaseWithUI` is the database that start-up installs in the
// programs that use build tags: its four questions to the user open
// - the tag browser (dialog 600): every definition as name and expression,
//   sortable by either column, with "New..." and "Copy..." to define one;
// - `TUICreateBuildTag` (dialog 601): a name (at most 15 characters) and an
//   expression, each with its history;
// - `TUISelectBuildTag` (dialog 602): the preferred one of several tags that
//   name an equivalent expression;
// - `TUISelectTagFile` (dialog 603): the data file a new tag goes to, asked
//   only when there is more than one.
// A question the user cancels answers 0 and leaves the output unchanged.
// Every dialog's parent is the program's main window.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "appframe/dialogs/dialogbase.h"
#include "appframe/views/reportlist.h"
#include "kernel/string.h"
#include "model/buildtagdb.h"

class TArgv;
class TSystem;

class TBuildTagDatabaseWithUI : public TBuildTagDatabase {
public:
    explicit TBuildTagDatabaseWithUI(TSystem* system);

    int UIBrowseTags(String& tag) override;
    int UICreateNewBuildTag(String& tag, const char* expression, const char* file) override;
    int UISelectBuildTag(String& tag, const char* tags, const char* expression) override;
    int UISelectTagFile(String& file) override;

private:
    TSystem* system;
};

class TBuildTagBrowseDialog : public TZorvaneDialog {
public:
    TBuildTagBrowseDialog(CWnd* parent, TSystem* system, TBuildTagDatabase* database);

    BOOL OnInitDialog() override;
    // The name chosen with OK.
    const String& GetTag() const { return chosen; }

    // The rows as shown: name and expression.
    const std::vector<std::pair<std::string, std::string>>& Rows() const { return rows; }
    const TListSortOrder& SortOrder() const { return order; }

protected:
    void OnOK() override;
    void OnNew();
    void OnCopy();
    DECLARE_MESSAGE_MAP()

private:
    void Fill();
    void Sort();
    void Show(const std::string& select);
    void UpdateButtons();
    void Create(const char* expression);

    int redraw = 1;
    TBuildTagDatabase* database;
    std::vector<std::pair<std::string, std::string>> rows;
    TListSortOrder order;
    TReportList list;
    String chosen;
};

class TUICreateBuildTag : public TZorvaneDialog {
public:
    TUICreateBuildTag(CWnd* parent, TSystem* system, const char* tag, const char* expression);

    String GetTag() const { return String(tag); }
    String GetExpr() const { return expression; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    char tag[16] = {};
    String expression;
};

// A dialog whose list (control 100) offers names to choose one from: OK (or
// a double click) takes the selected name and needs one.
class TListChoiceDialog : public TZorvaneDialog {
public:
    TListChoiceDialog(CWnd* parent, TSystem* system, int dialogId);

    BOOL OnInitDialog() override;
    const String& GetSelected() const { return selected; }

protected:
    void OnOK() override;

    TReportList list;

private:
    String selected;
};

// The preferred tag of those in `tags` (";"-separated) for `expression`.
class TUISelectBuildTag : public TListChoiceDialog {
public:
    TUISelectBuildTag(CWnd* parent, TSystem* system, const char* tags, const char* expression, const char* current);

    BOOL OnInitDialog() override;

private:
    String tags;
    String current;
    String expression;
};

class TUISelectTagFile : public TListChoiceDialog {
public:
    TUISelectTagFile(CWnd* parent, TSystem* system, TArgv& files);

    BOOL OnInitDialog() override;

private:
    TArgv& files;
};
