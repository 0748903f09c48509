// The DX reader over any file.
//
// The first byte of the input sets the scene, the rest is the DX file:
//   bit 0     the receiver takes build tags as texts (else the target's
//             converter turns them into fields; a text that begins with "x"
//             fails to convert);
//   bits 1-3  the receiver fails at this call (counting from 1; 0 never);
//   bits 4-6  the user cancels at this status-line update (0 never);
//   bit 7     the reader is one that another reader included.
// The receiver makes nothing of the members of a class whose reference
// begins with "Skip", so the reader passes over them.
// The receiver keeps the states as a real one does, so the defaults refuse
// calls out of place. Every text and block the receiver is given is read
// whole, so a dangling or unterminated text shows.
//
// Promises: Run answers 1 exactly when the importer holds no failure; the
// receiver has had EndOfUpdate exactly once when Run returns (and no more
// when the importer goes) and its status is clear; a syntax error or unknown
// directive is located "<file>(<line>)" at a line of the file; a DX level
// failure names a level above 2 and no location; a cancel is 1024 without a
// location. The file is also read into a recording receiver once as it is
// read and once with every line through the general parser, failing at the
// same call and cancelled at the same status line: both make the same calls,
// status lines and conversions and end alike. Points the seeds reach: a file applied whole, a syntax error
// located, a receiver's failure, a cancel, a member passed over.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <string>
#include <vector>

#include "kernel/linereader.h"
#include "kernel/status.h"
#include "kernel/statusdlg.h"
#include "kernel/textblock.h"
#include "model/buildtag.h"
#include "model/buildtagdb.h"
#include "model/dxreader.h"
#include "support/fuzzsupport.h"
#include "support/model/recording_receiver.h"
#include "support/statereceiver.h"

namespace {

TFuzzPoint applied("a file is applied whole");
TFuzzPoint syntaxError("a syntax error is located at a line");
TFuzzPoint receiverFailed("the receiver's failure stops the reading");
TFuzzPoint canceled("the user cancels");
TFuzzPoint skipped("a member is passed over");

// Texts are measured into this, so that reading them is never optimised away.
volatile std::size_t theSink;

class TFuzzConverter : public TBuildTagDatabase {
public:
    TFuzzConverter() : TBuildTagDatabase(nullptr) {}
    int CreateBuildTag(TBuildTag& tag, const String& text, const char*, int) override
    {
        converted.push_back(text.c_str());
        if (text.Char(0) == 'x')
            return Fail(ESP_BAD_TAG_EXPRESSION, text);
        tag.Set('0', text);
        return 1;
    }
    int Format(const TBuildTag& tag, String& text, int) override
    {
        text = tag.GetValue();
        return 1;
    }

    std::vector<std::string> converted;
};

TFuzzConverter theConverter;

// A dialog that records the status lines and cancels at the `cancelAt`th.
class TRecordingDialog : public TStatusDialog {
public:
    explicit TRecordingDialog(int cancelAt) : cancelAt(cancelAt) {}
    int Begin(int) override { return ++openCount; }
    void End() override { --openCount; }
    void Status(const char* text, int line) override
    {
        lines.push_back(std::to_string(line) + " " +
                        (IsStringId(text) ? "#" + std::to_string(StringId(text))
                            : text        ? text
                                          : "(clear)"));
        if (static_cast<int>(lines.size()) == cancelAt)
            CancelRequested();
    }

    std::vector<std::string> lines;

private:
    int cancelAt;
};

// What one import into a recording receiver did.
std::string Trace(const std::string& path, int scene, bool general)
{
    static const char* const failing[] = {"", "Name", "Parm", "Code", "EndFunction", "Include", "BuildTag", "Function"};
    theConverter.ClearError();
    theConverter.converted.clear();
    TReader reader(path.c_str(), nullptr);
    FUZZ_CHECK(!reader.Error(), "the file opens");
    TRecordingReceiver receiver(0, (scene & 1) ? TAbsUpdateEngine::StyleBuildTagText : 0u);
    if (const int at = (scene >> 1) & 7)
        receiver.FailAt(failing[at], ESP_TOO_MANY_DATA, 1 + ((scene >> 4) & 1));
    TRecordingDialog dialog((scene >> 5) & 7);
    std::string trace;
    {
        TImportEngine importer(nullptr, &reader, &receiver, &dialog, 0);
        importer.GeneralParserOnly(general ? 1 : 0);
        trace = std::to_string(importer.Run()) + " " + std::to_string(importer.Status()) + " " +
                (importer.DiagMsg() ? importer.DiagMsg() : "") + " " + (importer.LocMsg() ? importer.LocMsg() : "") +
                "\n";
    }
    for (const std::string& call : receiver.Calls())
        trace += call + "\n";
    for (const std::string& line : dialog.lines)
        trace += line + "\n";
    for (const std::string& text : theConverter.converted)
        trace += text + "\n";
    return trace;
}

class TFuzzDialog : public TStatusDialog {
public:
    explicit TFuzzDialog(int cancelAt) : cancelAt(cancelAt) {}
    int Begin(int) override { return ++openCount; }
    void End() override { --openCount; }
    void Status(const char* text, int) override
    {
        if (text && !IsStringId(text))
            theSink = theSink + std::strlen(text);
        if (++updates == cancelAt)
            CancelRequested();
    }

private:
    int cancelAt;
    int updates = 0;
};

class TFuzzReceiver : public TStateReceiver {
public:
    TFuzzReceiver(int textTags, int failAt) : TStateReceiver(textTags), failAt(failAt) {}

    int endOfUpdates = 0;

    int Class(const char* r, EXISTACTION e, NOEXISTACTION n) override
    {
        skipsMembers = r != nullptr && std::strncmp(r, "Skip", 4) == 0;
        return TStateReceiver::Class(Text(r), e, n);
    }
    int SkipsMember() override
    {
        FUZZ_CHECK(GetState() == StateClass, "asked in a class");
        if (skipsMembers)
            skipped.Reach();
        return skipsMembers;
    }
    int EndOfUpdate() override
    {
        ++endOfUpdates;
        return Answer(TAbsUpdateEngine::EndOfUpdate());
    }
    int Name(const char* t) override { return Answer(TAbsUpdateEngine::Name(Text(t))); }
    int BuildTag(const char* t) override { return Answer(TAbsUpdateEngine::BuildTag(Text(t))); }
    int Parm(const char* t, const char* c, const char* b) override
    {
        return Answer(TAbsUpdateEngine::Parm(Text(t), Text(c), Text(b)));
    }
    int BaseClass(int v, const char* t, ACCESS a, const char* c, const char* b) override
    {
        return Answer(TAbsUpdateEngine::BaseClass(v, Text(t), a, Text(c), Text(b)));
    }
    int Include(const char* t, int s, int d, CONDSTYLE st, const char* c, const char* b) override
    {
        return Answer(TAbsUpdateEngine::Include(Text(t), s, d, st, Text(c), Text(b)));
    }
    int MFC(MFC_OPTION_TYPE o, ULONG32 v) override { return Answer(TAbsUpdateEngine::MFC(o, v)); }
    int Code(TTextBlock& b) override { return Answer(TAbsUpdateEngine::Code(Block(b))); }
    int Description(TTextBlock& b) override { return Answer(TAbsUpdateEngine::Description(Block(b))); }
    int History(TTextBlock& b) override { return Answer(TAbsUpdateEngine::History(Block(b))); }
    int CustomH0(TTextBlock& b) override { return Answer(TAbsUpdateEngine::CustomH0(Block(b))); }
    int ItemDescription(TTextBlock& b) override { return Answer(TAbsUpdateEngine::ItemDescription(Block(b))); }

protected:
    // Every call counts; the chosen one fails.
    int Answer(int answer) override
    {
        if (++calls == failAt)
            return Fail(ESP_TOO_MANY_DATA);
        return answer;
    }

private:
    static const char* Text(const char* text)
    {
        if (text)
            theSink = theSink + std::strlen(text);
        return text;
    }
    static TTextBlock& Block(TTextBlock& block)
    {
        std::istream& in = block.GetInputStream();
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        FUZZ_CHECK(static_cast<LONG32>(all.size()) == block.Length(), "a block reads back whole");
        return block;
    }

    int failAt;
    int calls = 0;
    int skipsMembers = 0;
};

int CountLines(const std::string& text)
{
    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

void CheckLocation(const std::string& location, const std::string& path, int lines)
{
    FUZZ_CHECK(location.compare(0, path.size() + 1, path + "(") == 0, "located in the file read");
    FUZZ_CHECK(location.back() == ')', "located at a line");
    const int line = std::atoi(location.c_str() + path.size() + 1);
    // 0 is the end of an empty file.
    FUZZ_CHECK(line >= 0 && line <= lines, "located at a line of the file");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Long text blocks go to temporary files of the scratch folder.
    setenv("TMP", TFuzzScratch::Dir().c_str(), 1);
    TBuildTagDatabase::SetInstance(&theConverter, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int scene = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string path = TFuzzScratch::Write("in.dx", text);
    const std::string outer = TFuzzScratch::Write("outer.dx", "+Class:'Outer'\n");
    theConverter.ClearError();

    TReader parent(outer.c_str(), nullptr);
    TReader reader(path.c_str(), (scene & 0x80) ? &parent : nullptr);
    FUZZ_CHECK(!reader.Error(), "the file opens");
    TFuzzReceiver receiver(scene & 1, (scene >> 1) & 7);
    TFuzzDialog dialog((scene >> 4) & 7);
    {
        TImportEngine importer(nullptr, &reader, &receiver, &dialog, 0);
        const int ok = importer.Run();
        const int status = importer.Status();
        FUZZ_CHECK(ok == (status == ESP_NO_ERROR), "success exactly without a failure");
        FUZZ_CHECK(receiver.endOfUpdates == 1, "the update ended once");
        FUZZ_CHECK(!receiver.Error(), "the receiver is clear");
        FUZZ_CHECK(!dialog.IsOpen(), "the dialog is closed");
        const std::string location = importer.LocMsg() ? importer.LocMsg() : "";
        const std::string diagnostic = importer.DiagMsg() ? importer.DiagMsg() : "";
        switch (status) {
        case ESP_DX_SYNTAX:
        case ESP_DX_UNKNOWN_DIRECTIVE:
        case ESP_WRONG_UPDATE_STATE:
        case ESP_TOO_MANY_DATA:
        case ESP_INVALID_INPUT:  // a NUL byte in a line
            CheckLocation(location, path, CountLines(text));
            syntaxError.ReachIf(status == ESP_DX_SYNTAX);
            receiverFailed.ReachIf(status == ESP_TOO_MANY_DATA);
            break;
        case ESP_DX_LEVEL_TOO_HIGH:
            FUZZ_CHECK(location.empty(), "a DX level has no location");
            FUZZ_CHECK(std::strtoul(diagnostic.c_str(), nullptr, 10) > 2, "the level is above 2");
            break;
        case ESP_CANCELED:
        case ESP_BAD_TAG_EXPRESSION:
            FUZZ_CHECK(location.empty(), "no location");
            canceled.ReachIf(status == ESP_CANCELED);
            break;
        default:
            FUZZ_CHECK(status == ESP_NO_ERROR, "a status the reader knows");
            applied.Reach();
        }
    }
    FUZZ_CHECK(receiver.endOfUpdates == 1, "the importer's end asks no second end of update");
    FUZZ_CHECK(Trace(path, scene, false) == Trace(path, scene, true), "both ways of reading a line do the same");
    return 0;
}
