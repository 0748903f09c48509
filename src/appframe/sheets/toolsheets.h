// The option sheets of the batch tools (capture, source editor, message
// reporting, export, file list, turnover, check-in, check-out, destroy) and
// the desktop sheets of the class composer and the class foundry. Each is an
// options sheet of one page or two over its options object; the pages
// exchange the options' fields with their controls.
//
// A few pages do more than exchange: the capture page has a smaller
// template when the bulk capture program is in use; the message page purges
// the log file named in its field after asking; the export page's
// "Suppress" boxes show the negation of their fields; ticking "Delete
// &class from Zorvane database" on the destroy page clears the source
// deletion and sets the version-control and Quick Doc deletions; the
// check-in and check-out fields check their radio button when they get the
// focus.
#pragma once

#include "appframe/sheets/optionsheet.h"

class TCaptureOptions;
class TClassComposerOptions;
class TClassFoundryOptions;
class TEditorOptions;
class TESPOptions;
class TExportOptions;
class TFileListOptions;
class TTurnoverOptions;
class TVCSOptions;

// A page over an options object of type `T`.
template <class T> class TToolOptionsPage : public TAbsOptionsPropertyPage {
public:
    TToolOptionsPage(TAbsOptionsPropertySheet* sheet, unsigned dialogId, T* options)
        : TAbsOptionsPropertyPage(sheet, dialogId), options(options)
    {}

protected:
    T* options;
};

// --- capture ------------------------------------------------------------------

class TCaptureGeneralPropertyPage : public TToolOptionsPage<TCaptureOptions> {
public:
    // `fleetIntake`: the bulk capture program is in use (template 135).
    TCaptureGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TCaptureOptions* options, int fleetIntake);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int fleetIntake;
};

class TCaptureDXFilePropertyPage : public TToolOptionsPage<TCaptureOptions> {
public:
    TCaptureDXFilePropertyPage(TAbsOptionsPropertySheet* sheet, TCaptureOptions* options);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class TCaptureOptionsPropertySheet : public TAbsOptionsPropertySheet {
public:
    TCaptureOptionsPropertySheet(CWnd* parent, TSystem* system, TCaptureOptions* options, int flags);
};

// --- source editor ---------------------------------------------------------------

class TEditorGeneralPropertyPage : public TToolOptionsPage<TEditorOptions> {
public:
    TEditorGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TEditorOptions* options);
    void OnEditorSetup();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()
};

class TEditorOptionsPropertySheet : public TAbsOptionsPropertySheet {
public:
    TEditorOptionsPropertySheet(CWnd* parent, TSystem* system, TEditorOptions* options, int flags);
};

// --- message reporting ---------------------------------------------------------------

class TESPGeneralPropertyPage : public TToolOptionsPage<TESPOptions> {
public:
    TESPGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TESPOptions* options);
    void OnBrowse();
    void OnPurge();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()
};

class TESPOptionsPropertySheet : public TAbsOptionsPropertySheet {
public:
    TESPOptionsPropertySheet(CWnd* parent, TSystem* system, TESPOptions* options, int flags);
};

// --- export --------------------------------------------------------------------------------

class TExportGeneralPropertyPage : public TToolOptionsPage<TExportOptions> {
public:
    TExportGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TExportOptions* options);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void InvertSuppressed();
};

class TExportOptionsPropertySheet : public TAbsOptionsPropertySheet {
public:
    TExportOptionsPropertySheet(CWnd* parent, TSystem* system, TExportOptions* options, int flags);
};

// --- file list -------------------------------------------------------------------------------

class TFileListGeneralPropertyPage : public TToolOptionsPage<TFileListOptions> {
public:
    TFileListGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TFileListOptions* options);
    void OnBrowse();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()
};

class TFileListOptionsPropertySheet : public TAbsOptionsPropertySheet {
public:
    TFileListOptionsPropertySheet(CWnd* parent, TSystem* system, TFileListOptions* options, int flags);
};

// --- turnover ----------------------------------------------------------------------------------

class TTurnoverGeneralPropertyPage : public TToolOptionsPage<TTurnoverOptions> {
public:
    TTurnoverGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TTurnoverOptions* options);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class TTurnoverOptionsPropertySheet : public TAbsOptionsPropertySheet {
public:
    TTurnoverOptionsPropertySheet(CWnd* parent, TSystem* system, TTurnoverOptions* options, int flags);
};

// --- version control -----------------------------------------------------------------------------

class TCheckInGeneralPropertyPage : public TToolOptionsPage<TVCSOptions> {
public:
    TCheckInGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TVCSOptions* options);
    BOOL OnInitDialog() override;
    void OnBrowse();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    CWndWithRadioTracking tracking[3];
};

class TCheckOutGeneralPropertyPage : public TToolOptionsPage<TVCSOptions> {
public:
    TCheckOutGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TVCSOptions* options);
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CWndWithRadioTracking tracking[3];
};

class TDestroyGeneralPropertyPage : public TToolOptionsPage<TVCSOptions> {
public:
    TDestroyGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TVCSOptions* options);
    void OnDeleteClass();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()
};

class TCheckInOptionsPropertySheet : public TAbsOptionsPropertySheet {
public:
    TCheckInOptionsPropertySheet(CWnd* parent, TSystem* system, TVCSOptions* options, int flags);
};

class TCheckOutOptionsPropertySheet : public TAbsOptionsPropertySheet {
public:
    TCheckOutOptionsPropertySheet(CWnd* parent, TSystem* system, TVCSOptions* options, int flags);
};

class TDestroyOptionsPropertySheet : public TAbsOptionsPropertySheet {
public:
    TDestroyOptionsPropertySheet(CWnd* parent, TSystem* system, TVCSOptions* options, int flags);
};

// --- desktops ----------------------------------------------------------------------------------------

class TClassComposerGeneralPropertyPage : public TToolOptionsPage<TClassComposerOptions> {
public:
    TClassComposerGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TClassComposerOptions* options);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class TClassComposerAdvancedPropertyPage : public TToolOptionsPage<TClassComposerOptions> {
public:
    TClassComposerAdvancedPropertyPage(TAbsOptionsPropertySheet* sheet, TClassComposerOptions* options);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class TClassComposerOptionsPropertySheet : public TAbsOptionsPropertySheet {
public:
    TClassComposerOptionsPropertySheet(CWnd* parent, TSystem* system, TClassComposerOptions* options, int flags);
};

class TClassFoundryGeneralPropertyPage : public TToolOptionsPage<TClassFoundryOptions> {
public:
    TClassFoundryGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TClassFoundryOptions* options);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class TClassFoundryOptionsPropertySheet : public TAbsOptionsPropertySheet {
public:
    TClassFoundryOptionsPropertySheet(CWnd* parent, TSystem* system, TClassFoundryOptions* options, int flags);
};
