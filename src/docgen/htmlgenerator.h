// The base of every object that writes pages of the HTML class web (the web
// update engine's page writer and the class hierarchy): the system, the
// template generator and the indent unit they share, and the functions from
// which pages are built.
//
// - Text blocks: HTML escaping, paragraphs, preformatted blocks.
// - Names of classes: the template normal form ("TMap<2>"), the display
//   form ("TMap<>"), file-safe names and the class images.
// - Mark-up: image links, the page head and start, fixed pieces.
// - Templates: expansion of the web's templates into a page, with an error
//   heading and a warning when a template cannot be expanded.
//
// Escaping: every text from the repository or a DX file reaches a page
// escaped exactly once. The pieces here take their texts as given (callers
// pass escaped names), except where a context of its own needs more: the
// page title (escaped here), the text of the status-line script (written as
// a JavaScript string literal), the alternative text of an image (its
// double quotes written as entities) and the template name of the error
// heading (escaped here). Every page declares UTF-8 right after its
// generator line, since texts pass through as UTF-8 bytes.
//
// Failures follow the ESP protocol. Objects are used by one thread.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "kernel/esp.h"
#include "kernel/string.h"

class TGenDictionary;
class TNewEngine;
class TOutputFile;
class TPathname;
class TSystem;
class TTextBlock;

class THTMLGenerator : public virtual ESP {
public:
    // Neither object is owned. One indent step is `indentSize` times
    // "&nbsp;".
    THTMLGenerator(TSystem* system, TNewEngine* templateEngine, int indentSize);
    THTMLGenerator(TSystem* system, TNewEngine* templateEngine);
    THTMLGenerator(const THTMLGenerator&) = delete;
    THTMLGenerator& operator=(const THTMLGenerator&) = delete;
    virtual ~THTMLGenerator();

    // ---- text blocks (each line of a block read whole)

    // Replaces "&", "<" and ">" in every line with their entities. A block
    // whose stream cannot be read stays as it was (result 0).
    static int EscapeText(TTextBlock& block);
    // Escapes the block and turns it into paragraphs with the ID `id`:
    // lines "." or empty break a paragraph (several in a row make one
    // break), a tab-led line inside a paragraph starts a new line.
    static int FormatParagraphs(TTextBlock& block, const String& id);
    // Writes every line followed by "\n"; stops at a line that cannot be
    // read.
    static void WriteTextBlock(const TTextBlock& block, std::ostream& out);
    // The lines of the block escaped, as `EscapeText` would leave them in it.
    static int EscapedLines(const TTextBlock& block, std::vector<std::string>& lines);
    // The lines that `FormatParagraphs` makes of escaped lines.
    static void ParagraphLines(
        const std::vector<std::string>& lines, const String& id, std::vector<std::string>& output);
    // Writes lines as `WriteTextBlock` writes the block they were put into.
    static void WriteLines(const std::vector<std::string>& lines, std::ostream& out);
    // A PRE element (with the ID `id` unless empty) holding the block, which
    // is escaped in place first.
    static void WritePreformatted(TTextBlock& block, std::ostream& out, const String& id);
    // FormatParagraphs (in place), then WriteTextBlock.
    static void WriteParagraphs(TTextBlock& block, std::ostream& out, const String& id);

    // ---- names of classes

    // "TMap<String, TPtr<int> >" is "TMap<2>": the name up to its first "<"
    // and the number of template arguments (commas at bracket depth zero
    // outside double-quoted text, plus one). A name whose first "<" is its
    // first character or does not come before a ">" stays as it is.
    static String TemplateNormalForm(const String& name);
    // The normal form without its count: "TMap<2>" is "TMap<>"; other names
    // stay as they are.
    static String DisplayName(const String& name);
    // `DisplayName` with "&", "<" and ">" as entities.
    static String EscapedDisplayName(const String& name);
    // The text before the first "<" (the whole name without one).
    static String StripTemplateArguments(const String& name);
    // The name with every byte but "-", ".", "_", ASCII letters and the digits
    // 1 to 9 turned into "~": the name of a class's directory and files. A
    // name of dots only becomes as many "~", so that it never names a
    // folder above.
    static String FileSafeName(const String& name);
    // The class gets a folder of its own: its file-safe name is not empty.
    static int NamesAFolder(const String& name);
    // "_class0.gif", "_struct0.gif", "_union0.gif", "_fngrp0.gif" for class
    // types 0 to 3 ("1" for "0" when selected); empty for other types.
    static String ClassImageName(int classType, int selected);

    // ---- mark-up

    // "&", "<" and ">" as entities, "&" first.
    static String EscapeHTML(const String& text);
    // An IMG element, wrapped in a link into the frame "ClassWindow" when
    // `target` is not empty. The alternative text comes escaped for content;
    // its double quotes are written here as "&quot;", since it stands in an
    // attribute value.
    static String ImageLink(const String& image, const String& alt, const String& target);
    // The LINK element of the style sheet, "../" before its name for a page
    // one directory below it (`topLevel` 0).
    static String StyleSheetLink(const String& sheet, int topLevel);
    // The HEAD element: the escaped title, the status-line script of the
    // title and the style-sheet link.
    static String PageHead(const String& title, const String& sheet, int topLevel);
    // "<HTML>", the generator and charset lines, the head and the start of the
    // body with its H1 heading: `navigation` and `heading` as given, then the
    // subtitle in parentheses after an indent when it is not empty.
    String PageStart(const String& heading, const String& sheet, const String& bodyId, const String& navigation,
        const String& title, const String& subtitle, int topLevel) const;
    // The same as a `std::string`, for a writer that streams it at once.
    std::string PageStartText(const String& heading, const String& sheet, const String& bodyId,
        const String& navigation, const String& title, const String& subtitle, int topLevel) const;

    static String LineBreak();
    static String PageEnd();
    static String TableStart();
    static String TableEnd();
    static String TableRow3(const String& a, const String& b, const String& c);
    // A link into the frame "ClassWindow"; `dir` not empty makes it
    // "../dir/file".
    static String ClassLink(const String& dir, const String& file, const String& text);
    // The generator line, followed by the line that declares the page's
    // character set UTF-8.
    static String GeneratorLine();
    // A script that puts the display form of `text` in the browser's status
    // line. The text is written as a JavaScript string literal: backslash,
    // both quotes, "<" and line ends are escaped, so no text can end the
    // string or the script element.
    static String StatusScript(const String& text);
    // The pieces of the page start, appended to the page being built.
    static void AppendStatusScript(std::string& out, const String& text);
    static void AppendStyleSheetLink(std::string& out, const String& sheet, int topLevel);
    static void AppendPageHead(std::string& out, const String& title, const String& sheet, int topLevel);

    // ---- templates

    TGenDictionary* GetDictionary() const;
    // Expands the template `templateName` into the open file, its file
    // variables defined first. On failure the page gets an error heading and
    // the failure goes to `GoOnPast`: going on answers 1 (the page stays as
    // written).
    int ExpandTemplate(const char* templateName, TOutputFile& file);
    // Shows `failure` as a warning and clears it there: 1 when the user goes
    // on. Otherwise 0, with ESP_CANCELED when the user declined what was
    // shown, or with the failure itself when no message dialog is installed:
    // nothing was shown then, and the caller must still learn the reason.
    int GoOnPast(ESP& failure);
    // Sets the literals "_classid", "_dataid" and "_functionid" by page kind
    // (0, 3, 4, 5: a class's page; 1: a data item's; 2: a function's; any
    // other kind: all empty) and expands "Web Page Header (Standard)".
    int WritePageHeader(TOutputFile& file, int pageKind, const String& classId, const String& itemId);

    // ---- the web's folders and data files

    // Makes `dir` a real folder of the web before anything is written into
    // it: a symbolic link in its place is removed, never followed (as a
    // replace run removes it), and a missing folder is made with its
    // parents; anything else in its place stays. Fails with
    // ESP_CANT_CREATE_DIRECTORY. In a run's batch a missing folder waits
    // under a temporary name until the batch puts it in place; with
    // `shared` it is made as it stands, for other processes of the run to
    // write into as well.
    int MakeWebFolder(const TPathname& dir, int shared = 0);
    // Tells the user, without a question, that line `line` of the data file
    // `file` could not be read and that the run goes on without it.
    void ReportUnreadLine(const char* file, int line, const char* why);
    // The same for an entry of `file` that read but is left out; `what`
    // says which and why.
    void ReportLeftOut(const char* file, const String& what);

    const String& IndentUnit() const { return indentUnit; }
    TSystem* System() const { return system; }
    TNewEngine* TemplateEngine() const { return templateEngine; }

protected:
    String indentUnit;  // one indent step: "&nbsp;" repeated
    TSystem* system;
    TNewEngine* templateEngine;
};
