// The editor kit's file loading: any bytes as a file, opened in a kit window
// (a QScintilla document, on Qt's offscreen platform), saved back.
//
// Promises checked: the file loads, whatever its bytes (NUL bytes, bytes that
// are not UTF-8, lone carriage returns); the buffer then holds exactly the
// file's bytes, unmodified, with nothing to undo; saving writes them back
// byte for byte; and the file named colours as C++ (a ".cpp" name) or not
// changes none of that.
// Points the seeds reach: a C++ source saved back, a plain file saved back, a
// file with NUL bytes saved back.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>

#include "editkit/kitwindow.h"
#include "editkit/qt/kitwindowqt.h"
#include "support/fuzzsupport.h"

namespace {

QApplication* application = nullptr;
TFuzzPoint sourceSaved("a C++ source is saved back");
TFuzzPoint plainSaved("a plain file is saved back");
TFuzzPoint nulSaved("a file with NUL bytes is saved back");

}  // namespace

// Fontconfig keeps what it reads when it rescans its configuration (which it
// does now and then while the fonts are looked up) for the life of the
// process; the leak checker would count that against the input at hand.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    application = new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The window loads the file; it is written from libFuzzer's own bytes.
    const std::string_view bytes = FuzzView(data, size);
    // The first byte, when there is one, chooses a C++ source or a plain file.
    const char* name = size > 0 && data[0] % 2 == 0 ? "input.cpp" : "input.txt";
    const std::string path = TFuzzScratch::Write(name, bytes);
    const std::string saved = TFuzzScratch::Dir() + "/saved." + (name[6] == 'c' ? "cpp" : "txt");
    {
        TKitWindow window;
        FUZZ_CHECK(window.Load(path.c_str()), "any bytes load");
        FUZZ_CHECK(window.Text() == bytes, "the buffer holds the file's bytes");
        FUZZ_CHECK(!KitEditorOf(&window)->isModified(), "a loaded buffer is unmodified");
        FUZZ_CHECK(!KitEditorOf(&window)->isUndoAvailable(), "a loaded buffer has nothing to undo");
        FUZZ_CHECK(window.SaveAs(saved.c_str()), "the buffer saves");
        FUZZ_CHECK(TFuzzScratch::Read(saved) == bytes, "the saved file is the loaded one");
    }
    (name[6] == 'c' ? sourceSaved : plainSaved).Reach();
    if (bytes.find('\0') != std::string::npos)
        nulSaved.Reach();
    return 0;
}
