// The names of the numeric profile items: THE one place where an item id gets
// its INI section and key names, and where the enumeration lists live.
//
// An item id is section * 500 + key (key 0..499). The profile map reads
//   string k          (0..499)     the name of key k,
//   string 500 + s    (s 0..499)   the name of section s,
//   string 1000 + n   (n 0..499)   enumeration list n,
// each into 256 characters; a missing string means that the name does not
// exist. A key name is shared by every section: item 7064 and item 13064 are
// both key 64 ("SaveSettings") of their sections, so a key keeps one meaning
// across the suite and no two keys that one section uses may share a name.
//
// To add an item: find its key in kKeyNames below. When the key is named
// already, the item uses that name (check that it fits the new use). When it
// is not, add a line { key, "Name" } with a name that no other key has, and a
// comment naming the items that use it. A new section goes into
// kSectionNames in the same way; a section whose INI name the suite also
// uses literally (for example "Options" or "Capture Options") must keep that
// exact name. An enumeration list, numbered by `TEnumListId` of the
// profile, is the names of values 0, 1, 2, ... joined
// by ";"; a blank or an underscore inside a name stands for a blank. A list
// read as a set (SaveEnumSet/LoadEnumSet) names the empty set with entry 0
// and flag i with entry i + 1.
#include "resources/optnames/optnames_table.h"

#include "kernel/profile.h"

namespace optnames {

const TNameEntry kSectionNames[] = {
    {0, "System"},                         // item 0: file name of the user profile
    {1, "Subsystems"},                     // items 501..506: subsystem library files
    {3, "Options"},                        // 1513 active alias, 1546 working directory
    {4, "C++ Options"},                    // TCppOptions
    {5, "Templates"},                      // the template catalogue
    {6, "Aux File Generator"},             // TNewOptions (template generator)
    {7, "Template Variables"},             // generator variables of a profile
    {8, "RTF Options"},                    // TRTFOptions
    {9, "Project View"},                   // list view settings of a project window
    {10, "Class List"},                    // stored class-reference list
    {11, "Add Filter"},                    // TClassAddFilter (add-classes dialog)
    {12, "Deselect Filter"},               // TClassDeselectFilter
    {13, "Select Filter"},                 // TClassSelectFilter
    {14, "Export Options"},                // TExportOptions
    {15, "Helpfiles"},                     // THelpConfigOptions: description = file
    {16, "Turnover Options"},              // TTurnoverOptions
    {17, "VCS Options"},                   // TVCSOptions
    {21, "External Editor Options"},       // TEditorOptions
    {24, "Open Filter"},                   // TClassOpenFilter (open-class dialog)
    {25, "Capture Options"},               // TCaptureOptions
    {26, "ESP Options"},                   // TESPOptions
    {27, "File List Options"},             // TFileListOptions
    {28, "Class Composer Options"},        // TClassComposerOptions
    {29, "Class Foundry Options"},         // TClassFoundryOptions
    {30, "Class Composer Desktop"},        // saved class windows of the composer
    {31, "Class Foundry Desktop"},         // saved project windows of the foundry
    {33, "Intake Files"},                  // file list of a fleet intake project
    {36, "Fleet Intake Desktop Options"},  // TFIDesktopOptions: 18130 18131 18172
    {37, "Fleet Intake Options"},          // TFICaptureOptions
    {38, "Fleet Intake Desktop"},          // window placements of the intake program
    {39, "HTML Options"},                  // THTMLOptions
};

const TNameEntry kKeyNames[] = {
    {0, "UserProfile"},                // 0
    {1, "ESPSubsystem"},               // 501 message library
    {2, "EditorSubsystem"},            // 502 editor bridge
    {4, "UIResourceSubsystem"},        // 504 user-interface library
    {5, "UsernameSubsystem"},          // 505 user-name library
    {6, "VCSSubsystem"},               // 506 version-control library
    {7, "CommonDir"},                  // 7 common directory (system profile)
    {8, "DatabaseFile"},               // 8 database file name of an alias
    {9, "BuiltInAdministrator"},       // 9 administrator known to every installation
    {13, "ActiveAlias"},               // 1513
    {14, "CreateOutputDir"},           // 2014 3014 4014 7014 13514
    {15, "ClassHeaderStyle"},          // 2015
    {16, "ClassHeaderSystemDelims"},   // 2016
    {17, "ClassHeaderPathFormat"},     // 2017
    {18, "DefaultCallType"},           // 2018
    {19, "DefaultIncludeStyle"},       // 2019
    {20, "HeaderExt"},                 // 2020
    {21, "SourceExt"},                 // 2021
    {22, "DividerWidth"},              // 2022
    {23, "FractureComments"},          // 2023
    {24, "FractureDir"},               // 2024
    {25, "GenHeader"},                 // 2025
    {26, "GenSource"},                 // 2026
    {27, "GenFracture"},               // 2027
    {28, "HeaderComments"},            // 2028
    {29, "IndentSize"},                // 2029 18529
    {30, "LegalTemplate"},             // 2030
    {31, "LineCommentColumn"},         // 2031
    {32, "NormalDelims"},              // 2032
    {33, "OverwriteExisting"},         // 2033 3033 4033 7033 13533
    {34, "SourceComments"},            // 2034
    {35, "StdInclude"},                // 2035
    {36, "StdIncludeStyle"},           // 2036
    {37, "StdIncludeSystemDelims"},    // 2037
    {38, "SystemDelims"},              // 2038
    {39, "UseTabs"},                   // 2039
    {40, "TabSize"},                   // 2040 18540
    {41, "ModsKeyword"},               // 8541
    {42, "CloseAfterGenerating"},      // 3042
    {43, "EditAfterGenerating"},       // 3043
    {44, "GeneratorFlag"},             // 3044 (kept, read by nothing)
    {45, "AutoSelectTemplate"},        // 3045
    {46, "WorkingDir"},                // 1546 project working directory, 3046 output directory
    {47, "GeneratorText"},             // 3047 (kept, read by nothing)
    {49, "TemplatePath"},              // 3049
    {50, "Filters"},                   // 4050
    {51, "CodeFont"},                  // 4051 document fonts
    {52, "SectionHeadingFont"},        // 4052
    {53, "NormalTextFont"},            // 4053
    {54, "SubheadingFont"},            // 4054
    {55, "TopicTitleFont"},            // 4055
    {56, "CompileHelp"},               // 4056
    {57, "GenHelpProject"},            // 4057
    {58, "GenRTF"},                    // 4058
    {59, "HelpCompiler"},              // 4059
    {60, "HelpProjectTemplate"},       // 4060
    {61, "InvokeWinHelp"},             // 4061
    {62, "InvokeWordProcessor"},       // 4062
    {63, "OutputFile"},                // 4063 7063 13563
    {64, "SaveSettings"},              // key 64 of every options section
    {65, "ContentsBrowse"},            // 4065
    {66, "ContentsContext"},           // 4066
    {67, "ContentsKeywords"},          // 4067
    {68, "ContentsTitle"},             // 4068
    {69, "WordProcessor"},             // 4069
    {71, "CreateTimes"},               // class filters
    {72, "ModifyTimes"},               // class filters
    {73, "Count"},                     // 5073 16573: entries of a class-reference list
    {74, "CaseSensitive"},             // class filters
    {75, "CreatorPattern"},            // class filters
    {76, "Keywords"},                  // class filters, 18576
    {77, "NamePattern"},               // class filters
    {78, "Owner"},                     // class filters (owner pattern), 18578
    {79, "RegEx"},                     // class filters
    {80, "Stage"},                     // class filters (set), 8080 target stage
    {81, "VersionStatus"},             // class filters
    {82, "ExceptionsOnly"},            // class filters
    {83, "ExistAction"},               // 7083 18583
    {84, "ExportByName"},              // 7084
    {85, "NoExistAction"},             // 7085 18585
    {86, "VerifyStageSequence"},       // 8086
    {87, "VerifyVersionOnDemotion"},   // 8087
    {88, "VerifyVersionOnPromotion"},  // 8088
    {89, "CommentFile"},               // 8589
    {90, "ShortComment"},              // 8590
    {91, "CheckInComment"},            // 8591
    {92, "CustomRevision"},            // 8592
    {93, "RevisionNumber"},            // 8593
    {94, "CheckOutRevision"},          // 8594
    {95, "VersionLabel"},              // 8595
    {96, "LastProject"},               // 14096
    {97, "CheckTimestamps"},           // 10597
    {98, "HeaderFiles"},               // 10598
    {99, "SourceFiles"},               // 10599
    {100, "MaxFilesNoWarning"},        // 10600
    {101, "WarnMissing"},              // 10601
    {102, "DefineClassSymbols"},       // 2102
    {103, "CaptureCreateDir"},         // 12603
    {104, "CaptureHeader"},            // 12604
    {105, "CaptureSource"},            // 12605
    {106, "DeleteOnImport"},           // 12606 18606
    {107, "CaptureFile"},              // 12607
    {108, "ImportIntoDatabase"},       // 12608
    {109, "ModifiedOnly"},             // 2109 12609
    {110, "OverwriteCapture"},         // 12610
    {111, "UpdateTimestamps"},         // 12611
    {112, "AlwaysOnTop"},              // 3112
    {113, "MinimizeAfterGenerating"},  // 3113
    {114, "DefaultClassModifier"},     // 2114
    {115, "InheritedTypedef"},         // 2115
    {116, "ClassDefMacro"},            // 2116
    {117, "LineDrawingChars"},         // 2117
    {118, "UseLineDrawingChars"},      // 2118
    {119, "ErrorLevel"},               // 13119
    {120, "InfoLevel"},                // 13120
    {121, "LogToFile"},                // 13121
    {122, "LogFile"},                  // 13122
    {123, "WarningLevel"},             // 13123
    {124, "QuietMode"},                // 13124
    {125, "IncludeComments"},          // 13625
    {126, "IncludeDxFiles"},           // 13626
    {127, "IncludeHeaderFiles"},       // 13627
    {128, "IncludeSourceFiles"},       // 13628
    {129, "PathFormat"},               // 13629
    {130, "RestoreDesktop"},           // 14130 14630 18130
    {131, "SaveDesktop"},              // 14131 14631 18131
    {132, "TreeExpansion"},            // 14132
    {133, "RestoreSelections"},        // 14633
    {134, "MarkReadOnly"},             // 2134
    {135, "SuppressCreation"},         // 7135
    {136, "SuppressOwner"},            // 7136
    {137, "SuppressStage"},            // 7137
    {138, "CompatibleDatabase"},       // 4638
    {139, "AboutDocTemplate"},         // 4139
    {140, "OnlineTarget"},             // 4140
    {141, "PreambleFile"},             // 4141
    {142, "ViewMode"},                 // 4642 and the view items of list windows
    {143, "ColumnWidths"},             // 4643
    {144, "ArrangeBy"},                // 4644
    {145, "ReverseOrder"},             // 4645
    {146, "AutoArrange"},              // 4646
    {147, "GenMemCheck"},              // 2147
    {148, "MemCheckTemplate"},         // 2148
    {149, "ProcessingStyle"},          // 18649
    {150, "IncludeStyle"},             // 18650
    {151, "PredefinedStyle"},          // 18651
    {152, "GuardStyle"},               // 18652
    {153, "LookForClass"},             // 18653
    {154, "PreserveClassIds"},         // 18654
    {155, "HeaderNameStyle"},          // 18655
    {156, "SourceNameStyle"},          // 18656
    {157, "HeaderNameExpr"},           // 18657
    {158, "SourceNameExpr"},           // 18658
    {159, "DXLevel"},                  // 18659
    {160, "OutOfLineInlines"},         // 2160
    {161, "ExportSkeletons"},          // 18661
    {162, "KeepSystemIncludes"},       // 18662
    {163, "CStyleComments"},           // 2163
    {164, "CreateFunctionGroups"},     // 18664
    {165, "Namespace"},                // 2165
    {166, "UnixFormat"},               // 2166
    {167, "LowerCaseFileNames"},       // 2167
    {168, "LowerCaseIncludes"},        // 2168
    {169, "VoidParmList"},             // 2169
    {170, "AdvancedInspectorMenus"},   // 14170
    {171, "SyncExternalEdits"},        // 14171
    {172, "BypassCommandOptions"},     // 14172 14672 18172
    {173, "ProcessAllOpenClasses"},    // 14173
    {174, "MissingClassTemplate"},     // 19674
    {175, "FooterTemplate"},           // 19675
    {176, "AboutTemplate"},            // 19676
    {177, "FrameSetTemplate"},         // 19677
    {178, "HomePageTemplate"},         // 19678
    {179, "StyleSheetTemplate"},       // 19679
    {180, "SpareText"},                // 19680
    {181, "WebDirectory"},             // 19681
    {183, "HierarchyCharts"},          // 19683
    {184, "SpareFlag"},                // 19684
    {185, "PublicMembers"},            // 19685
    {186, "PrivateMembers"},           // 19686
    {187, "ProtectedMembers"},         // 19687
    {188, "ImplementationDetails"},    // 19688
    {189, "HistoryComments"},          // 19689
    {190, "CustomCode"},               // 19690
    {191, "FunctionBodies"},           // 19691
    {192, "OptionsInEffect"},          // 19692
    {193, "NodeSize"},                 // 19693
    {194, "UpdateWeb"},                // 19694
    {195, "InvokeBrowser"},            // 19695
    {196, "UseNamespaceMacro"},        // 2196
};

const TNameEntry kEnumLists[] = {
    {ENUMLIST_FLAG, "No;Yes"},
    {ENUMLIST_NYP, "No;Yes;Prompt"},
    {ENUMLIST_INCDELIM, "Quotes;Angle brackets"},
    {ENUMLIST_CONDSTYLE, "None;Default;Zorvane;Borland;Microsoft;Custom 1;Custom 2"},
    {ENUMLIST_PATHFORMAT, "As given;Full path;File name only"},
    {ENUMLIST_COMMENTKINDS, "None;Class description;Modification history;Line comments;Function descriptions;"
                            "Data item descriptions;Structuring comments;Blank lines;Box section comments"},
    {ENUMLIST_DOCFILTERS, "None;Public members;Protected members;Private members;History comments;"
                          "Implementation details;Custom code;Function code;Options in effect"},
    {ENUMLIST_STAGES, "None;New;Development;Test;Production;Old"},
    {ENUMLIST_VERSIONSTATUS, "None;New;Versioned;Modified"},
    {ENUMLIST_EXISTACTION, "Replace;Update;Delete;Ignore;Error"},
    {ENUMLIST_NOEXISTACTION, "Create;Ignore;Error"},
    {ENUMLIST_STAGE, "New;Development;Test;Production;Old"},
    {ENUMLIST_COMMENTMODE, "None;Ask;Short comment;Comment file"},
    {ENUMLIST_REVISIONMODE, "None;Revision number;Version label;Custom"},
    {ENUMLIST_ACCESS, "Private;Protected;Public"},
    {ENUMLIST_FNTYPE, "Normal;Virtual;Pure virtual;Static"},
    {ENUMLIST_INCDELIMSTYLE, "Local;System;None"},
    {ENUMLIST_ERRORLEVEL, "Stop;Continue"},
    {ENUMLIST_INFOLEVEL, "Ignore;Log;Display"},
    {ENUMLIST_WARNINGLEVEL, "Ignore;Log;Display;Confirm"},
    {ENUMLIST_LISTVIEWMODE, "Large icons;Small icons;List;Details"},
    {ENUMLIST_INCSTYLE, "Best match;Predefined style;Build tags"},
    {ENUMLIST_GUARDSTYLE, "Structure;Inclusion symbol;Position;None"},
    {ENUMLIST_PROCESSINGSTYLE, "Import into project;Import into current project;DX file only"},
    {ENUMLIST_GENFILENAMESTYLE, "Derive from source;Derive from class;Captured name;Expression"},
    {ENUMLIST_NODESIZE, "Large;Medium;Small"},
};

const int kSectionNameCount = sizeof kSectionNames / sizeof kSectionNames[0];
const int kKeyNameCount = sizeof kKeyNames / sizeof kKeyNames[0];
const int kEnumListCount = sizeof kEnumLists / sizeof kEnumLists[0];

}  // namespace optnames
