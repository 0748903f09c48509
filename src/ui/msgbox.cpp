#include "ui/msgbox.h"

#include <algorithm>
#include <optional>

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

#include "platform/resmodule.h"
#include "ui/qt/modalloop.h"
#include "ui/qt/wndqt.h"
#include "ui/winapp.h"

namespace {

TMessageBoxScript& Script()
{
    static TMessageBoxScript script;
    return script;
}

struct TButtonKind {
    QMessageBox::StandardButton button;
    int answer;
};

// The buttons of a box's type, in their order on the box.
std::vector<TButtonKind> Buttons(UINT type)
{
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon IconOf(UINT type)
{
    switch (type & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// A window manager cuts a caption that is longer than the box's title bar:
// the box is made as wide as its caption, in the bold face that title bars
// use, and the title bar's icon and buttons take.
void WidenForCaption(QMessageBox& box, const QString& caption)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int wanted = metrics.horizontalAdvance(caption) + 6 * metrics.height();
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
            grid->columnCount());
}

TMessageBeepHook& BeepHook()
{
    static TMessageBeepHook hook;
    return hook;
}

}  // namespace

TMessageBeepHook SetMessageBeepHook(TMessageBeepHook hook)
{
    std::swap(BeepHook(), hook);
    return hook;
}

BOOL MessageBeep(UINT type)
{
    if (BeepHook())
        BeepHook()(type);
    else
        QApplication::beep();
    return TRUE;
}

TMessageBoxScript SetMessageBoxScript(TMessageBoxScript script)
{
    std::swap(Script(), script);
    return script;
}

namespace {

// The toolkit wraps a box's text at a width of its own, so a message laid
// out in lines by its own line ends would break again in mid-sentence: the
// lines are shown as written while the longest fits the screen.
void KeepWrittenLines(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr)
        return;
    const QScreen* screen = box.screen() != nullptr ? box.screen() : QGuiApplication::primaryScreen();
    const int room = screen != nullptr ? screen->availableGeometry().width() * 3 / 4 : 0;
    int longest = 0;
    for (const QString& line : box.text().split('\n'))
        longest = std::max(longest, label->fontMetrics().horizontalAdvance(line));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (longest <= 0 || longest > room || grid == nullptr)
        return;
    // The toolkit turns wrapping on again as it sizes the box: the box is
    // made wide enough instead, so that wrapping never has to break a line.
    const int icon = box.iconPixmap().isNull() ? 0 : box.iconPixmap().width() + grid->horizontalSpacing() * 2;
    const int width = std::min(room, longest + icon + 2 * label->margin() + 24);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
        grid->columnCount());
}

}  // namespace

int AfxMessageBox(const char* text, UINT type, CWnd* owner, const char* caption)
{
    std::string title = caption ? caption : (AfxGetApp() ? AfxGetApp()->m_pszAppName : std::string());
    if (Script())
        return Script()(text ? text : "", title.c_str(), type);
    // A child of its owner's widget, so that it goes with the owner when a
    // command served inside its loop closes that window.
    TQtModal run(new QMessageBox(IconOf(type), QString::fromStdString(title), QString::fromUtf8(text ? text : ""),
        QMessageBox::NoButton, AfxOwnerWidget(owner)));
    auto* box = static_cast<QMessageBox*>(run.Get());
    KeepWrittenLines(*box);
    std::vector<TButtonKind> buttons = Buttons(type);
    for (const TButtonKind& kind : buttons)
        box->addButton(kind.button);
    std::size_t defaultIndex = (type & 0xF00) >> 8;
    if (defaultIndex < buttons.size())
        box->setDefaultButton(buttons[defaultIndex].button);
    WidenForCaption(*box, box->windowTitle());
    std::optional<int> pressed = run.Exec();
    for (const TButtonKind& kind : buttons)
        if (pressed && kind.button == *pressed)
            return kind.answer;
    // Closed without a button, or gone with its owner: the box's way out.
    for (const TButtonKind& kind : buttons)
        if (kind.answer == IDCANCEL || kind.answer == IDNO)
            return kind.answer;
    return buttons.front().answer;
}

int AfxMessageBox(UINT id, UINT type)
{
    const char* text = platform::FindString(nullptr, id);
    return AfxMessageBox(text ? text : "", type);
}
