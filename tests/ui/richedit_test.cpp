// The read-only rich-text control in a dialog made from a template, offscreen:
// a class document that the documentation writer made is shown with its
// formats, text the reader refuses empties the control, and the user cannot
// change the text.
#include "ui/richedit.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QWidget>

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ui/dialog.h"
#include "ui/qt/wndqt.h"

namespace {

// clang-format off
const TResDialogItem kItems[] = {
    {100, "RichEdit20A", RESDLG_CUSTOM, nullptr, 7, 7, 286, 180},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "Close", 243, 193, 50, 14},
};
// clang-format on
const TResDialog kTemplate = {9906, "Document", 0, 300, 214, kItems, std::size(kItems)};

std::string WrittenDocument()
{
    std::ifstream in(ZRVN_TEST_DATA_DIR "/docgen/classes_online.rtf", std::ios::binary);
    std::stringstream rtf;
    rtf << in.rdbuf();
    return rtf.str();
}

// Runs the dialog; `inside` sees it with its control and closes it.
int RunDocumentDialog(const std::function<void(CDialog&, CRichEditCtrl&)>& inside)
{
    CDialog dialog;
    dialog.InitModalIndirect(&kTemplate);
    AfxSetDialogHook(kTemplate.id, [&](CDialog& running) {
        auto* control = dynamic_cast<CRichEditCtrl*>(running.GetDlgItem(100));
        ASSERT_NE(control, nullptr);
        inside(running, *control);
        running.EndDialog(IDOK);
    });
    const int result = dialog.DoModal();
    AfxSetDialogHook(kTemplate.id, {});
    return result;
}

TEST(RichEditCtrlTest, AWrittenClassDocumentIsShownWithItsFormats)
{
    const int result = RunDocumentDialog([](CDialog& dialog, CRichEditCtrl& control) {
        std::string error;
        ASSERT_TRUE(control.StreamInRtf(WrittenDocument(), error)) << error;
        const std::string shown = control.GetPlainText();
        EXPECT_EQ(shown.rfind("Table of Contents\nClasses\ngeo::TCircle\nTRecord\nTStack<>\n", 0), 0u) << shown;
        EXPECT_NE(shown.find("geo::TCircle Class Overview\t\t(geo_TCircle.h)\n"), std::string::npos);
        auto* browser = qobject_cast<QTextBrowser*>(AfxWidgetOf(&control));
        ASSERT_NE(browser, nullptr);
        EXPECT_TRUE(browser->isReadOnly());
        // The headings are blue (colour 2 of the document's table) and bold.
        QTextCursor cursor(browser->document());
        cursor.movePosition(QTextCursor::NextCharacter);
        EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(0, 0, 192));
        EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
        QImage shot = AfxWidgetOf(&dialog)->grab().toImage();
        int blue = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                blue += shot.pixelColor(x, y).blue() > 150 && shot.pixelColor(x, y).red() < 80 ? 1 : 0;
        EXPECT_GT(blue, 20) << "the blue headings are drawn";
        shot.save(QString(ZRVN_TEST_BIN_DIR) + "/ui_richedit.png");
    });
    EXPECT_EQ(result, IDOK);
}

// Where, in the view's pixels, the text of `block` after its first tab
// begins.
qreal ColumnOf(const QTextBlock& block)
{
    const int at = block.text().indexOf(QLatin1Char('\t')) + 1;
    const QTextLine line = block.layout()->lineForTextPosition(at);
    return block.layout()->position().x() + line.cursorToX(at);
}

// The implementation details of a written class document are two columns
// that its tab stop lines up: each row's block has the paragraph's tab stop,
// hanging indent and margin, and every row's second column starts at the
// stop, whatever the width of its first.
TEST(RichEditCtrlTest, TheTabStopsOfAWrittenDocumentLineUpItsColumns)
{
    RunDocumentDialog([](CDialog& dialog, CRichEditCtrl& control) {
        std::string error;
        ASSERT_TRUE(control.StreamInRtf(WrittenDocument(), error)) << error;
        auto* browser = qobject_cast<QTextBrowser*>(AfxWidgetOf(&control));
        ASSERT_NE(browser, nullptr);
        QTextDocument* document = browser->document();
        document->documentLayout()->documentSize();
        QTextBlock details = document->firstBlock();
        while (details.isValid() && details.text() != QStringLiteral("Implementation Details"))
            details = details.next();
        ASSERT_TRUE(details.isValid());
        // Shows the section at the top for the picture.
        browser->verticalScrollBar()->setValue(static_cast<int>(details.layout()->position().y()));
        AfxWidgetOf(&dialog)->grab().toImage().save(QString(ZRVN_TEST_BIN_DIR) + "/ui_richedit_tabs.png");

        // 2880 twips at 96 pixels an inch; the first line hangs 2520 twips.
        constexpr qreal kStop = 192.0;
        std::vector<qreal> columns;
        for (QTextBlock row = details.next(); row.isValid() && row.text().contains(QLatin1Char('\t'));
             row = row.next()) {
            SCOPED_TRACE(row.text().toStdString());
            const QTextBlockFormat format = row.blockFormat();
            ASSERT_EQ(format.tabPositions().size(), 1);
            // Qt measures the stop from the first line's start.
            EXPECT_EQ(format.tabPositions()[0].position, kStop - 24.0);
            EXPECT_EQ(format.tabPositions()[0].type, QTextOption::LeftTab);
            EXPECT_EQ(format.leftMargin(), kStop);
            EXPECT_EQ(format.textIndent(), -168.0);
            columns.push_back(ColumnOf(row));
        }
        ASSERT_GE(columns.size(), 9u) << "Class modifier to Source includes";
        for (qreal column : columns)
            EXPECT_EQ(column, columns.front());
        // The column is the margin's: where the wrapped lines of the
        // paragraph would start.
        EXPECT_EQ(columns.front(), details.next().layout()->position().x() + kStop);
    });
}

TEST(RichEditCtrlTest, TextTheReaderRefusesEmptiesTheControl)
{
    RunDocumentDialog([](CDialog&, CRichEditCtrl& control) {
        std::string error;
        ASSERT_TRUE(control.StreamInRtf("{\\rtf1 before\\par}", error));
        EXPECT_EQ(control.GetPlainText(), "before\n");
        EXPECT_FALSE(control.StreamInRtf("{\\rtf1 unclosed", error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(control.GetPlainText(), "");
    });
}

}  // namespace
