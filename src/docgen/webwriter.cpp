/*
 * Builds the small HTML fragments from which the web pages are put together, and sets up and tears
 * down the writer that owns them. `OpenTag` and `CloseTag` are the base: the keyword, line comment
 * and build tag pieces wrap their text in an EM made by this pair. Start and end pieces are
 * separate calls that keep no record of what is open, so the caller must pair and nest them. Texts
 * go in unescaped, so outside text must be escaped before it gets here.
 */
#include "docgen/webwriter.h"

#include "codegen/cppoptions.h"
#include "docgen/htmloptions.h"

namespace {

// A keyword piece: the word in an EM with the ID `id`.
String Keyword(const char* word, const char* id)
{
    return TWebPageWriter::OpenTag("EM", id) + word + TWebPageWriter::CloseTag("EM");
}

// The keyword pieces, the section and list ends are the same text every
// time, and a page takes many of them: each is made once per thread (a copy
// shares its text).

}  // namespace

// `options` is read while the members are initialised, so it must not be null, and it must outlive
// the writer, which keeps the pointer.
TWebPageWriter::TWebPageWriter(TSystem* system, TNewEngine* templateEngine, THTMLOptions* options)
    : THTMLGenerator(system, templateEngine, options->indentSize), options(options), webPath(options->webDirectory)
{}

// Defaulted here and not in the header: destroying the `unique_ptr` to `TCppOptions` needs the
// complete type, which the header only declares forward.
TWebPageWriter::~TWebPageWriter() = default;

// The tag "EM" with the ID "Static" gives `<EM ID = "Static"> `; a null ID leaves the attribute
// out.
String TWebPageWriter::OpenTag(const String& tag, const String& id)
{
    // Each built in one string: a page has many of these.
    String open("<");
    open << tag;
    if (!id.IsNull())
        open << " ID = \"" << id << "\"";
    open << "> ";
    return open;
}

String TWebPageWriter::CloseTag(const String& tag)
{
    String close("</");
    close << tag << "> ";
    return close;
}

String TWebPageWriter::SectionStart(const String& title)
{
    String start("<H2> ");
    start << title << "</H2> \n<DIV>\n";
    return start;
}

String TWebPageWriter::SubsectionStart(const String& title, const String& id)
{
    String start = OpenTag("H3", id);
    start << title << "</H3> \n<DIV>\n";
    return start;
}

// Closes the one DIV that `SectionStart` and `SubsectionStart` each leave open, so it ends either
// kind.
String TWebPageWriter::SectionEnd()
{
    static thread_local const String kPiece("</DIV>\n");
    return kPiece;
}

String TWebPageWriter::ListStart(const String& term, const String& id)
{
    if (term.IsNull() && id.IsNull())
        return "<DL>\n";
    if (id.IsNull())
        return "<DL>\n<DT> " + term + "\n";
    // Also taken for a null term with an ID: the DT is then written without text, but keeps its
    // ID.
    return "<DL>\n<DT ID=\"" + id + "\"> " + term + "\n";
}

String TWebPageWriter::ListItem(const String& text, const String& id)
{
    String item("<DD");
    if (!id.IsNull())
        item << " ID=\"" << id << "\"";
    item << ">" << text << "\n";
    return item;
}

String TWebPageWriter::ListEnd()
{
    static thread_local const String kPiece("</DL>\n");
    return kPiece;
}

String TWebPageWriter::IncludeTableStart()
{
    static thread_local const String kPiece("<DIR>\n<TABLE CELLPADDING=0 BORDER=0>\n");
    return kPiece;
}

String TWebPageWriter::IncludeRow(const String& name, const String& comment) const
{
    return "<TR>\n<TD> " + name + "</TD>\n<TD>" + Indent() + LineComment(comment) + "</TD>\n</TR>\n";
}

// The cell spans both columns of an `IncludeRow`. An empty tag still gives a row, holding just the
// indent.
String TWebPageWriter::BuildTagRow(const String& tag) const
{
    return "<TR>\n<TD COLSPAN=2 ID=\"BuildTagTableCell\">" + Indent() + BuildTagText(tag, "BuildTag") +
           "</TD>\n</TR>\n";
}

String TWebPageWriter::BuildTagText(const String& tag, const String& id)
{
    if (tag.IsNull())
        return String();
    return OpenTag("EM", "BuildTagName") + "Build Tag: " + CloseTag("EM") +
           OpenTag("EM", id.IsNull() ? "BuildTag" : id) + "#if " + tag + CloseTag("EM");
}

String TWebPageWriter::LineComment(const String& comment)
{
    if (comment.IsNull())
        return String();
    return OpenTag("EM", "LineComment") + comment + CloseTag("EM");
}

String TWebPageWriter::StaticKeyword()
{
    static thread_local const String kPiece = Keyword("static ", "Static");
    return kPiece;
}

String TWebPageWriter::VirtualKeyword()
{
    static thread_local const String kPiece = Keyword("virtual ", "Virtual");
    return kPiece;
}

// Shares the ID "Virtual" with `VirtualKeyword`, so a style rule for that ID applies to both.
String TWebPageWriter::PureVirtualKeyword()
{
    static thread_local const String kPiece = Keyword("pure virtual", "Virtual");
    return kPiece;
}

String TWebPageWriter::InlineKeyword()
{
    static thread_local const String kPiece = Keyword("inline ", "Inline");
    return kPiece;
}

String TWebPageWriter::ConstKeyword()
{
    static thread_local const String kPiece = Keyword("const ", "Const");
    return kPiece;
}

String TWebPageWriter::AfxMsgKeyword()
{
    static thread_local const String kPiece = Keyword("afx_msg ", "AfxMsg");
    return kPiece;
}

String TWebPageWriter::PublicKeyword()
{
    static thread_local const String kPiece = Keyword("public", "PublicKeyword");
    return kPiece;
}

String TWebPageWriter::ProtectedKeyword()
{
    static thread_local const String kPiece = Keyword("protected", "ProtectedKeyword");
    return kPiece;
}

String TWebPageWriter::PrivateKeyword()
{
    static thread_local const String kPiece = Keyword("private", "PrivateKeyword");
    return kPiece;
}
