// Property pages of the composer that several node kinds share: the string
// page of the single-line properties and the build-tag page.
//
// `TStringPropGeneralPage` is driven by the hidden statics of its dialog
// template (235-241): 100 names the history list and 102 the code string
// that normalises the value (composer/normalize.h `ApplyStringCodes`), so
// one class serves all seven string kinds. `TStringPropNodeDialog` holds it
// alone and never offers "New...".
//
// `TBuildTagPropertyPage` (dialog 249) edits a node's 16-byte build-tag
// field: the tag text (at most 14 characters, history "_BuildTag") and the
// look-up, ifdef and invert style bits, with a sample "#if ..." formatted by
// the build-tag database. A look-up tag whose name is not defined is shown
// formatted without look-up, its look-up box is disabled, and OK keeps it
// without look-up, as shown.
#pragma once

#include "composer/propdialogs.h"
#include "model/buildtag.h"
#include "model/enums.h"

class TStringPropGeneralPage : public TAbsClassPropertyPage {
public:
    // `dialogId` 0 takes the template of the node's kind.
    TStringPropGeneralPage(TAbsClassPropertyDialog* dialog, unsigned dialogId = 0);
    // The template of a string kind (type ids 1660-1666), 0 for another.
    static unsigned TemplateOf(int typeId);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    String value;
};

// The common page of data items (names 198 and comments 199, their history
// names carried by the statics 196 and 197 of the template).
class TDataPropGeneralPage : public TAbsClassPropertyPage {
public:
    TDataPropGeneralPage(TAbsClassPropertyDialog* dialog, unsigned dialogId);
    // The template of a data kind (node type id), 0 for none.
    static unsigned TemplateOf(int typeId);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    int nameRequired = 1;
    int normalize = 0;

private:
    String name;
    String comment;
};

// The sheet of a data item: its kind's page (or a data page over
// `dialogId`), then the build-tag page.
class TDataPropNodeDialog : public TAbsClassPropertyDialog {
public:
    explicit TDataPropNodeDialog(TAbsClassProperty* node, unsigned dialogId = 0);
};

// The General page of functions (dialogs 220-225): name with its kind's
// prefix, return and call types (history names carried by the statics 120
// to 122), access, function type, const, inline, declare and define.
class TFunctionBasePropGeneralPage : public TAbsClassPropertyPage {
public:
    explicit TFunctionBasePropGeneralPage(TAbsClassPropertyDialog* dialog);
    // The template of a function kind (node type id), 0 for none.
    static unsigned TemplateOf(int typeId);
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFunctionType(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void ExchangeTexts(TDataExchange& dx);
    void ExchangeFlags(CDataExchange* pDX);
    // A static function has no const.
    void EnableConst();

    const char* prefix;
    String shownName;
    String name;
    String returnType;
    String callType;
    ACCESS access = ACCESS_PRIVATE;
    int fnType = FN_NORMAL;
    int isStatic = 0;
    int isConst = 0;
    int isInline = 0;
    int declare = 0;
    int define = 0;
    int isExplicit = 0;
    int externC = 0;
};

// The sheet of a function: its General page, then the build-tag page.
class TFunctionBasePropNodeDialog : public TAbsClassPropertyDialog {
public:
    explicit TFunctionBasePropNodeDialog(TAbsClassProperty* node);
};

class TStringPropNodeDialog : public TAbsClassPropertyDialog {
public:
    explicit TStringPropNodeDialog(TAbsClassProperty* node, unsigned dialogId = 0);
};

class TBuildTagPropertyPage : public TAbsClassPropertyPage {
public:
    // `field` is the node's 16-byte build-tag field.
    TBuildTagPropertyPage(TAbsClassPropertyDialog* dialog, char* field);
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnStyle(UINT id);
    void OnTagChanged();
    void OnBrowse();
    LRESULT OnUpdateSample(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateSample();
    int FormatTag(String& expression);

    TBuildTag tag;
    char* field;
    int initialised = 0;
};
