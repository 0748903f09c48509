// An editing window of the editor kit: a QScintilla editor over one buffer.
//
// The buffer is the text of one file (or of none), with its file name, its
// modified and read-only state and its undo history, all kept by the
// editor's document. Loading a C or C++ source colours it with the C++
// lexer. The window tells the kit when it takes the focus, so that the kit's
// current window is the one the user works in.
#pragma once

#include <string>

#include <Qsci/qsciscintilla.h>

// Reads a regular file's bytes; false with errno.
bool KitReadWholeFile(const char* path, std::string& bytes);

class TKitWindow : public QsciScintilla {
public:
    explicit TKitWindow(QWidget* parent = nullptr);
    ~TKitWindow() override;

    // Reads the file into the buffer (bytes as they are); the buffer is then
    // unmodified with an empty undo history. False with errno; the buffer is
    // unchanged then.
    bool Load(const char* path);
    // Writes the buffer to its file, replacing it atomically; the buffer is
    // then unmodified. False for a buffer without a file, or with errno.
    bool Save();
    bool SaveAs(const char* path);
    const std::string& FileName() const { return fileName; }

    // The text as bytes, and its replacement (undoable, marks the buffer
    // modified).
    std::string Text();
    void SetText(const std::string& text);

    bool IsReadOnly() const { return isReadOnly(); }
    void SetBufferReadOnly(bool on);

    // True when the file name ends in an extension of C or C++ sources.
    static bool IsCppFile(const std::string& path);
    bool IsColoured() const;

    // Shows or hides the caret (the kit hides it while the focus is outside
    // its windows).
    void SetCaretShown(bool shown);
    bool IsCaretShown();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void SetFileName(const char* path);

    std::string fileName;
};
