// The code generator's option sheet: six pages over one `TCppOptions`
// ("General", "Files", "Include Files", "Comments", "Style", "MemCheck").
//
// The General page edits the namespace through a working copy: on saving,
// the text loses blanks and then colons at both ends, inner white space
// becomes "_", and the result joins the "_Namespace" history. The Include
// Files page never offers the inclusion style that stands for "default" (value
// 1 of the style list) as the default style. The MemCheck page disables its
// controls and says why when the tool is not installed.
#pragma once

#include "appframe/sheets/memcheck.h"
#include "appframe/sheets/optionsheet.h"
#include "kernel/string.h"

class TCppOptions;

class TCppOptionsPropertySheet : public TAbsOptionsPropertySheet {
public:
    TCppOptionsPropertySheet(CWnd* parent, TSystem* system, TCppOptions* options, int flags);
};

// The base of the code generator's pages: the page over its options.
class TCppOptionsPage : public TAbsOptionsPropertyPage {
public:
    TCppOptionsPage(TAbsOptionsPropertySheet* sheet, unsigned dialogId, TCppOptions* options)
        : TAbsOptionsPropertyPage(sheet, dialogId), options(options)
    {}

protected:
    TCppOptions* options;
};

class TCppGeneralPropertyPage : public TCppOptionsPage {
public:
    TCppGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TCppOptions* options);
    ~TCppGeneralPropertyPage() override;

    // The namespace as it is stored: " ::a b:: " becomes "a_b".
    static String CleanNamespace(const char* text);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    String namespaceText;
};

class TCppFilesPropertyPage : public TCppOptionsPage {
public:
    TCppFilesPropertyPage(TAbsOptionsPropertySheet* sheet, TCppOptions* options);
    ~TCppFilesPropertyPage() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class TCppIncludePropertyPage : public TCppOptionsPage {
public:
    TCppIncludePropertyPage(TAbsOptionsPropertySheet* sheet, TCppOptions* options);
    ~TCppIncludePropertyPage() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void RemoveDefaultStyle();
};

class TCppCommentPropertyPage : public TCppOptionsPage {
public:
    TCppCommentPropertyPage(TAbsOptionsPropertySheet* sheet, TCppOptions* options);
    ~TCppCommentPropertyPage() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class TCppCodePropertyPage : public TCppOptionsPage {
public:
    TCppCodePropertyPage(TAbsOptionsPropertySheet* sheet, TCppOptions* options);
    ~TCppCodePropertyPage() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class TCppMemCheckPropertyPage : public TCppOptionsPage {
public:
    TCppMemCheckPropertyPage(TAbsOptionsPropertySheet* sheet, TCppOptions* options);
    ~TCppMemCheckPropertyPage() override;

    BOOL OnInitDialog() override;
    void OnControlPanel();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    TMemCheckUtility memCheck;
};
