// The RTF documentation tool: golden documents, online and printed, for four
// classes (a template; a class with one base listed "+" and one "-"; a
// function group in a namespace; a class with data of every access, custom
// code, a message-map member and a member whose declare flag is clear); the
// help project of the shipped template; failures that leave the previous
// document as it was; and LibreOffice's reading of the documents.
//
// Set ZRVN_UPDATE_GOLDENS=1 to write the golden files from the tool's output,
// then review the difference. Goldens hold the document with its line breaks
// moved after each paragraph end, the system and working folders and the
// generation time replaced by placeholders.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docgen/rtfengine.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classref.h"
#include "support/codegen/generator_fixture.h"
#include "support/docgen/rtf_check.h"
#include "support/kernel/recording_status.h"
#include "support/model/class_builder.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"

namespace {

const std::string kGoldenDir = ZRVN_TEST_DATA_DIR "/docgen/";

// "{", "}", "\" and "é" in a description must reach the reader as they are.
const char* const kDescription = "A stack of {T} items.\n"
                                 "Paths look like C:\\stack; caf\xc3\xa9 is spelt with an accent.\n"
                                 "\n"
                                 ".\n"
                                 "\tIndented line.\n";

class RtfEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gen.Ready()) << gen.Why();
        ASSERT_TRUE(StoreClasses()) << gen.Db().Status();
        options.outputName = gen.At("doc/classes").c_str();
        options.overwriteExisting = Yes;
        options.createOutputDir = Yes;
        // The documents and the help project; the help build has tests of
        // its own.
        options.compileHelp = 0;
        for (LONG32& flag : options.filters)
            flag = 1;
        for (const char* entry : {"+TStack@1", "+geo::TCircle@2", "+util::Strings@3", "-TRecord@4"})
            list.Add(entry);
    }

    bool StoreClasses()
    {
        TClassBuilder stack(1, "TStack");
        stack.Class().iidTemplateParmList = stack.List(DAT_PARAMETER, {TRow("class T")});
        stack.Class().iidDescription = stack.Text(kDescription);
        stack.Class().iidMemberDataList =
            stack.List(DAT_MEMBERDATA, {TRow("T* $m_items").Private().LineComment("the items")});
        stack.Function("*").Public();
        TMemberRecord& push = stack.Function("Push");
        push.Public();
        push.iidParmList = stack.List(DAT_PARAMETER, {TRow("const T& item").LineComment("copied")});

        TClassBuilder circle(2, "geo::TCircle");
        circle.Class().iidBaseList = circle.List(
            DAT_BASECLASS, {TRow("class TStack<int>").Public(), TRow("TRecord").Protected().LineComment("old")});
        TMemberRecord& area = circle.Function("Area", "double");
        area.Public();
        area.Virtual();
        area.Const(1);
        TMemberRecord& equal = circle.Function("operator==", "bool");
        equal.Public();
        equal.iidParmList = circle.List(DAT_PARAMETER, {TRow("const TCircle& other")});
        circle.Class().iidFriendList = circle.List(DAT_FRIEND, {TRow("class TStack<int>")});

        TClassBuilder strings(3, "util::Strings");
        strings.Class().ClassType(CLASSTYPE_FNGROUP);
        TMemberRecord& trim = strings.Global("Trim", "std::string");
        trim.iidParmList = strings.List(DAT_PARAMETER, {TRow("const std::string& text")});
        trim.iidComment = strings.Text("Removes white space at both ends.\n");
        strings.Class().iidGlobalDataList =
            strings.List(DAT_MEMBERDATA, {TRow("int $g_calls").Public().LineComment("calls so far")});

        TClassBuilder record(4, "TRecord");
        record.Class().MfcUsesMessageMap(1);
        record.Class().Keywords("storage");
        record.Class().iidMemberDataList =
            record.List(DAT_MEMBERDATA, {TRow("int $m_public").Public(), TRow("int $m_protected").Protected(),
                                            TRow("int $m_count").Private().Static().Extra(record.Text("= 0\n"))});
        record.Class().iidGlobalDataList = record.List(DAT_MEMBERDATA, {TRow("long $g_records").Public()});
        record.Class().iidCustomPublic = record.Text("int extra;\n");
        record.Class().iidCustomH0 = record.Text("#include <vector>\n");
        record.Class().iidHeaderIncludesList =
            record.List(DAT_INCLUDEFILE, {TRow("vector").System(), TRow("record.h").LineComment("own")});
        record.Class().iidHistory = record.Text("Made for the tests.\n");
        TMemberRecord& paint = record.Function("OnPaint");
        paint.Protected();
        paint.iidMessageList = record.List(DAT_PARAMETER, {TRow("ON_WM_PAINT()")});
        paint.iidCode = record.Text("\tDraw();\n");
        record.Function("Hidden", "int").Declare(0);

        return stack.Store(gen.Db()) && circle.Store(gen.Db()) && strings.Store(gen.Db()) && record.Store(gen.Db());
    }

    int Run(TStatusDialog* dialog = nullptr)
    {
        TRTFEngine engine(&gen.Db(), &options, dialog, 0);
        const int result = engine.Run(&list);
        status = engine.Status();
        helpTitle = engine.GetHelpTitle().c_str();
        return result;
    }

    std::string Path(const char* extension) const { return gen.At(std::string("doc/classes") + extension); }

    // The document as the goldens hold it.
    std::string Normalized(std::string text)
    {
        text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
        TPathname systemDir;
        gen.System().GetSystemDir(systemDir);
        for (const auto& [path, mark] :
            {std::pair<std::string, std::string>{gen.Work(), "<work>"}, {systemDir.Path(), "<system>"}}) {
            for (size_t at = text.find(path); at != std::string::npos; at = text.find(path, at))
                text.replace(at, path.size(), mark);
        }
        text = std::regex_replace(text, std::regex("[A-Z][a-z]+ [0-9]{2}, [0-9]{4} at [0-9]{2}:[0-9]{2}"), "<time>");
        return std::regex_replace(text, std::regex("(\\\\par|\\\\page)(?![a-z])"), "$1\n");
    }

    void ExpectGolden(const std::string& document, const std::string& golden)
    {
        EXPECT_EQ(CheckRtf(document), std::vector<std::string>{});
        const std::string text = Normalized(document);
        EXPECT_EQ(text, GoldenText(kGoldenDir + golden, text)) << golden;
    }

    TGeneratorFixture gen{"zrvn-rtf"};
    TRTFOptions options;
    TClassRefList list;
    int status = 0;
    std::string helpTitle;
};

TEST_F(RtfEngineTest, OnlineDocumentMatchesTheGolden)
{
    ASSERT_EQ(Run(), 1) << status;
    ExpectGolden(ReadText(Path(".rtf")), "classes_online.rtf");
    const std::string hpj = ReadText(Path(".hpj"));
    EXPECT_NE(hpj.find("TITLE=Zorvane Classes\n"), std::string::npos) << hpj;
    EXPECT_NE(hpj.find("CONTENTS=Contents\n"), std::string::npos) << hpj;
    EXPECT_NE(hpj.find("[FILES]\nclasses.rtf\n"), std::string::npos) << hpj;
}

TEST_F(RtfEngineTest, PrintedDocumentHasNoWinHelpConstructs)
{
    options.onlineTarget = 0;
    ASSERT_EQ(Run(), 1) << status;
    const std::string document = ReadText(Path(".doc"));
    ExpectGolden(document, "classes_printed.doc");
    for (const char* word : {"\\footnote", "\\uldb", "\\v ", "\\page"})
        EXPECT_EQ(document.find(word), std::string::npos) << word;
    EXPECT_NE(Normalized(document).find("\\b\\sb240\\sa120 TStack Class Overview"), std::string::npos);
    EXPECT_FALSE(TPathname(Path(".hpj").c_str()).Exists());
    EXPECT_FALSE(TPathname(Path(".rtf").c_str()).Exists());
}

TEST_F(RtfEngineTest, OneClassListTakesItsNameAsHelpTitle)
{
    list.Flush(TArgv::DeleteAlways);
    list.Add("+geo::TCircle@2");
    ASSERT_EQ(Run(), 1) << status;
    EXPECT_EQ(helpTitle, "geo::TCircle");
    const std::string hpj = ReadText(Path(".hpj"));
    EXPECT_NE(hpj.find("TITLE=geo::TCircle\n"), std::string::npos) << hpj;
    const std::string document = ReadText(Path(".rtf"));
    EXPECT_EQ(CheckRtf(document), std::vector<std::string>{});
    // No contents topic: the class topic comes first, the about topic after it.
    EXPECT_EQ(document.find("Table of Contents"), std::string::npos);
    EXPECT_LT(document.find("geo::TCircle Class Overview"), document.find("About this Document"));
}

// A failure half-way leaves the previous document byte for byte, writes no
// help project and leaves no class row locked.
class RtfEngineFailure : public RtfEngineTest {
protected:
    void SetUp() override
    {
        RtfEngineTest::SetUp();
        WriteText(Path(".rtf"), "previous document\n");
    }

    void ExpectNothingChanged()
    {
        EXPECT_EQ(ReadText(Path(".rtf")), "previous document\n");
        EXPECT_FALSE(TPathname(Path(".hpj").c_str()).Exists());
        EXPECT_FALSE(gen.Db().GetClassTable()->IsLocked());
    }
};

TEST_F(RtfEngineFailure, ClassLockedByAnotherUser)
{
    ASSERT_TRUE(gen.Db().GetClassTable()->Seek(1, 0) && gen.Db().GetClassTable()->GetRecord());
    TClassRecord stack = *gen.Db().GetClassRecord();
    stack.Locked();
    stack.LockOwner("someone-else");
    ASSERT_TRUE(gen.UpdateClass(stack));
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(status, ESP_CLASS_LOCKED);
    ExpectNothingChanged();
}

TEST_F(RtfEngineFailure, Cancel)
{
    TRecordingStatusDialog dialog;
    dialog.cancelAfter = 4;
    EXPECT_EQ(Run(&dialog), 0);
    EXPECT_EQ(status, ESP_CANCELED);
    ExpectNothingChanged();
}

TEST_F(RtfEngineTest, EmptyOutputNameFailsBeforeWritingAnything)
{
    options.outputName = "";
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(status, ESP_INVALID_INPUT);
    for (const char* name : {".rtf", ".hpj", "doc"})
        EXPECT_FALSE(TPathname(gen.At(name).c_str()).Exists()) << name;
}

TEST_F(RtfEngineTest, BadDotCommandIsWarnedAboutAndLeftOut)
{
    TClassBuilder dotted(5, "TDotted");
    dotted.Class().iidDescription = dotted.Text("Before.\n.bogus\nAfter.\n");
    ASSERT_TRUE(dotted.Store(gen.Db()));
    list.Flush(TArgv::DeleteAlways);
    list.Add("+TDotted@5");
    gen.Dialog().Answer(1);
    ASSERT_EQ(Run(), 1) << status;
    ASSERT_EQ(gen.Dialog().Count(), 1);
    EXPECT_EQ(gen.Dialog().Messages()[0].status, ESP_BAD_DOT_COMMAND);
    const std::string text = RtfPlainText(ReadText(Path(".rtf")));
    EXPECT_NE(text.find("Before.  After."), std::string::npos) << text;
    EXPECT_EQ(text.find("bogus"), std::string::npos);
}

// The preamble file is written under the contents title; a file that is no
// text (a FIFO, which would block the run, a NUL byte, more than 4 MiB)
// fails the run with its path and leaves no document.
TEST_F(RtfEngineTest, ThePreambleIsWrittenAndAFileThatIsNoTextFailsTheRun)
{
    const std::string preamble = gen.At("preamble.txt");
    WriteText(preamble, "Read {this} first.\r\n");
    options.preambleFile = preamble.c_str();
    ASSERT_EQ(Run(), 1) << status;
    EXPECT_NE(RtfPlainText(ReadText(Path(".rtf"))).find("Read {this} first."), std::string::npos);
    ::unlink(Path(".rtf").c_str());

    const std::string fifo = gen.At("preamble.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct TCase {
        std::string path;
        std::string content;  // written unless empty
        int status;
    };
    for (const TCase& c :
        {TCase{fifo, "", ESP_CANT_OPEN_INPUT}, TCase{preamble, std::string("a\0b\n", 4), ESP_INVALID_INPUT},
            TCase{preamble, std::string(4 * 1024 * 1024 + 1, 'x'), ESP_INVALID_INPUT}}) {
        SCOPED_TRACE(c.path);
        if (!c.content.empty())
            WriteText(c.path, c.content);
        options.preambleFile = c.path.c_str();
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(status, c.status);
        EXPECT_FALSE(TPathname(Path(".rtf").c_str()).Exists());
    }
}

// LibreOffice opens both documents with every class, "None." and the
// description's special characters in place.
std::string FindOnPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && (info.st_mode & S_IXUSR))
            return candidate;
        start = end + 1;
    }
    return "";
}

// Characters of two, three and four... bytes: every text path writes them
// as \uN, so the document itself is plain ASCII, and a line longer than
// the pieces a text is read in keeps every character whole, wherever a
// piece ends: "漢" at bytes 297 to 299, "ö" at 298 and 299, "€" at 298 to
// 300.
const char kWideName[] = "TGr\xc3\xb6\xc3\x9f"
                         "e\xe2\x82\xac\xe6\xbc\xa2\xe5\xad\x97";
const char kKanji[] = "\xe6\xbc\xa2\xe5\xad\x97";
const char kGroesse[] = "Gr\xc3\xb6\xc3\x9f"
                        "e";
const char kEuro[] = "\xe2\x82\xac";

std::string WideDescription()
{
    return std::string(297, 'a') + kKanji + "\n" + std::string(296, 'b') + kGroesse + "\n" + std::string(298, 'c') +
           kEuro + " end\n";
}

bool StoreWideClass(TGeneratorFixture& gen)
{
    TClassBuilder wide(5, kWideName);
    wide.Class().Keywords((std::string(kGroesse) + ";" + kEuro + ";" + kKanji).c_str());
    wide.Class().iidDescription = wide.Text(WideDescription().c_str());
    return wide.Store(gen.Db());
}

TEST_F(RtfEngineTest, MultiByteCharactersAreWrittenWholeAsUnicodeEscapesOnEveryPath)
{
    ASSERT_TRUE(StoreWideClass(gen)) << gen.Db().Status();
    list.Add((std::string("+") + kWideName + "@5").c_str());
    ASSERT_EQ(Run(), 1) << status;
    const std::string rtf = ReadText(Path(".rtf"));
    for (size_t i = 0; i < rtf.size(); ++i)
        ASSERT_LT(static_cast<unsigned char>(rtf[i]), 0x80u) << "byte " << i << ": " << rtf.substr(i, 40);
    EXPECT_EQ(rtf.find("\\'e6"), std::string::npos);
    // 漢 is U+6F22, 字 U+5B57, ö U+00F6, ß U+00DF, € U+20AC.
    const std::string kanji = "\\u28450?\\u23383?";
    // The writer breaks its lines where they grow long, which depends on the
    // paths written before; RTF reads past the line ends.
    std::string flat = rtf;
    std::erase_if(flat, [](char c) { return c == '\n' || c == '\r'; });
    const std::string groesse = "Gr\\u246\\'f6\\u223\\'dfe";
    EXPECT_NE(flat.find("K{\\footnote " + groesse + ";\\u8364?;" + kanji + "}"), std::string::npos) << "the keywords";
    EXPECT_NE(flat.find("K{\\footnote T" + groesse + "\\u8364?" + kanji + "}"), std::string::npos) << "the name";
    EXPECT_NE(flat.find("{\\uldb T" + groesse + "\\u8364?" + kanji + "}"), std::string::npos) << "the link";
    const std::string text = RtfPlainText(rtf);
    EXPECT_NE(text.find(std::string(297, 'a') + kKanji), std::string::npos) << text;
    EXPECT_NE(text.find(std::string(296, 'b') + kGroesse), std::string::npos) << text;
    EXPECT_NE(text.find(std::string(298, 'c') + kEuro + " end"), std::string::npos) << text;
}

TEST_F(RtfEngineTest, LibreOfficeReadsBothDocuments)
{
    const std::string soffice = FindOnPath("soffice");
    if (soffice.empty())
        GTEST_SKIP() << "soffice is missing: LibreOffice is not installed (scripts/setup.sh installs it)";
    // With the class of multi-byte names and lines longer than a piece.
    ASSERT_TRUE(StoreWideClass(gen)) << gen.Db().Status();
    list.Add((std::string("+") + kWideName + "@5").c_str());
    // The two documents under names of their own, so that their converted
    // files do not meet.
    options.outputName = gen.At("doc/online").c_str();
    ASSERT_EQ(Run(), 1) << status;
    options.onlineTarget = 0;
    options.outputName = gen.At("doc/printed").c_str();
    ASSERT_EQ(Run(), 1) << status;
    const std::string profile = "-env:UserInstallation=file://" + gen.At("lo-profile");
    // Both documents in one start of LibreOffice per format: starting it is
    // what takes the time.
    const std::string out = gen.At("converted");
    for (const char* format : {"txt:Text (encoded):UTF8", "pdf"}) {
        TProgramRun run;
        ASSERT_TRUE(run.Start(soffice, {profile, "--headless", "--convert-to", format, "--outdir", out,
                                           gen.At("doc/online.rtf"), gen.At("doc/printed.doc")}));
        const TProgramResult r = run.Wait(300);
        ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
    }
    for (const char* name : {"online", "printed"}) {
        const std::string text = ReadText(out + "/" + name + ".txt");
        ASSERT_FALSE(text.empty()) << name << ": no text from LibreOffice";
        EXPECT_TRUE(TPathname((out + "/" + name + ".pdf").c_str()).Exists()) << name;
        for (const char* expected :
            {"TStack Class Overview", "geo::TCircle Class Overview", "util::Strings Function Group Overview",
                "TRecord Class Overview", "None.", "A stack of {T} items.", "C:\\stack", "caf\xc3\xa9"})
            EXPECT_NE(text.find(expected), std::string::npos) << name << ": " << expected;
        for (const std::string& expected : {std::string(kWideName) + " Class Overview", std::string(297, 'a') + kKanji,
                 std::string(296, 'b') + kGroesse, std::string(298, 'c') + kEuro + " end",
                 std::string(kGroesse) + ";" + kEuro + ";" + kKanji})
            EXPECT_NE(text.find(expected), std::string::npos) << name << ": " << expected;
    }
}

}  // namespace
