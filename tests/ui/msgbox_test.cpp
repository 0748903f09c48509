// Message boxes offscreen: a shown box answered by clicking its buttons from
// inside its own loop, and scripted answers.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/msgbox.h"
#include "ui/winapp.h"

namespace {

// Once the box is up (the first pass of its loop), clicks its button with
// the text `button` and records what the box showed.
struct TBoxDriver {
    explicit TBoxDriver(std::string button) : button(std::move(button)) {}

    std::string button;
    std::string shownText, shownTitle;
    std::vector<std::string> buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::string defaultButton;

    void Arm()
    {
        QTimer::singleShot(0, [this]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shownText = box->text().toStdString();
            shownTitle = box->windowTitle().toStdString();
            icon = box->icon();
            if (box->defaultButton())
                defaultButton = box->defaultButton()->text().remove('&').toStdString();
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                std::string text = b->text().remove('&').toStdString();
                buttons.push_back(text);
                if (text == button)
                    chosen = b;
            }
            ASSERT_NE(chosen, nullptr) << button;
            QTest::mouseClick(chosen, Qt::LeftButton);
        });
    }
};

// A message laid out in lines by its own line ends, each line longer than
// the toolkit's own wrapping width: the box shows the lines as written, one
// screen line each.
TEST(MessageBox, ALineOfTheMessageIsNeverBrokenAgain)
{
    CWinApp app("Zorvane Test");
    const std::string text = "Your file selection contains 2 file(s) that were previously analyzed but\n"
                             "contained errors.  Fleet Intake will not reanalyze previously analyzed\n"
                             "files until you reset the results of the previous analysis.";
    int lines = 0;
    int lineHeight = 0;
    QTimer::singleShot(0, [&]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        lineHeight = label->fontMetrics().lineSpacing();
        lines = label->height() / std::max(1, lineHeight);
        for (QAbstractButton* b : box->buttons())
            QTest::mouseClick(b, Qt::LeftButton);
    });
    AfxMessageBox(text.c_str(), MB_OK);
    EXPECT_GT(lineHeight, 0);
    EXPECT_EQ(lines, 3) << "the message's lines broke again";
}

TEST(MessageBox, ShownModallyAndAnsweredByItsButtons)
{
    CWinApp app("Zorvane Test");
    struct Case {
        UINT type;
        const char* click;
        int answer;
    };
    const Case cases[] = {
        {MB_OK, "OK", IDOK},
        {MB_YESNO | MB_ICONQUESTION, "No", IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, "Cancel", IDCANCEL},
        {MB_RETRYCANCEL | MB_ICONWARNING, "Retry", IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_ICONERROR, "Ignore", IDIGNORE},
    };
    for (const Case& c : cases) {
        TBoxDriver driver(c.click);
        driver.Arm();
        EXPECT_EQ(AfxMessageBox("Replace the file?", c.type), c.answer) << c.click;
        EXPECT_EQ(driver.shownText, "Replace the file?");
        EXPECT_EQ(driver.shownTitle, "Zorvane Test");
    }
    TBoxDriver driver("Yes");
    driver.Arm();
    AfxMessageBox("Save?", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, nullptr, "Class Composer");
    std::sort(driver.buttons.begin(), driver.buttons.end());  // laid out as the style wants
    EXPECT_EQ(driver.buttons, (std::vector<std::string>{"Cancel", "No", "Yes"}));
    EXPECT_EQ(driver.defaultButton, "No");
    EXPECT_EQ(driver.icon, QMessageBox::Question);
    EXPECT_EQ(driver.shownTitle, "Class Composer");
}

// A short question under a long caption: the box is as wide as its caption
// in a title bar's bold face, with room for the title bar's icon and
// buttons, so that a window manager shows the caption whole.
TEST(MessageBox, IsWideEnoughForItsCaption)
{
    CWinApp app("Zorvane Test");
    const QString caption = "Zorvane Class Composer - Point Class";
    int width = 0;
    QTimer::singleShot(0, [&width]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        box->reject();
    });
    AfxMessageBox("Save?", MB_OK, nullptr, caption.toUtf8().constData());
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    EXPECT_GE(width, metrics.horizontalAdvance(caption) + 4 * metrics.height());
}

// The window manager is asked for a dialog's caption: a close box, and no
// button to minimise or maximise the box.
TEST(MessageBox, AsksForACaptionWithACloseBoxOnly)
{
    CWinApp app("Zorvane Test");
    Qt::WindowFlags flags;
    QTimer::singleShot(0, [&flags]() {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        flags = box->windowFlags();
        box->close();
    });
    AfxMessageBox("Save?", MB_YESNO);
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST(MessageBox, ScriptsAnswerWithoutShowing)
{
    CWinApp app("Zorvane Test");
    std::vector<std::string> asked;
    TMessageBoxScript previous = SetMessageBoxScript([&asked](const char* text, const char* caption, UINT type) {
        asked.push_back(std::string(caption) + ": " + text + " " + std::to_string(type));
        return IDYES;
    });
    EXPECT_EQ(AfxMessageBox("Delete?", MB_YESNO), IDYES);
    EXPECT_EQ(asked, std::vector<std::string>{"Zorvane Test: Delete? 4"});
    SetMessageBoxScript(previous);
}

}  // namespace

namespace {

// The hook hears each alert with its type in place of the sound, and the
// previous hook comes back when it is replaced.
TEST(MessageBeep, AHookHearsTheAlertsInsteadOfTheSound)
{
    std::vector<UINT> heard;
    TMessageBeepHook before = SetMessageBeepHook([&heard](UINT type) { heard.push_back(type); });
    EXPECT_FALSE(before);
    EXPECT_TRUE(MessageBeep(MB_ICONHAND));
    EXPECT_TRUE(MessageBeep(MB_OK));
    TMessageBeepHook mine = SetMessageBeepHook(before);
    EXPECT_TRUE(mine);
    EXPECT_EQ(heard, (std::vector<UINT>{MB_ICONHAND, MB_OK}));
    EXPECT_TRUE(MessageBeep(MB_ICONHAND));  // sounded: the hook is gone
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
