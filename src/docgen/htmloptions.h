// The options of the HTML class web: where the web lies, whether a run
// updates it or replaces it, which parts of a class its pages show, the
// templates that give the web its look, the node size of the hierarchy
// charts and whether a browser opens the web afterwards.
//
// The toolbox loads them from the project profile (else the user profile) for
// every run of the web tool; the web option sheet edits them; the web engine,
// the page writers and the class hierarchy read them. All items lie in
// profile section 39 ("HTML Options"). Loading follows
// `TAbsOptions::LoadItems`: an int item that the profile does not give keeps
// its default, a failure left in the profile ends the load with 0; a template
// name or the web directory that no profile of the chain gives becomes empty
// (the installed defaults, zrvndefs.ini, name the standard templates), and a
// text is cut to 255 characters. `startPage`, `capturedSources` and
// `indentSize` are never stored: after a load the start page is always
// "default.htm", and every options object has an indent of 4.
#pragma once

#include <vector>

#include "kernel/profile.h"
#include "kernel/string.h"

class THTMLOptions : public TItemOptions {
public:
    enum {
        Section = 39,
        KeyMissingClassTemplate = 174,
        KeyFooterTemplate = 175,
        KeyAboutTemplate = 176,
        KeyFrameSetTemplate = 177,
        KeyHomePageTemplate = 178,
        KeyStyleSheetTemplate = 179,
        KeySpareText = 180,
        KeyWebDirectory = 181,
        KeyHierarchyCharts = 183,
        KeySpareFlag = 184,
        KeyPublicMembers = 185,
        KeyPrivateMembers = 186,
        KeyProtectedMembers = 187,
        KeyImplementationDetails = 188,
        KeyHistoryComments = 189,
        KeyCustomCode = 190,
        KeyFunctionBodies = 191,
        KeyOptionsInEffect = 192,
        KeyNodeSize = 193,
        KeyUpdateWeb = 194,
        KeyInvokeBrowser = 195
    };
    // The node sizes, in the order of their enumeration list.
    enum { NodeLarge = 0, NodeMedium = 1, NodeSmall = 2 };

    THTMLOptions();
    THTMLOptions(const THTMLOptions&) = default;
    THTMLOptions& operator=(const THTMLOptions&) = default;
    ~THTMLOptions() override;

    // Every field its default, except `indentSize`, which stays.
    void Reset() override;
    // Writes the items; the first write that fails answers 0.
    int Save(TProfile* profile) override;

    int spareFlag = 1;              // stored and loaded; read by no page writer
    int hierarchyCharts = 1;        // class pages link the class's hierarchy chart
    int customCode = 1;             // pages show the custom-code blocks
    int functionBodies = 1;         // pages show the source of function bodies
    int implementationDetails = 1;  // pages show implementation details
    int historyComments = 1;        // pages show the modification history
    int optionsInEffect = 1;        // pages show the documentation options in effect
    int publicMembers = 1;          // pages document public members
    int privateMembers = 1;         // pages document private members
    int protectedMembers = 1;       // pages document protected members
    int updateWeb = 1;              // 1 updates the existing web, 0 replaces it
    int invokeBrowser = 0;          // open the web in the browser when written
    // Set by the fleet intake program for a web of captured sources: class
    // pages then show the file names a class gives instead of deriving them.
    int capturedSources = 0;
    int indentSize = 4;  // non-breaking spaces in one indent step of the pages
    String aboutTemplate;
    String missingClassTemplate;
    String spareText;  // stored and loaded; read by no page writer
    String frameSetTemplate;
    String footerTemplate;  // expanded at the end of every page
    String startPage;       // the start page's file name in the web directory
    String webDirectory;
    String homePageTemplate;
    String styleSheetTemplate;
    int nodeSize = NodeMedium;  // node size of the hierarchy charts

private:
    // The int items in the order they are read (19693, 19694, 19683, 19684
    // ... 19692, 19695; they are written with 19683 before 19694), then the
    // texts 19674 ... 19681.
    std::vector<TOptionItem> Items() override;
    std::vector<TOptionItem> ItemsInOrder(bool forSave);
};
