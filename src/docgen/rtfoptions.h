// The options of the RTF documentation tool: the target (WinHelp source or a
// printable word-processor document), which steps of a run are taken, the
// output and template names, the help compiler and the word processor, the
// five document fonts, the attributes of the contents topic and the content
// filters.
//
// The toolbox loads them from the project profile (else the user profile)
// before a run; the documentation option sheet edits them. All items lie in
// profile section 8 ("RTF Options"). Loading resets first: an enumerated item
// that the profile does not give keeps its default, while the file, template
// and contents texts are assigned whatever the profile chain gives, so a text
// that no profile names reads as empty (the installed defaults, zrvndefs.ini,
// name them). A font text that does not parse ends the load with 1600
// "Invalid RTF document font syntax", recorded in the profile with the text
// as diagnostic; the fields read before keep their new values.
#pragma once

#include <vector>

#include "codegen/docfont.h"
#include "kernel/nyp.h"
#include "kernel/profile.h"
#include "kernel/string.h"
#include "kernel/types.h"

class TRTFOptions : public TAbsOptions {
public:
    enum {
        Section = 8,
        KeyCreateOutputDir = 14,
        KeyOverwriteExisting = 33,
        KeyFilters = 50,
        KeyCodeFont = 51,
        KeySectionHeadingFont = 52,
        KeyNormalTextFont = 53,
        KeySubheadingFont = 54,
        KeyTopicTitleFont = 55,
        KeyCompileHelp = 56,
        KeyGenHelpProject = 57,
        KeyGenRTF = 58,
        KeyHelpCompiler = 59,
        KeyHelpProjectTemplate = 60,
        KeyInvokeWinHelp = 61,
        KeyInvokeWordProcessor = 62,
        KeyOutputFile = 63,
        KeyContentsBrowse = 65,
        KeyContentsContext = 66,
        KeyContentsKeywords = 67,
        KeyContentsTitle = 68,
        KeyWordProcessor = 69,
        KeyAboutDocTemplate = 139,
        KeyOnlineTarget = 140,
        KeyPreambleFile = 141
    };
    // The document elements, each with its font (and RTF font and colour
    // index element + 1 in the document's tables).
    enum Element { NormalText = 0, TopicTitle = 1, SectionHeading = 2, SectionSubheading = 3, CodeText = 4 };
    enum { ElementCount = 5 };

    // The filter flags, in the order of their enumeration set.
    enum FilterFlag {
        PublicMembers = 0,
        ProtectedMembers = 1,
        PrivateMembers = 2,
        HistoryComments = 3,
        ImplementationDetails = 4,
        CustomCode = 5,
        FunctionCode = 6,
        OptionsInEffect = 7
    };
    enum { FilterCount = 8 };

    TRTFOptions();
    TRTFOptions(const TRTFOptions&) = default;
    TRTFOptions& operator=(const TRTFOptions&) = default;
    ~TRTFOptions() override;

    // Every field its default; `saveSettings` stays.
    void Reset() override;
    int Load(TProfile* profile) override;
    // Writes the items; the first write that fails answers 0.
    int Save(TProfile* profile) override;

    int Filter(FilterFlag which) const { return filters[which] != 0; }
    void Filter(FilterFlag which, int on) { filters[which] = on ? 1 : 0; }

    String outputName;  // primary name of the output files
    NYP overwriteExisting = Prompt;
    NYP createOutputDir = Prompt;
    int onlineTarget = 1;  // 1 WinHelp source, 0 a word-processor document
    int genRTF = 1;
    int genHelpProject = 1;
    int compileHelp = 1;
    int invokeWinHelp = 0;
    int invokeWordProcessor = 0;
    String preambleFile;  // text written under the contents title
    String aboutDocTemplate;
    String helpProjectTemplate;
    String helpCompiler;   // a command, or a format with "%s" for the project
    String wordProcessor;  // likewise, with "%s" for the document
    LONG32 filters[FilterCount];
    TDocumentFont fonts[ElementCount];
    String contentsTitle;
    String contentsContext;
    String contentsKeywords;
    String contentsBrowse;

private:
    // The enumerated items and the file and template texts, in the order
    // they are read and written.
    std::vector<TOptionItem> FileItems(bool forSave);
    // The four contents texts, in the order they are read and written.
    std::vector<TOptionItem> ContentsItems(bool forSave);
    // Reads a font text; a missing item keeps the element's font.
    int LoadFont(TProfile* profile, int element, int item);
    int SaveFont(TProfile* profile, int element, int item);
};
