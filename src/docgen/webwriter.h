// The page-writing object of the web update engine, and the mark-up pieces
// from which the class pages are assembled.
//
// `TWebPageWriter` is the `THTMLGenerator` of one web generation: it knows
// the generation's options, the web's path, and the classes of the web
// (those whose pages this generation wrote, those listed by an earlier one,
// and the sorted names of all). Its page writers build pages from the pieces
// below.
//
// The pieces return their mark-up as a `String` and take their texts as
// they are: they never escape. Texts of the class records are in display
// form already; a caller escapes any other outside text with `Escape`. The ID
// attributes of the pieces are the hooks of the web's style sheet and are
// written exactly so, blanks around "=" of `OpenTag` and the blank after
// most closing tags included.
#pragma once

#include <istream>
#include <map>

#include "docgen/htmlgenerator.h"
#include "kernel/pathname.h"
#include "kernel/string.h"
#include "kernel/vectors.h"

class TClassContainer;
class THTMLOptions;
class TOutputFile;

class TWebPageWriter : public THTMLGenerator {
public:
    // Class names to class types, in byte order of the names.
    using TClassTypeMap = std::map<String, int>;

    // Nothing is owned. The indent is the options' `indentSize`; `webPath`
    // is the options' web directory.
    TWebPageWriter(TSystem* system, TNewEngine* templateEngine, THTMLOptions* options);
    ~TWebPageWriter() override;

    // ---- mark-up pieces

    // "&", "<" and ">" as entities, "&" first.
    static String Escape(const String& text) { return EscapeHTML(text); }
    // "<tag> ", or "<tag ID = \"id\"> ".
    static String OpenTag(const String& tag, const String& id);
    // "</tag> ".
    static String CloseTag(const String& tag);
    static String SectionStart(const String& title);
    static String SubsectionStart(const String& title, const String& id);
    static String SectionEnd();
    // A DL opening a DT with the term, unless term and id are both empty.
    static String ListStart(const String& term, const String& id);
    static String ListItem(const String& text, const String& id);
    static String ListEnd();
    // Closed by `TableEnd`.
    static String IncludeTableStart();
    String IncludeRow(const String& name, const String& comment) const;
    String BuildTagRow(const String& tag) const;
    // Empty for an empty tag; else the label and "#if " + tag in an EM with
    // the ID `id` ("BuildTag" when empty).
    static String BuildTagText(const String& tag, const String& id);
    // Empty for an empty comment.
    static String LineComment(const String& comment);
    String Indent() const { return indentUnit; }

    static String StaticKeyword();
    static String VirtualKeyword();
    static String PureVirtualKeyword();
    static String InlineKeyword();
    static String ConstKeyword();
    static String AfxMsgKeyword();
    static String PublicKeyword();
    static String ProtectedKeyword();
    static String PrivateKeyword();

    // ---- the site: directory preparation, site pages and the class list
    //
    // The web directory holds the start page and the folders "Images" and
    // "Controls"; `webPath` ("Objects" in it once `SetUpWeb` ran) holds the
    // style sheet, the home, about and list pages, the class list file
    // "ObjectsList.dat" and one folder per class. Pages are written whole or
    // not at all (a `TOutputFile` committed at the end); a template that
    // cannot be expanded and that the user does not go on past ends the page
    // where it stood, with 0.

    // Once per generation, before the first class's pages: makes the web
    // directory absolute (an empty one fails with ESP_NO_OUTPUT_DIRECTORY),
    // checks the start page, clears "Objects" in replace mode, writes the site
    // pages, copies the site folders and, in update mode, reads the class list
    // of the earlier generation.
    int SetUpWeb();
    // The start page can be written (the web directory is made with the
    // user's consent); in replace mode over an existing web the user agreed
    // to warning 2501. An existing start page is never touched here.
    int CheckWebStart();
    // Empties `directory` when it is the "Objects" folder of a web (it holds
    // "List.htm" or "ObjectsList.dat"); always 1.
    int ClearObjectsDirectory(const TPathname& directory);
    // Empties a directory tree depth first, `directory` itself staying:
    // symbolic links are removed, never followed, other file systems and
    // hidden folders (a leading dot) are left alone, read-only entries stay.
    // A directory that cannot be listed fails with ESP_CANT_DELETE_FILE.
    int DeleteDirectoryContents(const TPathname& directory);
    int WriteStartPage();
    int WriteStyleSheet();
    int WriteHomePage();
    int WriteAboutPage();
    // Copies the files of the system directory's "Images" and "Controls"
    // into the web directory; a read-only file of the web stays.
    int CopySiteResources();
    // Update mode: the class list of the earlier generation into
    // `listedClasses` ("ObjectsList.dat", else the list inside "List.htm").
    int ReadClassListFile();
    // Reads the entries between the lines `startMarker` and `endMarker` into
    // `classes`: each line ends in the class type digit 0 to 3, the rest
    // trimmed is the name; other lines are skipped, and a name keeps its
    // first type. Lines may have any length and end in LF or CRLF.
    static void ReadClassList(std::istream& in, const char* startMarker, const char* endMarker, TClassTypeMap& classes);
    // End of the stream: the list header, the class list and the class list
    // file, the classes of earlier generations merged in.
    int WriteClassList();
    int WriteListHeader();
    // Enters every listed class not written by this generation.
    void MergeListedClasses();
    // A file that cannot be committed is shown as a warning: going on
    // answers 1, declining ESP_CANCELED; the old file stays either way.
    int WriteClassListFile();
    // The placeholder page of a base class that has no page of its own; an
    // existing page is kept.
    int WriteMissingClassPage(const String& name);
    // Enters a class whose pages are about to be written; a second entry of
    // a name is shown as warning 2500 (declining fails, going on keeps the
    // first entry).
    int RegisterClass(const String& name, int classType);
    // "_sourcefile" and "_headerfile" (both, when both are absolute paths)
    // and "_objectname".
    void SetSourceLiterals(TClassContainer& cls);
    // The anchor of a class-list item, named `anchorName` unless it is
    // empty, linking dir/file.htm into the frame "ClassWindow". The comma
    // between its HREF and TARGET attributes is part of the web's mark-up.
    static String ClassAnchor(const String& dir, const String& file, const String& text, const String& anchorName);

    // The classes whose pages this generation wrote.
    TClassTypeMap classTypes;
    THTMLOptions* options;
    TPathname webPath;
    // The classes listed by the class list of an earlier generation.
    TClassTypeMap listedClasses;
    // The names of all classes of the web, sorted, each once.
    TUniqueSortedArgv classNames;

private:
    // The options' web directory with `name` appended; `webPath` with it.
    TPathname SitePath(const char* name) const;
    TPathname ObjectsPath(const char* name) const;
    // A site page opens overwriting and making missing folders without a
    // question; both take a failure over.
    int OpenPage(TOutputFile& file);
    int ClosePage(TOutputFile& file);
    // The template `name` into the page, with "_ImageDir" set to
    // `imageDir` first unless it is null.
    int ExpandInto(TOutputFile& file, const String& name, const char* imageDir);
    // Shows `status` as a warning: 1 when the user goes on, else 0 with the
    // status recorded.
    int Warn(int status, const char* diagnostic);
    // A page of "<HTML>", the generator lines, the template and `end`.
    int WriteTemplatePage(const TPathname& path, const String& templateName, const char* imageDir, const char* end);
    String AboutOptionsBlock() const;
    int CopySiteFolder(const char* folder);
};
