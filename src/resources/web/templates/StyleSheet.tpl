%% The style sheet of the web. The page writers mark their elements with
%% ID attributes; the rules below style them by those hooks.
BODY { font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 10pt; color: #1A1A1A; background-color: #FFFFFF; margin: 8px 14px; }
H1 { font-size: 16pt; color: #003C6E; margin: 4px 0 10px 0; }
H2 { font-size: 13pt; color: #003C6E; border-bottom: 1px solid #B8C8D8; margin-top: 18px; }
H3 { font-size: 11pt; color: #2A4A6A; margin: 12px 0 4px 0; }
H4, H5 { font-size: 10pt; color: #2A4A6A; }
A { color: #004C99; text-decoration: none; }
A:hover { text-decoration: underline; }
IMG { vertical-align: middle; }
%% The tiles of the hierarchy charts are cut to stand bottom edge on bottom
%% edge: a connector is taller than a class box by the gap between two rows,
%% and its arm lies on the box's middle row only when both sit on the bottom
%% of the row. Centred, the arms fall below the middle and gaps open between
%% the rows.
BODY#Hierarchy IMG { vertical-align: bottom; }
PRE { font-family: "Courier New", Courier, monospace; font-size: 9pt; background-color: #F4F6F8; border: 1px solid #DDE3E9; padding: 4px 6px; }
DIR { margin: 2px 0 2px 24px; padding: 0; }
DT { font-weight: bold; margin-top: 6px; }
DD { margin-left: 22px; }

%% The page kinds.
BODY#Class, BODY#DataFile, BODY#FunctionFile { background-color: #FFFFFF; }
BODY#CustomCodeFile, BODY#HistoryFile, BODY#SampleCode { background-color: #FCFCF8; }
BODY#Home, BODY#About, BODY#MissingClass { background-color: #FFFFFF; }
BODY#ClassList, BODY#ClassListHeader { background-color: #EEF2F6; margin: 4px 6px; font-size: 9pt; }

%% The class list, its header and the site pages.
#ListHeaderObjects { font-size: 10pt; margin: 8px 0 2px 0; }
#ClassListItem { margin-left: 4px; white-space: nowrap; }
#OptionInEffect { font-size: 11pt; }
%% The labels of the options in effect are padded to line up.
#OptionInEffect + DIR { font-family: "Courier New", Courier, monospace; white-space: pre; margin-top: -1em; }
#OptionInEffect + DIR BR { display: none; }
#AboutNotice, #HomeText, #MissingClassText { max-width: 46em; line-height: 1.4; }
#HomeLegend { font-size: 11pt; }
#Footer { font-size: 8pt; color: #5A6A7A; }
#TopChartText, #TechTip { font-size: 9pt; }

%% The sections of a class page.
#HeaderFileName { font-size: 11pt; font-family: "Courier New", Courier, monospace; }
#ClassDescription, #ParameterDescription { max-width: 52em; line-height: 1.4; }
#Global, #Public, #Protected, #Private { font-style: italic; }
#Declaration { font-family: "Courier New", Courier, monospace; }
#TemplateListItem, #InitializerOverridesItem, #FunctionListItem, #DetailsListItem { font-family: "Courier New", Courier, monospace; }
#InitializerOverrides, #FunctionListStart, #DetailsStartList { font-weight: bold; }
#TemplateListBuildTagItem, #DetailsListBuildTagItem, #BuildTagTableCell { font-size: 8pt; }
#BuildTagName { font-style: normal; color: #6A6A6A; }
#BuildTag { font-style: normal; color: #8A3A00; }
#LineComment { font-style: normal; color: #2E7D32; }
#Static, #Virtual, #Inline, #Const, #AfxMsg { font-style: normal; color: #7B1FA2; }
#PublicKeyword, #ProtectedKeyword, #PrivateKeyword { font-style: normal; font-weight: bold; color: #003C6E; }
