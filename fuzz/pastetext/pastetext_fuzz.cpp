// Text pasted from the desktop's clipboard into the layer's edit controls
// and into the editor kit, on Qt's offscreen platform.
//
// The first byte chooses the limit of the edit controls (0 to 63 characters,
// where 0 is the layer's default); the rest is the clipboard's text, handed
// over as libFuzzer's own bytes (read as UTF-8, as the desktop offers text).
//
// Promises: a one-line edit takes the clipboard's first line (up to a
// carriage return or a line feed) into its selection, a multi-line edit the
// whole text with each CR LF and each lone CR as a line feed, both cut at
// the room their limit leaves (never inside a character) and never past it;
// the kit's paste inserts the clipboard's text at its cursor, the rest of
// the buffer unchanged. Points the seeds reach: a line cut at its end, a
// text cut at the limit, a paste into the kit.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>

#include "editkit/kit.h"
#include "editkit/kitwindow.h"
#include "support/fuzzqt.h"
#include "support/fuzzsupport.h"
#include "ui/editctrl.h"

namespace {

TFuzzPoint lineCut("a one-line edit takes the first line");
TFuzzPoint limitCut("a paste is cut at the limit");
TFuzzPoint kitPasted("the kit pastes the text");

// The edit's text after a paste of the clipboard between "a" and "b".
QString Pasted(DWORD style, int limit)
{
    CWnd parent;
    FUZZ_CHECK(parent.Create(nullptr, "Paste", WS_POPUP, CRect(0, 0, 300, 100), nullptr, 0), "the window is made");
    CEdit edit;
    FUZZ_CHECK(edit.Create(WS_CHILD | style, CRect(0, 0, 200, 60), &parent, 100), "the edit is made");
    if (limit > 0)
        edit.LimitText(limit);
    edit.SetWindowText("ab");
    edit.SetSel(1, 1);
    edit.Paste();
    return QString::fromStdString(edit.GetWindowText());
}

void CheckEdit(DWORD style, int limit, const QString& expected)
{
    const QString text = Pasted(style, limit);
    const int room = limit > 0 ? limit - 2 : static_cast<int>(expected.size());
    QString kept = expected.left(std::max(0, room));
    if (!kept.isEmpty() && kept.size() < expected.size() && kept.back().isHighSurrogate())
        kept.chop(1);
    FUZZ_CHECK(text == "a" + kept + "b", "the paste is the text, within the limit");
    FUZZ_CHECK(limit == 0 || text.size() <= std::max(limit, 2), "never past the limit");
    limitCut.ReachIf(kept.size() < expected.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzStartQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int limit = size > 0 ? data[0] % 64 : 0;
    const std::size_t length = size > 0 ? size - 1 : 0;
    const QString clip =
        QString::fromUtf8(reinterpret_cast<const char*>(data) + (size - length), static_cast<qsizetype>(length));
    QApplication::clipboard()->setText(clip);
    const QString read = QApplication::clipboard()->text();

    const qsizetype end = read.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    lineCut.ReachIf(end >= 0);
    CheckEdit(ES_AUTOHSCROLL, limit, end >= 0 ? read.left(end) : read);
    QString lines = read;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    CheckEdit(ES_MULTILINE | ES_WANTRETURN, limit, lines);

    if (read.isEmpty())
        return 0;
    TEditKit& kit = TEditKit::Instance();
    TKitWindow window;
    window.SetText("first\nsecond\n");
    window.MoveCursor(2, 3);
    kit.SetCurrent(&window);
    FUZZ_CHECK(kit.LibFunctionExecArgs("Paste", {}) != 0, "the kit pastes");
    kit.SetCurrent(nullptr);
    FUZZ_CHECK(window.Text() == "first\nse" + read.toStdString() + "cond\n", "the text goes in at the cursor");
    kitPasted.Reach();
    return 0;
}
