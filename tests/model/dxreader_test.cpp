// The DX reader: every directive drives its update-protocol call with the
// values the format gives, failures stop the import with their status and
// location, and the receiver always gets its end of update.
//
// Most tests feed a DX text to a recording receiver (tests/support/model) and
// compare the calls it saw, one text per call.
#include "model/dxformat.h"
#include "model/dxreader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "kernel/linereader.h"
#include "kernel/status.h"
#include "model/buildtag.h"
#include "model/buildtagdb.h"
#include "support/model/recording_receiver.h"
#include "support/platform/scratch.h"

namespace {

using Calls = std::vector<std::string>;
using S = TAbsUpdateEngine;

// A status dialog that records what it shows and can play the user who
// presses Cancel when a given text appears.
class TTestDialog : public TStatusDialog {
public:
    int Begin(int allowCancel) override
    {
        allowed = allowCancel;
        return ++openCount;
    }
    void End() override { --openCount; }
    void Status(const char* text, int line) override
    {
        std::string shown = IsStringId(text) ? "#" + std::to_string(StringId(text)) : text ? text : "(clear)";
        lines.push_back(std::to_string(line) + " " + shown);
        if (!cancelOn.empty() && shown == cancelOn)
            CancelRequested();
    }

    int allowed = -1;
    std::string cancelOn;
    std::vector<std::string> lines;
};

// A build-tag database whose fields are easy to tell from their texts: the
// style "1" and the text; the text "bad" fails.
class TTestConverter : public TBuildTagDatabase {
public:
    TTestConverter() : TBuildTagDatabase(nullptr) {}
    int CreateBuildTag(TBuildTag& tag, const String& text, const char* name, int flag) override
    {
        seen.push_back(std::string(text.c_str()) + (name ? " named" : "") + " flag " + std::to_string(flag));
        if (text == "bad")
            return Fail(ESP_BAD_TAG_EXPRESSION, text);
        tag.Set('1', text);
        return 1;
    }
    int Format(const TBuildTag& tag, String& text, int) override
    {
        text = tag.GetValue();
        return 1;
    }

    std::vector<std::string> seen;
};

TTestConverter theTestConverter;

struct Result {
    int ok = -1;
    int status = -1;
    std::string diagnostic;
    std::string location;
};

class DXReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.Path().empty()); }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = dir.At(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Imports `text` from the file in.dx into `receiver`.
    // With `general`, every directive goes through the general parser.
    Result Import(
        const std::string& text, TRecordingReceiver& receiver, TStatusDialog* dialog = nullptr, bool general = false)
    {
        path = Write("in.dx", text);
        TReader reader(path.c_str(), nullptr);
        EXPECT_EQ(reader.Status(), 0);
        return Run(reader, receiver, dialog, general);
    }

    static Result Run(
        TReader& reader, TRecordingReceiver& receiver, TStatusDialog* dialog = nullptr, bool general = false)
    {
        Result r;
        TImportEngine importer(nullptr, &reader, &receiver, dialog, 0);
        importer.GeneralParserOnly(general ? 1 : 0);
        r.ok = importer.Run();
        r.status = importer.Status();
        r.diagnostic = importer.DiagMsg() ? importer.DiagMsg() : "";
        r.location = importer.LocMsg() ? importer.LocMsg() : "";
        return r;
    }

    // The location of line `n` of the file last imported.
    std::string At(int n) const { return path + "(" + std::to_string(n) + ")"; }

    TScratchDir dir{"zrvn-dx"};
    std::string path;
};

// ---- Directives and their calls

struct DirectiveCase {
    const char* lines;
    Calls calls;
};

// Each directive of the format with each form of its arguments, taken out of
// context (the receiver checks no states) and with build tags as texts.
const DirectiveCase kDirectives[] = {
    {"+Access:Private", {"Access(0)"}},
    {"+Access:Protected", {"Access(1)"}},
    {"+Access:Public", {"Access(2)"}},
    {"+ArchiveStatus:None", {"ArchiveStatus(0,0)"}},
    {"+ArchiveStatus:Old", {"ArchiveStatus(1,0)"}},
    {"+ArchiveStatus:Current", {"ArchiveStatus(1,1)"}},
    {"+BaseClass", {"BaseClass(0,null,0,null,null)"}},
    {"+BaseClass:'CObject',Public", {"BaseClass(0,\"CObject\",2,\"\",\"\")"}},
    {"+BaseClass:Virtual \"CBase\",Protected,'the base','DEBUG'", {"BaseClass(1,\"CBase\",1,\"the base\",\"DEBUG\")"}},
    {"+BaseClass:Virtual CBase,Private", {"BaseClass(1,\"CBase\",0,\"\",\"\")"}},
    {"+BuildTag:'defined(DEBUG) && !NDEBUG'", {"BuildTag(\"defined(DEBUG) && !NDEBUG\")"}},
    {"+BuildTag:''", {"BuildTag(\"\")"}},
    {"+CallType:'__stdcall'", {"CallType(\"__stdcall\")"}},
    {"+Class:'Ns::CShape',Replace,Create", {"Class(\"Ns::CShape\",0,0)"}},
    {"+Class:Foo", {"Class(\"Foo\",0,0)"}},
    {"+Class Foo", {"Class(\"Foo\",0,0)"}},
    {"+ Class : Foo ", {"Class(\"Foo \",0,0)"}},
    {"+Class:12", {"Class(\"@12\",0,0)"}},
    {"+Class:0,Update", {"Class(\"@0\",1,0)"}},
    {"+Class:'Outer::Inner@26',Ignore", {"Class(\"Outer::Inner@26\",3,0)"}},
    // Class and item ids are 32 bits wide.
    {"+Class:70000,Delete,Ignore", {"Class(\"@70000\",2,1)"}},
    {"+Class:4294967295,Error,Error", {"Class(\"@4294967295\",4,2)"}},
    {"+Class:0x10000", {"Class(\"@65536\",0,0)"}},
    {"+ClassType:Class", {"ClassType(0)"}},
    {"+ClassType:Struct", {"ClassType(1)"}},
    {"+ClassType:Union", {"ClassType(2)"}},
    {"+ClassType:FnGroup", {"ClassType(3)"}},
    {"+Code\n return;\n+EndFunction", {"Code{\"return;\n\"}", "EndFunction(null)"}},
    {"+Comment:'the count'", {"Comment(\"the count\")"}},
    {"+Const", {"Const(1)"}},
    {"+Const:Yes", {"Const(1)"}},
    {"+Const:No", {"Const(0)"}},
    {"+CreateTime:'1f'", {"CreateTime(31)"}},
    {"+CreateTime:\"35a4b2c1\"", {"CreateTime(899986113)"}},
    {"+CreateTime:'35A4B2C1 and more'", {"CreateTime(899986113)"}},
    {"+Creator:ann", {"Creator(\"ann\")"}},
    {"+Custom:H0\n h0", {"CustomH0{\"h0\n\"}"}},
    {"+Custom:H1\n h1", {"CustomH1{\"h1\n\"}"}},
    {"+Custom:H2\n h2", {"CustomH2{\"h2\n\"}"}},
    {"+Custom:H3\n h3", {"CustomH3{\"h3\n\"}"}},
    {"+Custom:S0\n s0", {"CustomS0{\"s0\n\"}"}},
    {"+Custom:S1\n s1", {"CustomS1{\"s1\n\"}"}},
    {"+Custom:Private\n private:", {"CustomPrivate{\"private:\n\"}"}},
    {"+Custom:Protected\n protected:", {"CustomProtected{\"protected:\n\"}"}},
    {"+Custom:Public\n public:", {"CustomPublic{\"public:\n\"}"}},
    {"+DXLevel:0\n+DXLevel:1\n+DXLevel:2", {}},
    {"+Data", {"Data(0,0,0,0)"}},
    {"+Data:7,Delete,Ignore", {"Data(7,0,2,1)"}},
    {"+Data:65536,Update,Error", {"Data(65536,0,1,2)"}},
    {"+Data:,Ignore", {"Data(0,0,3,0)"}},
    {"+Declare:No", {"Declare(0)"}},
    {"+Define", {"Define(1)"}},
    {"+Description\n A shape.\n  Indented.\n \n+EndClass",
        {"Description{\"A shape.\n Indented.\n\n\"}", "EndClass(null)"}},
    {"+EndClass", {"EndClass(null)"}},
    {"+EndClass:whatever, at all", {"EndClass(null)"}},
    {"+EndData", {"EndData(null)"}},
    {"+EndFunction:x", {"EndFunction(null)"}},
    {"+Exception", {"Exception(null,null,null)"}},
    {"+Exception:'CMemoryException*'", {"Exception(\"CMemoryException*\",\"\",\"\")"}},
    {"+Explicit", {"Explicit(1)"}},
    {"+ExternC:No", {"ExternC(0)"}},
    {"+FnType:Normal", {"FnType(0)"}},
    {"+FnType:Virtual", {"FnType(1)"}},
    {"+FnType:PureVirtual", {"FnType(2)"}},
    {"+FnType:Static", {"FnType(3)"}},
    {"+Friend:'class CPal','friendly'", {"Friend(\"class CPal\",\"friendly\",\"\")"}},
    {"+Friend", {"Friend(null,null,null)"}},
    {"+Function", {"Function(0,0,0)"}},
    {"+Function:3", {"Function(3,0,0)"}},
    {"+Function:3,Update,Create", {"Function(3,1,0)"}},
    {"+Function:4294967295", {"Function(4294967295,0,0)"}},
    {"+Global", {"Global(1)"}},
    {"+GlobalData:9", {"Data(9,1,0,0)"}},
    {"+GlobalData:100000,Replace", {"Data(100000,1,0,0)"}},
    {"+HeaderFile:'shape.h'", {"HeaderFile(\"shape.h\")"}},
    {"+History\n 1 May, ann", {"History{\"1 May, ann\n\"}"}},
    // Whatever follows the keyword is ignored, also what would begin a
    // token or break one.
    {"+History:Checked in by ann: fixed \"Draw\"\n v2", {"History{\"v2\n\"}"}},
    {"+History:Yes\n v3", {"History{\"v3\n\"}"}},
    {"+History:'unterminated\n v4", {"History{\"v4\n\"}"}},
    {"+History:#1\n v5", {"History{\"v5\n\"}"}},
    {"+Include", {"Include(null,0,0,0,null,null)"}},
    {"+Include:'afx.h',Sys,None", {"Include(\"afx.h\",1,0,0,\"\",\"\")"}},
    {"+Include:'a.h',,Default", {"Include(\"a.h\",0,0,1,\"\",\"\")"}},
    {"+Include:'a.h',No,Zorvane,'why','TAG'", {"Include(\"a.h\",0,1,2,\"why\",\"TAG\")"}},
    {"+Include:'a.h',,Borland,''", {"Include(\"a.h\",0,0,3,\"\",\"\")"}},
    {"+Include:'other.h',,Default,'for COther'", {"Include(\"other.h\",0,0,1,\"for COther\",\"\")"}},
    {"+Include:'',,None", {"Include(\"\",0,0,0,\"\",\"\")"}},
    // The tail may be left off from its end.
    {"+Include:'a.h'", {"Include(\"a.h\",0,0,0,\"\",\"\")"}},
    {"+Include:'a.h',Sys", {"Include(\"a.h\",1,0,0,\"\",\"\")"}},
    {"+Include:'a.h',No", {"Include(\"a.h\",0,1,0,\"\",\"\")"}},
    {"+Include:'a.h',", {"Include(\"a.h\",0,0,0,\"\",\"\")"}},
    {"+SourceInclude:'b.h',Sys,Microsoft", {"SourceInclude(\"b.h\",1,0,4,\"\",\"\")"}},
    {"+SourceInclude:'c.h',,Custom1,'',''", {"SourceInclude(\"c.h\",0,0,5,\"\",\"\")"}},
    {"+SourceInclude:'d.h',No,Custom2", {"SourceInclude(\"d.h\",0,1,6,\"\",\"\")"}},
    {"+SourceInclude", {"SourceInclude(null,0,0,0,null,null)"}},
    {"+InitializerOverride:'m_n'", {"InitializerOverride(\"m_n\",\"\",\"\")"}},
    {"+InitializerOverride", {"InitializerOverride(null,null,null)"}},
    {"+InitializerParm:'0','zero'", {"InitializerParm(\"0\",\"zero\",\"\")"}},
    {"+InitializerParm", {"InitializerParm(null,null,null)"}},
    {"+Inline:No", {"Inline(0)"}},
    {"+Parm:'int $n'\n+ItemDescription\n The count.",
        {"Parm(\"int $n\",\"\",\"\")", "ItemDescription{\"The count.\n\"}"}},
    {"+Keywords:'a;b'", {"Keywords(\"a;b\")"}},
    {"+LockOwner:'bob'", {"LockOwner(\"bob\")"}},
    {"+LockStatus:None", {"LockStatus(0)"}},
    {"+LockStatus:Locked", {"LockStatus(1)"}},
    {"+LockStatus:Exclusive", {"LockStatus(2)"}},
    {"+LockStatus:Hold", {"LockStatus(3)"}},
    {"+MFC:Dynamic,Message,StdAfx,NoClassWiz", {"MFC(2,1)", "MFC(0,1)", "MFC(1,1)", "MFC(3,0)"}},
    {"+MFC:NoMessage,NoStdAfx,ClassWiz,Basic", {"MFC(0,0)", "MFC(1,0)", "MFC(3,1)", "MFC(2,0)"}},
    {"+MFC:DynCreate", {"MFC(2,2)"}},
    {"+MFC:Serial", {"MFC(2,3)"}},
    {"+MFC:Virtual", {"MFC(2,1)"}},
    {"+MFC:MsgMap", {"MFC(2,2)"}},
    {"+MFC:Dispatch", {"MFC(2,3)"}},
    {"+MFC:Event", {"MFC(2,4)"}},
    {"+MFC:DDX", {"MFC(2,1)"}},
    {"+MFC:Field", {"MFC(2,2)"}},
    {"+Message:'WM_PAINT'", {"Message(\"WM_PAINT\",\"\",\"\")"}},
    {"+Message", {"Message(null,null,null)"}},
    {"+Modifier:'__declspec(dllexport)'", {"Modifier(\"__declspec(dllexport)\")"}},
    {"+ModifyTime:'7FFFFFFF'", {"ModifyTime(2147483647)"}},
    {"+Name:'Ns::CShape'", {"Name(\"Ns::CShape\")"}},
    {"+Name:my   class", {"Name(\"my class\")"}},
    {"+Name:'Access'", {"Name(\"Access\")"}},
    // The name marker of data declarations and parameters passes untouched,
    // quoted or bare.
    {"+Name:\"int $m_nCount\"", {"Name(\"int $m_nCount\")"}},
    {"+Name:int $m_nCount", {"Name(\"int $m_nCount\")"}},
    {"+OWL:ResponseTable,2", {"OWL(1,2)"}},
    {"+OWL:NoResponseTable,0", {"OWL(0,0)"}},
    {"+Owner:'ann'", {"Owner(\"ann\")"}},
    {"+Parm", {"Parm(null,null,null)"}},
    {"+Parm:'CDC* $pDC','device'", {"Parm(\"CDC* $pDC\",\"device\",\"\")"}},
    {"+Parm:'int $n','count','NDEBUG'", {"Parm(\"int $n\",\"count\",\"NDEBUG\")"}},
    {"+Parm:int $x", {"Parm(\"int $x\",\"\",\"\")"}},
    {"+Parm:'$'", {"Parm(\"$\",\"\",\"\")"}},
    {"+Parm:\"$pDC\",\"\",\"\"", {"Parm(\"$pDC\",\"\",\"\")"}},
    // Either quote character, each holding the other, and escapes.
    {"+Parm:\"it's\",'say \"hi\"'", {"Parm(\"it's\",\"say \"hi\"\",\"\")"}},
    {"+Parm:\"a \\\"b\\\" \\\\c\",'d\\'e'", {"Parm(\"a \"b\" \\c\",\"d'e\",\"\")"}},
    {"+ReturnType:'void'", {"ReturnType(\"void\")"}},
    {"+SampleCode\n x.Draw();", {"SampleCode{\"x.Draw();\n\"}"}},
    {"+SourceFile:'shape.cpp'", {"SourceFile(\"shape.cpp\")"}},
    {"+Stage:New", {"Stage(0)"}},
    {"+Stage:Dev", {"Stage(1)"}},
    {"+Stage:Test", {"Stage(2)"}},
    {"+Stage:Prod", {"Stage(3)"}},
    {"+Stage:Old", {"Stage(4)"}},
    {"+Static", {"Static(1)"}},
    {"+StaticInitializer\n = 0", {"StaticInitializer{\"= 0\n\"}"}},
    {"+TemplateParm:'class T'", {"TemplateParm(\"class T\",\"\",\"\")"}},
    {"+TemplateParm", {"TemplateParm(null,null,null)"}},
    {"+UpdateTimestamp:'shape.h'", {"UpdateTimestamp(\"shape.h\")"}},
    // Comments and empty text blocks.
    {"; a comment\n+Code\n+Code\n ", {"Code{\"\"}", "Code{\"\n\"}"}},
};

TEST_F(DXReaderTest, EachDirectiveDrivesItsCalls)
{
    for (const DirectiveCase& c : kDirectives) {
        SCOPED_TRACE(c.lines);
        TRecordingReceiver receiver(0, S::StyleBuildTagText);
        // A comment line ends a text block at the end of a case.
        Result r = Import(std::string(c.lines) + "\n; end\n", receiver);
        EXPECT_EQ(r.ok, 1) << r.status << " " << r.location;
        EXPECT_EQ(receiver.CallsBeforeEnd(), c.calls);
        EXPECT_EQ(receiver.Calls().back(), "EndOfUpdate()");
        EXPECT_EQ(receiver.EndOfUpdateCount(), 1);
    }
}

// A class as the writer writes it, through a receiver that checks every state,
// read from a file with LF and from one with CRLF line ends.
TEST_F(DXReaderTest, ClassAsTheWriterWritesIt)
{
    const std::string lines[] = {
        "+DXLevel:2",
        "+Class:\"Ns::CShape\",Replace,Create",
        "+Name:\"Ns::CShape\"",
        "+ClassType:Class",
        "+BuildTag:\"\"",
        "+MFC:Dynamic,NoMessage,StdAfx,NoClassWiz",
        "+Modifier:\"\"",
        "+SourceFile:\"shape.cpp\"",
        "+HeaderFile:\"shape.h\"",
        "+Keywords:\"\"",
        "+Creator:\"ann\"",
        "+Owner:\"ann\"",
        "+CreateTime:\"35a4b2c1\"",
        "+ModifyTime:\"35a4b2c2\"",
        "+Stage:Dev",
        "+ArchiveStatus:Current",
        "+BaseClass:\"CObject\",Public",
        "+Description",
        " A shape.",
        "+History:Checked in by ann",
        " v1",
        "+Include:\"afx.h\",Sys,None",
        "+Data:2",
        "+BuildTag:\"\"",
        "+Name:\"int $m_nCount\"",
        "+MFC:DDX",
        "+Access:Private",
        "+Static:No",
        "+Comment:\"\"",
        "+EndData",
        "+Function:3",
        "+BuildTag:\"\"",
        "+Name:\"Draw\"",
        "+ReturnType:\"void\"",
        "+CallType:\"\"",
        "+Access:Public",
        "+FnType:Virtual",
        "+Const:Yes",
        "+Inline:No",
        "+MFC:MsgMap",
        "+Declare:Yes",
        "+Define:Yes",
        "+Code",
        " return;",
        "+Parm:\"CDC* $pDC\",\"device\"",
        "+EndFunction",
        "+EndClass",
    };
    const Calls expected = {
        "Class(\"Ns::CShape\",0,0)",
        "Name(\"Ns::CShape\")",
        "ClassType(0)",
        "BuildTag(\"\")",
        "MFC(2,1)",
        "MFC(0,0)",
        "MFC(1,1)",
        "MFC(3,0)",
        "Modifier(\"\")",
        "SourceFile(\"shape.cpp\")",
        "HeaderFile(\"shape.h\")",
        "Keywords(\"\")",
        "Creator(\"ann\")",
        "Owner(\"ann\")",
        "CreateTime(899986113)",
        "ModifyTime(899986114)",
        "Stage(1)",
        "ArchiveStatus(1,1)",
        "BaseClass(0,\"CObject\",2,\"\",\"\")",
        "Description{\"A shape.\n\"}",
        "History{\"v1\n\"}",
        "Include(\"afx.h\",1,0,0,\"\",\"\")",
        "Data(2,0,0,0)",
        "BuildTag(\"\")",
        "Name(\"int $m_nCount\")",
        "MFC(2,1)",
        "Access(0)",
        "Static(0)",
        "Comment(\"\")",
        "EndData(null)",
        "Function(3,0,0)",
        "BuildTag(\"\")",
        "Name(\"Draw\")",
        "ReturnType(\"void\")",
        "CallType(\"\")",
        "Access(2)",
        "FnType(1)",
        "Const(1)",
        "Inline(0)",
        "MFC(2,2)",
        "Declare(1)",
        "Define(1)",
        "Code{\"return;\n\"}",
        "Parm(\"CDC* $pDC\",\"device\",\"\")",
        "EndFunction(null)",
        "EndClass(null)",
        "EndOfUpdate()",
    };
    for (const char* end : {"\n", "\r\n"}) {
        SCOPED_TRACE(end[0] == '\r' ? "CRLF" : "LF");
        std::string text;
        for (const std::string& line : lines)
            text += line + end;
        TRecordingReceiver receiver;
        Result r = Import(text, receiver);
        EXPECT_EQ(r.ok, 1) << r.status << " " << r.location;
        EXPECT_EQ(receiver.Calls(), expected);
        EXPECT_EQ(receiver.GetState(), S::StateIdle);
    }
}

// Two classes in one file, and the status lines of the dialog.
TEST_F(DXReaderTest, StatusLines)
{
    TTestDialog dialog;
    TRecordingReceiver receiver;
    Result r = Import("+Class:12\n+Name:'A'\n+Function\n+Name:'f'\n+EndFunction\n+Custom:H0\n+Description\n"
                      "+History\n+EndClass\n+Class:0\n+EndClass\n+Class:'B'\n+Description\n+EndClass\n",
        receiver, &dialog);
    EXPECT_EQ(r.ok, 1);
    EXPECT_EQ(dialog.allowed, 1);
    EXPECT_EQ(dialog.lines, (Calls{"0 #2", "-1 #16", "-2 #18", "1 Class ID = 12", "1 A", "2 f", "2 Custom Code",
                                "2 Description", "2 Modification History", "1 (clear)", "1 New class...", "1 (clear)",
                                "1 B", "2 Description", "1 (clear)"}));
}

// ---- Failures

struct FailureCase {
    const char* text;
    int status;
    const char* diagnostic;
    int line;  // of the location; 0: none
};

TEST_F(DXReaderTest, SyntaxErrorsAndUnknownDirectives)
{
    const FailureCase cases[] = {
        {"+Class:Foo\n+Class::Foo\n", ESP_DX_SYNTAX, "", 2},
        {"+Name:Access\n", ESP_DX_SYNTAX, "", 1},
        {"+CallType:__stdcall\n", ESP_DX_SYNTAX, "", 1},
        {"+Const:Maybe\n", ESP_DX_SYNTAX, "", 1},
        {"+Include:'a.h',Default\n", ESP_DX_SYNTAX, "", 1},
        {"+Include:'a.h',Sys,None,\n", ESP_DX_SYNTAX, "", 1},
        {"+Include:'a.h',Sys,Bogus\n", ESP_DX_SYNTAX, "", 1},
        {"+Parm:'a','b','c','d'\n", ESP_DX_SYNTAX, "", 1},
        {"+Parm:'a',,'tag'\n", ESP_DX_SYNTAX, "", 1},
        {"+BaseClass:'B'\n", ESP_DX_SYNTAX, "", 1},
        {"+BaseClass:'B',Friendly\n", ESP_DX_SYNTAX, "", 1},
        {"+Access\n", ESP_DX_SYNTAX, "", 1},
        {"+Stage:Production\n", ESP_DX_SYNTAX, "", 1},
        {"+ClassType:Struct,Union\n", ESP_DX_SYNTAX, "", 1},
        {"+Class\n", ESP_DX_SYNTAX, "", 1},
        {"+Class:Foo,Create\n", ESP_DX_SYNTAX, "", 1},
        {"+Class:Foo,Replace,Replace\n", ESP_DX_SYNTAX, "", 1},
        {"+Class:4294967296\n", ESP_DX_SYNTAX, "", 1},  // beyond 32 bits
        {"+Function:-1\n", ESP_DX_SYNTAX, "", 1},
        {"+Data:7 8\n", ESP_DX_SYNTAX, "", 1},
        {"+OWL:ResponseTable,4\n", ESP_DX_SYNTAX, "", 1},
        {"+OWL:ResponseTable\n", ESP_DX_SYNTAX, "", 1},
        {"+MFC\n", ESP_DX_SYNTAX, "", 1},
        {"+MFC:Dynamic,\n", ESP_DX_SYNTAX, "", 1},
        {"+CreateTime:'80000000'\n", ESP_DX_SYNTAX, "", 1},
        {"+CreateTime:'100000000'\n", ESP_DX_SYNTAX, "", 1},  // beyond 32 bits
        {"+CreateTime:''\n", ESP_DX_SYNTAX, "", 1},
        {"+ModifyTime:1f\n", ESP_DX_SYNTAX, "", 1},  // a number token, not a text
        {"+DXLevel\n", ESP_DX_SYNTAX, "", 1},
        {"+Custom\n", ESP_DX_SYNTAX, "", 1},
        {"+Custom:H4\n", ESP_DX_SYNTAX, "", 1},
        {"+Code:now\n", ESP_DX_SYNTAX, "", 1},
        {"+Name:'a'\n\n+Name:'b'\n", ESP_DX_SYNTAX, "", 2},  // an empty line
        {"+Name:'a'\n text\n", ESP_DX_SYNTAX, "", 2},        // no block here
        {"+Code\n one\n\ttwo\n", ESP_DX_SYNTAX, "", 3},      // a tab ends the block
        {"Class:Foo\n", ESP_DX_SYNTAX, "", 1},
        {"+Name:'unterminated\n", ESP_DX_SYNTAX, "", 1},
        {"+Foo:1\n", ESP_DX_UNKNOWN_DIRECTIVE, "Foo", 1},
        {"; c\n+Yes\n", ESP_DX_UNKNOWN_DIRECTIVE, "Yes", 2},
        {"+Classes:Foo\n", ESP_DX_UNKNOWN_DIRECTIVE, "Classes", 1},
        {"+\n", ESP_DX_UNKNOWN_DIRECTIVE, "", 1},
        {"+12\n", ESP_DX_UNKNOWN_DIRECTIVE, "12", 1},
        {"+DXLevel:3\n", ESP_DX_LEVEL_TOO_HIGH, "3", 0},
        {"+DXLevel:4294967295\n", ESP_DX_LEVEL_TOO_HIGH, "4294967295", 0},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.text);
        TRecordingReceiver receiver(0, S::StyleBuildTagText);
        Result r = Import(c.text, receiver);
        EXPECT_EQ(r.ok, 0);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.diagnostic, c.diagnostic);
        EXPECT_EQ(r.location, c.line ? At(c.line) : "");
        // The receiver had its end of update, once, and its status is clear.
        EXPECT_EQ(receiver.EndOfUpdateCount(), 1);
        EXPECT_EQ(receiver.Calls().back(), "EndOfUpdate()");
        EXPECT_EQ(receiver.Status(), 0);
    }
}

// Options before a bad one stay applied; nothing after the failure is read.
TEST_F(DXReaderTest, FailureStopsTheImportWhereItIs)
{
    TRecordingReceiver receiver(0);
    Result r = Import("+Name:'a'\n+MFC:Dynamic,Bogus,StdAfx\n+Name:'b'\n", receiver);
    EXPECT_EQ(r.status, ESP_DX_SYNTAX);
    EXPECT_EQ(receiver.Calls(), (Calls{"Name(\"a\")", "MFC(2,1)", "EndOfUpdate()"}));
}

// A syntax error in a file read through a reader that another one included is
// located in that file.
TEST_F(DXReaderTest, SyntaxErrorInAnIncludedFile)
{
    const std::string outer = Write("outer.dx", "+Class:'A'\n");
    const std::string inner = Write("inner.dx", "+Class:'B'\n+Name:'B'\n+Stage:Soon\n");
    TReader parent(outer.c_str(), nullptr);
    TReader child(inner.c_str(), &parent);
    ASSERT_EQ(child.GetNestLevel(), 1);
    TRecordingReceiver receiver;
    Result r = Run(child, receiver);
    EXPECT_EQ(r.status, ESP_DX_SYNTAX);
    EXPECT_EQ(r.location, inner + "(3)");
}

// A failing receiver: its status with the location of the directive.
TEST_F(DXReaderTest, ReceiverFailureIsLocated)
{
    {
        TRecordingReceiver receiver;  // checks states: a name needs a class
        Result r = Import("; heading\n+Name:'x'\n+Class:'C'\n", receiver);
        EXPECT_EQ(r.ok, 0);
        EXPECT_EQ(r.status, ESP_WRONG_UPDATE_STATE);
        EXPECT_EQ(r.location, At(2));
        EXPECT_EQ(receiver.Calls(), (Calls{"Name(\"x\")", "EndOfUpdate()"}));
        EXPECT_EQ(receiver.Status(), 0);
    }
    {
        TRecordingReceiver receiver(0);
        receiver.FailAt("Parm", ESP_TOO_MANY_DATA, 2);
        Result r = Import("+Parm:'a'\n+Parm:'b'\n+Parm:'c'\n", receiver);
        EXPECT_EQ(r.status, ESP_TOO_MANY_DATA);
        EXPECT_EQ(r.location, At(2));
        EXPECT_EQ(receiver.CallsBeforeEnd(), (Calls{"Parm(\"a\",\"\",\"\")", "Parm(\"b\",\"\",\"\")"}));
    }
    {
        // A receiver that refuses without saying why gets the general
        // failure, so that the import ends instead of reading the line again.
        TRecordingReceiver receiver(0);
        receiver.FailAt("Name", ESP_NO_ERROR);
        Result r = Import("+Name:'a'\n+Name:'b'\n", receiver);
        EXPECT_EQ(r.ok, 0);
        EXPECT_EQ(r.status, ESP_GENERAL_FAILURE);
        EXPECT_EQ(r.location, At(1));
        EXPECT_EQ(receiver.Calls(), (Calls{"Name(\"a\")", "EndOfUpdate()"}));
    }
}

// The end of the file inside a class: the result is the receiver's end of
// update, whose failure is located at the last line; it is not asked again
// when the importer goes.
TEST_F(DXReaderTest, EndOfUpdateFailureAtTheEnd)
{
    TRecordingReceiver receiver;
    receiver.FailAt("EndOfUpdate", ESP_UNEXPECTED_END_OF_UPDATE);
    Result r = Import("+Class:'C'\n+Name:'C'\n", receiver);
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.status, ESP_UNEXPECTED_END_OF_UPDATE);
    EXPECT_EQ(r.location, At(2));
    EXPECT_EQ(receiver.EndOfUpdateCount(), 1);
    EXPECT_EQ(receiver.Status(), 0);
}

// An empty file and one of comments only: one end of update, which is the
// result; an importer that never ran ends the update when it goes.
TEST_F(DXReaderTest, EmptyFiles)
{
    for (const char* text : {"", "; only\n;comments\n"}) {
        SCOPED_TRACE(text);
        TRecordingReceiver receiver;
        Result r = Import(text, receiver);
        EXPECT_EQ(r.ok, 1);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(receiver.Calls(), Calls{"EndOfUpdate()"});
    }
    TRecordingReceiver receiver;
    {
        TReader reader(Write("x.dx", "+Class:'C'\n").c_str(), nullptr);
        TImportEngine importer(nullptr, &reader, &receiver, nullptr, 0);
    }
    EXPECT_EQ(receiver.Calls(), Calls{"EndOfUpdate()"});
}

// A block that runs to the end of the file is not delivered; the import ends
// as at the end of the file.
TEST_F(DXReaderTest, TextBlockAtTheEndOfTheFile)
{
    TRecordingReceiver receiver(0);
    Result r = Import("+Name:'f'\n+Code\n a\n b", receiver);
    EXPECT_EQ(r.ok, 1);
    EXPECT_EQ(receiver.Calls(), (Calls{"Name(\"f\")", "EndOfUpdate()"}));
}

// Cancel through the status dialog: 1024 without a location, the classes
// before it applied, the receiver ended and clear.
TEST_F(DXReaderTest, CancelEndsTheImport)
{
    TTestDialog dialog;
    dialog.cancelOn = "B";
    TRecordingReceiver receiver;
    Result r = Import("+Class:'A'\n+EndClass\n+Class:'B'\n+Name:'B'\n+EndClass\n", receiver, &dialog);
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.status, ESP_CANCELED);
    EXPECT_EQ(r.location, "");
    EXPECT_EQ(receiver.Calls(), (Calls{"Class(\"A\",0,0)", "EndClass(null)", "Class(\"B\",0,0)", "EndOfUpdate()"}));
    EXPECT_EQ(receiver.Status(), 0);
    EXPECT_EQ(dialog.IsOpen(), 0);
}

// A receiver that makes nothing of the members of class "B".
class TMemberSkipper : public TRecordingReceiver {
public:
    int Class(const char* reference, EXISTACTION exist, NOEXISTACTION noExist) override
    {
        current = reference != nullptr ? reference : "";
        return TRecordingReceiver::Class(reference, exist, noExist);
    }
    int SkipsMember() override
    {
        ++asked;
        return current == "B" ? 1 : 0;
    }

    std::string current;
    int asked = 0;
};

// A member the receiver skips is passed over up to its end, a text line that
// looks like a directive too; class-level directives after it still come, and
// a member cut short by the end of its class or by the next member leaves
// that line to be read as a directive.
TEST_F(DXReaderTest, MembersTheReceiverSkipsAreNotParsed)
{
    TMemberSkipper receiver;
    Result r = Import("+Class:'A'\n+Function\n+Name:'f'\n+EndFunction\n+EndClass\n"
                      "+Class:'B'\n+Function\n+Name:'g'\n+Code\n +EndFunction\n+Parm:'int'\n+EndFunction\n"
                      "+GlobalData\n+Name:'d'\n+Bogus\n+EndData\n+TemplateParm:'typename T'\n"
                      "+Data\n+Name:'cut'\n+Function\n+Name:'cut too'\n+EndClass\n"
                      "+Class:'C'\n+Data\n+Name:'x'\n+EndData\n+EndClass\n",
        receiver);
    EXPECT_EQ(r.ok, 1) << r.status << " " << r.location;
    EXPECT_EQ(receiver.Calls(),
        (Calls{"Class(\"A\",0,0)", "Function(0,0,0)", "Name(\"f\")", "EndFunction(null)", "EndClass(null)",
            "Class(\"B\",0,0)", "TemplateParm(\"typename T\",\"\",\"\")", "EndClass(null)", "Class(\"C\",0,0)",
            "Data(0,0,0,0)", "Name(\"x\")", "EndData(null)", "EndClass(null)", "EndOfUpdate()"}));
    // Asked at every member that begins in a class.
    EXPECT_EQ(receiver.asked, 6);
}

// The longest line the format allows is read whole.
TEST_F(DXReaderTest, LongestLine)
{
    const std::string name(32759, 'x');
    const std::string line = "+Name:'" + name + "'";
    ASSERT_EQ(line.size(), 32767u);
    TRecordingReceiver receiver(0);
    Result r = Import(line + "\n+Code\n " + name + "\n; end\n", receiver);
    EXPECT_EQ(r.ok, 1);
    const Calls calls = receiver.CallsBeforeEnd();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0] == "Name(\"" + name + "\")");
    EXPECT_TRUE(calls[1] == "Code{\"" + name + "\n\"}");
}

// A line longer than the longest is read in pieces; a fault found in a later
// piece is located at the line, not beyond the end of the file.
TEST_F(DXReaderTest, FaultInALineBeyondTheLongestIsLocatedAtTheLine)
{
    TRecordingReceiver receiver(0);
    Result r = Import("+Class:'C'\n+Code\n " + std::string(40000, 'x') + "\n", receiver);
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.status, ESP_DX_SYNTAX);
    EXPECT_EQ(r.location, At(3));
    EXPECT_EQ(receiver.EndOfUpdateCount(), 1);
}

// A line longer than the room of a DX line is a syntax error at that line:
// read in pieces, a later piece would be taken for a directive of its own.
TEST_F(DXReaderTest, ALineLongerThanTheRoomIsASyntaxErrorAtItsLine)
{
    const std::string longText = " " + std::string(TExportHelper::LineRoom - 2, 'x') + "+EndClass";
    TRecordingReceiver receiver(0);
    Result r = Import("+Class:'C'\n+Code\n" + longText + "\n+EndClass\n", receiver);
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.status, ESP_DX_SYNTAX);
    EXPECT_EQ(r.location, At(3));
    for (const std::string& call : receiver.Calls())
        EXPECT_EQ(call.find("EndClass"), std::string::npos) << call;

    // A text line that just fits is one line of the text.
    TRecordingReceiver fits(0);
    const std::string fitting = " " + std::string(TExportHelper::LineRoom - 2, 'y');
    Result ok = Import("+Class:'C'\n+Code\n" + fitting + "\n+EndClass\n", fits);
    EXPECT_EQ(ok.ok, 1) << ok.status;
}

// A text block that cannot be kept fails the import instead of reaching the
// receiver cut short.
TEST_F(DXReaderTest, TextBlockThatCannotBeKeptFails)
{
    TEnvOverride tmp("TMP", dir.At("no/such/folder"));
    TEnvOverride tmpdir("TMPDIR", dir.At("no/such/folder"));
    std::string text = "+Code\n";
    for (int i = 0; i < 1000; ++i)
        text += " " + std::string(99, 'c') + "\n";  // 100,000 bytes: beyond memory
    TRecordingReceiver receiver(0);
    Result r = Import(text, receiver);
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.status, ESP_WRITE_ERROR);
    EXPECT_EQ(receiver.Calls(), Calls{"EndOfUpdate()"});
}

// ---- Build tags

class DXReaderBuildTagTest : public DXReaderTest {
protected:
    void SetUp() override
    {
        DXReaderTest::SetUp();
        theTestConverter.seen.clear();
        theTestConverter.ClearError();
        TBuildTagDatabase::SetInstance(&theTestConverter, 0);
    }
    // The next conversion makes the process's own database again.
    void TearDown() override { TBuildTagDatabase::SetInstance(nullptr, 0); }
};

// A receiver that wants fields gets the converted field of every tag, of the
// item and of its rows; an empty text is no tag and needs no conversion.
TEST_F(DXReaderBuildTagTest, FieldsForReceiversThatWantThem)
{
    TRecordingReceiver receiver(0);
    Result r = Import("+BuildTag:'DEBUG'\n+BuildTag:''\n+Parm:'int $n','count','NDEBUG'\n"
                      "+Include:'a.h',Sys,None,'','WIN32'\n+BaseClass:'B',Public,'','X'\n",
        receiver);
    EXPECT_EQ(r.ok, 1) << r.status;
    EXPECT_EQ(receiver.CallsBeforeEnd(),
        (Calls{"BuildTag(\"1DEBUG\")", "BuildTag(\"\")", "Parm(\"int $n\",\"count\",\"1NDEBUG\")",
            "Include(\"a.h\",1,0,0,\"\",\"1WIN32\")", "BaseClass(0,\"B\",2,\"\",\"1X\")"}));
    // No name, and the flag that asks for no user.
    EXPECT_EQ(theTestConverter.seen, (Calls{"DEBUG flag 1", "NDEBUG flag 1", "WIN32 flag 1", "X flag 1"}));
}

TEST_F(DXReaderBuildTagTest, TextsForReceiversThatTakeThem)
{
    TRecordingReceiver receiver(0, S::StyleBuildTagText);
    Result r = Import("+BuildTag:'DEBUG'\n+Parm:'int $n','','!NDEBUG'\n", receiver);
    EXPECT_EQ(r.ok, 1);
    EXPECT_EQ(receiver.CallsBeforeEnd(), (Calls{"BuildTag(\"DEBUG\")", "Parm(\"int $n\",\"\",\"!NDEBUG\")"}));
    EXPECT_TRUE(theTestConverter.seen.empty());
}

// A conversion that fails ends the import with the converter's status and no
// location.
TEST_F(DXReaderBuildTagTest, ConversionFailure)
{
    TRecordingReceiver receiver(0);
    Result r = Import("+Name:'a'\n+BuildTag:'bad'\n+Name:'b'\n", receiver);
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.status, ESP_BAD_TAG_EXPRESSION);
    EXPECT_EQ(r.diagnostic, "bad");
    EXPECT_EQ(r.location, "");
    EXPECT_EQ(receiver.Calls(), (Calls{"Name(\"a\")", "EndOfUpdate()"}));
    EXPECT_EQ(theTestConverter.Status(), 0);  // taken over
}

// With the process's own build-tag database.
TEST_F(DXReaderTest, BuildTagDatabaseConverts)
{
    TRecordingReceiver receiver(0);
    Result r = Import("+BuildTag:'!defined(DEBUG)'\n+BuildTag:'WIN32'\n", receiver);
    EXPECT_EQ(r.ok, 1) << r.status << " " << r.diagnostic;
    TBuildTag notDebug, win32;
    notDebug.Set('0' + TBuildTag::StyleIfdef + TBuildTag::StyleInvert, "DEBUG");
    win32.Set('0', "WIN32");
    EXPECT_EQ(receiver.CallsBeforeEnd(),
        (Calls{"BuildTag(\"" + std::string(notDebug) + "\")", "BuildTag(\"" + std::string(win32) + "\")"}));
}

// The writer's forms of the lines are read without the general parser: each
// case, with build tags as texts and as fields, with the receiver failing at
// one of its calls and with the user cancelling, makes the calls, the status
// lines, the conversions and the failure that the general parser makes.
TEST_F(DXReaderBuildTagTest, TheWritersFormsReadStraightMakeTheGeneralParsersCalls)
{
    // Each text with the calls to fail at and the status lines to cancel at.
    struct Case {
        std::string text;
        Calls failAt, cancelOn;
    };
    std::vector<Case> texts;
    for (const DirectiveCase& c : kDirectives) {
        // The directive's own first call fails.
        Calls failAt{""};
        if (!c.calls.empty())
            failAt.push_back(c.calls[0].substr(0, c.calls[0].find_first_of("({")));
        std::string lines = c.lines;
        texts.push_back({lines + "\n; end\n", failAt, {""}});
        for (char& ch : lines)
            ch = ch == '\'' ? '"' : ch;
        texts.push_back({lines + "\n; end\n", failAt, {""}});
    }
    const char* const writerForms[] = {
        "+DXLevel:2\n+Class:0,Replace,Create\n+Name:\"CShape\"\n+ClassType:Class\n+BuildTag:\"DEBUG\"\n"
        "+Description\n A shape.\n \n+Modifier:\"DLL\"\n+Include:\"a.h\",,None\n+Include:\"b.h\",Sys,None,\"\",\"X\"\n"
        "+Include:\"c.h\",No,None,\"why\",\"\"\n+Include:\"d.h\",,Bogus\n+Custom:H1\n h1\n+Data:0\n+BuildTag:\"\"\n"
        "+Name:\"int m\"\n+Access:Protected\n+Static:Yes\n+Comment:\"c\"\n+EndData\n+GlobalData:12\n+Name:\"int g\"\n"
        "+EndData\n+Function:3\n+BuildTag:\"bad\"\n+Name:\"F\"\n+ReturnType:\"int\"\n+FnType:PureVirtual\n"
        "+Const:No\n+Inline:Yes\n+Code\n return 1;\n+Parm:\"int a\"\n+Parm:\"int b\",\"b\"\n+Parm:\"int c\",\"\",\"\"\n"
        "+Parm:\"int d\",\"\",\"NDEBUG\"\n+Parm:\"e\\\\f\"\n+ItemDescription\n d\n+EndFunction\n+EndClass\n",
        "+Class:0\n+Function:01\n+Function:1234567890\n+Function:4294967296\n+Data:0,Ignore\n+Access:Public \n"
        "+Access:Public,\n+Name:\"a\"b\n+Name:\"a\n+Name:\"\"\n+EndFunction \n+EndData:x\n+Description:\n x\n"
        "+Code x\n+Custom:Nowhere\n x\n+Custom:S1\n s\n+Stage:New\n+Stage:Old\n+ClassType:Struct\n+EndClass\n",
        "+Name:\"a\"\r\n+Description\r\n one\r\n two\r\n+Code\r\n+EndClass\r\n",
        "+Name:\"no line end\"",
        "+Code\n last",
        "+Function:0\n+Name:\"F\"\n+Frob:\"x\"\n",
        "+Function:0\n+Name:\"F\"\n text\n",
    };
    for (const char* text : writerForms)
        texts.push_back({text, {"", "Name", "Parm", "Code", "EndFunction", "Include", "BuildTag", "Access"},
            {"", "2 F", "2 Description"}});
    struct Seen {
        Result r;
        Calls calls, shown, converted;
    };
    auto importOnce = [&](const std::string& text, unsigned style, const std::string& failAt,
                          const std::string& cancelOn, bool general) {
        theTestConverter.seen.clear();
        theTestConverter.ClearError();
        TRecordingReceiver receiver(0, style);
        if (!failAt.empty())
            receiver.FailAt(failAt, ESP_GENERAL_FAILURE);
        TTestDialog dialog;
        dialog.cancelOn = cancelOn;
        Seen seen;
        seen.r = Import(text, receiver, &dialog, general);
        seen.calls = receiver.Calls();
        seen.shown = dialog.lines;
        seen.converted = theTestConverter.seen;
        return seen;
    };
    int cases = 0;
    for (const Case& c : texts) {
        const std::string& text = c.text;
        for (unsigned style : {0u, unsigned(S::StyleBuildTagText)}) {
            for (const std::string& failAt : c.failAt) {
                for (const std::string& cancelOn : c.cancelOn) {
                    SCOPED_TRACE(
                        text + " style " + std::to_string(style) + " failing " + failAt + " cancel " + cancelOn);
                    const Seen plain = importOnce(text, style, failAt, cancelOn, false);
                    const Seen general = importOnce(text, style, failAt, cancelOn, true);
                    EXPECT_EQ(plain.r.ok, general.r.ok);
                    EXPECT_EQ(plain.r.status, general.r.status);
                    EXPECT_EQ(plain.r.diagnostic, general.r.diagnostic);
                    EXPECT_EQ(plain.r.location, general.r.location);
                    EXPECT_EQ(plain.calls, general.calls);
                    EXPECT_EQ(plain.shown, general.shown);
                    EXPECT_EQ(plain.converted, general.converted);
                    ++cases;
                }
            }
        }
    }
    EXPECT_GT(cases, 900);
}

}  // namespace
