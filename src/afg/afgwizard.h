// The Auxiliary File Generator: a wizard that writes ordinary files from the
// templates of the catalogue.
//
// `TAFGWizard` is a property sheet in wizard mode with four pages: the files
// to generate and the output directory (400), the advanced options (401,
// only when "Modify advanced options" is ticked), the template of each file
// (402) and the summary (404), whose Finish generates the files with the
// template generator under a progress dialog. Its options are a
// `TNewOptions` of the project profile while one is open, else of the user
// profile; "AFG Options" (`TAFGOptionsPropertySheet`) edits them. Its title
// is the program's name, the program's own string AFX_IDS_APP_TITLE; every
// page shows the wizard's picture (bitmap 700) down its left side; Browse on
// page 400 puts the chosen directory at the head of the "_AFGDir" history.
//
// With automatic selection on, each file takes the first template offered
// for it, and only a file that no template is offered for stops on page 402.
// A cancel in the progress dialog ends generating: Finish stays on page 404,
// which then lists the files not generated, and nothing is opened.
#pragma once

#include <memory>

#include "afg/afgfilelist.h"
#include "appframe/sheets/optionsheet.h"
#include "codegen/newoptions.h"
#include "kernel/history.h"

class TProfile;
class TSystem;

class TAFGWizard : public TPropertySheet {
public:
    TAFGWizard(CWnd* parent, TSystem* system);
    ~TAFGWizard() override;

    // Moves the window to the place it had when it last closed.
    BOOL OnInitDialog() override;
    // Keeps the window above others while "Always on top" is set.
    void SetOnTopStatus();
    // Records where the window is ("Auxiliary File Generator" of the
    // profile's window section), once: later calls do nothing.
    void SaveAppWindowInfo();

    TNewOptions& Options() { return *options; }
    TAFGFileList& Files() { return *files; }
    TProfile* GetProfile() const { return profile; }

    // The page after the files were taken over: 402 at the first file
    // without a template, or 404 when automatic selection gave every file
    // one (only while moving forward).
    int PageAfterTargets();

    int advanced = 0;
    int forward = 1;

private:
    TProfile* profile;
    std::unique_ptr<TAppWindowInfo> windowInfo;
    std::unique_ptr<TNewOptions> options;
    std::unique_ptr<TAFGFileList> files;
};

class TAFGOptionsPropertySheet : public TAbsOptionsPropertySheet {
public:
    TAFGOptionsPropertySheet(CWnd* parent, TSystem* system, TNewOptions* options, int flags);
};
