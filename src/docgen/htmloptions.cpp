/*
 * Gives the options of the HTML class web their defaults and describes them as one list of profile
 * items, each tying a key to a field. Loading and saving both draw on that list, built by
 * `ItemsInOrder`, which varies the order and the text rules by direction. A new stored option
 * therefore needs a default in `Reset` and an entry in the list.
 */
#include "docgen/htmloptions.h"

THTMLOptions::THTMLOptions()
{
    section = Section;
    Reset();
}

THTMLOptions::~THTMLOptions() = default;

// Called from the constructor, this runs as this class's own version, even while a derived object
// is being built.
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
    // No item stores this flag, so a `Reset` after it was set loses it and no load brings it back.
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
    // `true` picks the writing order and leaves out `IgnoreResult`, so a text that cannot be
    // written is reported.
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
    // These two are built ahead of the list because only they swap places: a load takes keys 193,
    // 194, 183, 184, a save 193, 183, 194, 184.
    Item hierarchy = Item::EnumItem(KeyHierarchyCharts, ENUMLIST_FLAG, hierarchyCharts);
    Item update = Item::EnumItem(KeyUpdateWeb, ENUMLIST_FLAG, updateWeb);
    // Int items come before the texts, so a load that ends early at an int leaves every text as it
    // was.
    return {
        Item::EnumItem(KeyNodeSize, ENUMLIST_NODESIZE, nodeSize),
        forSave ? hierarchy : update,
        forSave ? update : hierarchy,
        Item::EnumItem(KeySpareFlag, ENUMLIST_FLAG, spareFlag),
        Item::EnumItem(KeyPublicMembers, ENUMLIST_FLAG, publicMembers),
        Item::EnumItem(KeyPrivateMembers, ENUMLIST_FLAG, privateMembers),
        Item::EnumItem(KeyProtectedMembers, ENUMLIST_FLAG, protectedMembers),
        Item::EnumItem(KeyImplementationDetails, ENUMLIST_FLAG, implementationDetails),
        Item::EnumItem(KeyHistoryComments, ENUMLIST_FLAG, historyComments),
        Item::EnumItem(KeyCustomCode, ENUMLIST_FLAG, customCode),
        Item::EnumItem(KeyFunctionBodies, ENUMLIST_FLAG, functionBodies),
        Item::EnumItem(KeyOptionsInEffect, ENUMLIST_FLAG, optionsInEffect),
        Item::EnumItem(KeyInvokeBrowser, ENUMLIST_FLAG, invokeBrowser),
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
