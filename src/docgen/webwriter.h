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

#include <map>

#include "docgen/htmlgenerator.h"
#include "kernel/pathname.h"
#include "kernel/string.h"
#include "kernel/vectors.h"

class THTMLOptions;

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

    // The classes whose pages this generation wrote.
    TClassTypeMap classTypes;
    THTMLOptions* options;
    TPathname webPath;
    // The classes listed by the class list of an earlier generation.
    TClassTypeMap listedClasses;
    // The names of all classes of the web, sorted, each once.
    TUniqueSortedArgv classNames;
};
