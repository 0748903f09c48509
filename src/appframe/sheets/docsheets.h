// The option sheets of the documentation tools: the RTF and help document
// (`TRTFOptions`), the class web (`THTMLOptions`) and the user's own help
// files (`THelpConfigOptions`).
//
// The RTF target decides the rest of the General page: the printed target
// ticks "Invoke &word processor", disables the three help boxes and labels
// the RTF box with ".doc", the online target with ".rtf". The Fonts page
// edits the five document fonts directly. The installed fonts carry no
// TrueType flag nor the old pitch-and-family classes, so the font list
// gives each face the family that its pitch and name suggest (fixed pitch:
// modern; "Serif": roman; "Sans": swiss; else unknown) and the description
// line names the family only.
//
// The custom help sheet shows Close in place of OK and Cancel. An entry
// typed into the Configure page but not added is offered for saving when
// the sheet closes; Cancel keeps the sheet open.
#pragma once

#include <vector>

#include "appframe/sheets/optionsheet.h"
#include "kernel/string.h"
#include "ui/gdiobjects.h"

class THelpConfigOptions;
class THTMLOptions;
class TRTFOptions;

// A page over an options object of type `T`.
template <class T> class TDocOptionsPage : public TAbsOptionsPropertyPage {
public:
    TDocOptionsPage(TAbsOptionsPropertySheet* sheet, unsigned dialogId, T* options)
        : TAbsOptionsPropertyPage(sheet, dialogId), options(options)
    {}

protected:
    T* options;
};

// --- RTF document ---------------------------------------------------------------

class TRTFGeneralPropertyPage : public TDocOptionsPage<TRTFOptions> {
public:
    TRTFGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TRTFOptions* options);
    // Fits the page to the online (1) or printed (0) target.
    void TargetChange(int online);
    void OnOnline() { TargetChange(1); }
    void OnPrinted() { TargetChange(0); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()
};

class TRTFFilesPropertyPage : public TDocOptionsPage<TRTFOptions> {
public:
    TRTFFilesPropertyPage(TAbsOptionsPropertySheet* sheet, TRTFOptions* options);
    void OnBrowsePreamble();
    void OnBrowseCompiler();
    void OnBrowseWordProcessor();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()
};

class TRTFFiltersPropertyPage : public TDocOptionsPage<TRTFOptions> {
public:
    TRTFFiltersPropertyPage(TAbsOptionsPropertySheet* sheet, TRTFOptions* options);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class TRTFFontsPropertyPage : public TDocOptionsPage<TRTFOptions> {
public:
    TRTFFontsPropertyPage(TAbsOptionsPropertySheet* sheet, TRTFOptions* options);

    BOOL OnInitDialog() override;
    void OnElementChange();
    void OnFontChange();
    void OnSizeChange();
    void OnColor();

    // The point sizes offered: 6 to 20, then the even sizes to 40.
    static std::vector<int> PointSizes();
    // The family index (0 unknown, 1 roman ... 5 decorative) of a face and
    // its pitch.
    static int FamilyOfFace(const char* face, BOOL fixedPitch);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void RedrawSample();

    int element = 0;
    int filling = 0;
    // The font the sample shows, kept while the sample uses it.
    CFont sampleFont;
};

class TRTFTopicPropertyPage : public TDocOptionsPage<TRTFOptions> {
public:
    TRTFTopicPropertyPage(TAbsOptionsPropertySheet* sheet, TRTFOptions* options);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class TRTFOptionsPropertySheet : public TAbsOptionsPropertySheet {
public:
    TRTFOptionsPropertySheet(CWnd* parent, TSystem* system, TRTFOptions* options, int flags);
};

// --- class web -----------------------------------------------------------------------

class THTMLGeneralPropertyPage : public TDocOptionsPage<THTMLOptions> {
public:
    THTMLGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TSystem* system, THTMLOptions* options);
    BOOL OnInitDialog() override;
    // "...": the folder chooser, seeded with the web site directory's text,
    // writes the folder it then holds back into that field.
    void OnBrowseDirectory();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    TSystem* system;
};

class THTMLFiltersPropertyPage : public TDocOptionsPage<THTMLOptions> {
public:
    THTMLFiltersPropertyPage(TAbsOptionsPropertySheet* sheet, THTMLOptions* options);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class THTMLTemplatesPropertyPage : public TDocOptionsPage<THTMLOptions> {
public:
    THTMLTemplatesPropertyPage(TAbsOptionsPropertySheet* sheet, THTMLOptions* options);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class THTMLHierarchyPropertyPage : public TDocOptionsPage<THTMLOptions> {
public:
    THTMLHierarchyPropertyPage(TAbsOptionsPropertySheet* sheet, THTMLOptions* options);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class THTMLOptionsPropertySheet : public TAbsOptionsPropertySheet {
public:
    THTMLOptionsPropertySheet(CWnd* parent, TSystem* system, THTMLOptions* options, int flags);
};

// --- custom help ---------------------------------------------------------------------------

class TCustomHelpOptionsPropertySheet;

class TCustomHelpSearchPropertyPage : public TDocOptionsPage<THelpConfigOptions> {
public:
    TCustomHelpSearchPropertyPage(TAbsOptionsPropertySheet* sheet, THelpConfigOptions* options);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnWordEdited();
    void OnWordChosen();
    void OnFileChosen();
    void OnClear();
    void OnSearch();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    void RefreshList();
    void UpdateClear();

    String searchWord;
};

class TCustomHelpConfigurePropertyPage : public TDocOptionsPage<THelpConfigOptions> {
public:
    TCustomHelpConfigurePropertyPage(TCustomHelpOptionsPropertySheet* sheet, THelpConfigOptions* options);

    BOOL OnInitDialog() override;
    // 1 when the sheet may close: no entry is pending, or the user chose.
    int CanClose();
    void OnFieldChanged();
    void OnSelect();
    void OnBrowse();
    void OnAdd();
    void OnDelete();
    void OnDisplay();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    void RefreshList();
    void UpdateState();
    void ClearFields();
    int SelectedEntry() const;

    TCustomHelpOptionsPropertySheet* helpSheet;
    int filling = 0;
};

class TCustomHelpOptionsPropertySheet : public TAbsOptionsPropertySheet {
public:
    TCustomHelpOptionsPropertySheet(CWnd* parent, TSystem* system, THelpConfigOptions* options, int flags);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int pendingAdd = 0;
    String helpFileText;

private:
    TCustomHelpConfigurePropertyPage* configure;
};
