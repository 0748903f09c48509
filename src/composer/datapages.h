// The General pages of the data kinds that hold more than a name and a
// comment, and the MFC pages of member functions and member data.
//
// Each General page here extends `TDataPropGeneralPage` (name 198, comment
// 199): base classes with their access and virtual flag (207), include
// files with their inclusion-symbol style, delimiters and path format (201),
// member and global data with access, static and C linkage (206, 208),
// initializer overrides with a browser of the class's bases and members
// (230), and message-map entries, which must read as a macro with arguments
// and can be chosen from the message database and completed in the
// parameter wizard (231). A new include file starts with the settings the
// last new include of this run was saved with.
//
// `MakeDataTypePage` picks the General page of a data node's kind, and
// `MakeNodePropertyDialog` the sheet of any node kind: the maker that the
// program installs in its composer services.
#pragma once

#include "composer/itempages.h"
#include "model/enums.h"

class TBaseClassPropGeneralPage : public TDataPropGeneralPage {
public:
    explicit TBaseClassPropGeneralPage(TAbsClassPropertyDialog* dialog);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Puts the class chosen in the program's class picker into the name.
    void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    ACCESS access = ACCESS_PRIVATE;
    int isVirtual = 0;
};

class TIncludeFilePropGeneralPage : public TDataPropGeneralPage {
public:
    explicit TIncludeFilePropGeneralPage(TAbsClassPropertyDialog* dialog);
    BOOL OnInitDialog() override;
    // Forgets the settings remembered from the last new include.
    static void ResetRemembered();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDelimiters(UINT id);
    void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    void EnableStyle();

    int conditional;
    int delimiters;
    int pathFormat;
};

class TMemberDataPropGeneralPage : public TDataPropGeneralPage {
public:
    explicit TMemberDataPropGeneralPage(TAbsClassPropertyDialog* dialog);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    ACCESS access = ACCESS_PRIVATE;
    int isStatic = 0;
    int externC = 0;
};

class TInitializerOverridePropGeneralPage : public TDataPropGeneralPage {
public:
    explicit TInitializerOverridePropGeneralPage(TAbsClassPropertyDialog* dialog);

protected:
    void OnBrowse();
    DECLARE_MESSAGE_MAP()
};

class TMessagePropGeneralPage : public TDataPropGeneralPage {
public:
    explicit TMessagePropGeneralPage(TAbsClassPropertyDialog* dialog);
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnBrowse();
    void OnWizard();
    void OnEntryChanged();
    LRESULT OnCheckEntry(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // Runs the parameter wizard for `prototype` over the current entry; a
    // confirmed entry goes into combo box 198.
    void RunWizard(const char* prototype);
    String CurrentEntry() const;

    int initialised = 0;
};

// The MFC page of a member function (214): its ClassWizard kind.
class TFunctionBasePropMFCPage : public TAbsClassPropertyPage {
public:
    explicit TFunctionBasePropMFCPage(TAbsClassPropertyDialog* dialog);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    MFC_MEMBER_TYPE kind = MFCMEMBER_BASIC;
};

// The MFC page of member data (215): DDX, RFX or none.
class TMemberDataPropMFCPage : public TAbsClassPropertyPage {
public:
    explicit TMemberDataPropMFCPage(TAbsClassPropertyDialog* dialog);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    MFC_DATA_TYPE kind = MFCDATA_BASIC;
};

// The General page of a data node's kind, null for a kind without one.
TAbsClassPropertyPage* MakeDataTypePage(TAbsClassPropertyDialog* dialog, int typeId);

class TAbsClassProperty;
class TNodePropertyDialog;
// The property sheet of the node's kind (class root, data item, function or
// string property), null for a kind without one. The caller deletes it.
TNodePropertyDialog* MakeNodePropertyDialog(TAbsClassProperty& node);
