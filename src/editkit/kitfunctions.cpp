// The kit's own functions, as key maps, menu commands and the host call them.
#include <algorithm>
#include <functional>

#include "editkit/kit.h"
#include "editkit/kitwindow.h"
#include "editkit/qt/kitwindowqt.h"

namespace {

using TArgs = std::vector<TKitArg>;

// A function that changes the text of the current window's editor: none
// without a window or on a read-only buffer. The change is one undo step.
TKitFunction EditingWith(std::function<int(TKitEditor&, const TArgs&)> change)
{
    // `change` is moved into the returned function, because it is called long after this one has
    // returned and its parameter is gone.
    return [change = std::move(change)](TKitWindow* window, const TArgs& args) {
        // The null test has to come first, since IsReadOnly is called on the window. The 0 is the
        // same answer that a change gives when it had nothing to do.
        if (window == nullptr || window->IsReadOnly())
            return 0;
        TKitEditor& editor = *KitEditorOf(window);
        editor.beginUndoAction();
        // The result is held so that the undo action is closed before returning. SlideIn, for one,
        // changes line by line, and only the surrounding pair makes that a single step to undo.
        const int done = change(editor, args);
        editor.endUndoAction();
        return done;
    };
}

// The same without arguments.
TKitFunction Editing(std::function<int(TKitEditor&)> change)
{
    return EditingWith([change = std::move(change)](TKitEditor& editor, const TArgs&) { return change(editor); });
}

// Calls `each` for every line of the selection, or for the cursor's line.
void ForSelectedLines(TKitEditor& window, const std::function<void(int)>& each)
{
    // The two index variables are there because the editor's calls fill them; only toIndex affects
    // the result.
    int fromLine = 0, fromIndex = 0, toLine = 0, toIndex = 0;
    if (window.hasSelectedText()) {
        window.getSelection(&fromLine, &fromIndex, &toLine, &toIndex);
        // A selection that ends at the start of a line leaves that line out.
        if (toIndex == 0 && toLine > fromLine)
            --toLine;
    } else {
        window.getCursorPosition(&fromLine, &fromIndex);
        toLine = fromLine;
    }
    // The range is settled before the loop, so `each` must neither add nor remove lines, or the
    // later numbers would point at other text.
    for (int line = fromLine; line <= toLine; ++line)
        each(line);
}

// A function that changes only the view of the current window's editor.
TKitFunction Viewing(std::function<int(TKitEditor&, const TArgs&)> change)
{
    // There is no read-only test and no undo step here, so these functions also work on a
    // read-only buffer. One that changes text belongs in Editing or EditingWith.
    return [change = std::move(change)](TKitWindow* window, const TArgs& args) {
        TKitEditor* editor = KitEditorOf(window);
        return editor != nullptr ? change(*editor, args) : 0;
    };
}

// Scrolls the cursor's line to the window's row `row` of `rows` (0 the top,
// rows - 1 the bottom).
int ScrollCursorLineTo(TKitEditor& window, int row(int rows))
{
    int line = 0, index = 0;
    window.getCursorPosition(&line, &index);
    const int rows = static_cast<int>(window.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    window.setFirstVisibleLine(std::max(0, line - row(std::max(rows, 1))));
    return 1;
}

int ChangeCase(TKitEditor& window, int message)
{
    // Without a selection the answer is 0, so the caller can tell that no text was touched.
    if (!window.hasSelectedText())
        return 0;
    window.SendScintilla(message);
    return 1;
}

}  // namespace

void TEditKit::RegisterBuiltins()
{
    RegisterEditingFunctions();
    RegisterSetupFunctions();
    RegisterStandardFunctions();
    RegisterHostFunctions();
    RegisterKeyCommands();
}

// Gives each standard name its own entry, all of them ending in KitRunStandardFunction, which
// picks the function by that name. Entries are assigned straight into the table, so one already
// there under the same name is replaced; the order of calls in RegisterBuiltins therefore matters.
void TEditKit::RegisterStandardFunctions()
{
    for (const std::string& name : KitStandardFunctionNames()) {
        TFunctionEntry entry;
        entry.anyArguments = true;
        // The name is captured by copy, as the loop's reference doesn't last until the call. The
        // kit is captured by pointer and must outlive the entry.
        entry.function = [this, name](TKitWindow*, const TArgs& args) {
            int result = 0;
            KitRunStandardFunction(*this, name, args, result);
            return result;
        };
        functions[name] = std::move(entry);
    }
}

void TEditKit::RegisterEditingFunctions()
{
    // The handlers below read args[0] without testing the size, so the kinds registered with a
    // function must match what its handler reads.
    const std::vector<TKitArg::Kind> none;
    RegisterFunction("Undo", none, Editing([](TKitEditor& w) {
        if (!w.isUndoAvailable())
            return 0;
        w.undo();
        return 1;
    }));
    RegisterFunction("Redo", none, Editing([](TKitEditor& w) {
        if (!w.isRedoAvailable())
            return 0;
        w.redo();
        return 1;
    }));
    RegisterFunction(
        "UpperCase", none, Editing([](TKitEditor& w) { return ChangeCase(w, QsciScintillaBase::SCI_UPPERCASE); }));
    RegisterFunction(
        "LowerCase", none, Editing([](TKitEditor& w) { return ChangeCase(w, QsciScintillaBase::SCI_LOWERCASE); }));
    // The names that the keymap tables use.
    RegisterFunction(
        "Upper", none, Editing([](TKitEditor& w) { return ChangeCase(w, QsciScintillaBase::SCI_UPPERCASE); }));
    RegisterFunction(
        "Lower", none, Editing([](TKitEditor& w) { return ChangeCase(w, QsciScintillaBase::SCI_LOWERCASE); }));
    RegisterFunction("InsertMode", none, Viewing([](TKitEditor& w, const TArgs&) {
        w.setOverwriteMode(!w.overwriteMode());
        return 1;
    }));
    RegisterFunction("ToTop", none,
        Viewing([](TKitEditor& w, const TArgs&) { return ScrollCursorLineTo(w, [](int) { return 0; }); }));
    RegisterFunction("ToBottom", none,
        Viewing([](TKitEditor& w, const TArgs&) { return ScrollCursorLineTo(w, [](int rows) { return rows - 1; }); }));
    RegisterFunction("CenterLine", none,
        Viewing([](TKitEditor& w, const TArgs&) { return ScrollCursorLineTo(w, [](int rows) { return rows / 2; }); }));
    RegisterFunction("WinScrollV", {TKitArg::Number}, Viewing([](TKitEditor& w, const TArgs& args) {
        // The message takes columns first, then lines. A positive number moves on towards the end
        // of the text, a negative one back.
        w.SendScintilla(QsciScintillaBase::SCI_LINESCROLL, 0L, static_cast<long>(args[0].number));
        return 1;
    }));
    // The window's MDI child (or its own top-level window) is maximised, or
    // restored when it is.
    RegisterFunction("ZoomWindow", none, Viewing([](TKitEditor& w, const TArgs&) {
        QWidget* frame = w.QWidget::window();
        frame->isMaximized() ? frame->showNormal() : frame->showMaximized();
        return 1;
    }));
    RegisterFunction("SlideIn", none, Editing([](TKitEditor& w) {
        ForSelectedLines(w, [&w](int line) { w.indent(line); });
        return 1;
    }));
    RegisterFunction("SlideOut", none, Editing([](TKitEditor& w) {
        ForSelectedLines(w, [&w](int line) { w.unindent(line); });
        return 1;
    }));
    RegisterFunction("Comment", none, Editing([](TKitEditor& w) {
        // The mark goes in at column 0, before any indentation, and a second run adds another one.
        ForSelectedLines(w, [&w](int line) { w.insertAt("// ", line, 0); });
        return 1;
    }));
    RegisterFunction("Insert", {TKitArg::Text}, EditingWith([](TKitEditor& w, const TArgs& args) {
        // This replaces the selection, or inserts at the caret when nothing is selected.
        w.SendScintilla(QsciScintillaBase::SCI_REPLACESEL, 0UL, args[0].text.c_str());
        return 1;
    }));
    RegisterFunction("WordWrap", none, [](TKitWindow* window, const TArgs&) {
        TKitEditor* w = KitEditorOf(window);
        if (w == nullptr)
            return 0;
        w->setWrapMode(w->wrapMode() == QsciScintilla::WrapNone ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
        return 1;
    });
    RegisterFunction("GotoLine", {TKitArg::Number}, [](TKitWindow* window, const TArgs& args) {
        TKitEditor* w = KitEditorOf(window);
        if (w == nullptr || args[0].number < 1 || args[0].number > w->lines())
            return 0;
        w->setCursorPosition(args[0].number - 1, 0);
        return 1;
    });
    RegisterFunction("Save", none, [this](TKitWindow* w, const TArgs&) {
        if (w == nullptr)
            return 0;
        if (w->Save())
            return 1;
        DisplayMessage(("Can't save " + w->FileName()).c_str());
        return 0;
    });
}

void TEditKit::RegisterSetupFunctions()
{
    RegisterFunction("Edit", {TKitArg::Text},
        [this](TKitWindow*, const TArgs& args) { return OpenFile(args[0].text.c_str()) != nullptr ? 1 : 0; });
    RegisterFunction(
        "DefaultKeymap", {TKitArg::Text}, [this](TKitWindow*, const TArgs& args) { return LoadKeymap(args[0].text); });
    RegisterFunction("SpellSetUserDictionary", {TKitArg::Text}, [this](TKitWindow*, const TArgs& args) {
        // An empty name is refused, so the dictionary set before stays.
        if (args[0].text.empty())
            return 0;
        userDictionary = args[0].text;
        return 1;
    });
    // The second argument is a WinHelp command: 1 a context, 3 the contents,
    // 4 help on help.
    RegisterFunction("CWHelp", {TKitArg::Number, TKitArg::Number}, [this](TKitWindow*, const TArgs& args) {
        const int command = args[1].number;
        // Other commands are turned away before the handler sees them, and without a handler the
        // answer is 0.
        if ((command != 1 && command != 3 && command != 4) || !helpHandler)
            return 0;
        return helpHandler(args[0].number, command);
    });
    // F1 of the keymaps: the help's contents.
    RegisterFunction("CWhelp", {}, [this](TKitWindow*, const TArgs&) {
        constexpr int kHelpContents = 3;
        return helpHandler ? helpHandler(0, kHelpContents) : 0;
    });
}
