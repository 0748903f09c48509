// A kit window over a file that is not clean text: NUL bytes, bytes that are
// not UTF-8, CR LF line ends. Opened, typed into with the keyboard (the keys
// go through the kit's key queue as the programs route them), saved with
// Ctrl+S: the file is the typed character followed by every byte it held.
// And what a user sees of a new window: code in a fixed-pitch font, at a
// size that holds lines of code.
#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <Qsci/qscilexer.h>
#include <QtTest/QTest>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "editkit/kit.h"
#include "editkit/kitwindow.h"
#include "editkit/qt/kitqt.h"
#include "editkit/qt/kitwindowqt.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

using namespace std::string_literals;

// Routes key presses through the kit's queue, as the programs' filter does.
class TKitKeyRoute : public QObject {
public:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        TEditKit& kit = TEditKit::Instance();
        if (KitProcessMessage(target, event) == 0)
            return false;
        while (kit.KeyQPressed())
            kit.ProcessKeys();
        return true;
    }
};

class KitFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch.Path().empty());
        kit.Cleanup();
        ASSERT_EQ(kit.SelectKeymap("CUA"), 1);
        qApp->installEventFilter(&route);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&route);
        kit.Cleanup();
    }

    TScratchDir scratch{"zrvn-kitfile"};
    TEditKit& kit = TEditKit::Instance();
    TKitKeyRoute route;
};

TEST_F(KitFile, TypingAndSavingKeepsEveryOtherByte)
{
    struct TCase {
        const char* name;
        std::string bytes;
    };
    const TCase cases[] = {
        {"nul.cpp", "int a;\0int b;\n\0\0tail"s},
        {"bytes.txt", "\xff\xfe\x80 \xc3( \xe2\x82 \xf0\x9f\x98\n"s},
        {"mixed.h", "\0\xff\r\nline\r\n\0\xc0\xaf\n\0"s},
        {"nul-only", "\0\0\0"s},
        {"empty", ""s},
    };
    for (const TCase& each : cases) {
        SCOPED_TRACE(each.name);
        const std::string path = scratch.At(each.name);
        WriteText(path, each.bytes);
        TKitWindow window;
        kit.SetCurrent(&window);
        ASSERT_TRUE(window.Load(path.c_str()));
        EXPECT_EQ(window.Text(), each.bytes) << "the buffer holds the file whole";
        TKitEditor* editor = KitEditorOf(&window);
        EXPECT_FALSE(editor->isModified());
        editor->show();
        editor->setFocus();
        editor->setCursorPosition(0, 0);
        QTest::keyClick(editor, Qt::Key_Q, Qt::NoModifier);
        EXPECT_TRUE(editor->isModified());
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(editor->isModified()) << "Ctrl+S saved the buffer";
        EXPECT_EQ(ReadText(path), "q" + each.bytes);
    }
}

TEST_F(KitFile, ReplacingTheTextKeepsItsNulBytesAndIsOneUndoStep)
{
    TKitWindow window;
    window.SetText("first");
    KitEditorOf(&window)->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    window.SetText("a\0b\0"s);
    EXPECT_EQ(window.Text(), "a\0b\0"s);
    KitEditorOf(&window)->undo();
    EXPECT_EQ(window.Text(), "first");
}

TEST_F(KitFile, CodeIsShownInAFixedPitchFontAtAUsableSize)
{
    const std::string path = scratch.At("shown.cpp");
    WriteText(path, "// comment\nint x;\n");
    TKitWindow window;
    ASSERT_TRUE(window.Load(path.c_str()));
    ASSERT_TRUE(window.IsColoured());
    const TKitEditor* editor = KitEditorOf(&window);
    EXPECT_TRUE(QFontInfo(editor->font()).fixedPitch());
    for (int style : {0, 1, 2, 5, 6})  // default, comments, keywords, strings
        EXPECT_TRUE(QFontInfo(editor->lexer()->font(style)).fixedPitch()) << "style " << style;

    const QFontMetrics metrics(editor->font());
    const int column = metrics.horizontalAdvance(QLatin1Char('m'));
    EXPECT_GE(editor->width(), 80 * column) << "80 columns";
    EXPECT_GE(editor->height(), 25 * metrics.lineSpacing()) << "25 lines";
    EXPECT_GE(editor->minimumSize().width(), 40 * column) << "never a clipped corner";
    EXPECT_GE(editor->minimumSize().height(), 12 * metrics.lineSpacing());
}

}  // namespace
