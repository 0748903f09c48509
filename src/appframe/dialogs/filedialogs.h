// The small file dialogs of every program.
//
// `TFileBrowseDialog` is the file dialog behind a "Browse..." button: it
// starts from the text of the field it fills, and on OK writes the chosen
// path into that field normalised (in multiple-selection mode every chosen
// path, each in double quotes, separated by a blank).
//
// `TSelectDir` is a path that the user chooses as a directory in the
// "Change Directory" dialog (template 104): the folder list (1121) goes up
// and down the one file tree, whose root the drive box (1137) offers; the
// directory name (combo box 1280) follows the folder shown and lists the
// recent directories given; OK takes the name in the combo box, typed or
// followed. Cancel leaves the object failed with ESP_CANCELED (1024).
#pragma once

#include <string>

#include "kernel/pathname.h"
#include "kernel/string.h"
#include "kernel/vectors.h"
#include "ui/commdlg.h"

class TSystem;

class TFileBrowseDialog : public CFileDialog {
public:
    // `unused` plays no part (the dialog sits over the window to update);
    // `open` non-zero for an open dialog, 0 for a save dialog.
    TFileBrowseDialog(CWnd* unused, const char* defFile, const char* title, const char* filters, const char* defExt,
        CWnd* wndToUpdate, int open);
    // The same with title, filters and default extension as string ids of
    // the current resource module (0: none).
    TFileBrowseDialog(
        CWnd* unused, const char* defFile, int titleId, int filtersId, int defExtId, CWnd* wndToUpdate, int open);

    // At most the 4095 characters of a path; null takes the text of the
    // window to update.
    void SetDefFile(const char* name);
    // Null gives "Select File".
    void SetTitle(const char* text);
    // Pairs of description and pattern, all separated by '|'.
    void SetFilters(const char* list);
    // Null gives none; a leading '.' is skipped and three characters remain.
    void SetDefExt(const char* ext);
    // The room for the chosen names, at least one path's (4096).
    void SetBufferSize(unsigned size);
    void SetOKButtonText(const char* text) { okText = text ? text : ""; }
    void SetWndToUpdate(CWnd* window) { wndToUpdate = window; }
    void EnableMultiSelect(int on);

    int DoModal() override;

    // The filter as the common dialog holds it: entries ended by NUL, the
    // list by a second NUL.
    const std::string& GetFilterList() const { return filterList; }
    const String& GetDefExt() const { return defExtension; }
    const String& GetTitle() const { return title; }
    const String& GetDefFile() const { return defFile; }
    unsigned GetBufferSize() const { return bufferSize; }
    const String& GetOKButtonText() const { return okText; }

    String GetNormalizedPath() const;
    // Adds every chosen path, normalised; the number added.
    int GetNormalizedPaths(TArgv& paths) const;
    // Every normalised path in double quotes, separated by one blank.
    String GetQuotedPaths() const;

protected:
    // Relabels OK.
    void OnInitDone() override;

private:
    unsigned bufferSize = 4096;
    String defFile;
    String title;
    std::string filterList;
    String defExtension;
    String okText = "OK";
    CWnd* wndToUpdate = nullptr;
};

class TSelectDir : public TPathname {
public:
    // The current directory.
    TSelectDir();
    // `path`, or the current directory for null.
    explicit TSelectDir(const char* path);

    // Lets the user choose; `history` is a null-terminated list of recent
    // directories (may be null). 1 when chosen (with `changeDir` the result
    // of `ChangeDir`), 0 on Cancel with status ESP_CANCELED.
    int Choose(CWnd* parent, TSystem* system, unsigned long helpContext, int changeDir, char** history);
};
