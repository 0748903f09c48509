#include "ui/richedit.h"

#include <algorithm>

#include <QColor>
#include <QFont>
#include <QTextBlockFormat>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "ui/qt/ctrlwidget.h"
#include "ui/qt/wndqt.h"

namespace {

QTextBrowser* BrowserOf(const CWnd* control)
{
    return qobject_cast<QTextBrowser*>(AfxWidgetOf(control));
}

// A twip is a twentieth of a point; the view measures in pixels at 96 dpi.
double PixelsOfTwips(int twips)
{
    return twips * 96.0 / 1440.0;
}

// RTF measures a tab stop from the left margin; Qt from the start of each
// line, so a stop is placed from where the first line starts, which is where
// a list's columns are tabbed to. A stop at or left of that start cannot be
// reached there and is left out. (A line after a line break starts at the
// indent, so with a first-line indent its stops fall that much off.)
bool TabPositionOf(int stopTwips, int lineStartTwips, qreal& position)
{
    position = PixelsOfTwips(stopTwips - lineStartTwips);
    return stopTwips > lineStartTwips;
}

// The paragraph's indents and tab stops. RTF measures them all from the
// left margin and lets a hanging first line start left of the indent, but
// never left of the margin.
QTextBlockFormat BlockFormatOf(const TRichParagraph& paragraph)
{
    const int indent = paragraph.indentTwips > 0 ? paragraph.indentTwips : 0;
    const int firstLine = std::max(paragraph.firstLineTwips, -indent);
    QTextBlockFormat block;
    block.setLeftMargin(PixelsOfTwips(indent));
    block.setTextIndent(PixelsOfTwips(firstLine));
    QList<QTextOption::Tab> tabs;
    qreal position = 0;
    for (int stop : paragraph.tabStopsTwips)
        if (TabPositionOf(stop, indent + firstLine, position))
            tabs.append(QTextOption::Tab(position, QTextOption::LeftTab));
    block.setTabPositions(tabs);
    return block;
}

QTextCharFormat FormatOf(const TRichRun& run)
{
    QTextCharFormat format;
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    format.setFontUnderline(run.underline);
    format.setFontPointSize(run.halfPoints / 2.0);
    if (run.colour != kRichNoColour)
        format.setForeground(QColor::fromRgb(run.colour));
    return format;
}

QString TextOf(const TRichRun& run)
{
    // A line break stays inside the paragraph.
    QString text = ui::FromUtf8(run.text.c_str());
    text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
    return text;
}

}  // namespace

BOOL CRichEditCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateControl("", style, rect, parent, id);
}

DWORD CRichEditCtrl::TemplateStyle(const TResDialogItem& item) const
{
    return AfxTemplateItemStyle(item) | WS_TABSTOP | WS_BORDER | WS_VSCROLL;
}

void CRichEditCtrl::MakeWindow(const char*, DWORD, CWnd* parent)
{
    auto* browser = new QTextBrowser(AfxWidgetOf(parent));
    browser->setReadOnly(true);
    browser->setOpenLinks(false);
    AfxAttachWidget(this, browser, parent);
}

void CRichEditCtrl::SetRichText(const TRichText& text)
{
    QTextBrowser* browser = BrowserOf(this);
    if (browser == nullptr)
        return;
    auto* document = new QTextDocument(browser);
    QTextCursor cursor(document);
    bool first = true;
    for (const TRichParagraph& paragraph : text.paragraphs) {
        if (paragraph.pageBefore && !first)
            cursor.insertHtml(QStringLiteral("<hr/>"));
        const QTextBlockFormat block = BlockFormatOf(paragraph);
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        first = false;
        for (const TRichRun& run : paragraph.runs)
            cursor.insertText(TextOf(run), FormatOf(run));
    }
    browser->setDocument(document);
}

BOOL CRichEditCtrl::StreamInRtf(std::string_view rtf, std::string& error)
{
    TRichText text;
    const bool read = RtfReadRichText(rtf, text, error);
    SetRichText(text);
    return read ? TRUE : FALSE;
}

std::string CRichEditCtrl::GetPlainText() const
{
    QTextBrowser* browser = BrowserOf(this);
    if (browser == nullptr)
        return std::string();
    QString text = browser->toPlainText();
    text.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    text.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    return text.isEmpty() ? std::string() : (text + QLatin1Char('\n')).toStdString();
}
