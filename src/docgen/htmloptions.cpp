#include "docgen/htmloptions.h"

THTMLOptions::THTMLOptions()
{
    section = Section;
    Reset();
}

THTMLOptions::~THTMLOptions() = default;

void THTMLOptions::Reset()
{
    spareFlag = 1;
    hierarchyCharts = 1;
    customCode = 1;
    functionBodies = 1;
    implementationDetails = 1;
    historyComments = 1;
    optionsInEffect = 1;
    publicMembers = 1;
    privateMembers = 1;
    protectedMembers = 1;
    updateWeb = 1;
    invokeBrowser = 0;
    capturedSources = 0;
    aboutTemplate = "About Web Site (Standard Notice)";
    missingClassTemplate = "Missing Class Page (Standard)";
    spareText = "";
    frameSetTemplate = "Web Frame Set (Standard)";
    footerTemplate = "Web Page Footer (Standard)";
    startPage = "default.htm";
    webDirectory = "";
    homePageTemplate = "Home Page (Standard)";
    styleSheetTemplate = "Style Sheet (Standard)";
    nodeSize = NodeMedium;
}

int THTMLOptions::Save(TProfile* profile)
{
    return SaveItems(profile, ItemsInOrder(true));
}

std::vector<TOptionItem> THTMLOptions::Items()
{
    return ItemsInOrder(false);
}

std::vector<TOptionItem> THTMLOptions::ItemsInOrder(bool forSave)
{
    using Item = TOptionItem;
    // A text that no profile gives reads as empty; reading a text never ends
    // the load, but a failed write of one ends the save.
    const unsigned textRules = forSave ? Item::AbsentIsEmpty : Item::AbsentIsEmpty | Item::IgnoreResult;
    Item hierarchy = Item::EnumItem(KeyHierarchyCharts, ListFlag, hierarchyCharts);
    Item update = Item::EnumItem(KeyUpdateWeb, ListFlag, updateWeb);
    return {
        Item::EnumItem(KeyNodeSize, ListNodeSize, nodeSize),
        forSave ? hierarchy : update,
        forSave ? update : hierarchy,
        Item::EnumItem(KeySpareFlag, ListFlag, spareFlag),
        Item::EnumItem(KeyPublicMembers, ListFlag, publicMembers),
        Item::EnumItem(KeyPrivateMembers, ListFlag, privateMembers),
        Item::EnumItem(KeyProtectedMembers, ListFlag, protectedMembers),
        Item::EnumItem(KeyImplementationDetails, ListFlag, implementationDetails),
        Item::EnumItem(KeyHistoryComments, ListFlag, historyComments),
        Item::EnumItem(KeyCustomCode, ListFlag, customCode),
        Item::EnumItem(KeyFunctionBodies, ListFlag, functionBodies),
        Item::EnumItem(KeyOptionsInEffect, ListFlag, optionsInEffect),
        Item::EnumItem(KeyInvokeBrowser, ListFlag, invokeBrowser),
        Item::TextItem(KeyMissingClassTemplate, missingClassTemplate).With(textRules),
        Item::TextItem(KeyFooterTemplate, footerTemplate).With(textRules),
        Item::TextItem(KeyAboutTemplate, aboutTemplate).With(textRules),
        Item::TextItem(KeyFrameSetTemplate, frameSetTemplate).With(textRules),
        Item::TextItem(KeyHomePageTemplate, homePageTemplate).With(textRules),
        Item::TextItem(KeyStyleSheetTemplate, styleSheetTemplate).With(textRules),
        Item::TextItem(KeySpareText, spareText).With(textRules),
        Item::TextItem(KeyWebDirectory, webDirectory).With(textRules),
    };
}
