#include "support/docgen/help_tools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


#include "kernel/system.h"
#include "support/platform/file_text.h"

namespace {

void WriteProgram(const std::string& path, const std::string& text)
{
    WriteText(path, "#!/bin/sh\n" + text);
    ::chmod(path.c_str(), 0755);
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

TRecordingCompiler::TRecordingCompiler(const std::string& folder)
    : record(folder + "/compiler"), program(folder + "/help compiler")
{
    // Every argument that names a help project stands for a compile of it.
    WriteProgram(program, "rec='" + record + "'\n" +
                              "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$rec.args\"\n"
                              "echo run >> \"$rec.runs\"\n"
                              "for a in \"$@\"; do\n"
                              "  case \"$a\" in *.hpj) [ -f \"$a\" ] || continue;;  *) continue;; esac\n"
                              "  base=\"${a%.hpj}\"\n"
                              "  cp \"$a\" \"$rec.hpj\"; cp \"$base.rtf\" \"$rec.rtf\"\n"
                              "  echo \"help file of $base\" > \"$base.hlp\"; echo compiled > \"$base.log\"\n"
                              "done\n");
}

int TRecordingCompiler::Runs() const
{
    return Exists(record + ".runs") ? static_cast<int>(TextLines(ReadText(record + ".runs")).size()) : 0;
}

std::vector<std::string> TRecordingCompiler::Lines() const
{
    return Exists(record + ".args") ? TextLines(ReadText(record + ".args")) : std::vector<std::string>{};
}

std::string TRecordingCompiler::WorkDir() const
{
    const std::vector<std::string> lines = Lines();
    return lines.empty() ? std::string() : lines[0];
}

std::vector<std::string> TRecordingCompiler::Args() const
{
    std::vector<std::string> lines = Lines();
    if (!lines.empty())
        lines.erase(lines.begin());
    return lines;
}

std::string TRecordingCompiler::Project() const
{
    return Exists(record + ".hpj") ? ReadText(record + ".hpj") : std::string();
}

std::string TRecordingCompiler::Document() const
{
    return Exists(record + ".rtf") ? ReadText(record + ".rtf") : std::string();
}

TRecordingWordProcessor::TRecordingWordProcessor(const std::string& folder, bool held, const std::string& name)
    : output(folder + "/" + name + ".out"), gate(folder + "/" + name + ".gate"), program(folder + "/" + name),
      held(held)
{
    ::mkfifo(output.c_str(), 0600);
    std::string text = "printf '%s\\n' \"$@\" > '" + output + "'\n";
    if (held) {
        ::mkfifo(gate.c_str(), 0600);
        text += "read line < '" + gate + "'\n";
    }
    WriteProgram(program, text);
}

TRecordingWordProcessor::~TRecordingWordProcessor()
{
    // A program blocked on opening a pipe goes on once the other end is
    // opened; it then finds no partner and ends.
    const int out = ::open(output.c_str(), O_RDONLY | O_NONBLOCK);
    if (out >= 0)
        ::close(out);
    if (held && !released) {
        // Only a program already waiting at its gate is let go here.
        const int fd = ::open(gate.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
}

std::vector<std::string> TRecordingWordProcessor::NextArgs()
{
    return TextLines(ReadText(output));
}

void TRecordingWordProcessor::Release()
{
    // Blocks until the program opens its gate, which it does right after
    // handing its arguments over.
    const int fd = ::open(gate.c_str(), O_WRONLY);
    if (fd < 0)
        return;
    released = true;
    const char line = '\n';
    if (::write(fd, &line, 1) < 0) {
        // The program went away; nothing is left to release.
    }
    ::close(fd);
}

TRecordingViewer::TRecordingViewer(TSystem& system)
    : system(system), window(platform::RegisterWindow(&owner)), engine(window, ""),
      previousEngine(system.HelpGetEngine())
{
    previousViewer = TWinHelp::SetViewer([this](HWND, const char* file, unsigned command, std::uintptr_t) {
        calls.push_back({file, command});
        return 1;
    });
    system.HelpSetEngine(&engine);
}

TRecordingViewer::~TRecordingViewer()
{
    system.HelpSetEngine(previousEngine);
    // Without its window the engine sends nothing when it is destroyed.
    platform::UnregisterWindow(window);
    TWinHelp::SetViewer(previousViewer);
}
