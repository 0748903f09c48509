// The capture harness: a symbol table driven as the grammar drives it.
#include "support/capture/capture_harness.h"

#include <ostream>

#include "kernel/system.h"
#include "support/capture/symtable_text.h"
#include "support/platform/file_text.h"

namespace {

// Entries show where and what, not the message library's wording.
int PrintLocationAndDiagnostic(TSystem*, std::ostream& out, ESP& status)
{
    // A null message is written as an empty string, since streaming a null char pointer is
    // undefined. With the location x.cpp and no diagnostic the text is "x.cpp: ".
    out << (status.LocMsg() ? status.LocMsg() : "") << ": " << (status.DiagMsg() ? status.DiagMsg() : "");
    return 1;
}

}  // namespace

// Members are built in declaration order, so the options, log, dictionary and table whose
// addresses the parser takes exist before it. Without a ready fixture the table gets a null
// system, which is why callers check Ready first.
TCaptureHarness::TCaptureHarness()
    : sys("zrvn-capture"), options(), logfile(nullptr), table(Ready() ? &sys.System() : nullptr),
      parser(&options, &table, &dictionary, &logfile)
{
    // The printer is static, not part of this log, so the previous one is kept for the destructor
    // to put back. Harnesses that overlap must therefore end in reverse order.
    previousPrinter = TCaptureLogfile::SetStatusPrinter(PrintLocationAndDiagnostic);
    logfile.SetName(sys.At("capture.log").c_str());
    logfile.Open();
    table.SetCaptureParser(&parser);
}

// This body runs while the members still live. Afterwards the kept attribute objects go first,
// being declared last, and so before the table they were made with.
TCaptureHarness::~TCaptureHarness()
{
    parser.CloseCommentProxy();
    table.Reset();
    logfile.Close();
    TCaptureLogfile::SetStatusPrinter(previousPrinter);
}

std::string TCaptureHarness::Write(const std::string& name, const std::string& text)
{
    const std::string path = sys.At(name);
    WriteText(path, text);
    return path;
}

bool TCaptureHarness::Open(const std::string& name, const std::string& text)
{
    const bool header = name.size() > 2 && name.compare(name.size() - 2, 2, ".h") == 0;
    return table.OpenFile(Write(name, text).c_str(), header, 0) != 0;
}

void TCaptureHarness::Finish()
{
    table.LastChanceToCommitGlobals();
    parser.CloseCommentProxy();
    table.CloseFile();
}

int TCaptureHarness::Parse(const std::string& name, const std::string& text)
{
    if (!Open(name, text))
        return -1;
    const int result = parser.Parse();
    table.CloseFile();
    return result;
}

// The search runs on a copy, but the offsets are applied to the table's own input, so the range
// points into the open file's text. In "ab ab", looking for "ab" with skip 1 searches again from
// offset 1 and gives the range 3 to 5. Overlapping matches count, and an empty text, which would
// match at 0, gives the null range.
TTextRange TCaptureHarness::Find(const std::string& text, int skip)
{
    const TTextRange& input = table.GetInputTextRange();
    const std::string whole(input.begin(), input.end());
    size_t at = whole.find(text);
    for (; skip > 0 && at != std::string::npos; --skip)
        at = whole.find(text, at + 1);
    if (text.empty() || at == std::string::npos)
        return TTextRange();
    return TTextRange(input.begin() + at, input.begin() + at + text.size());
}

TGA_DataRecord* TCaptureHarness::Record(const std::string& text, const char* lineComment, const char* tag)
{
    auto* record = Keep(new TGA_DataRecord(text.c_str(), &table));
    if (lineComment != nullptr)
        record->SetLineComment(lineComment);
    if (tag != nullptr)
        record->SetBuildTag(tag);
    return record;
}

// Each record is kept by the harness on its own and appended through the first, which stands for
// the list. No texts give a null pointer.
TGA_DataRecord* TCaptureHarness::List(std::initializer_list<const char*> texts)
{
    TGA_DataRecord* first = nullptr;
    for (const char* text : texts) {
        TGA_DataRecord* record = Record(text);
        if (first == nullptr)
            first = record;
        else
            first->Append(record);
    }
    return first;
}

TGA_FnParmList* TCaptureHarness::Parms(std::initializer_list<const char*> texts)
{
    return Keep(new TGA_FnParmList(List(texts), &table));
}

TGA_ClassSpecifier* TCaptureHarness::Spec(CLASSTYPE type, const std::string& name)
{
    return Keep(new TGA_ClassSpecifier(type, name.c_str(), &table));
}

TGA_DataRecord* TCaptureHarness::Base(const std::string& name, ACCESS access, int isVirtual)
{
    TGA_DataRecord* record = Record(name);
    record->MarkBaseClass(isVirtual, access);
    return record;
}

void TCaptureHarness::Function(
    const char* name, TGA_FnParmList* parms, const char* returnType, const std::string& body, const char* qualifier)
{
    table.AddFunction(name, parms, "", returnType, qualifier, "", TTextRange(), Find(body), nullptr, nullptr);
    EndDeclaration();
}

void TCaptureHarness::Data(const char* name, const char* type, const char* suffix, const std::string& initializer)
{
    table.AddDataItem(name, type, suffix, Find(initializer), nullptr);
    EndDeclaration();
}

void TCaptureHarness::EndDeclaration()
{
    if (parser.GetClassSpecifier() != nullptr)
        parser.ResetMemberStateVariables();
    else
        parser.FinishModuleElement();
}

std::vector<std::string> TCaptureHarness::Log()
{
    // The log is still open and is read back from disk by name, so lines left in the stream's
    // buffer would be missing without the flush.
    logfile.Stream().flush();
    std::vector<std::string> lines = TextLines(ReadText(logfile.GetName()));
    return lines;
}

std::vector<std::string> TCaptureHarness::Entries()
{
    std::vector<std::string> entries;
    // Detail lines begin with a space, so the first character tells them from entries.
    for (const std::string& line : Log())
        if (!line.empty() && line[0] != ' ')
            entries.push_back(line);
    return entries;
}

std::string TCaptureHarness::Text()
{
    return SymbolTableText(table);
}
