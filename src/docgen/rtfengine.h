// The RTF documentation tool: one RTF document for a list of classes.
//
// `TRTFEngine` is a batch engine (`TAbsEngine`) and an RTF writer
// (`TRTFGeneratorBase`). For the online target it writes WinHelp source: a
// document with topic footnotes ($ title, # context string, K keywords, +
// browse sequence), jump links and a page break after each topic, followed by
// a help project (".hpj") made from a template of the catalogue. For the
// printed target it writes the same content without those WinHelp
// constructs, under the word processor's extension ".doc".
//
// The help compiler and the word processor are commands of the options: the
// option's words with "%s" replaced by the file's path, or the path added as
// one more word. They are started by argument vector, so a path with blanks
// stays one argument. Without a help compiler the help project is still
// written; the user is told once that no help file was made, and none is
// shown.
//
// The document holds the contents topic (the lists of classes by kind, or
// nothing for a list of one class), one topic per class with its sections,
// one topic per data item and per member function, and the about topic.
//
// A run replaces the base engine's class loop: the first failure ends it.
// The document is written through `TOutputFile`, so a run that fails (a
// class locked by another user, a cancel, a repository or template failure)
// leaves the previous document exactly as it was and writes no help project;
// no class row stays locked after a run. A run without an output name fails
// before anything is written.
//
// Each engine serves one run: construct it, call `Run`, destroy it.
#pragma once

#include <memory>

#include "docgen/rtfoptions.h"
#include "docgen/rtfwriter.h"
#include "kernel/outputfile.h"
#include "kernel/pathname.h"
#include "kernel/string.h"
#include "model/absengine.h"
#include "model/enums.h"

class TCppOptions;
class TFmtBuf;
class TMemberRecordVector;
class TDataRecordVector;
struct TMemberDataRecord;
struct TMemberRecord;
struct TDataRecord;

class TRTFEngine : public TAbsEngine, public TRTFGeneratorBase {
public:
    TRTFEngine(TZorvaneDatabase* database, TRTFOptions* options, TStatusDialog* statusDialog, short flags);
    ~TRTFEngine() override;

    // 1 when the run ended without a recorded failure, else 0 with the
    // failure in the engine's status.
    int Run(TClassRefList* list) override;
    // A given title replaces the help title; null keeps a title that is set,
    // else takes the only class's qualified name for a list of one class, or
    // "Zorvane Classes".
    void SetHelpTitle(const char* title);
    const String& GetHelpTitle() const { return helpTitle; }

    // The paths of the run's files (set by `Run`).
    const TPathname& DocumentPath() const { return documentFile; }
    const TPathname& HelpProjectPath() const { return helpProjectFile; }
    const TPathname& HelpFilePath() const { return helpFile; }

protected:
    // Never called: the run has its own loop. Fails with 666.
    int ProcessClass() override;

    // Steps of a run.
    int GenerateRTF();
    int GenerateHPJ();
    // Runs the help compiler on the help project, in the project's folder,
    // and waits for it; a previous help file is deleted first.
    int GenerateHLP();
    // Shows the help file's contents through the system's help engine.
    int InvokeWinHelp();
    // Starts the word processor on the document without waiting for it.
    int InvokeWordProcessor();
    int GenProlog();
    int GenEpilog();

    // Text operations.
    int GenText(ULONG32 textId);
    int GenTextRaw(ULONG32 textId, int formatted, int tabWidth);
    int GenTextRaw(String& line, int formatted, int tabWidth);
    // The lines of a text file as formatted text; a file that is not a
    // regular file, is longer than 4 MiB or holds a NUL byte fails.
    int GenTextFromFile(const char* path);
    int GenTextFromTemplate(const char* templateName);
    int GenTextSection(const char* heading, ULONG32 textId);
    int GenCode(const char* heading, ULONG32 textId, int braces);

    // Paragraph styles.
    void Title(const char* text);
    void Heading(const char* text, int element);
    void Subheading(const char* text, int element);
    void Normal();
    void Italic(const char* text);
    void Code(int tabs);
    void SetDocFont(int element);
    void EndTopic();

    int IsOnlineTarget() const { return rtfOptions != nullptr && rtfOptions->onlineTarget; }
    int IsQuickDoc() const;
    int AccessOk(ACCESS access, int isGlobal) const;
    int LoadCppOptions();

    // Topics.
    int GenContents();
    int GenClassList(const char* heading, CLASSTYPE type);
    int GenClasses();
    int GenClass();
    int GenClassPageTitle();
    int GenBaseSection(const char* heading, ULONG32 listId, int sorted, int linkable);
    int GenDataList(TDataRecordVector& rows, int global, int& count);
    int GenFunctionList(TMemberRecordVector& members, FNCATEGORY category);
    int GenCustomCode();
    int GenCustomCodeItem(ULONG32 textId, int stringId, int& first);
    int GenDetails();
    int GenIncludeList(const char* label, ULONG32 firstId);
    int GenLabelValue(const char* label, const char* value);
    int GenBoolOption(int value, const char* label);
    int GenOptions();
    int GenData(TMemberDataRecord& item, unsigned short sequence, int global);
    int GenFunction(TMemberRecord& member, unsigned short sequence);
    int GenSequence(unsigned short sequence);
    int GenAboutDoc();
    int GenAboutDocLink();

    // Context strings and declarations.
    void FmtContext(const TClassRecord& cls, TFmtBuf& out);
    void FmtContext(const TMemberRecord& member, TFmtBuf& out);
    void FmtContext(const TDataRecord& item, TFmtBuf& out);
    void FmtData(const TMemberDataRecord& item, TFmtBuf& out, int noComment);
    int FmtFunction(const TMemberRecord& member, TFmtBuf& out, int shortForm);
    String FmtReturnType(const TMemberRecord& member);
    String ScopePrefix(int global);

private:
    // The class being documented is not a function group.
    int IsClassLike();
    // The sections of a class topic after its title.
    int GenClassSections(TMemberRecordVector& members, TDataRecordVector& memberData, TDataRecordVector& globalData);
    // The data and function topics that follow a class topic.
    int GenItemTopics(TMemberRecordVector& members, TDataRecordVector& memberData, TDataRecordVector& globalData);
    // The class topic's footnotes.
    int GenClassFootnotes();
    // A topic's `K` footnotes for its name and, when it differs, its full name.
    void GenNameKeywords(const char* name, const char* fullName);
    // A bold name: online a jump link to `target`, printed the trimmed name.
    void GenBoldName(const char* name, const char* target);
    // Writes a list row's name as a link when its class is in the run's list
    // with the edit mark, else as text.
    void GenLinkedName(const char* name);
    // The run's class list entry for a list row's name, or -1.
    int FindListedClass(const char* name) const;
    // "None." in italics, then `\par`.
    void GenNone();
    // Takes the repository's failure over (a generic failure when it has none).
    int RepositoryFailure();
    // The help build of the online target: help project, help file, viewer.
    void BuildHelp();

    TRTFOptions* rtfOptions;
    std::unique_ptr<TCppOptions> cppOptions;
    TPathname helpProjectFile;
    TOutputFile documentFile{nullptr};
    TPathname helpFile;
    String helpTitle;
    TPathname aboutBitmap;
    String aboutTopicId;
    TClassRefList* classList = nullptr;
};
