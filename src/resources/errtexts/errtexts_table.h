// The message texts of the error/status protocol: one table, from which the
// message library (liberrtexts.so) makes its string table and its help map,
// and the build makes the message help (one page per help topic).
//
// A status code is the id of its text; a text that begins with "*" names an
// internal failure, and the asterisk is part of the text. Every code has a
// topic in the message help unless it is marked `kNoTopic`; the topic number
// is the status code itself, so a help page is found by the number the user
// reads in the message ("Error #1020" is page context-1020.html). Statuses
// 100 to 102 are not here: the framework shows them with texts of its own.
//
// Header-only and constexpr, so that the library and the help builder (a
// program of the build) read the same table, and counts are checked when
// either is compiled.
#pragma once

#include "kernel/status.h"
#include "kernel/types.h"

namespace errtexts {

// The help file that the message library's map names.
inline constexpr const char* kHelpfileName = "ZrvnMsg.hlp";

// One row of the table, read by two builders. The message library copies the status and text into
// its string table and, for a row with a topic, a pair into its help map; the help builder lists
// the row on the contents page and, again only with a topic, writes a page for it. A new message
// needs one row, in its place by status, and new totals in the count assertion below.
struct TMessageText {
    // Serves as string id, help map id and topic number at once. It must not be negative: no range
    // in `kMessageGroups` reaches below 0, so `AllGrouped` would stop the compile.
    int status;
    // Plain text, not HTML: the help builder escapes it, so a character such as '<' is typed as it
    // is. The library's string table takes the pointer, so it has to point at a string literal or
    // other constant storage.
    const char* text;
    // Rows that give two values get true, so going without a topic takes an explicit third value.
    // A row with status 0 must do so: id 0 ends a context table, and `MapContext` would stop there
    // and miss the codes after it.
    bool hasTopic = true;
};

// The third value of a row without help. Such a message still has its string and its line on the
// contents page, but the line carries no link, no page is written for it, and the help map leaves
// the code out, so that `MapContext` answers 0.
inline constexpr bool kNoTopic = false;

// In order of status code.
inline constexpr TMessageText kMessageTexts[] = {
    {ESP_NO_ERROR, "*No Error", kNoTopic},
    {ESP_GENERAL_FAILURE, "*General failure"},
    {ESP_OUT_OF_MEMORY, "Out of memory"},
    {ESP_UNDERFLOW, "*Underflow"},
    {ESP_OVERFLOW, "*Overflow"},
    {ESP_CANT_LOAD_LIBRARY, "Can't load library file"},
    {ESP_CANT_FIND_PROCEDURE, "Can't find procedure address"},
    {ESP_NO_VERSION_INFO, "File contains no version information"},
    {ESP_CANT_OPEN_FILE, "Can't open file"},
    {ESP_CANT_OPEN_INCLUDE, "Can't open include file"},
    {ESP_CANT_OPEN_INPUT, "Can't open input file"},
    {ESP_CANT_OPEN_OUTPUT, "Can't open output file"},
    {ESP_CIRCULAR_INCLUDE, "Circular include file"},
    {ESP_IO_ERROR, "I/O error on file"},
    {ESP_READ_ERROR, "Read error on file"},
    {ESP_WRITE_ERROR, "Write error on file"},
    {ESP_SEEK_ERROR, "Seek error on file"},
    {ESP_CLOSE_ERROR, "Close error on file"},
    {ESP_END_OF_FILE, "End of file on input"},
    {ESP_CANT_DELETE_FILE, "Can't delete file"},
    {ESP_CANT_RENAME_FILE, "Can't rename file"},
    {ESP_CANT_SET_TIMESTAMP, "Can't set file timestamp"},
    {ESP_CANT_GET_TIMESTAMP, "Can't get file timestamp"},
    {ESP_CANT_CHANGE_ATTRIBUTES, "Can't change file attributes"},
    {ESP_PATH_TOO_LONG, "Path length exceeded"},
    {ESP_NO_FULL_PATH, "Unable to obtain full path"},
    {ESP_FILE_NOT_FOUND, "File not found"},
    {ESP_FILENAME_REQUIRED, "Filename required for operation"},
    {ESP_CANT_EDIT_FILE, "*Can't edit file"},
    {ESP_EDITOR_COMMAND_SYNTAX, "*Editor command syntax error"},
    {ESP_NO_EDITOR_FOR_FILE, "*No editor specified for file"},
    {ESP_CANT_CHANGE_DIRECTORY, "Can't change to directory"},
    {ESP_CANT_GET_DIRECTORY, "Can't get current directory"},
    {ESP_REGEX_NO_MATCH, "No match for regular expression"},
    {ESP_REGEX_SYNTAX, "Regular expression syntax error"},
    {ESP_CANT_EXECUTE_CHILD, "Can't execute child process"},
    {ESP_MULTIPLE_SYNCHRONOUS_CHILDREN, "Can't allow multiple synchronous child processes"},

    {ESP_INTERNAL_ERROR, "*Internal error"},

    {ESP_UNKNOWN_ENUM_INDEX, "*Unknown enum index"},
    {ESP_BAD_ENUM_MAP_STRING, "*Bad enum map string in string table"},
    {ESP_INVALID_ENUM_VALUE, "*Invalid enum value for this map"},

    {ESP_MODULE_FILE_NAME, "*GetModuleFileName() failed"},

    {ESP_SUBSYSTEM_NO_INFO_EXPORT, "Subsystem error; SubSystemInfo() function not exported"},
    {ESP_SUBSYSTEM_BAD_INFO, "Subsystem error; bad info"},
    {ESP_SUBSYSTEM_WRONG_NAME, "Subsystem error; wrong subsystem name"},
    {ESP_SUBSYSTEM_NOT_EXPORTED, "Subsystem error; called API is not exported"},
    {ESP_SUBSYSTEM_DENIED, "Subsystem error; request denied"},

    {ESP_CANT_FIND_FILE, "Can't find file"},
    {ESP_OUTPUT_EXISTS, "Output file already exists"},
    {ESP_WILL_OVERWRITE_FILE, "Operation will overwrite an existing file"},
    {ESP_CANCELED, "Operation canceled by user"},
    {ESP_NO_OUTPUT_DIRECTORY, "Output directory does not exist"},
    {ESP_CANT_CREATE_DIRECTORY, "Can't create directory"},
    {ESP_WILL_CREATE_DIRECTORY, "Operation will create a new directory"},
    {ESP_INVALID_INPUT, "Invalid or missing input data"},
    {ESP_CLASS_REF_SYNTAX, "Class reference string syntax error"},
    {ESP_CLASS_NAME_CHANGED, "Class name has changed"},
    {ESP_DATABASE_ERROR, "Zorvane database subsystem error"},
    {ESP_WILL_OVERWRITE_MODIFIED, "Operation will overwrite a modified file"},
    {ESP_CLASS_LOCKED, "Class is locked for editing"},
    {ESP_CLASS_LOCKED_EXCLUSIVELY, "Class is exclusively locked"},
    {ESP_INVALID_TIMESTAMP, "Invalid timestamp or range"},
    {ESP_OUTPUT_READ_ONLY, "Output file is read-only"},
    {ESP_NO_ACTIVE_DATABASE, "Active database not specified correctly"},
    {ESP_PROJECT_INCOMPATIBLE, "Project may be incompatible with active database"},
    {ESP_INVALID_MESSAGE_PROTOTYPE, "Invalid message prototype"},
    {ESP_WILL_OVERWRITE_TABLES, "Operation will overwrite the tables of an existing database"},

    {ESP_WRONG_UPDATE_STATE, "Wrong state for update request"},
    {ESP_TOO_MANY_CLASSES, "Too many classes in this database."},
    {ESP_TOO_MANY_MEMBERS, "Too many member functions for class"},
    {ESP_TOO_MANY_DATA, "Too many data records for class"},
    {ESP_TOO_MANY_TEXTS, "Too many text records for class"},
    {ESP_NO_DATA_FOR_ITEM_DESCRIPTION, "No data record for +ItemDescription directive"},
    {ESP_NO_BASE_FOR_INITIALIZER_PARM, "No base record for +InitializerParm directive"},
    {ESP_OVERRIDE_ON_NON_CONSTRUCTOR, "+InitializerOverride called for non-constructor member function"},
    {ESP_UNEXPECTED_END_OF_UPDATE, "Unexpected end of update"},
    {ESP_UNEXPECTED_CLASS, "Unexpected class found in database"},
    {ESP_CLASS_NOT_FOUND, "Class not found in database"},
    {ESP_UNEXPECTED_FUNCTION, "Unexpected function found in database"},
    {ESP_FUNCTION_NOT_FOUND, "Function not found in database"},
    {ESP_UNEXPECTED_DATA, "Unexpected member data found in database"},
    {ESP_DATA_NOT_FOUND, "Member data not found in database"},
    {ESP_MULTIPLE_TIMESTAMP_UPDATES, "Multiple +UpdateTimestamp directives for class"},
    {ESP_WRONG_CLASS_FOR_TIMESTAMP, "File contains wrong class ID for timestamp update"},
    {ESP_WILL_OVERWRITE_UNVERSIONED, "About to overwrite a modified (unversioned) class"},
    {ESP_WILL_DESTROY_CLASS, "About to destroy class"},

    {ESP_DX_SYNTAX, "Syntax error in DX file"},
    {ESP_DX_UNKNOWN_DIRECTIVE, "Unknown DX directive"},
    {ESP_DX_NAME_MISMATCH, "Class overwrite possible--Importing by ID and class names do not match"},

    {ESP_INVALID_PROFILE_VALUE, "Invalid profile keyword value"},

    {ESP_TEMPLATE_NOT_DEFINED, "Template name not defined in .INI file"},
    {ESP_VARIABLE_NOT_DEFINED, "AFG template variable (or environment variable) not defined"},
    {ESP_VARIABLE_SYNTAX, "Template variable syntax error"},
    {ESP_NO_TEMPLATE_MATCH, "No template match for file"},
    {ESP_TEMPLATE_COMMAND_SYNTAX, "Template meta command syntax error"},

    {ESP_NO_SOURCE_NAME, "No source filename specified for class"},
    {ESP_NO_HEADER_OR_SOURCE_NAME, "No header or source filename specified for class"},
    {ESP_UNUSED_INITIALIZER_OVERRIDE, "Ignoring unused initializer override"},
    {ESP_INVALID_DATA_ITEM, "Invalid data item syntax"},
    {ESP_BAD_EXCEPTION_LIST, "Bad exception list for function"},
    {ESP_MULTIPLE_DESTRUCTORS, "Multiple destructors for class"},
    {ESP_STATIC_IN_FRACTURED_FILE, "Static global function in fractured file will not be accessible"},
    {ESP_MULTIPLE_INITIALIZATIONS, "Multiple (incompatible) initialization techniques used for data item"},
    {ESP_NO_VIRTUAL_DESTRUCTOR, "Polymorphic class does not have a virtual destructor"},
    {ESP_MEMCHECK_REFERENCE, "Ignoring explicit reference to memcheck.h"},
    {ESP_WILL_OVERWRITE_OTHER_CLASS, "Operation will overwrite a different class"},
    {ESP_ACCESS_NOT_FOR_CLASSWIZARD, "Access specifier not compatable with ClassWizard", kNoTopic},
    {ESP_INITIALIZER_OF_NON_STATIC, "Static initializer of a non-static member data item ignored", kNoTopic},

    {ESP_BAD_DOCUMENT_FONT, "Invalid RTF document font syntax"},
    {ESP_BAD_DOT_COMMAND, "Bad text formatting dot command (ignored)"},
    {ESP_CANT_FIND_HELP_FILE, "Can't find help file"},
    {ESP_NO_HELP_COMPILER, "No help compiler is set: the help project was written, but no help file was made"},
    {ESP_QUICK_DOC_IN_USE,
        "The Quick Doc help file is out of sync with the Zorvane\ndatabase, but is in use by another user and can not "
        "be\nregenerated.\n\nWould you like to view the existing Quick Doc?"},

    {ESP_UNUSUAL_TURNOVER, "Unusual turnover stage sequence"},
    {ESP_UNVERSIONED_DEMOTED, "Unversioned class is being demoted"},
    {ESP_UNVERSIONED_PROMOTED, "Unversioned class is being promoted"},

    {ESP_CHECKIN_UNMODIFIED, "Operation will check in an unmodified class"},
    {ESP_CHECKOUT_OVERWRITES_MODIFIED, "Check out will overwrite a modified class"},
    {ESP_VCS_RETURN_CODE, "Non-zero return code from VCS"},
    {ESP_WILL_DESTROY_VERSIONS, "About to destroy class version information"},
    {ESP_WILL_DESTROY_PERMANENTLY, "About to permanently destroy class"},
    {ESP_NEVER_VERSIONED, "Class has never been versioned"},
    {ESP_VCS_KEYWORD_CHANGED, "The VCS keyword has changed.  The VCS comment prefix must be configured correctly to "
                              "avoid DX file corruption."},

    {ESP_NO_FILES_TO_EDIT, "No files selected for editing"},
    {ESP_MANY_FILES_TO_EDIT, "About to edit a large number of files"},
    {ESP_NOT_GENERATED, "C++ file has not been generated"},
    {ESP_MODIFIED_SINCE_GENERATED, "Class has been modified since file was generated"},

    {ESP_READ_ONLY_STAGE, "Class turnover status allows read-only access only"},
    {ESP_NEW_CLASS_NOT_OWNER, "'New' class may not be accessed by a user without ownership"},
    {ESP_ALREADY_LOCKED_BY_YOU, "You already have this class locked; edit conflicts are possible"},
    {ESP_EDITING_TEST_STAGE, "Editing a class that is the 'test' stage"},
    {ESP_WILL_STRIP_MESSAGES, "Operation will strip messages from member function"},
    {ESP_READ_ONLY_LOCKED, "Using read-only access because class is already locked by another user"},
    {ESP_FILE_NAMES_FOLLOW_CLASS_NAME, "The source and/or header file names for this class are based on the class "
                                       "name, which you just changed.  You may need to update project makefiles, "
                                       "include file references, and other places that refer to the old filenames."},
    {ESP_ADMINISTRATOR_TAKES_LOCK,
        "As a Zorvane administrator, you are about to assume lock ownership of a class currently locked by another "
        "user",
        kNoTopic},

    {ESP_NOT_GENERATED_FILE, "File is not a Zorvane-generated file"},
    {ESP_CAPTURE_DIRECTIVE, "Capture directive error"},
    {ESP_NO_STRUCTURING_COMMENTS, "Unable to capture changes--file was generated without structuring comments"},

    {ESP_CONFIGURATION_RUNNING, "Can not start application while the Database Configuration Utility is running"},
    {ESP_OTHERS_RUNNING,
        "Can not start the Database Configuration Utility while other Zorvane applications are running"},

    {ESP_RECORD_NOT_FOUND, "Record not found - class may have been deleted"},
    {ESP_END_OF_TABLE, "*End of table reached"},
    {ESP_KEY_VIOLATION, "*Record key violation"},
    {ESP_LOCKING_VIOLATION, "*Locking violation"},
    {ESP_END_OF_TEXT, "*End of text item reached"},
    {ESP_TEXT_NOT_OPEN, "*Text record interface not open"},
    {ESP_INVALID_CHUNK, "*Invalid text chunk index"},
    {ESP_TEXT_STILL_OPEN, "*Text record interface is still open"},
    {ESP_WILL_CREATE_TABLES, "Operation will create new database tables for alias"},

    {ESP_COMMAND_SYNTAX, "DDE command syntax error"},
    {ESP_BAD_COMMAND, "Bad DDE command"},
    {ESP_BAD_COMMAND_PARAMETER, "Bad or missing parameter for DDE command"},
    {ESP_TOOL_RUNNING, "Zorvane tool is currently running, try again when it finishes"},
    {ESP_INVALID_OPTION, "Invalid option string"},

    {ESP_DUPLICATE_WEB_CLASS, "Ignoring duplicate class in web site", kNoTopic},
    {ESP_WILL_REPLACE_WEB_SITE, "Operation will replace the entire content of an existing web site", kNoTopic},

    {ESP_INTAKE_FAILURE, "Fleet Intake generic failure"},
    {ESP_PARSING_ERROR, "Parsing error"},
    {ESP_ANALYSIS_ABORTED, "Analysis aborted"},
    {ESP_IMPLIED_INT, "Implied int type has been synthesized"},
    {ESP_IGNORING_SYMBOL, "Ignoring symbol"},
    {ESP_CLASS_ALREADY_DECLARED, "Class already declared"},
    {ESP_MOVED_FOR_COMMENTS, "Declaration moved to custom code because it contains comments"},
    {ESP_MOVED_FOR_SIZE, "Declaration moved to custom code because of its size"},
    {ESP_EMPTY_CLASS_MOVED, "Empty class/struct/union moved to custom code"},
    {ESP_UNKNOWN_QUALIFIER, "Unknown qualifier type for function declaration"},
    {ESP_GLOBAL_FRIEND, "friend keyword encountered in global scope"},
    {ESP_PURE_NON_VIRTUAL, "Pure specifier on non-virtual function (pure virtual assumed)"},
    {ESP_UNKNOWN_PURE_SPECIFIER, "Unknown pure specifier (ignored)"},
    {ESP_INITIALIZERS_ON_NON_CONSTRUCTOR, "Initializer list on non-constructor function (ignored)"},
    {ESP_LINE_DIRECTIVE_IGNORED, "#line directive ignored"},
    {ESP_GUARD_UNEXPECTED_ELSE, "Unexpected #else encountered for guard logic"},
    {ESP_GUARD_NO_DEFINE, "No #define found for guard symbol"},
    {ESP_GUARD_CODE_AFTER_ENDIF, "Unexpected code after guard logic #endif"},
    {ESP_ELSE_WITHOUT_IF, "#else without corresponding #if"},
    {ESP_MULTIPLE_ELSE, "Multiple #else directives for a single #if"},
    {ESP_UNEXPECTED_ELSE, "#else unexpected in this context"},
    {ESP_ENDIF_WITHOUT_IF, "#endif without corresponding #if"},
    {ESP_IGNORING_TEXT_BLOCK, "Ignoring text block"},
    {ESP_VOID_PARAMETER_LIST, "C-style void parameter list on member function (removed)"},
    {ESP_DESTRUCTOR_PARAMETERS, "Destructors can not have parameters (parameters removed)"},
    {ESP_NO_BLOCK_TO_END, "No block scope to end (unexpected closing brace)"},
    {ESP_UNSUPPORTED_NAMESPACE, "Use of unsupported namespace declaration (ignored)"},
    {ESP_LINKAGE_ON_MEMBER, "C-linkage specified for class member (ignored)"},
    {ESP_INITIALIZER_ON_DEFINITION, "*Initializer on function definition (ignored)"},
    {ESP_COMBINING_SOURCE_FILES, "Combining elements from multiple source files for class"},
    {ESP_INCLUDE_MOVED_OUTSIDE, "#include inside class declaration moved outside"},
    {ESP_COMBINING_CUSTOM_CODE, "Combining custom code segments from multiple source files"},
    {ESP_ALREADY_TAGGED, "Item already has a build tag"},
    {ESP_BAD_TAG_DATA, "Bad build tag data"},
    {ESP_BAD_TAG_EXPRESSION, "Invalid build tag expression syntax"},
    {ESP_TAG_LOOKUP_FAILED, "Build tag lookup failed"},
    {ESP_LINE_COMMENT_IGNORED, "Line comment ignored"},
    {ESP_BLOCK_COMMENT_IGNORED, "Block comment ignored"},
    {ESP_UNUSED_DESCRIPTION, "Unused description comment"},
    {ESP_LINT_COMMENT_IGNORED, "PC-Lint option comment ignored"},
    {ESP_CANT_RESOLVE_OVERLOAD, "Can't resolve overloaded function"},
    {ESP_ALREADY_INITIALIZED, "Data item already has a static initializer (ignored)"},
    {ESP_ALREADY_HAS_BODY, "Function already has a body (ignored)"},
    {ESP_MACRO_OUT_OF_CONTEXT, "Macro encountered in unexpected context (macro ignored)"},
    {ESP_UNEXPECTED_MACRO_FORMAT, "Unexpected macro format (macro ignored)"},
    {ESP_NO_CLASS_FOR_MAPPING, "Class for mapping macro not found (mapping ignored)"},
    {ESP_NO_CONTEXT_FOR_CUSTOM_CODE, "No context for custom code (custom code ignored)"},
    {ESP_TAG_CROSSES_CLASS, "Build tag context crosses class declaration"},
    {ESP_BAD_IFDEF_EXPRESSION, "Bad expression #ifdef or #ifndef"},
    {ESP_BAD_IF_EXPRESSION, "Bad expression for #if"},
    {ESP_MEMCHECK_REMOVED, "Explicit #include for memcheck.h has been removed"},
    {ESP_UNCLOSED_BLOCK, "Unclosed block scope (expecting closing brace)"},
    {ESP_UNCLOSED_CONDITIONAL, "Unclosed conditional (expecting #endif)"},
    {ESP_NO_ASSOCIATED_CLASS, "Associated class not found"},
    {ESP_ALREADY_ANALYZED, "Skipping analysis... (file already analyzed)"},
    {ESP_UNEXPECTED_IN_WIZARD, "Item unexpected in class wizard context"},
    {ESP_INCLUDE_ORDER_SENSITIVE, "Reusability Issue: object may be sensitive to include file order", kNoTopic},
    {ESP_INCLUDES_MOVED_TO_HEADER, "#include statements moved to header for relocated object", kNoTopic},
    {ESP_INCLUDE_SYNTHESIZED, "#include synthesized for relocated object", kNoTopic},
    {ESP_TEXT_TOO_LONG, "Text too long for its repository field (class not captured)"},

    {ESP_HINT_IMPLIED_INT,
        "Parsing error; probably caused by implied int function return type (right-click for message help)"},
    {ESP_HINT_OPERATOR_COMMENTS,
        "Parsing error; probably caused by comments within an operator name (right-click for message help)"},
    {ESP_HINT_MULTIPLE_FRIENDS, "Parsing error; probably caused by multiple friends (right-click for message help)"},
    {ESP_HINT_ANGLE_OPERATORS, "Parsing error; probably caused by '<' and '>' as operators in function or initializer "
                               "parameters (right-click for message help)"},
    {ESP_HINT_MULTIPLE_BODIES, "Parsing error; probably caused by multiple bodies for a single class or function "
                               "(right-click for message help)"},
    {ESP_HINT_MULTIPLE_DECLARATIONS, "Parsing error; probably caused by multiple declarations for a single class or "
                                     "function (right-click for message help)"},
    {ESP_HINT_NESTED_INITIALIZERS, "Parsing error; probably caused by initializer lists on nested class constructors "
                                   "(right-click for message help)"},
    {ESP_HINT_MISMATCHED_BRACES, "Parsing error; probably caused by mismatched braces (right-click for message help)"},
};

// The bytes of the whole array divided by those of one row, which gives 224. The library sizes its
// string table from it: 4 identification strings, 224 texts and 1 terminator make 229 entries.
inline constexpr int kMessageTextCount = sizeof kMessageTexts / sizeof kMessageTexts[0];

// The help topic of a message; 0 for none.
constexpr ULONG32 MessageTopic(const TMessageText& message)
{
    // With a topic, status 1020 gives 1020; marked `kNoTopic` it gives 0. The help builder uses
    // the result directly as a condition, both for the link and for the page, so 0 has to keep
    // meaning none.
    return message.hasTopic ? static_cast<ULONG32>(message.status) : 0;
}

// Sizes the library's help map at compile time, so it must count by the same test that
// `BuildMessageMap` fills by. The map holds this many pairs and one terminator, and a smaller
// count would leave the terminator no room. Of the 224 rows 9 are marked `kNoTopic`, which gives
// 215 and a map of 216 entries.
constexpr int CountTopics()
{
    int n = 0;
    for (const TMessageText& message : kMessageTexts)
        n += message.hasTopic ? 1 : 0;
    return n;
}

inline constexpr int kMessageTopicCount = CountTopics();

// Comparing neighbours is enough: when each status is greater than the one before it, the whole
// table rises and no status occurs twice. Gaps between codes are allowed.
constexpr bool InStatusOrder()
{
    // Starts at 1 so that row `i - 1` exists. Equal codes fail as well as falling ones: 1020 then
    // 1021 passes, while 1020 then 1020, or 1021 then 1020, ends the check with false.
    for (int i = 1; i < kMessageTextCount; ++i)
        if (kMessageTexts[i - 1].status >= kMessageTexts[i].status)
            return false;
    return true;
}

// A change in either total stops the compile of the library and of the help builder until the
// figures here follow. One more row with a topic makes them 225 and 216, and one more marked
// `kNoTopic` makes them 225 and 215. Marking a present row `kNoTopic` keeps 224 and lowers the
// second to 214.
static_assert(kMessageTextCount == 224 && kMessageTopicCount == 215, "texts and topics as the library ships them");
// A repeated status would give two texts the same string id and, with topics, two help pages the
// same file name. The order also shows outside: the library fills its tables row by row, and the
// contents page lists the codes of an area in this order.
static_assert(InStatusOrder(), "one text per status, in order");

// The areas into which the codes are grouped by hundreds, for the help's
// contents page.
struct TMessageGroup {
    // Both bounds belong to the area, so one area ends at 1019 and the next begins at 1020. They
    // need not be codes in use. The contents page prints them after the title, as in "Internal
    // (600-699)", so a change here is visible to readers of the help.
    int first;
    int last;
    // The heading on the contents page, and the area named at the top of each topic page. It is
    // plain text too, escaped when written.
    const char* title;
};

// The order here is the order of the headings on the contents page. Ranges must stay apart:
// `GroupOf` takes the first that fits, so a code inside two of them would appear under the earlier
// one alone. Gaps such as 900 to 999 are allowed as long as no row has a status there. A range
// without codes still prints its heading, with an empty list.
inline constexpr TMessageGroup kMessageGroups[] = {
    {0, 99, "General, memory, libraries, files, paths, regular expressions, child processes"},
    {600, 699, "Internal"},
    {700, 799, "Enumeration maps"},
    {800, 899, "Module"},
    {1000, 1019, "Subsystem libraries"},
    {1020, 1099, "Files, database, locks, aliases"},
    {1100, 1199, "Update protocol"},
    {1200, 1299, "DX files"},
    {1300, 1399, "Profiles"},
    {1400, 1499, "Templates"},
    {1500, 1599, "Code generation"},
    {1600, 1699, "RTF and help"},
    {1700, 1799, "Turnover"},
    {1800, 1899, "Version control"},
    {1900, 1999, "Editing"},
    {2000, 2099, "Class access and locks"},
    {2100, 2199, "Capture of generated files"},
    {2200, 2299, "Programs running together"},
    {2300, 2399, "Database records"},
    {2400, 2499, "Commands and options"},
    {2500, 2599, "Web site"},
    {3000, 3499, "Capture diagnostics"},
    {3500, 3599, "Parsing hints"},
};

// Used by both `GroupOf` and `AllGrouped`, so that the lookup and the compile-time check agree
// about the edges. For the range 1020 to 1099, the codes 1020 and 1099 are inside, and 1019 and
// 1100 are outside.
constexpr bool InGroup(int status, const TMessageGroup& group)
{
    return status >= group.first && status <= group.last;
}

// The group of a status code, or null.
constexpr const TMessageGroup* GroupOf(int status)
{
    // The loop variable must stay a reference: the address returned then points into
    // `kMessageGroups` itself and not at a copy that ends with the loop. The contents page depends
    // on this, since it compares the result with the address of the group it is listing. Status
    // 1020 fails the range 1000 to 1019 at its upper bound and is found in the next entry.
    for (const TMessageGroup& group : kMessageGroups)
        if (InGroup(status, group))
            return &group;
    // Reached for a number in a gap, such as 950. A status taken from `kMessageTexts` cannot get
    // here, because `AllGrouped` is asserted below; the help builder relies on that when it reads
    // the title of a topic page's group without testing for null.
    return nullptr;
}

// Checked without comparing addresses, which g++ does not take as a constant
// expression when the sanitizers are on.
constexpr bool AllGrouped()
{
    for (const TMessageText& message : kMessageTexts) {
        // Has to start as false for each message; declared outside the loop, one match would carry
        // over and hide a later code that has no area.
        bool grouped = false;
        // Once `grouped` is true, `||` keeps it so and skips the remaining range tests, so a later
        // range that does not fit cannot undo the match. Status 1020 turns it true at the sixth
        // entry; status 2600 would leave it false after the last and fail the whole check.
        for (const TMessageGroup& group : kMessageGroups)
            grouped = grouped || InGroup(message.status, group);
        if (!grouped)
            return false;
    }
    return true;
}

// A code in a gap would otherwise be missing from the contents page, which walks the areas and
// lists under each only the codes that belong to it. A code from a new hundred therefore needs its
// range added to `kMessageGroups` in the same change.
static_assert(AllGrouped(), "every code lies in a group");

}  // namespace errtexts
