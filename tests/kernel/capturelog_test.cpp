// The capture log: line layout, counters, open/close/delete, and reading lines back.
#include "kernel/capturelog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/textrange.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace fs = std::filesystem;
using Log = TCaptureLogfile;

namespace {

// Expected after the severity and number whenever no status printer is installed. The tests
// compare whole lines, so it must match the log's own wording character for character.
const char* const kNotAvailable = "<message text not available - unable to load error message subsystem!>";

// Prints a status the way the message library does: location and ": ", the
// message text, then ": " and the diagnostic, or ".".
int FakePrinter(TSystem*, std::ostream& out, ESP& status)
{
    // One status has its own text and all others share the second, so a test can tell the two
    // apart by passing ESP_IGNORING_SYMBOL or ESP_PARSING_ERROR.
    const char* text = status.Status() == ESP_IGNORING_SYMBOL ? "Undeclared identifier" : "Missing semicolon";
    // Null and empty both count as no location, so no bare ": " is printed. With "/src/a.cpp(12)"
    // and "xyz" the result is "/src/a.cpp(12): Undeclared identifier: xyz", without a final
    // period.
    if (status.LocMsg() && *status.LocMsg())
        out << status.LocMsg() << ": ";
    out << text;
    if (status.DiagMsg() && *status.DiagMsg())
        out << ": " << status.DiagMsg();
    else
        out << ".";
    // No line feed is written here. The contents the tests expect show that the log ends the line
    // itself.
    return 1;
}

// Gives each test an empty scratch folder, a log path in it and no status printer. The printer is
// static and so shared by all logs, which is why it is saved and put back around each test.
class CaptureLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the assertion: TearDown runs even when SetUp fails, and it restores
        // whatever is in previous. A test that wants real message texts installs FakePrinter
        // itself.
        previous = Log::SetStatusPrinter(nullptr);
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { Log::SetStatusPrinter(previous); }
    // Returns the raw bytes, line feeds included, for tests that care about how lines end. A
    // missing file gives an empty string.
    std::string Contents() const
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> Lines() const { return TextLines(ReadText(path)); }
    // Opens a log on the scratch file; the test closes it.
    void Open(Log& log)
    {
        // The name has to be set before Open. A failed assertion leaves just this helper, so the
        // calling test would go on with a closed log.
        log.SetName(path.c_str());
        ASSERT_EQ(log.Open(), 1);
    }

    // Declared before dir and path, which are initialised from it; dir is a reference into this
    // object.
    TScratchDir scratch{"zrvn-capturelog"};
    const std::string& dir = scratch.Path();
    const std::string path = scratch.At("capture.log");
    Log::StatusPrinter previous = nullptr;
};

TEST_F(CaptureLogTest, NewLogDefaults)
{
    Log log(nullptr);
    EXPECT_STREQ(log.GetName(), "");
    EXPECT_EQ(log.IsOpen(), 0);
    EXPECT_EQ(log.IsTraceEnabled(), 1);
    // Filled with nines so that the zeros below can come from nowhere but GetStats.
    Log::LOG_STATS stats{9, 9, 9, 9};
    log.GetStats(&stats);
    EXPECT_EQ(stats.errors + stats.warnings + stats.infos + stats.traces, 0);
    Log::LOG_ENTRY_ATTR attr;
    EXPECT_EQ(attr.isFile + attr.isItem + attr.isDetail + attr.isContinued + attr.hasSeverity, 0);
    // -1 means that the record has no line field at all. A parsed entry whose location lacks a
    // line number gets 0 instead, as the parse tables below show.
    EXPECT_EQ(attr.line, -1);
    EXPECT_EQ(attr.number, 0);
}

TEST_F(CaptureLogTest, EntriesWithoutMessageLibraryAndCounters)
{
    Log log;
    Open(log);
    ESP status;
    status.Fail(ESP_IGNORING_SYMBOL, "xyz", "/src/a.cpp(12)");
    log.LogError(status);
    EXPECT_EQ(status.Error(), 0);  // the logged failure is consumed
    log.LogWarning(12, nullptr, nullptr);
    log.LogInfo(7, "d", nullptr);
    log.LogItem(Log::SEV_TRACE, 3, nullptr, nullptr);
    // 9 is no severity of the log. The line is still written, under "<Unknown severity>", but none
    // of the four counters moves.
    log.LogItem(static_cast<Log::SEVERITY_CODE>(9), 5, nullptr, nullptr);
    log.LogError(1, nullptr, nullptr);
    Log::LOG_STATS stats;
    log.GetStats(&stats);
    // The status logged first and the plain number logged last: both overloads of LogError count
    // alike.
    EXPECT_EQ(stats.errors, 2);
    EXPECT_EQ(stats.warnings, 1);
    EXPECT_EQ(stats.infos, 1);
    EXPECT_EQ(stats.traces, 1);  // the unknown severity is not counted
    // Closed before the file is read, because output may still sit in the stream's buffer until
    // then.
    ASSERT_EQ(log.Close(), 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "Error " + std::to_string(ESP_IGNORING_SYMBOL) + ": " + kNotAvailable,
                           std::string("Warning 12: ") + kNotAvailable,
                           std::string("Info 7: ") + kNotAvailable,
                           std::string("Trace 3: ") + kNotAvailable,
                           std::string("<Unknown severity> 5: ") + kNotAvailable,
                           std::string("Error 1: ") + kNotAvailable,
                       }));
    log.ResetStats();
    log.GetStats(&stats);
    EXPECT_EQ(stats.errors, 0);
}

TEST_F(CaptureLogTest, EntriesWithTheMessageLibrary)
{
    Log::SetStatusPrinter(&FakePrinter);
    Log log;
    Open(log);
    log.LogError(ESP_IGNORING_SYMBOL, "xyz", "/src/a.cpp(12)");
    log.LogWarning(ESP_PARSING_ERROR, nullptr, nullptr);
    log.Close();
    // The log writes the severity and number, the printer the rest. The warning has neither
    // location nor diagnostic, so its text starts at once and ends in a period.
    EXPECT_EQ(Contents(), "Error " + std::to_string(ESP_IGNORING_SYMBOL) +
                              ": /src/a.cpp(12): Undeclared identifier: xyz\n" + "Warning " +
                              std::to_string(ESP_PARSING_ERROR) + ": Missing semicolon.\n");
}

TEST_F(CaptureLogTest, ReopeningAppendsAndClearsTheCounters)
{
    Log log;
    Open(log);
    log.LogError(1, nullptr, nullptr);
    ASSERT_EQ(log.Close(), 1);
    ASSERT_EQ(log.Open(), 1);
    Log::LOG_STATS stats;
    log.GetStats(&stats);
    // The counters cover one opening of the log, not the whole file: the error written before
    // Close is still in the file but no longer counted.
    EXPECT_EQ(stats.errors, 0);
    log.LogError(2, nullptr, nullptr);
    ASSERT_EQ(log.Open(), 1);  // opening an open log reopens it
    log.LogError(3, nullptr, nullptr);
    log.Close();
    // Errors 1, 2 and 3 are all there, so neither the Open after Close nor the Open on an open log
    // truncated the file.
    EXPECT_EQ(Lines().size(), 3u);
    EXPECT_EQ(Lines()[2].rfind("Error 3: ", 0), 0u);
    EXPECT_EQ(log.Close(), 1);  // closing a closed log is success
}

TEST_F(CaptureLogTest, NothingIsWrittenOrCountedWhileClosed)
{
    Log log;
    log.SetName(path.c_str());
    ESP status;
    status.Fail(ESP_IGNORING_SYMBOL, "xyz");
    // With an open log this call would consume the failure. Here it must leave the status as it
    // was, so that the caller can still report it elsewhere.
    log.LogError(status);
    log.LogLabel("label");
    log.BeginFileSection("/src/a.cpp");
    log.LogDetail("detail");
    log.LogDetailColumn("a", "Members", 1);
    // Trace lines go to the closed stream and are lost.
    log.TraceMsg("lost");
    log.TraceDivider();
    EXPECT_EQ(status.Status(), ESP_IGNORING_SYMBOL);
    EXPECT_STREQ(status.DiagMsg(), "xyz");
    Log::LOG_STATS stats;
    log.GetStats(&stats);
    EXPECT_EQ(stats.errors, 0);
    // Setting a name and logging to it creates nothing on disk; that takes an Open.
    EXPECT_FALSE(fs::exists(path));

    // The lost writes leave no trace on a later Open.
    ASSERT_EQ(log.Open(), 1);
    // A standard stream that has failed a write refuses later ones until its state is cleared.
    // This line would be lost too if Open left that state behind.
    log.TraceMsg("kept");
    ASSERT_EQ(log.Close(), 1);
    EXPECT_EQ(Contents(), "-Trace: kept\n");
}

TEST_F(CaptureLogTest, LabelsAndDetailsAreCutAtLineFeeds)
{
    Log log;
    Open(log);
    log.BeginFileSection("/src/a b.cpp");
    // The final line feed ends the second line and does not start an empty third one. Empty and
    // null labels write nothing at all.
    log.LogLabel("one\ntwo\n");
    log.LogLabel("");
    log.LogLabel(nullptr);
    // An empty line in the middle is kept: it becomes the single blank that every detail line
    // starts with.
    log.LogDetail("d1\n\nd3");
    log.LogDetail("");
    const char text[] = "r1\nr2\n";
    // Six characters, "r1\nr2\n", without the terminating zero. An empty range, as on the next
    // lines, writes nothing.
    log.LogDetail(TTextRange(text, text + 6));
    log.LogDetail(TTextRange());
    log.Close();
    EXPECT_EQ(Contents(), "File: /src/a b.cpp\none\ntwo\n d1\n \n d3\n r1\n r2\n");
}

TEST_F(CaptureLogTest, DetailColumnsAlignUnderOneLabel)
{
    Log log;
    Open(log);
    // 25 is the column width before any reset. "Members:" takes 8 of it and 17 blanks follow;
    // "Bases:" takes 6 and 19 follow. One more blank in front marks the line as a detail.
    const std::string pad(25, ' ');
    log.LogDetailColumn("a", "Members", 0);
    log.LogDetailColumn("b", "Members", 0);
    // A null label means the current one, so the text lands under "Members" with blanks in place
    // of the label.
    log.LogDetailColumn("c", nullptr, 0);
    log.LogDetailColumn("d", nullptr, 1);  // shown on request
    log.LogDetailColumn("", "Bases", 0);   // empty text: nothing, label unchanged
    log.LogDetailColumn(nullptr, "Bases", 0);
    log.LogDetailColumn("e", "  Bases  ", 0);  // a new label is shown, trimmed
    log.LogLabel("label");                     // resets the label
    log.LogDetailColumn("f", "Bases", 0);
    log.LogError(1, nullptr, nullptr);  // so does an entry
    log.LogDetailColumn("g", "Bases", 0);
    log.ResetDetailColumns("Bases", -1, 8);  // label kept, narrower column
    // "Bases" is already the current label after the reset, so it is not shown: the line is the
    // leading blank, 8 blanks of column and the text.
    log.LogDetailColumn("h", "Bases", 0);
    log.LogDetailColumn("i", "A very long label", 0);  // longer than the column: not cut
    log.ResetDetailColumns(nullptr, 2, -1);
    // The null in the reset forgot the label, so it is shown again. The -1 left the width at 8: in
    // a column of 25 this label, 18 characters with its colon, would be followed by 7 blanks.
    log.LogDetailColumn("j", "A very long label", 0);
    log.Close();
    std::vector<std::string> lines = Lines();
    const std::vector<std::string> expected = {
        " Members:" + std::string(17, ' ') + "a",
        " " + pad + "b",
        " " + pad + "c",
        " Members:" + std::string(17, ' ') + "d",
        " Bases:" + std::string(19, ' ') + "e",
        "label",
        " Bases:" + std::string(19, ' ') + "f",
        std::string("Error 1: ") + kNotAvailable,
        " Bases:" + std::string(19, ' ') + "g",
        " " + std::string(8, ' ') + "h",
        " A very long label:i",
        " A very long label:j",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(CaptureLogTest, TraceLines)
{
    Log log;
    Open(log);
    const char range[] = "range text";
    log.TraceDivider();
    log.TraceItem("name", "text");
    // The cast picks the overload for text among those for text, numbers and ranges. A null text
    // is shown as a marker and is not an error.
    log.TraceItem("null", static_cast<const char*>(nullptr));
    log.TraceItem("count", -42);
    // Ends in the middle of the array, so the text must stop at the range's end and not at the
    // terminating zero.
    log.TraceItem("range", TTextRange(range, range + 5));
    log.TraceMsg("message");
    log.TraceMsg(nullptr);
    // The formatted form adds neither the "-Trace: " prefix nor a line feed, which is why the next
    // call writes one.
    log.TraceMsgf("%s=%d;", "x", 7);
    log.TraceMsgf("\n");
    // Silences all four kinds of trace call; the expected contents end with the line before this.
    log.EnableTrace(0);
    log.TraceMsg("hidden");
    log.TraceDivider();
    log.TraceItem("hidden", 1);
    log.TraceMsgf("hidden");
    log.Close();
    EXPECT_EQ(Contents(), std::string(77, '-') + "\n"
                                                 " name: text\n"
                                                 " null: <null-pointer>\n"
                                                 " count: -42\n"
                                                 " range: range\n"
                                                 "-Trace: message\n"
                                                 "x=7;\n");
}

TEST_F(CaptureLogTest, OverlongFormattedTraceIsCutNotOverrun)
{
    Log log;
    Open(log);
    std::string big(10000, 'z');
    log.TraceMsgf("%s", big.c_str());
    log.Close();
    // The first 4095 of the 10000 characters are written and the other 5905 dropped, with no mark
    // at the cut.
    EXPECT_EQ(Contents(), std::string(4095, 'z'));
}

TEST_F(CaptureLogTest, OpenCloseAndDeleteFailures)
{
    Log log;
    // Open does not create missing folders. The failure is kept in the log object itself, with the
    // name as its diagnostic.
    std::string missing = dir + "/no/such/dir/x.log";
    log.SetName(missing.c_str());
    EXPECT_EQ(log.Open(), 0);
    EXPECT_EQ(log.Status(), ESP_CANT_OPEN_OUTPUT);
    EXPECT_STREQ(log.DiagMsg(), missing.c_str());
    EXPECT_EQ(log.IsOpen(), 0);

    // A write that the device refuses is reported when the log is closed.
    if (fs::exists("/dev/full")) {
        // This Linux device can be opened but refuses every write for lack of space. With buffered
        // output the refusal may show no earlier than the flush in Close, which fails and yet
        // leaves the log closed.
        Log full;
        full.SetName("/dev/full");
        ASSERT_EQ(full.Open(), 1);
        full.LogError(1, "x", nullptr);
        EXPECT_EQ(full.Close(), 0);
        EXPECT_EQ(full.Status(), ESP_CLOSE_ERROR);
        EXPECT_STREQ(full.DiagMsg(), "/dev/full");
        EXPECT_EQ(full.IsOpen(), 0);
    }

    // A name that is a non-empty folder cannot be deleted.
    Log folder;
    // The inner folder is what makes the deletion fail, since an empty folder could be removed
    // like a file.
    fs::create_directories(dir + "/folder/inner");
    folder.SetName((dir + "/folder").c_str());
    EXPECT_EQ(folder.Delete(), 0);
    EXPECT_EQ(folder.Status(), ESP_CANT_DELETE_FILE);
}

TEST_F(CaptureLogTest, DeleteClosesRemovesAndClearsTheCounters)
{
    Log log;
    Open(log);
    log.LogError(1, nullptr, nullptr);
    // Called on an open log, which Delete closes by itself before it removes the file.
    EXPECT_EQ(log.Delete(), 1);
    EXPECT_EQ(log.IsOpen(), 0);
    EXPECT_FALSE(fs::exists(path));
    Log::LOG_STATS stats;
    log.GetStats(&stats);
    EXPECT_EQ(stats.errors, 0);
    EXPECT_EQ(log.Delete(), 1);  // a missing file is success
    log.SetName(("  " + path + "  ").c_str());
    EXPECT_STREQ(log.GetName(), path.c_str());  // the name is normalised
}

// One line and the record it must give. Severity is 0 for Error, 1 for Warning and 2 for Info;
// lineNumber is -1 for lines that are no items and 0 for items without a line number. The strings
// are borrowed, not owned.
struct ParseCase {
    const char* line;
    int isFile, isItem, isDetail, isContinued, hasSeverity;
    int severity, number, lineNumber;
    const char* file;
    const char* text;
};

void ExpectParsed(const ParseCase& c)
{
    SCOPED_TRACE(c.line);
    Log::LOG_ENTRY_ATTR attr;
    // The result is 1 for unrecognised lines as well, so only the fields show whether the line was
    // understood.
    EXPECT_EQ(Log::ParseLogEntry(c.line, attr), 1);
    EXPECT_EQ(attr.isFile, c.isFile);
    EXPECT_EQ(attr.isItem, c.isItem);
    EXPECT_EQ(attr.isDetail, c.isDetail);
    EXPECT_EQ(attr.isContinued, c.isContinued);
    EXPECT_EQ(attr.hasSeverity, c.hasSeverity);
    EXPECT_EQ(attr.severity, c.severity);
    EXPECT_EQ(attr.number, c.number);
    EXPECT_EQ(attr.line, c.lineNumber);
    EXPECT_STREQ(attr.file, c.file);
    EXPECT_STREQ(attr.text, c.text);
}

TEST_F(CaptureLogTest, WrittenLinesReadBack)
{
    Log::SetStatusPrinter(&FakePrinter);
    Log log;
    Open(log);
    log.BeginFileSection("/src/a.cpp");
    log.LogError(ESP_IGNORING_SYMBOL, "xyz", "/src/a.cpp(12)");
    log.LogWarning(ESP_PARSING_ERROR, nullptr, "/src/b.h(7)");
    log.LogInfo(ESP_PARSING_ERROR, nullptr, nullptr);
    log.LogError(ESP_IGNORING_SYMBOL, nullptr, "/src/c.cpp");
    log.LogDetail("detail");
    log.LogDetailColumn("a", "Members", 0);
    log.TraceItem("name", "value");
    // Written straight to the stream to get a line that starts with a tab, which reads back as a
    // continuation.
    log.Stream() << "\tcontinued\n";
    log.Close();

    // Reading strips the one leading blank and nothing more, so the padding between label and text
    // survives.
    const std::string column = "Members:" + std::string(17, ' ') + "a";
    // The item rows leave their line empty because it depends on the status numbers. The loop
    // below puts the line really written into each row.
    const ParseCase expected[] = {
        {"File: /src/a.cpp", 1, 0, 0, 0, 0, 0, 0, -1, "/src/a.cpp", ""},
        {"", 0, 1, 0, 0, 1, 0, ESP_IGNORING_SYMBOL, 12, "/src/a.cpp", "Undeclared identifier: xyz"},
        {"", 0, 1, 0, 0, 1, 1, ESP_PARSING_ERROR, 7, "/src/b.h", "Missing semicolon."},
        // Without a location the whole message is read as the file.
        {"", 0, 1, 0, 0, 1, 2, ESP_PARSING_ERROR, 0, "Missing semicolon.", ""},
        // A location without a line: the file ends at " :" only when there is no "(".
        {"", 0, 1, 0, 0, 1, 0, ESP_IGNORING_SYMBOL, 0, "/src/c.cpp: Undeclared identifier.", ""},
        {"", 0, 0, 1, 0, 0, 0, 0, -1, "", "detail"},
        {"", 0, 0, 1, 0, 0, 0, 0, -1, "", column.c_str()},
        {"", 0, 0, 1, 0, 0, 0, 0, -1, "", "name: value"},
        {"", 0, 0, 0, 1, 0, 0, 0, -1, "", "continued"},
    };
    std::vector<std::string> lines = Lines();
    // Fatal on purpose: the loop indexes expected by the number of lines read.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ParseCase c = expected[i];
        c.line = lines[i].c_str();
        ExpectParsed(c);
    }
}

TEST_F(CaptureLogTest, ParseLogEntryTable)
{
    const ParseCase cases[] = {
        {"Error 4101: C:\\src\\a.cpp(12): msg: xyz", 0, 1, 0, 0, 1, 0, 4101, 12, "C:\\src\\a.cpp", "msg: xyz"},
        {"Warning   12  :  f.cpp(3) : text", 0, 1, 0, 0, 1, 1, 12, 3, "f.cpp", "text"},
        {"Info 5: f.cpp :9: text", 0, 1, 0, 0, 1, 2, 5, 9, "f.cpp", "text"},
        {"Error : (x", 0, 1, 0, 0, 1, 0, 0, 0, "", "x"},
        {"Error x", 0, 1, 0, 0, 1, 0, 0, 0, "x", ""},
        {"Error 2147483647: f.cpp(2147483647): x", 0, 1, 0, 0, 1, 0, 2147483647, 2147483647, "f.cpp", "x"},
        {"File:   /a b/c.cpp  ", 1, 0, 0, 0, 0, 0, 0, -1, "/a b/c.cpp", ""},
        {"  two blanks", 0, 0, 1, 0, 0, 0, 0, -1, "", " two blanks"},
        {"\t tab", 0, 0, 0, 1, 0, 0, 0, -1, "", " tab"},
    };
    for (const ParseCase& c : cases)
        ExpectParsed(c);

    // Other lines leave the record as it was.
    Log::LOG_ENTRY_ATTR attr;
    // Marker values, so that any write to the record by a line that should be ignored shows up.
    attr.number = 77;
    attr.file = "kept";
    // Numbers beyond an int would wrap into another status or line: refused.
    for (const char* other :
        {"", "-Trace: x", "Trace 3: x", "Errors 1: x", "File:x", "error 1: x", "Error 4294967297: f.cpp(3): x",
            "Warning 2147483648: x", "Info 1: f.cpp(4294967298): x", "Error 99999999999999999999: x"}) {
        // The keywords are matched exactly: "Errors", "error" and "File:" without a blank are all
        // refused, and so are trace entries. 4294967297 is 2^32 + 1 and would wrap to 1;
        // 2147483648 is one more than an int holds.
        SCOPED_TRACE(other);
        EXPECT_EQ(Log::ParseLogEntry(other, attr), 1);
        EXPECT_EQ(attr.number, 77);
        EXPECT_STREQ(attr.file, "kept");
        EXPECT_EQ(attr.isItem, 0);
    }
    EXPECT_EQ(Log::ParseLogEntry(nullptr, attr), 1);
    EXPECT_EQ(attr.number, 77);

    // A recognised line replaces every field, also those it does not set.
    EXPECT_EQ(Log::ParseLogEntry(" detail", attr), 1);
    EXPECT_EQ(attr.number, 0);
    EXPECT_STREQ(attr.file, "");
    EXPECT_EQ(attr.isDetail, 1);
}

}  // namespace
