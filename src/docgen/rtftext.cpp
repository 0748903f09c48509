// The text operations and paragraph styles of the RTF documentation tool:
// stored texts as running text or code, texts from files and templates, and
// the paragraph styles of the document elements.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "codegen/cppoptions.h"
#include "codegen/newengine.h"
#include "codegen/newoptions.h"
#include "docgen/rtfengine.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/dictionary.h"
#include "platform/fileio.h"

namespace {

// Stored text lines are read in pieces of at most this size less one.
constexpr unsigned kLineSize = 300;

// Forces a line break in running text (control code 4).
constexpr const char* kLineBreak = "\x04";

// The longest text file (the preamble, a template's expansion) that is read.
constexpr std::size_t kMaxTextFile = 4u * 1024u * 1024u;

}  // namespace

int TRTFEngine::GenTextSection(const char* heading, ULONG32 textId)
{
    if (textId == 0)
        return 1;
    Heading(heading, TRTFOptions::SectionHeading);
    return GenText(textId);
}

int TRTFEngine::GenText(ULONG32 textId)
{
    BeginGroup();
    SetDocFont(TRTFOptions::NormalText);
    sb(0);
    sa(10 * rtfOptions->fonts[TRTFOptions::NormalText].PointSize);
    GenTextRaw(textId, 1, 0);
    par();
    EndGroup();
    return Error() ? 0 : 1;
}

int TRTFEngine::GenTextRaw(ULONG32 textId, int formatted, int tabWidth)
{
    if (IsCanceled())
        return 0;
    if (textId == 0)
        return 1;
    // A line longer than the buffer comes in pieces of kLineSize - 1 bytes;
    // they are joined before the line is written, so that no character is
    // cut in two and no blank, paragraph or dot command appears where a
    // piece ends.
    std::string pending;
    const int read = ReadTextLines(textId, 0, kLineSize, [&](char* text) {
        pending += text;
        if (std::strlen(text) == kLineSize - 1)
            return 1;
        String line(pending.c_str());
        pending.clear();
        return GenTextRaw(line, formatted, tabWidth);
    });
    // A text that ends with a full piece has no shorter one after it.
    if (read && !pending.empty()) {
        String line(pending.c_str());
        return GenTextRaw(line, formatted, tabWidth);
    }
    return read;
}

int TRTFEngine::GenTextRaw(String& line, int formatted, int tabWidth)
{
    if (!formatted) {
        if (tabWidth != 0)
            line.ExpandTabs(tabWidth, '\t', 0);
        EmitWrappedText(line.c_str(), 0);
        if (!line.IsNull())
            par();
        return 1;
    }
    line.Trim(TrimTrailing);
    if (line.c_str()[0] == '.') {
        if (line.Len() != 1)
            return Warn(ESP_BAD_DOT_COMMAND, line.c_str(), ClassRecord().QualifiedName().c_str());
        line = kLineBreak;
    }
    line.Trim(TrimLeading, ' ');
    if (line.c_str()[0] == '\t' && !AtLineStart())
        this->line();
    EmitWrappedText(line.c_str(), 0);
    return 1;
}

int TRTFEngine::GenTextFromFile(const char* path)
{
    // The file is named by the user's options: only a regular file is read
    // (a FIFO would block the run, a device never end), up to a bound, and a
    // NUL byte says it is no text.
    std::string content;
    if (!SceReadRegularFile(path, content, kMaxTextFile))
        return Fail(errno == EFBIG ? ESP_INVALID_INPUT : ESP_CANT_OPEN_INPUT, path);
    if (content.find('\0') != std::string::npos)
        return Fail(ESP_INVALID_INPUT, path);
    Normal();
    for (std::size_t start = 0; start < content.size();) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string text = content.substr(start, end - start);
        start = end + 1;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        String line(text.c_str());
        if (!GenTextRaw(line, 1, 0))
            break;
    }
    par();
    return Error() ? 0 : 1;
}

int TRTFEngine::GenTextFromTemplate(const char* templateName)
{
    TProfile* profile = System().GetUserProfile(1);
    TNewOptions newOptions;
    if (profile == nullptr || !newOptions.Load(profile))
        return profile != nullptr && profile->Error() ? TheFailure(*profile) : Fail();
    TNewEngine generator(&System(), &newOptions);
    TPathname tmp;
    if (!tmp.CreateTmp(nullptr, nullptr))
        return TheFailure(tmp);
    generator.AddFileVariables(tmp.Path());
    generator.AddTimeVariables(documentFile.TimeStamp());
    generator.GetGenDictionary()->AddLiteral("_HelpTitle", helpTitle.c_str());
    {
        std::ofstream out(tmp.Path(), std::ios::out | std::ios::trunc);
        if (!out)
            Fail(ESP_CANT_OPEN_OUTPUT, tmp.Path());
        else if (!generator.Generate(templateName, out))
            TheFailure(generator);
    }
    if (!Error())
        GenTextFromFile(tmp.Path());
    tmp.Delete();
    return Error() ? 0 : 1;
}

int TRTFEngine::GenCode(const char* heading, ULONG32 textId, int braces)
{
    if (textId == 0)
        return 1;
    if (heading != nullptr)
        Heading(heading, TRTFOptions::SectionHeading);
    Code(0);
    if (braces) {
        EmitWrappedText("{", 0);
        par();
        li(360);
    }
    if (!LoadCppOptions() || !GenTextRaw(textId, 0, cppOptions->TabSize))
        return 0;
    if (braces) {
        li(0);
        EmitWrappedText("}", 0);
    }
    par();
    pard();
    return 1;
}

void TRTFEngine::SetDocFont(int element)
{
    f(element);
    fs(2 * rtfOptions->fonts[element].PointSize);
    cf(element + 1);
}

void TRTFEngine::Normal()
{
    pard();
    SetDocFont(TRTFOptions::NormalText);
    sb(0);
    sa(10 * rtfOptions->fonts[TRTFOptions::NormalText].PointSize);
}

void TRTFEngine::Title(const char* text)
{
    pard();
    BeginGroup();
    SetDocFont(TRTFOptions::TopicTitle);
    b();
    if (!IsOnlineTarget()) {
        sb(240);
        sa(120);
    }
    EmitWrappedText(text, 1);
    par();
    EndGroup();
    Normal();
}

void TRTFEngine::Heading(const char* text, int element)
{
    const int size = rtfOptions->fonts[element].PointSize;
    pard();
    BeginGroup();
    SetDocFont(element);
    b();
    sb(10 * size);
    sa(5 * size);
    EmitWrappedText(text, 1);
    par();
    EndGroup();
    Normal();
}

void TRTFEngine::Subheading(const char* text, int element)
{
    BeginGroup();
    SetDocFont(element);
    sb(10 * rtfOptions->fonts[element].PointSize);
    sa(0);
    b();
    EmitWrappedText(text, 1);
    par();
    EndGroup();
    sb(0);
}

void TRTFEngine::Italic(const char* text)
{
    BeginGroup();
    i();
    EmitWrappedText(text, 0);
    EndGroup();
}

void TRTFEngine::Code(int tabs)
{
    SetDocFont(TRTFOptions::CodeText);
    sb(0);
    sa(0);
    keep();
    if (tabs) {
        tx(360);
        tx(3600);
    }
}

void TRTFEngine::EndTopic()
{
    if (IsOnlineTarget())
        page();
}
