// The add-in's command handler as a table over a fake IDE host, reaching the
// suite over the real channel: the stand-in class composer (id 0) records
// what it receives, the fake host what it was asked and shown.
#include <fstream>
#include <string>
#include <vector>

#include "automation/ide/addinhandler.h"
#include "automation/zao_fixture.h"
#include "kernel/fileident.h"
#include "kernel/keystore.h"
#include "kernel/zaoregistry.h"

namespace {

enum class TDocument { None, Generated, HandWritten };

// The IDE: one active document or none, a scripted answer to its question,
// and a record of what it was asked and shown and of its modeless windows.
class TFakeIdeHost : public TIdeHost {
public:
    // An empty `document` stands for no active document: the path comes back empty and the result
    // is false.
    bool ActiveDocument(std::string& path) override
    {
        path = document;
        return !document.empty();
    }
    bool AskYesNo(const char* question) override
    {
        questions.push_back(question);
        return answerYes;
    }
    void ShowInformation(const char* text) override { informations.push_back(text); }
    void EnableModeless(bool enable) override { modeless.push_back(enable); }

    std::string document;
    bool answerYes = false;
    std::vector<std::string> questions;
    std::vector<std::string> informations;
    // One entry for each call, in order, so the record shows both how often and in which order the
    // windows were switched.
    std::vector<bool> modeless;
};

// A null question or information is an expectation too: the record must then be empty.
struct TCase {
    const char* title;
    TAddInCommand command;
    TDocument document;
    bool answerYes;
    const char* question;           // asked, or null
    const char* information;        // shown, or null
    bool composerStarts;            // the class composer runs afterwards
    std::vector<std::string> sent;  // what the class composer received
};

// Cases print by their title.
void PrintTo(const TCase& c, std::ostream* out)
{
    *out << c.title;
}

// TEST_F uses this fixture as well; such a test has no parameter and must not call GetParam.
class AddInHandlerTest : public zaotest::ZaoTest, public ::testing::WithParamInterface<TCase> {
protected:
    void SetUp() override
    {
        ZaoTest::SetUp();
        TUserKeyStore store;
        ASSERT_TRUE(ZaoRegisterServer(store, ZRVN_SYSTEM_DIR "/libZrvnZAO.so"));
    }

    // The id 77 in the ident line is the one that the expected commands repeat, as in
    // OpenAndCapture(77) and "+@77".
    std::string Document(TDocument kind) const
    {
        if (kind == TDocument::None)
            return std::string();
        const std::string path = scratch.At(kind == TDocument::Generated ? "point.h" : "mine.h");
        std::ofstream out(path);
        if (kind == TDocument::Generated)
            out << SceFormatIdentLine("Header", 77, "TPoint", 4242, 0).c_str() << "\n";
        // Both kinds hold the same class, so the ident line is what tells a generated file from a
        // hand-written one.
        out << "class TPoint {};\n";
        return path;
    }

    // What the stand-ins received, without their ready lines.
    std::vector<std::string> Commands() const
    {
        std::vector<std::string> commands;
        for (const std::string& line : Received())
            if (line.find(" ready ") == std::string::npos)
                commands.push_back(line);
        return commands;
    }

    TFakeIdeHost host;
};

TEST_P(AddInHandlerTest, RunsTheCommandOnTheActiveDocument)
{
    const TCase& c = GetParam();
    host.document = Document(c.document);
    host.answerYes = c.answerYes;
    {
        // The block destroys the app manager and then the handler before the records are compared.
        TAddInCommandHandler handler(host);
        ASSERT_TRUE(handler.Connect());
        handler.Run(c.command);
        // Holds for each row, even without a document: the windows are disabled once, then enabled
        // once.
        EXPECT_EQ(host.modeless, (std::vector<bool>{false, true}));
        CZrvnAppManager apps;
        ASSERT_EQ(apps.CreateZaoInterface(), 1);
        EXPECT_EQ(apps.IsAppRunning(0), c.composerStarts ? 1 : 0);
        // EditNoDocument and EditHandWrittenYes start the composer but send it nothing, so its
        // start is checked apart from `sent`.
        if (c.composerStarts) {
            EXPECT_NE(WaitReady("0"), 0);
        }
    }
    EXPECT_EQ(host.questions, c.question ? std::vector<std::string>{c.question} : std::vector<std::string>{});
    EXPECT_EQ(host.informations, c.information ? std::vector<std::string>{c.information} : std::vector<std::string>{});
    EXPECT_EQ(Commands(), c.sent);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// Without a document EditClass still starts the composer, while the other commands do nothing. For
// a hand-written file EditClass asks first, and the answer decides whether the composer starts;
// the others just show their text.
const TCase kCases[] = {
    {"CaptureGenerated", TAddInCommand::CaptureClass, TDocument::Generated, false, nullptr, nullptr, true,
        {"0 [OpenAndCapture(77)]"}},
    {"CaptureHandWritten", TAddInCommand::CaptureClass, TDocument::HandWritten, false, nullptr, kNoCapture, false, {}},
    {"CaptureNoDocument", TAddInCommand::CaptureClass, TDocument::None, false, nullptr, nullptr, false, {}},
    {"EditGenerated", TAddInCommand::EditClass, TDocument::Generated, false, nullptr, nullptr, true,
        {"0 [Open(\"+@77\")]"}},
    {"EditHandWrittenNo", TAddInCommand::EditClass, TDocument::HandWritten, false, kAskComposerAnyway, nullptr, false,
        {}},
    {"EditHandWrittenYes", TAddInCommand::EditClass, TDocument::HandWritten, true, kAskComposerAnyway, nullptr, true,
        {}},
    {"EditNoDocument", TAddInCommand::EditClass, TDocument::None, false, nullptr, nullptr, true, {}},
    {"ClassInfoHandWritten", TAddInCommand::ClassInfo, TDocument::HandWritten, false, nullptr, kNoClassInfo, false, {}},
    {"ClassInfoNoDocument", TAddInCommand::ClassInfo, TDocument::None, false, nullptr, nullptr, false, {}},
    {"QuickDocHandWritten", TAddInCommand::QuickDoc, TDocument::HandWritten, false, nullptr, kNoQuickDoc, false, {}},
    {"QuickDocNoDocument", TAddInCommand::QuickDoc, TDocument::None, false, nullptr, nullptr, false, {}},
};

// The title becomes part of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Commands, AddInHandlerTest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<TCase>& info) { return std::string(info.param.title); });

TEST_F(AddInHandlerTest, UnregisteredObjectsShowTheFirstFailureOnceAndRunNothing)
{
    TUserKeyStore store;
    // Undoes what SetUp registered, so that Connect fails.
    ASSERT_TRUE(ZaoUnregisterServer(store));
    // With a hand-written document each command in kCases would ask or show something, so the
    // empty records below prove that Run stopped before that.
    host.document = Document(TDocument::HandWritten);
    TAddInCommandHandler handler(host);
    EXPECT_FALSE(handler.Connect());
    for (const TAddInCommandName& entry : AddInCommands())
        handler.Run(entry.command);
    // The failure, and then what to run (the clients' own test reads on).
    ASSERT_EQ(boxes.size(), 1u);
    // rfind from position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(boxes[0].rfind("Failed to create ZAO object: ZrvnZAO.AppManager\n\n", 0), 0u) << boxes[0];
    EXPECT_TRUE(host.modeless.empty());
    EXPECT_TRUE(host.questions.empty());
    EXPECT_TRUE(host.informations.empty());
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(ZaoLiveObjects(), 0);
}

TEST(AddInCommandsTest, NamesAndTextsComeFromOneTable)
{
    // Starts with another command than the one looked up, so that the next check proves the value
    // was written.
    TAddInCommand command = TAddInCommand::EditClass;
    EXPECT_TRUE(AddInCommandOfName("CaptureClass", command));
    EXPECT_EQ(command, TAddInCommand::CaptureClass);
    EXPECT_FALSE(AddInCommandOfName("captureclass", command));
    EXPECT_FALSE(AddInCommandOfName("", command));
    // The number selects which text of the command is returned; 4 is past the last one and gives
    // an empty text.
    EXPECT_EQ(AddInCommandText(TAddInCommand::CaptureClass, 1), "Capture Changes");
    EXPECT_EQ(AddInCommandText(TAddInCommand::QuickDoc, 2),
        "Display Zorvane quick documentation for object in the current file");
    EXPECT_EQ(AddInCommandText(TAddInCommand::EditClass, 3), "Edit Class");
    EXPECT_EQ(AddInCommandText(TAddInCommand::EditClass, 4), "");
}

}  // namespace
