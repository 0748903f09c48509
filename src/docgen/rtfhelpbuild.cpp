// The outside programs of a documentation run: the help compiler, the help
// viewer and the word processor.
#include <string>

#include "docgen/rtfengine.h"
#include "kernel/childproc.h"
#include "kernel/docviewer.h"
#include "kernel/help.h"
#include "kernel/status.h"
#include "kernel/system.h"

namespace {

// The placeholder of a command option that stands for the file's path.
constexpr const char* kPathPlaceholder = "%s";

// The argument vector of a command option for `path`: the option's words with
// every "%s" replaced by the path (plain text replacement, so "%d" or "%n"
// stay as written), or, when no word holds "%s", the words and the path as one
// more word. The path always stays within one word, blanks and all. 0 when
// the option holds no word or cannot be read.
int CommandWords(const String& option, const char* path, TArgv& words)
{
    words.SetFlags(TArgv::FlagNoEscapes);
    if (!words.Parse(option) || words.Argc() == 0)
        return 0;
    int replaced = 0;
    for (int i = 0; i < words.Argc(); ++i) {
        String word(words.Argv()[i]);
        int done = 0;
        word.Replace(kPathPlaceholder, path, -1, &done);
        if (done > 0 && !words.AddAt(const_cast<char*>(static_cast<const char*>(word)), i, 1))
            return 0;
        replaced += done;
    }
    return replaced > 0 || words.Add(path);
}

// A program path with blanks may be written without quotes in the option; an
// option that quotes its program asks for no such joining.
int JoinsProgramWords(const String& option)
{
    String text(option);
    text.Trim(TrimBoth);
    return text.Char(0) != '"';
}

// The folder that holds `path` (a full path).
std::string FolderOf(const char* path)
{
    std::string folder(path);
    const std::string::size_type slash = folder.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : folder.substr(0, slash);
}

}  // namespace

int TRTFEngine::GenerateHLP()
{
    TArgv words;
    if (!CommandWords(rtfOptions->helpCompiler, helpProjectFile.Path(), words))
        return Fail(ESP_CANT_EXECUTE_CHILD, String("can not parse command line: ") + rtfOptions->helpCompiler);
    // A help file that stays (held open by a viewer, or not a file at all)
    // would be taken for the new one.
    if (!helpFile.Delete())
        return TheFailure(helpFile);
    TWinHelp* help = System().HelpGetEngine();
    TChildProc compiler;
    const std::string folder = FolderOf(helpProjectFile.Path());
    if (!compiler.ExecWait(words, JoinsProgramWords(rtfOptions->helpCompiler), folder.c_str(),
            help != nullptr ? help->Owner() : nullptr))
        return TheFailure(compiler);
    return 1;
}

int TRTFEngine::InvokeWinHelp()
{
    System().HelpDisplayContents(helpFile.Path());
    return 1;
}

int TRTFEngine::InvokeWordProcessor()
{
    // A program with a viewer of its own shows the document there.
    if (const TDocumentViewer& viewer = GetDocumentViewer()) {
        if (!viewer(documentFile.Path()))
            return Fail(ESP_CANT_EXECUTE_CHILD, documentFile.Path());
        return 1;
    }
    TArgv words;
    if (!CommandWords(rtfOptions->wordProcessor, documentFile.Path(), words))
        return Fail(ESP_CANT_EXECUTE_CHILD, String("no word processor command: ") + rtfOptions->wordProcessor);
    TChildProc wordProcessor;
    wordProcessor.ForTheUser(1);
    if (!wordProcessor.Exec(words, JoinsProgramWords(rtfOptions->wordProcessor), nullptr))
        return TheFailure(wordProcessor);
    return 1;
}
