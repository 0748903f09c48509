// The preferences dialogs: the hubs from which the user opens each option
// sheet against the user profile or, with box 112 ticked, the system
// profile.
//
// `TCommonPreferencesDialog` has the buttons every program shares
// (messages, code generator, documentation, web, capture, source editor);
// `TEditorPreferencesDialog` (the class composer, template 143) and
// `TFoundryPreferencesDialog` (the class foundry, template 144) add the
// program's desktop and, for the foundry, the repository tools. Each button
// makes a fresh options object (the messages use the system's own), runs its
// sheet in preferences mode and lets both go.
#pragma once

#include "appframe/dialogs/dialogbase.h"

class TClassComposerOptions;
class TClassFoundryOptions;

class TCommonPreferencesDialog : public TZorvaneDialog {
public:
    // `frame` is the program's main window, the parent of the dialog.
    TCommonPreferencesDialog(CWnd* frame, TSystem* system, int dialogId);

    void SetZorvaneMDIFrame(CWnd* frame) { mdiFrame = frame; }
    CWnd* GetZorvaneMDIFrame() const { return mdiFrame; }
    // Load and preferences mode; the system profile while box 112 is ticked.
    virtual int OptionFlags();

    BOOL OnInitDialog() override;

    void OnMessages();
    void OnGenerateCode();
    void OnGenerateDoc();
    void OnGenerateWeb();
    void OnCapture();
    void OnEditor();
    // "Dictionar&y...": the capture dictionary editor over the system
    // profile while box 112 is ticked, else over the user profile.
    void OnDictionary();

protected:
    DECLARE_MESSAGE_MAP()

private:
    CWnd* mdiFrame;
};

class TEditorPreferencesDialog : public TCommonPreferencesDialog {
public:
    TEditorPreferencesDialog(CWnd* frame, TSystem* system, TClassComposerOptions* options);
    void OnDesktop();

protected:
    DECLARE_MESSAGE_MAP()

private:
    TClassComposerOptions* options;
};

class TFoundryPreferencesDialog : public TCommonPreferencesDialog {
public:
    TFoundryPreferencesDialog(CWnd* frame, TSystem* system, TClassFoundryOptions* options);
    void OnDesktop();
    void OnExport();
    void OnCheckIn();
    void OnCheckOut();
    void OnTurnover();
    void OnFileList();

protected:
    DECLARE_MESSAGE_MAP()

private:
    TClassFoundryOptions* options;
};
