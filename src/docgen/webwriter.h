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

#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

#include "docgen/htmlgenerator.h"
#include "docgen/webrecords.h"
#include "kernel/pathname.h"
#include "kernel/string.h"
#include "kernel/vectors.h"
#include "platform/workshare.h"

class TCppOptions;
class THTMLOptions;
class TOutputFile;

// The class type of a function group, which has no hierarchy chart.
inline constexpr int kFunctionGroup = 3;

// True when the block holds any text: a page shows only what is there.
inline bool Present(const TTextBlock& block)
{
    return block.Length() > 0;
}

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
    // `text`, the indent and the entry's comment as a definition item with
    // the ID `id`, followed by the entry's build tag as one with `tagId`.
    String EntryItems(const TEntryContainer& entry, const String& text, const String& id, const String& tagId) const;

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
    // of the earlier generation. With `objectsNow` a missing "Objects" is
    // made as it stands, not under a temporary name put in place with the
    // set-up, so that other processes of the run may write their class
    // folders into it while the set-up is put in place.
    int SetUpWeb(int objectsNow = 0);
    // The first step of the set-up, all that a worker of a large run needs:
    // the web directory made absolute and `webPath` its "Objects" folder.
    int LocateWeb();
    // The start page can be written (the web directory is made with the
    // user's consent); in replace mode over an existing web the user agreed
    // to warning 2501, asked with no temporary file beside the start page.
    // An existing start page is never touched here.
    int CheckWebStart();
    // Empties `directory` when it is the "Objects" folder of a web (it holds
    // "List.htm" or "ObjectsList.dat"); always 1.
    int ClearObjectsDirectory(const TPathname& directory);
    // Empties a directory tree depth first, `directory` itself staying:
    // symbolic links are removed, never followed, other file systems and
    // hidden folders (a leading dot) are left alone, read-only entries stay.
    // A directory that cannot be listed fails with ESP_CANT_DELETE_FILE.
    int DeleteDirectoryContents(const TPathname& directory);
    // The first way of `DeleteDirectoryContents`: what goes is moved into a
    // new folder beside `path` (open as `fd`, on `device`), removed by a
    // thread of its own while the run goes on (see `SetRemovalPolicy`). 0
    // when nothing could be moved aside; the contents are then as they
    // were.
    int MoveContentsAside(int fd, const std::string& path, dev_t device);
    // When the folders aside are removed: by default the end of the writer
    // hands them to a process of its own, which holds a shared lock (flock)
    // on the folder of the folders aside until it is done
    // (`kRemovalHandedOff`); for tests, a thread removes them while the run
    // goes on and the writer's end waits for it (`kRemovalAwaited`), or
    // stops it and hands off what is left (`kRemovalStoppedAndHandedOff`).
    enum { kRemovalHandedOff = 0, kRemovalAwaited = 1, kRemovalStoppedAndHandedOff = 2 };
    // In a worker of a replace run, once the run's process has set the web
    // up: the pages that come out as the old web had them take their old
    // files back from where the clearing moved them (as the run's process
    // does from its clearing on), instead of being written anew.
    void ReuseOldWeb();
    static void SetRemovalPolicy(int policy);
    int WriteStartPage();
    int WriteStyleSheet();
    int WriteHomePage();
    int WriteAboutPage();
    // Copies the files of the system directory's "Images" and "Controls"
    // into the web directory; a read-only file of the web stays.
    int CopySiteResources();
    // Update mode: the class list of the earlier generation into
    // `listedClasses` ("ObjectsList.dat", else the list inside "List.htm");
    // a line that does not read is reported with its number and left out.
    int ReadClassListFile();
    // Reads the entries between the lines `startMarker` and `endMarker` into
    // `classes`: each line is the name in double quotes (C escapes, as
    // `SceQuoteString` writes it), blanks and the class type digit 0 to 3;
    // a line of an earlier version without the quotes ends in the digit,
    // the rest trimmed is the name. Other lines are skipped (the numbers of
    // those that are not blank, counted from 1 at the stream's start, go to
    // `unreadLines` when given), and a name keeps its first type. Lines may
    // have any length and end in LF or CRLF.
    static void ReadClassList(std::istream& in, const char* startMarker, const char* endMarker, TClassTypeMap& classes,
        std::vector<int>* unreadLines = nullptr);
    // With `listedNeedPages`: leaves out, and reports, every listed class
    // whose overview page is not in the web (a damaged list would link
    // pages that no run wrote). The look for the pages starts as the list is
    // read (`LookForListedPages`) and goes on beside the class's pages; the
    // classes are dropped when the list is written.
    void LookForListedPages(const char* file);
    void DropListedClassesWithoutPages();
    // End of the stream: the list header, the class list and the class list
    // file, the classes of earlier generations merged in.
    int WriteClassList();
    int WriteListHeader();
    // Enters every listed class not written by this generation.
    void MergeListedClasses();
    // A file that cannot be committed is shown as a warning: going on
    // answers 1, declining ESP_CANCELED; the old file stays either way.
    int WriteClassListFile();
    int WriteClassListFile(const std::vector<TClassTypeMap::const_iterator>& classes);
    // The classes of `classTypes` in the order of the lists: as the suite
    // sorts names (`SceCompareNames`).
    std::vector<TClassTypeMap::const_iterator> ListOrder() const;
    // The placeholder page of a base class that has no page of its own; an
    // existing page is kept. In a run with workers the placeholders wait
    // (see `placeholders`).
    int WriteMissingClassPage(const String& name);
    // When the placeholder pages are written. A placeholder shares its folder
    // with the class of that name, which may be another worker's, and with
    // the placeholders that other classes of the same base ask for: so in a
    // run with workers the run's process keeps them, in class order, until
    // every worker's pages are in place (`TakeLaterPlaceholders`), and a
    // worker leaves them to it. Written then, a placeholder is kept out by
    // a page of its class wherever that class stands in the stream, as it
    // is replaced by it in a run without workers.
    enum { PlaceholdersNow = 0, PlaceholdersLater = 1, PlaceholdersElsewhere = 2 };
    int placeholders = PlaceholdersNow;
    // The placeholders kept so far, in order; from now on they are written
    // at once.
    std::vector<String> TakeLaterPlaceholders();
    // Enters a class whose pages are about to be written; a second entry of
    // a name is shown as warning 2500 (declining fails, going on keeps the
    // first entry).
    int RegisterClass(const String& name, int classType);
    // A class whose pages a worker of the run wrote: entered, the writer's
    // literals left as writing its pages here would leave them, and the
    // placeholders of its bases kept.
    void EnterWrittenClass(TClassContainer& cls);
    // "_sourcefile" and "_headerfile" (both, when both are absolute paths)
    // and "_objectname".
    void SetSourceLiterals(TClassContainer& cls);
    // The anchor of a class-list item, named `anchorName` unless it is
    // empty, linking dir/file.htm into the frame "ClassWindow". The comma
    // between its HREF and TARGET attributes is part of the web's mark-up.
    static String ClassAnchor(const String& dir, const String& file, const String& text, const String& anchorName);

    // ---- the class pages
    //
    // Every class gets the folder `webPath` + FileSafeName(name) holding its
    // overview page "Main.htm" and its item pages. The writers below return
    // 1 or 0 with the reason in this object's status. A page that fails
    // half-way is discarded, so that a good page of an earlier generation
    // stays; a template that cannot be expanded and that the user does not go
    // on past ends its page where it stood, with the error heading.
    //
    // Names given as stored in the records (class, data item, function, base
    // and include names, the file names) are escaped here once; the texts the
    // records hold escaped are written as they stand.

    // The page kinds of a class folder.
    enum { PageClass = 0, PageData = 1, PageFunction = 2, PageCustomCode = 3, PageHistory = 4, PageSampleCode = 5 };

    // Writes "Main.htm" of the class, section by section; the sections write
    // the item pages. Sets `cls.pageDir`.
    int WriteClassPage(TClassContainer& cls);
    // Empties the template literal "_cid".
    void ClearCidLiteral(TClassContainer& cls);

    // Sections of the overview page.
    int WriteHeaderFileName(TClassContainer& cls, TOutputFile& file);
    int WriteOverview(TClassContainer& cls, std::ostream& os);
    void WriteTemplateParameters(TClassContainer& cls, std::ostream& os);
    int WriteDerivedFrom(TClassContainer& cls, std::ostream& os);
    int WriteDataItems(TClassContainer& cls, std::ostream& os);
    int WriteDataList(TClassContainer& cls, TOwnedList<TDataContainer>& list, std::ostream& os);
    int WriteFunctions(TClassContainer& cls, std::ostream& os);
    int WriteFunctionList(TClassContainer& cls, TOwnedList<TFunctionContainer>& list, std::ostream& os, int global);
    void WriteFriends(TClassContainer& cls, TOutputFile& file);
    int WriteCustomCode(TClassContainer& cls, std::ostream& os);
    int WriteImplementationDetails(TClassContainer& cls, std::ostream& os);

    // The item pages.
    int WriteFunctionPage(TClassContainer& cls, TFunctionContainer& fn, int global);
    int WriteDataPage(TClassContainer& cls, TDataContainer& data, int global);
    // `className` is shown as given, escaped.
    int WriteCustomCodePage(
        TClassContainer& cls, const String& className, const String& pageName, TTextBlock& text, const String& title);
    int WriteHistoryPage(TClassContainer& cls);
    int WriteSampleCodePage(TClassContainer& cls);

    // The entries of `fn.messages` of the class's framework (MFC when `mfc`
    // is set, else OWL) as definition items, each linked to the handler's
    // page when `link` is set.
    void AppendMessageEntries(TFunctionContainer& fn, int mfc, int link, String& out) const;
    // `entry` with every "*" replaced by `handler`.
    static String SubstituteHandler(const String& entry, const String& handler);
    void WriteFunctionDetails(TClassContainer& cls, TFunctionContainer& fn, std::ostream& os) const;
    static void WriteItemImplementationDetails(TItemContainer& item, std::ostream& os);
    // The section that ends every item page: links to the overview page, the
    // chart, the shown bases and the history.
    String SeeAlso(TClassContainer& cls, int pageKind, int isFunctionGroup) const;
    // "<CODE ID=\"Declaration\"> " + text + "</CODE>".
    static String DeclarationCode(const String& text);
    // The file of an item page: the anchor in file-safe form, with ".htm".
    static String ItemPageName(const String& anchor) { return FileSafeName(anchor) + ".htm"; }
    // "None" emphasised, with a line feed.
    static String NoneText();

    // The classes whose pages this generation wrote.
    TClassTypeMap classTypes;
    THTMLOptions* options;
    TPathname webPath;
    // The classes listed by the class list of an earlier generation.
    TClassTypeMap listedClasses;
    // The update engine sets it: an earlier generation listed only classes
    // whose pages it wrote, so a listed class without them comes from a
    // damaged list. Left 0, the list is taken as it reads.
    int listedNeedPages = 0;
    // The most threads that look for the listed pages at once.
    static constexpr unsigned kMostPageLookers = 4;

private:
    // The listed classes' overview pages, looked for from the folder of the
    // class folders (a walk of two names rather than of the whole path) on
    // threads of their own, beside the class's pages: a list names thousands
    // of classes, and each look is a system call. Starting a thread costs the
    // run's thread about as much as a few hundred looks, so a thread is
    // started per this many pages, up to `kMostPageLookers`. Looker t takes the pages t,
    // t + n, t + 2n, ...
    struct TPageLook {
        static constexpr size_t kPagesPerLooker = 2048;
        std::string file;  // the list, for the reports
        std::vector<std::string> pages;
        std::vector<char> found;
        int objects = -1;  // the folder of the class folders
        size_t lookers = 1;
        std::vector<TJobThread> threads;
        bool finished = false;

        void Look(size_t first);
        // Starts the lookers.
        void Start();
        // Waits for the lookers; the shares of lookers that could not be
        // started are looked at here. Once.
        void Finish();
        ~TPageLook();
    };
    // The look under way, if any.
    std::unique_ptr<TPageLook> pageLook;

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
    // ---- the frame of a class folder's pages

    // The path of the page `fileName` in the class folder.
    int ClassFolderPath(const TClassContainer& cls, const String& fileName, TPathname& path);
    // Opens a page of the class folder, overwriting; `makeFolder` creates a
    // missing folder, else a missing one fails.
    int OpenClassFolderPage(TOutputFile& file, int makeFolder);
    // The page start: the navigation images and the heading in the H1.
    std::string ClassFolderPageStart(
        const TClassContainer& cls, int pageKind, const String& heading, const String& title) const;
    // The page header template for the kind, with the ids in decimal.
    int WriteClassPageHeader(TOutputFile& file, const TClassContainer& cls, int pageKind, ULONG32 itemId);
    // The footer template, "_cid" emptied when `clearCid`, the page end, and
    // the commit.
    int FinishClassFolderPage(TOutputFile& file, TClassContainer& cls, int clearCid);
    // Deletes what the page got so far; 0.
    static int DiscardPage(TOutputFile& file);
    // The sections of the overview page in turn.
    int WriteClassSections(TClassContainer& cls, TOutputFile& file);
    // The parts of an item page that differ between its kinds.
    struct TItemPage {
        String fileName;
        int pageKind;
        ULONG32 itemId;
        String heading;  // as written
        String title;    // escaped by the page start
        int makeFolder;
        String beforeHeader;  // written between the page start and the page header
    };
    // An item page: opened, its start, the page header, `body` writing the
    // rest, See Also, the footer.
    int WriteItemPage(TClassContainer& cls, const TItemPage& page, const std::function<void(std::ostream&)>& body);

    // ---- the function sections and implementation details

    // The C++ generator options of the project profile, else the user
    // profile; `found` 0 when the system has neither. During a read-once run
    // (`TReadOnceRun`), in which the profile's file is looked at once, they
    // are loaded once per run and profile, not once per class. The options
    // stay this object's.
    int LoadCppOptions(const TCppOptions*& cppOptions, int& found);
    // The class's header or source path by the generator's naming rule.
    int GeneratedFileName(const TClassContainer& cls, const TCppOptions& cppOptions, int kind, TPathname& out);
    // The "File(s)" entry of the implementation details; `found` 0 when
    // there are no generator options (the section then ends).
    int WriteFileNames(TClassContainer& cls, std::ostream& os, int& found);
    // An include list as a table entry.
    String IncludeEntry(const char* label, const TOwnedList<TEntryContainer>& list, int stdAfx) const;
    // The base is shown by the access filters.
    int BaseShown(const TBaseClassContainer& base) const;

    int CopySiteFolder(const char* folder);
    int CopySiteFile(TPathname& from, TPathname& to);

    std::vector<String> laterPlaceholders;
    // The options `LoadCppOptions` answers, the run and the profile they
    // were loaded in.
    class TRemoval;
    // The removal of what the last clearing moved aside, while it runs
    // (shared only so that its type can stay in its source).
    std::shared_ptr<TRemoval> removal;
    std::unique_ptr<TCppOptions> cppOptionsMemo;
    unsigned long cppOptionsRun = 0;
    const void* cppOptionsProfile = nullptr;
};
