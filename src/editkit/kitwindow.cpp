/*
 * Wraps a QScintilla widget as a window holding one text buffer, and moves bytes between that
 * buffer and files. Text goes in and out by explicit length, so NUL bytes survive a load and a
 * save. The methods fetch the widget through KitEditorOf when they need it and keep no copy of the
 * text; the window itself stores just names and handlers. The constructor attaches the widget and
 * then registers with TEditKit, the destructor unregisters, and in between the widget's signals
 * carry changes to the modified handler and the kit. Lines and columns are 1-based at this
 * interface but 0-based in Scintilla, so methods that take or return them convert.
 */
#include "editkit/kitwindow.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciprinter.h>

#include "editkit/kit.h"
#include "editkit/qt/kitwindowqt.h"
#include "platform/atomicfile.h"
#include "platform/fileio.h"
#include "ui/qt/wndqt.h"

// The file is opened before `bytes` is cleared: a failed open leaves the caller's string as it
// was, while a read error midway leaves the part read so far.
bool KitReadWholeFile(const char* path, std::string& bytes)
{
    const int fd = SceOpenRegularFile(path);
    if (fd < 0)
        return false;
    bytes.clear();
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        // A signal may interrupt the read before any byte arrives; that is no error, so the read
        // is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // close() may overwrite errno, so the read's own error is put back for the caller.
            const int error = errno;
            close(fd);
            errno = error;
            return false;
        }
        // Only 0 means the end of the file; a short read does not. A file of 100000 bytes usually
        // takes three reads: 65536, 34464 and 0.
        if (got == 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    close(fd);
    return true;
}

void TKitEditor::focusInEvent(QFocusEvent* event)
{
    TEditKit::Instance().SetCurrent(window);
    QsciScintilla::focusInEvent(event);
}

void TKitEditor::contextMenuEvent(QContextMenuEvent* event)
{
    // Mapped to the text area, whose coordinates MoveCursorToPoint also expects, so a handler can
    // pass its point straight on.
    const QPoint at = viewport()->mapFromGlobal(event->globalPos());
    if (window != nullptr && window->RunContextMenuHandler(CPoint(at.x(), at.y()))) {
        // Accepting keeps Qt from offering the event to the parent widget; returning here skips
        // the editor's own menu.
        event->accept();
        return;
    }
    QsciScintilla::contextMenuEvent(event);
}

TKitEditor* KitEditorOf(const TKitWindow* window)
{
    // The cast is unchecked. It holds because the constructor attaches a TKitEditor to every kit
    // window.
    return static_cast<TKitEditor*>(AfxWidgetOf(window));
}

TKitWindow* KitWindowOf(const QObject* object)
{
    for (; object != nullptr; object = object->parent()) {
        // Tested before the window check below, so an editor that is itself top-level is still
        // found. The widget with the focus may be a child of the editor, hence the walk upwards.
        if (auto* editor = dynamic_cast<const TKitEditor*>(object))
            return editor->Window();
        // A window of its own with the editor as its parent (the kit's
        // prompt, a menu) is no part of the editor: the keys typed there are
        // the prompt's.
        if (object->isWidgetType() && static_cast<const QWidget*>(object)->isWindow())
            return nullptr;
    }
    return nullptr;
}

namespace {

// Code is shown in a fixed-pitch font, so that columns line up: the
// system's, or, where that name finds no such font (the platform's font
// database may not know the "monospace" alias), the first installed one.
QFont CodeFont()
{
    // The search through the font families runs on the first call alone; later calls copy the
    // stored result.
    static const QFont font = [] {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setStyleHint(QFont::TypeWriter);
        // QFontInfo describes the font that Qt really matched, while QFont just repeats what was
        // asked for.
        if (QFontInfo(fixed).fixedPitch())
            return fixed;
        for (const QString& family : QFontDatabase::families())
            if (QFontDatabase::isFixedPitch(family)) {
                fixed.setFamily(family);
                break;
            }
        // With no fixed-pitch family installed, the system's font is used as it is.
        return fixed;
    }();
    return font;
}

// A window opens 80 columns by 25 lines wide and never shrinks below half of
// that: the host frame sizes a new child from its content.
constexpr int kColumns = 80, kLines = 25;

}  // namespace

TKitWindow::TKitWindow()
{
    auto* editor = new TKitEditor(this);
    editor->setUtf8(true);
    editor->setEolMode(QsciScintilla::EolUnix);
    editor->setMarginLineNumbers(0, false);
    // Margin 1 has a width by default; zero hides it.
    editor->setMarginWidth(1, 0);
    editor->setFont(CodeFont());
    const QFontMetrics metrics(CodeFont());
    const QSize text(metrics.horizontalAdvance(QLatin1Char('m')) * kColumns, metrics.lineSpacing() * kLines);
    editor->setMinimumSize(text / 2);
    editor->resize(text);
    // The editor is also the context object, so the connection ends with it and the captured
    // `this` is not called through a deleted editor.
    QObject::connect(editor, &QsciScintilla::modificationChanged, editor, [this](bool modified) {
        if (modifiedHandler)
            modifiedHandler(modified);
        TEditKit::Instance().NotifyBufferChange(this);
    });
    QObject::connect(editor, &QsciScintillaBase::SCN_MODIFIED, editor,
        [editor](int position, int type, const char*, int, int, int, int, int, int, int) {
            // SCN_MODIFIED also reports changes of style. Without this test, colouring the text
            // would move the last edit position.
            if (type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT))
                editor->SetLastEdit(position);
        });
    // Attached before AddWindow, so KitEditorOf already works for this window when the kit
    // receives it.
    AfxAttachWidget(this, editor, nullptr);
    TEditKit::Instance().AddWindow(this);
}

TKitWindow::~TKitWindow()
{
    TEditKit::Instance().RemoveWindow(this);
}

void TKitWindow::PostNcDestroy()
{
    // No member may be touched after this.
    delete this;
}

bool TKitWindow::Load(const char* path)
{
    std::string bytes;
    // The whole file is read into a local string first, so a failure at any point comes before the
    // buffer is changed.
    if (path == nullptr || !KitReadWholeFile(path, bytes))
        return false;
    SetText(bytes);
    // This must follow SetText, which records an undo step of its own; otherwise undoing would
    // bring back the text from before the load.
    KitEditorOf(this)->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    KitEditorOf(this)->setModified(false);
    SetFileName(path);
    return true;
}

bool TKitWindow::Save()
{
    // On this early return neither the modified state nor the saved handler is touched here; both
    // are left to the host that took the buffer.
    if (TEditKit::Instance().PrepareToSave(this))
        return true;
    if (fileName.empty()) {
        errno = ENOENT;
        return false;
    }
    const std::string bytes = Text();
    if (!TAtomicFile::Replace(fileName.c_str(), bytes.data(), bytes.size()))
        return false;
    // Reached only after a successful write, so a failed one leaves the buffer marked modified.
    // The change of state is signalled at once, so modifiedHandler runs before savedHandler.
    KitEditorOf(this)->setModified(false);
    if (savedHandler)
        savedHandler();
    return true;
}

bool TKitWindow::SaveAs(const char* path)
{
    if (path == nullptr || *path == '\0') {
        errno = EINVAL;
        return false;
    }
    const std::string bytes = Text();
    if (!TAtomicFile::Replace(path, bytes.data(), bytes.size()))
        return false;
    // The new name is taken only once the file is written. After a failure the buffer still
    // belongs to its old file, and the next Save goes there.
    SetFileName(path);
    KitEditorOf(this)->setModified(false);
    if (savedHandler)
        savedHandler();
    return true;
}

std::string TKitWindow::Text()
{
    TKitEditor* editor = KitEditorOf(this);
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // SCI_GETTEXT ends its output with a NUL, which needs one byte more than the text. For 5 bytes
    // of text it fills 6, and the resize below drops the last.
    std::string bytes(static_cast<std::size_t>(length) + 1, '\0');
    editor->SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(length + 1), bytes.data());
    bytes.resize(static_cast<std::size_t>(length));
    return bytes;
}

void TKitWindow::SetText(const std::string& text)
{
    // By length, not as a C string: a file's NUL bytes and everything after
    // them stay in the buffer. One undo step, as a replacement of the whole.
    TKitEditor* editor = KitEditorOf(this);
    editor->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    editor->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.data());
    editor->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
}

namespace {

// The styles of the kit's colours: above the predefined styles (32 to 39).
constexpr int kFirstColourStyle = 40;
// TKitColour indexes the table below, so its order and count must match the enum. The colours
// occupy styles 40 to 44.
constexpr int kColourCount = 5;
// Text, comments and alternates 5, 6 and 9, as 0xBBGGRR.
constexpr long kColourValues[kColourCount] = {0x000000, 0x008000, 0x0000C0, 0x0060B0, 0xC00000};

long LineStart(TKitEditor* editor, int line)
{
    return editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line - 1));
}

}  // namespace

int TKitWindow::LineCount()
{
    // Scintilla counts the line after a final line break too: an empty buffer has 1 line, "a\n"
    // has 2.
    return static_cast<int>(KitEditorOf(this)->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
}

std::string TKitWindow::LineText(int line)
{
    TKitEditor* editor = KitEditorOf(this);
    if (line < 1 || line > LineCount())
        return {};
    const long start = LineStart(editor, line);
    const long end =
        editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line - 1));
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(end - start));
    // Fetched byte by byte, so a character of two UTF-8 bytes takes two turns and comes out whole.
    for (long at = start; at < end; ++at)
        bytes += static_cast<char>(editor->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, at));
    return bytes;
}

int TKitWindow::CursorLine()
{
    TKitEditor* editor = KitEditorOf(this);
    const long position = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    return static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position)) + 1;
}

int TKitWindow::CursorColumn()
{
    int line = 0, index = 0;
    KitEditorOf(this)->getCursorPosition(&line, &index);
    // The index counts characters, not bytes: just after a leading "é" it is 1, so the column is
    // 2.
    return index + 1;
}

void TKitWindow::MoveCursor(int line, int column)
{
    TKitEditor* editor = KitEditorOf(this);
    const int last = LineCount();
    line = line < 1 ? 1 : (line > last ? last : line);
    editor->setCursorPosition(line - 1, column < 1 ? 0 : column - 1);
    editor->ensureLineVisible(line - 1);
}

bool TKitWindow::MoveCursorToPoint(CPoint point)
{
    TKitEditor* editor = KitEditorOf(this);
    // The CLOSE form answers -1 when no character is near the point; the plain form would give the
    // nearest one.
    const long position = editor->SendScintilla(
        QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(point.x), static_cast<long>(point.y));
    if (position < 0)
        return false;
    int line = 0;
    int index = 0;
    // Scintilla answers a byte position, but setCursorPosition takes a line and a character index.
    editor->lineIndexFromPosition(static_cast<int>(position), &line, &index);
    editor->setCursorPosition(line, index);
    return true;
}

void TKitWindow::CopySelection()
{
    KitEditorOf(this)->copy();
}

bool TKitWindow::PrintToPdf(const std::string& path)
{
    TKitEditor* editor = KitEditorOf(this);
    QsciPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setColorMode(QPrinter::Color);
    // The printer has a wrap mode of its own, so this does not depend on SetWordWrap.
    printer.setWrapMode(QsciScintilla::WrapWord);
    // An empty buffer prints one empty page.
    return printer.printRange(editor) != 0 && QFileInfo(QString::fromStdString(path)).exists();
}

void TKitWindow::ColourLine(int line, int length, TKitColour colour)
{
    TKitEditor* editor = KitEditorOf(this);
    if (line < 1 || line > LineCount())
        return;
    const int style = kFirstColourStyle + static_cast<int>(colour);
    // The style is defined on each use, so it needs no setup when the window is made.
    editor->SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, static_cast<unsigned long>(style),
        kColourValues[static_cast<int>(colour)]);
    const long start = LineStart(editor, line);
    const long end =
        editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line - 1));
    // Keeps the colour within the line. With start 100 and end 110, a length of -1 or 50 gives 10,
    // and a length of 4 stays 4.
    const long count = length < 0 || start + length > end ? end - start : length;
    editor->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, start);
    editor->SendScintilla(QsciScintillaBase::SCI_SETSTYLING, static_cast<unsigned long>(count), style);
}

int TKitWindow::ColourAt(int line, int column)
{
    TKitEditor* editor = KitEditorOf(this);
    if (line < 1 || line > LineCount() || column < 1)
        return -1;
    const long style = editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, LineStart(editor, line) + column - 1);
    // Style 42 answers 2, Alternate5. Styles outside 40 to 44, such as a lexer's low numbers,
    // answer -1.
    return style >= kFirstColourStyle && style < kFirstColourStyle + kColourCount
               ? static_cast<int>(style - kFirstColourStyle)
               : -1;
}

bool TKitWindow::IsReadOnly() const
{
    return KitEditorOf(this)->isReadOnly();
}

void TKitWindow::SetBufferReadOnly(bool on)
{
    KitEditorOf(this)->setReadOnly(on);
    // Neither signal connected in the constructor reports the read-only state, so the kit is told
    // here.
    TEditKit::Instance().UpdateDisplays(this);
}

bool TKitWindow::IsModified() const
{
    return KitEditorOf(this)->isModified();
}

bool TKitWindow::IsCppFile(const std::string& path)
{
    static const char* const extensions[] = {".cpp", ".cxx", ".cc", ".c", ".h", ".hpp", ".hxx", ".hh", ".inl"};
    const std::size_t dot = path.rfind('.');
    // A slash after the last dot means the dot belongs to a directory: "/src.d/Makefile" has no
    // extension. The comparison below minds case, so "A.CPP" does not match.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return false;
    const std::string extension = path.substr(dot);
    for (const char* known : extensions)
        if (extension == known)
            return true;
    return false;
}

bool TKitWindow::IsColoured() const
{
    return dynamic_cast<QsciLexerCPP*>(KitEditorOf(this)->lexer()) != nullptr;
}

void TKitWindow::SetCaretShown(bool shown)
{
    KitEditorOf(this)->SendScintilla(QsciScintillaBase::SCI_SETCARETSTYLE,
        shown ? QsciScintillaBase::CARETSTYLE_LINE : QsciScintillaBase::CARETSTYLE_INVISIBLE);
}

bool TKitWindow::IsCaretShown()
{
    return KitEditorOf(this)->SendScintilla(QsciScintillaBase::SCI_GETCARETSTYLE) !=
           QsciScintillaBase::CARETSTYLE_INVISIBLE;
}

void TKitWindow::SetBufferName(const std::string& name)
{
    bufferName = name;
    Colour(bufferName);
}

void TKitWindow::ShareBufferOf(TKitWindow& other)
{
    KitEditorOf(this)->setDocument(KitEditorOf(&other)->document());
    // The names are copied once, unlike the document, which is shared: a later change of name in
    // one window does not reach the other.
    fileName = other.fileName;
    bufferName = other.bufferName;
    Colour(fileName.empty() ? bufferName : fileName);
}

void TKitWindow::MarkClean(bool clearUndo)
{
    TKitEditor* editor = KitEditorOf(this);
    if (clearUndo)
        editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    editor->setModified(false);
}

void TKitWindow::BeginUndoGroup()
{
    KitEditorOf(this)->beginUndoAction();
}

void TKitWindow::EndUndoGroup()
{
    KitEditorOf(this)->endUndoAction();
}

void TKitWindow::InsertAtCaret(const std::string& text)
{
    TKitEditor* editor = KitEditorOf(this);
    if (editor->isReadOnly())
        return;
    // By length: the text is bytes, UTF-8 passes through.
    editor->SendScintilla(QsciScintillaBase::SCI_REPLACESEL, 0UL, "");
    // SCI_REPLACESEL reads its text up to a NUL, so above it only removes the selection.
    // SCI_ADDTEXT takes a length and leaves the caret behind the new text.
    editor->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, static_cast<unsigned long>(text.size()), text.data());
}

void TKitWindow::MoveCaretBack(int characters)
{
    TKitEditor* editor = KitEditorOf(this);
    long position = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // SCI_POSITIONBEFORE steps over whole characters. After "aé" the position is 3; one step back
    // gives 1, two give 0, and further steps are not taken.
    for (int i = 0; i < characters && position > 0; ++i)
        position = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONBEFORE, position);
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, position);
}

bool TKitWindow::HasSelection()
{
    return KitEditorOf(this)->hasSelectedText();
}

bool TKitWindow::CanUndo()
{
    return KitEditorOf(this)->isUndoAvailable();
}

bool TKitWindow::CanRedo()
{
    return KitEditorOf(this)->isRedoAvailable();
}

bool TKitWindow::IsWordWrapped()
{
    return KitEditorOf(this)->wrapMode() != QsciScintilla::WrapNone;
}

void TKitWindow::SetWordWrap(bool on)
{
    KitEditorOf(this)->setWrapMode(on ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
}

CPoint TKitWindow::CaretPoint()
{
    TKitEditor* editor = KitEditorOf(this);
    const long position = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long x = editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position);
    const long y = editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position);
    const long height = editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL, 0L);
    // The y found above is the top of the line: 32 with a line height of 16 gives 48.
    return CPoint(static_cast<int>(x), static_cast<int>(y + height));
}

void TKitWindow::ShowContextMenu(CPoint point)
{
    // The editor opens its menu for the mouse on its text area, where the
    // client coordinates are measured.
    QWidget* area = KitEditorOf(this)->viewport();
    const QPoint at(point.x, point.y);
    // Both positions name the same spot; TKitEditor::contextMenuEvent reads the global one and
    // maps it back.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, area->mapToGlobal(at));
    AfxWidgetContextMenu(area, &event);
}

void TKitWindow::SetFile(const char* path)
{
    if (path != nullptr && *path != '\0')
        SetFileName(path);
}

// `path` must not be null, since a std::string cannot be assigned from a null pointer; the callers
// check it.
void TKitWindow::SetFileName(const char* path)
{
    fileName = path;
    Colour(fileName);
}

void TKitWindow::Colour(const std::string& name)
{
    // A lexer is only ever added here, and at most once: a second C++ name keeps the present one,
    // and so does a name that is not C++.
    if (IsCppFile(name) && !IsColoured()) {
        TKitEditor* editor = KitEditorOf(this);
        // setLexer does not take ownership, so the editor is made the parent and deletes the lexer
        // with itself.
        auto* cpp = new QsciLexerCPP(editor);
        // A lexer brings its own fonts, which replace the one set on the editor, so it has to be
        // given the code font too.
        cpp->setDefaultFont(CodeFont());
        cpp->setFont(CodeFont());  // every style, comments too
        editor->setLexer(cpp);
    }
}
