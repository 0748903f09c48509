// An editing window of the editor kit: a window of the layer whose editor (a
// QScintilla widget, reached by the kit's own code through
// editkit/qt/kitwindowqt.h) holds one buffer.
//
// The buffer is the text of one file (or of none), with its file name, its
// modified and read-only state and its undo history, all kept by the
// editor's document. Loading a C or C++ source colours it with the C++
// lexer. The window tells the kit when its editor takes the focus, so that
// the kit's current window is the one the user works in.
//
// A window starts top-level; a host puts its editor into a window of its own
// (the frame's MDI child). When the toolkit deletes the editor with its host,
// the window deletes itself, as a frame does: a window that a host holds is
// made with new.
#pragma once

#include <functional>
#include <string>

#include "ui/wnd.h"

// Reads a regular file's bytes; false with errno.
bool KitReadWholeFile(const char* path, std::string& bytes);

// The kit's colours that a window can give a range of its text.
enum class TKitColour { Text = 0, Comments = 1, Alternate5 = 2, Alternate6 = 3, Alternate9 = 4 };

class TKitWindow : public CWnd {
public:
    TKitWindow();
    ~TKitWindow() override;

    // Reads the file into the buffer (bytes as they are); the buffer is then
    // unmodified with an empty undo history. False with errno; the buffer is
    // unchanged then.
    bool Load(const char* path);
    // Writes the buffer to its file, replacing it atomically; the buffer is
    // then unmodified. A host that takes the buffer before it is saved (the
    // editor bridge's prepare-to-save callback) stores it itself: nothing is
    // written then and the answer is true. False for a buffer without a file
    // that no host took, or with errno.
    bool Save();
    bool SaveAs(const char* path);
    // Names the buffer's file without writing it (a new file, which the
    // next Save writes).
    void SetFile(const char* path);
    const std::string& FileName() const { return fileName; }
    // A buffer without a file has a name of its host's (a text of the
    // repository); it is never a path, and nothing is written under it.
    // Its extension colours the buffer as a file's would.
    void SetBufferName(const std::string& name);
    const std::string& BufferName() const { return bufferName; }
    // Shows the buffer of `other` (its text, file and name, one document
    // for both windows) in place of this window's own.
    void ShareBufferOf(TKitWindow& other);

    // Marks the buffer unmodified (its save point); with `clearUndo` the
    // undo history goes too, so undoing cannot go back past this text.
    void MarkClean(bool clearUndo);
    // Edits between the two calls are undone as one step; they nest.
    void BeginUndoGroup();
    void EndUndoGroup();
    // Replaces the selection (or inserts at the caret) with `text`; the
    // caret then stands after it. Nothing on a read-only buffer.
    void InsertAtCaret(const std::string& text);
    // Moves the caret back by `characters` characters (not bytes).
    void MoveCaretBack(int characters);
    bool HasSelection();
    // Whether the buffer has an edit to undo, or an undone edit to redo.
    bool CanUndo();
    bool CanRedo();
    // Whether long lines wrap at the window's edge (at words).
    bool IsWordWrapped();
    void SetWordWrap(bool on);
    // The caret's point in the window's client coordinates (the foot of
    // the line, where a menu opens).
    CPoint CaretPoint();
    // Opens the editor's own context menu, the one a right click opens,
    // at `point` of the window's client area; it closes by itself.
    void ShowContextMenu(CPoint point);
    // A host's own context menu in place of the editor's: `handler` gets the
    // point of the click (client coordinates) and answers true when it
    // showed its menu. An empty one gives the editor's menu back.
    void SetContextMenuHandler(std::function<bool(CPoint)> handler) { contextMenuHandler = std::move(handler); }
    bool RunContextMenuHandler(CPoint point) { return contextMenuHandler && contextMenuHandler(point); }
    // Moves the cursor to the character at `point` (client coordinates);
    // false when no text is there.
    bool MoveCursorToPoint(CPoint point);
    // Copies the selection to the clipboard.
    void CopySelection();
    // Prints the buffer, as coloured on the screen, into a PDF file at
    // `path`; false when the file could not be written.
    bool PrintToPdf(const std::string& path);

    // The text as bytes, and its replacement (undoable, marks the buffer
    // modified).
    std::string Text();
    void SetText(const std::string& text);

    bool IsReadOnly() const;
    void SetBufferReadOnly(bool on);
    bool IsModified() const;
    // Runs `handler` each time the buffer turns modified (true) or
    // unmodified again (false: saved, or every change undone), in place of
    // the handler before; an empty one removes it.
    void SetModifiedHandler(std::function<void(bool modified)> handler) { modifiedHandler = std::move(handler); }
    // Runs `handler` after each write of the buffer into its file (`Save`,
    // `SaveAs`), in place of the handler before; not when a host took the
    // buffer instead. An empty one removes it.
    void SetSavedHandler(std::function<void()> handler) { savedHandler = std::move(handler); }

    // Lines (1-based, without line breaks) and the cursor; a line past the
    // end is empty, a move past the end goes to the last line.
    int LineCount();
    std::string LineText(int line);
    int CursorLine();
    int CursorColumn();
    void MoveCursor(int line, int column);
    // The first `length` characters of `line` (-1: the whole line) in
    // `colour`, until the text changes; only a window without a lexer keeps
    // them. `ColourAt` answers the colour of a character, or -1 for none.
    void ColourLine(int line, int length, TKitColour colour);
    int ColourAt(int line, int column);

    // True when the file name ends in an extension of C or C++ sources.
    static bool IsCppFile(const std::string& path);
    bool IsColoured() const;

    // Shows or hides the caret (the kit hides it while the focus is outside
    // its windows).
    void SetCaretShown(bool shown);
    bool IsCaretShown();

protected:
    void PostNcDestroy() override;

private:
    void SetFileName(const char* path);
    // C and C++ sources are coloured by the C++ lexer.
    void Colour(const std::string& name);

    std::string fileName;
    std::string bufferName;
    std::function<void(bool)> modifiedHandler;
    std::function<void()> savedHandler;
    std::function<bool(CPoint)> contextMenuHandler;
};
