#include "model/dxwriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kernel/literals.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "model/buildtag.h"
#include "model/buildtagdb.h"
#include "model/classrecord.h"
#include "model/classref.h"
#include "model/dxformat.h"
#include "model/itemrecords.h"

namespace {

using Item = TOptionItem;
using THelper = TExportHelper;

const char* Word(const char* word, const char* fallback)
{
    return word != nullptr ? word : fallback;
}

// "+", the keyword's word and ":" of every keyword from the first: the head
// of a directive, appended in one piece instead of a character and a word at
// a time (and the word's length counted once, not at every directive).
const std::vector<std::string>& DirectiveHeads()
{
    static const std::vector<std::string> heads = [] {
        std::vector<std::string> all;
        for (int token = tokFirstKeyword; token <= tokLastKeyword; ++token) {
            const char* word = TDXDirective::MapToken(static_cast<TOKENTYPE>(token));
            all.push_back(std::string("+") + (word != nullptr ? word : "") + ":");
        }
        return all;
    }();
    return heads;
}

// Appends the decimal digits of `value`.
void AppendDecimal(std::string& out, ULONG32 value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace

// ---- TExportOptions

TExportOptions::TExportOptions()
{
    section = Section;
    Reset();
}

TExportOptions::~TExportOptions() = default;

void TExportOptions::Reset()
{
    saveSettings = 1;
    ExportByName = 1;
    IncludeCreation = 1;
    IncludeOwner = 1;
    IncludeStage = 1;
    ExistAction = EXIST_REPLACE;
    NoExistAction = NOEXIST_CREATE;
    OutputFile = "";
    CreateDirectory = Prompt;
    Overwrite = Prompt;
}

std::vector<TOptionItem> TExportOptions::Items()
{
    return {
        Item::EnumItem(SaveSettingsKey, ENUMLIST_FLAG, saveSettings),
        Item::EnumItem(KeyExportByName, ENUMLIST_FLAG, ExportByName),
        Item::EnumItem(KeyIncludeCreation, ENUMLIST_FLAG, IncludeCreation),
        Item::EnumItem(KeyIncludeOwner, ENUMLIST_FLAG, IncludeOwner),
        Item::EnumItem(KeyIncludeStage, ENUMLIST_FLAG, IncludeStage),
        Item::EnumItem(KeyExistAction, ENUMLIST_EXISTACTION, ExistAction),
        Item::EnumItem(KeyNoExistAction, ENUMLIST_NOEXISTACTION, NoExistAction),
        Item::TextItem(KeyOutputFile, OutputFile),
        Item::EnumItem(KeyCreateDirectory, ENUMLIST_NYP, CreateDirectory),
        Item::EnumItem(KeyOverwrite, ENUMLIST_NYP, Overwrite),
    };
}

// ---- TExportEngine: the run

TExportEngine::TExportEngine(TZorvaneDatabase* database, TExportOptions* options, TStatusDialog* dialog, short flags)
    : TAbsEngine(database, options, dialog, flags), exportOptions(options), outputFile(nullptr)
{
    SetLockStatusFlags(LockNone | LockOwnEdit | LockOtherEdit, LockOtherEdit);
}

TExportEngine::~TExportEngine()
{
    // A run that stopped before its end leaves the output open: what it
    // wrote is not the whole export, and the old file stays as it was.
    if (outputFile.IsOpen())
        outputFile.Close(1);
}

void TExportEngine::Versioning(const char* text)
{
    versioningText = text;
    bNestedRun = 1;
}

void TExportEngine::InitStatusDialog()
{
    StatStatus(IDS_EXPORTING, 0);
    StatStatus(IDS_CLASS_LABEL, -1);
    StatStatus(IDS_MEMBER_LABEL, -2);
}

int TExportEngine::Run(TClassRefList* list)
{
    sharedNames.clear();
    // Read before the run, while no class row of this handle is locked: a
    // nested run (versioning names its class by id) reads nothing here.
    if (exportOptions->ExportByName && !bNestedRun && !GetClassTable()->IsLocked())
        FindSharedNames(list != nullptr ? list : pClassList);
    return TAbsEngine::Run(list);
}

void TExportEngine::FindSharedNames(TClassRefList* list)
{
    std::unordered_map<std::string, int> counts;
    TZorvaneDatabaseTable& table = ClassTable();
    // The names are read in one snapshot, not one by one; a snapshot that
    // cannot begin leaves each class to its own read.
    if (!Database().BeginRead())
        Database().ClearError();
    for (int i = 0; list != nullptr && i < std::as_const(*list).Argc(); ++i) {
        TClassRef ref;
        if (!ref.Parse((*list)[i]) || ref.cid == 0 || (bUseSelection && !ref.bSelected))
            continue;
        // A class that cannot be read here fails at its turn in the run.
        if (table.Seek(ref.cid, 0) && table.GetRecord())
            ++counts[ClassRecord().szName];
        table.ClearError();
    }
    Database().EndRead();
    for (const auto& [name, count] : counts)
        if (count > 1)
            sharedNames.insert(name);
}

int TExportEngine::BeforeProcessing()
{
    if (exportOptions->OutputFile.Len() == 0)
        return 1;
    TPathname path(exportOptions->OutputFile);
    if (!path.DefExt(TClassRecord::GetDxExtension(GetSystem())) || !outputFile.Path(path))
        return TheFailure(path.Error() ? static_cast<ESP&>(path) : static_cast<ESP&>(outputFile));
    return OpenOutputFile();
}

int TExportEngine::AfterProcessing()
{
    versioningText = nullptr;
    if (outputFile.IsOpen())
        CloseOutputFile();
    return 1;
}

int TExportEngine::ProcessClass()
{
    int opened = 0;
    if (!outputFile.IsOpen()) {
        TPathname path;
        if (!ClassOutputPath(path))
            return 0;
        if (!outputFile.Path(path))
            return TheFailure(outputFile);
        if (!OpenOutputFile())
            return 0;
        opened = 1;
    }
    Export();
    if (opened)
        CloseOutputFile();
    return Error() ? 0 : 1;
}

int TExportEngine::ClassOutputPath(TPathname& path)
{
    const TClassRecord& cls = ClassRecord();
    if (cls.szSourceFile[0] == '\0')
        return Fail(ESP_NO_SOURCE_NAME, cls.QualifiedName());
    // The source file's name comes from the repository, and so from any DX
    // file ever imported: it may not lead the export out of the folder it
    // runs in.
    TPathname full(cls.szSourceFile);
    TPathname here;
    if (!full.Ext(TClassRecord::GetDxExtension(GetSystem())))
        return TheFailure(full);
    const int relative = full.IsRelative(1);
    if (!full.Fullpath() || !here.GetDir())
        return TheFailure(full.Error() ? static_cast<ESP&>(full) : static_cast<ESP&>(here));
    std::string folder = here.Path();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    if (!relative || std::strncmp(full.Path(), folder.c_str(), folder.size()) != 0) {
        String diagnostic("outside the current folder: ");
        diagnostic << cls.szSourceFile;
        return Fail(ESP_CANT_OPEN_OUTPUT, diagnostic, cls.QualifiedName());
    }
    path = full;
    return 1;
}

int TExportEngine::OpenOutputFile()
{
    if (IsCanceled())
        return 0;
    if (!outputFile.Open(System(), exportOptions->CreateDirectory, exportOptions->Overwrite))
        return TheFailure(outputFile);
    return 1;
}

int TExportEngine::CloseOutputFile()
{
    if (Error()) {
        outputFile.Close(1);
        return 0;
    }
    if (!outputFile.Close(0))
        return TheFailure(outputFile);
    return 1;
}

// ---- The class

int TExportEngine::Export()
{
    classText.clear();
    const TClassRecord& cls = ClassRecord();
    const String name = cls.QualifiedName();
    StatStatus(static_cast<const char*>(name), 1);
    if (IsCanceled())
        return 0;
    // The lists are walked over the class's Data rows read at once, the
    // functions over its Member rows read at once, and the texts come from
    // the class's texts read at once.
    if (!Database().LoadClassData(cls.cid, classData) || !Database().LoadClassMemberRows(cls.cid, classMembers) ||
        !Database().LoadClassTexts(cls.cid, classTexts))
        return TheFailure(Database());

    const int ok =
        EmitDXLevel() && EmitClassDirective(name) && EmitDirective(kwName, name, 1, 1) &&
        EmitDirective(kwClassType, Word(THelper::MapClassType(cls.ClassType()), "Class"), 0, 1) &&
        EmitBuildTag(cls.szBuildTag) && EmitMFC() && EmitOWL() && EmitDirective(kwModifier, cls.szModifier, 1, 1) &&
        EmitDirective(kwSourceFile, cls.szSourceFile, 1, 1) && EmitDirective(kwHeaderFile, cls.szHeaderFile, 1, 1) &&
        EmitDirective(kwKeywords, cls.szKeywords, 1, 1) &&
        EmitDirective(kwCreator, cls.szCreator, 1, exportOptions->IncludeCreation) &&
        EmitDirective(kwOwner, cls.szOwner, 1, exportOptions->IncludeOwner) &&
        (!exportOptions->IncludeCreation ||
            (EmitTimestamp(kwCreateTime, cls.tsCreateTime) && EmitTimestamp(kwModifyTime, cls.tsModifyTime))) &&
        EmitDirective(kwStage, THelper::MapStage(cls.Stage()), 0, exportOptions->IncludeStage) &&
        EmitDirective(kwArchiveStatus, THelper::ArchiveStatusWords.Word(THelper::ArchiveCurrent), 0, IsVersioning()) &&
        EmitBaseClassList() && EmitTextDirective(kwDescription, cls.iidDescription, nullptr) && EmitHistory() &&
        EmitTextDirective(kwSampleCode, cls.iidSampleCode, nullptr) && EmitCustomSections() &&
        EmitIncludeList(kwInclude, cls.iidHeaderIncludesList) &&
        EmitIncludeList(kwSourceInclude, cls.iidSourceIncludesList) &&
        EmitParmList(kwTemplateParm, cls.iidTemplateParmList) && EmitParmList(kwFriend, cls.iidFriendList) &&
        EmitDataItemList(cls.iidMemberDataList, 0) && EmitDataItemList(cls.iidGlobalDataList, 1) &&
        EmitFunctionList() && EmitKeyword(kwEndClass);
    if (!ok || Error())
        return 0;
    // Only a whole class reaches the file.
    outputFile.out.write(classText.data(), static_cast<std::streamsize>(classText.size()));
    return 1;
}

std::string_view TExportEngine::DirectiveHead(TOKENTYPE keyword) const
{
    if (keyword < tokFirstKeyword || keyword > tokLastKeyword)
        return "+:";
    return DirectiveHeads()[static_cast<std::size_t>(keyword - tokFirstKeyword)];
}

int TExportEngine::EmitDirective(TOKENTYPE keyword, const char* argument, int quote, int emit)
{
    if (!emit)
        return 1;
    // Appended straight to the class's text: an export writes tens of
    // thousands of directives, and a temporary per directive shows.
    const std::string_view head = DirectiveHead(keyword);
    if (quote) {
        classText += head;
        SceAppendQuoted(classText, argument != nullptr ? argument : "");
    } else if (argument != nullptr && *argument != '\0') {
        classText += head;
        classText += argument;
    } else {
        // A keyword alone has no colon.
        classText.append(head.data(), head.size() - 1);
    }
    classText += '\n';
    return 1;
}

void TExportEngine::BeginDirective(TOKENTYPE keyword)
{
    classText += DirectiveHead(keyword);
}

void TExportEngine::AppendWord(const char* word)
{
    classText += ',';
    if (word != nullptr)
        classText += word;
}

int TExportEngine::EmitKeyword(TOKENTYPE keyword)
{
    return EmitDirective(keyword, nullptr, 0, 1);
}

int TExportEngine::EmitDXLevel()
{
    return EmitNumberDirective(kwDXLevel, THelper::DXLevel);
}

int TExportEngine::EmitNumberDirective(TOKENTYPE keyword, ULONG32 value)
{
    BeginDirective(keyword);
    AppendDecimal(classText, value);
    classText += '\n';
    return 1;
}

int TExportEngine::EmitClassDirective(const char* name)
{
    const TClassRecord& cls = ClassRecord();
    // Classes of one name are named by name and id even in an export by
    // name: by name alone, an import would make one class of them.
    const int shared = sharedNames.count(cls.szName) != 0;
    BeginDirective(kwClass);
    if (exportOptions->ExportByName && !shared) {
        SceAppendQuoted(classText, name);
    } else if (IsVersioning()) {
        AppendDecimal(classText, cls.cid);
    } else {
        std::string reference = name;
        reference += '@';
        AppendDecimal(reference, cls.cid);
        SceAppendQuoted(classText, reference);
    }
    // An action outside its enumeration is written as the default, so that
    // the file stays readable.
    AppendWord(Word(THelper::MapExistAction(exportOptions->ExistAction), "Replace"));
    AppendWord(Word(THelper::MapNoExistAction(exportOptions->NoExistAction), "Create"));
    classText += '\n';
    return 1;
}

int TExportEngine::BuildTagText(const char* field, String& text)
{
    text = "";
    if (!TBuildTag::IsSet(field))
        return 1;
    TBuildTagDatabase* converter = GetBuildTagDatabase();
    if (converter == nullptr)
        return Fail(ESP_INTERNAL_ERROR, "no build-tag database");
    if (!converter->Format(TBuildTag(field), text, 1)) {
        TheFailure(*converter);
        return Error() ? 0 : Fail(ESP_GENERAL_FAILURE, field + 1);
    }
    return 1;
}

int TExportEngine::EmitBuildTag(const char* field)
{
    // Most rows carry no tag: their directive holds the empty text, and no
    // text of the tag is made.
    if (!TBuildTag::IsSet(field))
        return EmitDirective(kwBuildTag, "", 1, 1);
    String text;
    return BuildTagText(field, text) && EmitDirective(kwBuildTag, text, 1, 1);
}

int TExportEngine::EmitMFC()
{
    const TClassRecord& cls = ClassRecord();
    if (cls.MfcType() == MFC_BASIC && !cls.MfcUsesMessageMap() && !cls.MfcUsesStdAfx() && !cls.MfcClassWiz())
        return 1;
    using TAbs = TAbsUpdateEngine;
    String argument(Word(THelper::MapMfcType(cls.MfcType()), "Basic"));
    argument << "," << THelper::MapMfcOption(TAbs::MfcMessageMap, cls.MfcUsesMessageMap()) << ","
             << THelper::MapMfcOption(TAbs::MfcStdAfx, cls.MfcUsesStdAfx()) << ","
             << THelper::MapMfcOption(TAbs::MfcClassWizard, cls.MfcClassWiz());
    return EmitDirective(kwMFC, argument, 0, 1);
}

int TExportEngine::EmitOWL()
{
    const TClassRecord& cls = ClassRecord();
    if (!cls.OwlUsesResponseTable())
        return 1;
    String argument(THelper::OwlWords.Word(1));
    argument << "," << cls.OwlResponseArgs();
    return EmitDirective(kwOWL, argument, 0, 1);
}

int TExportEngine::EmitTimestamp(TOKENTYPE keyword, LONG32 time)
{
    // The reader takes 0 to 0x7FFFFFFF only: a time before 1970 would make an
    // export that no import reads back.
    if (time < 0)
        return Fail(ESP_OVERFLOW, "a time stamp before 1970", ClassRecord().QualifiedName());
    return EmitDirective(keyword, THelper::MapTimestamp(time), 1, 1);
}

int TExportEngine::EmitHistory()
{
    const TClassRecord& cls = ClassRecord();
    if (cls.iidHistory == 0 && !IsVersioning())
        return 1;
    return EmitDirective(kwHistory, versioningText, 0, 1) && EmitText(cls.iidHistory);
}

int TExportEngine::EmitCustomSections()
{
    const TClassRecord& cls = ClassRecord();
    const ULONG32 ids[] = {cls.iidCustomH0, cls.iidCustomH1, cls.iidCustomH2, cls.iidCustomH3, cls.iidCustomS0,
        cls.iidCustomS1, cls.iidCustomPrivate, cls.iidCustomProtected, cls.iidCustomPublic};
    const THelper::CUSTOMSECTION sections[] = {THelper::SectionH0, THelper::SectionH1, THelper::SectionH2,
        THelper::SectionH3, THelper::SectionS0, THelper::SectionS1, THelper::SectionPrivate, THelper::SectionProtected,
        THelper::SectionPublic};
    for (int i = 0; i < 9; ++i)
        if (!EmitTextDirective(kwCustom, ids[i], THelper::CustomSectionWords.Word(sections[i])))
            return 0;
    return 1;
}

int TExportEngine::EmitTextDirective(TOKENTYPE keyword, ULONG32 textId, const char* argument)
{
    if (textId == 0)
        return 1;
    return EmitDirective(keyword, argument, 0, 1) && EmitText(textId);
}

int TExportEngine::EmitText(ULONG32 textId)
{
    if (IsCanceled())
        return 0;
    if (textId == 0)
        return 1;
    auto at = std::lower_bound(
        classTexts.begin(), classTexts.end(), textId, [](const TClassText& text, ULONG32 id) { return text.iid < id; });
    if (at == classTexts.end() || at->iid != textId)
        return Fail(ESP_RECORD_NOT_FOUND);
    return TextLines(at->text, THelper::LineRoom, [&](char* line) {
        // The reader takes a carriage return before the line end as part of
        // the line end (a file edited with CR LF line ends): a line that ends
        // in one gets one more, so that it reads back whole.
        const std::size_t length = std::strlen(line);
        const int endsInCR = length > 0 && line[length - 1] == '\r';
        // A line that fills the buffer does not fit a DX line with its blank:
        // written in pieces, it would read back as other lines or directives.
        if (length + endsInCR >= THelper::LineRoom - 1)
            return Fail(ESP_OVERFLOW, "a text line too long for a DX line", ClassRecord().QualifiedName());
        classText += ' ';
        classText.append(line, length);
        classText += endsInCR ? "\r\n" : "\n";
        return 1;
    });
}

// ---- Lists of data rows

template <typename EmitRow> int TExportEngine::EmitList(ULONG32 headId, EmitRow&& emitRow)
{
    // Most lists are empty (a function without parameters, a class without
    // friends): an empty one is walked without setting up a walk.
    if (headId == 0)
        return Error() ? 0 : 1;
    int ok = 1;
    if (!Database().WalkDataList(classData, headId, [&](const TDataRecord&) { return ok = emitRow(); }))
        return TheFailure(Database());
    return ok && !Error() ? 1 : 0;
}

int TExportEngine::EndDataDirective(const TDataRecord& row)
{
    // The text of a build tag is made only for a row that has one.
    if (TBuildTag::IsSet(row.szBuildTag)) {
        String tag;
        if (!BuildTagText(row.szBuildTag, tag))
            return 0;
        AppendCommentAndTag(row.szLineComment, tag);
    } else {
        AppendCommentAndTag(row.szLineComment, "");
    }
    classText += '\n';
    return EmitTextDirective(kwItemDescription, row.iidComment, nullptr);
}

void TExportEngine::AppendCommentAndTag(const char* lineComment, const char* tag)
{
    // The comment holds its place before a tag even when it is empty.
    const int hasTag = *tag != '\0';
    if (*lineComment != '\0' || hasTag) {
        classText += ',';
        SceAppendQuoted(classText, lineComment);
    }
    if (hasTag) {
        classText += ',';
        SceAppendQuoted(classText, tag);
    }
}

int TExportEngine::EmitBaseClassList()
{
    return EmitList(ClassRecord().iidBaseList, [&] { return EmitBaseClass(); });
}

int TExportEngine::EmitBaseClass()
{
    const TBaseClassRecord& row = BaseClassRecord();
    BeginDirective(kwBaseClass);
    if (row.Virtual()) {
        classText += TDXDirective::MapToken(kwVirtual);
        classText += ' ';
    }
    SceAppendQuoted(classText, row.szName);
    AppendWord(Word(THelper::MapAccess(row.Access()), "Private"));
    return EndDataDirective(row) && EmitParmList(kwInitializerParm, row.iidParmList);
}

int TExportEngine::EmitIncludeList(TOKENTYPE keyword, ULONG32 headId)
{
    return EmitList(headId, [&] { return EmitInclude(keyword); });
}

int TExportEngine::EmitInclude(TOKENTYPE keyword)
{
    const TIncludeFileRecord& row = IncludeFileRecord();
    BeginDirective(keyword);
    SceAppendQuoted(classText, row.szName);
    const char* delimiters = "";
    if (row.NoDelimiters())
        delimiters = THelper::IncludeDelimiterWords.Word(DELIMSTYLE_NONE);
    else if (row.System())
        delimiters = THelper::IncludeDelimiterWords.Word(DELIMSTYLE_SYSTEM);
    AppendWord(delimiters);
    AppendWord(THelper::MapCondStyle(row.Conditional()));
    return EndDataDirective(row);
}

int TExportEngine::EmitParmList(TOKENTYPE keyword, ULONG32 headId)
{
    // An empty list leaves the current Data row as it is (and answers as
    // `EmitList` answers for one).
    if (headId == 0)
        return Error() ? 0 : 1;
    // The owner of the list (a base class, a data item, an override) stays
    // the current Data row for what its caller writes after the list.
    const TDataRecord owner = DataRecord();
    const int ok = EmitList(headId, [&] { return EmitNamedRow(keyword); });
    DataRecord() = owner;
    return ok;
}

int TExportEngine::EmitNamedRow(TOKENTYPE keyword)
{
    const TDataRecord& row = DataRecord();
    BeginDirective(keyword);
    SceAppendQuoted(classText, row.szName);
    return EndDataDirective(row);
}

int TExportEngine::EmitDataItemList(ULONG32 headId, int global)
{
    return EmitList(headId, [&] { return EmitDataItem(global); });
}

int TExportEngine::EmitDataItem(int global)
{
    const TMemberDataRecord& row = MemberDataRecord();
    // The name is made only for a dialog that shows it; the window messages
    // are let through all the same.
    StatStatus(GetStatusDialog() != nullptr ? static_cast<const char*>(row.GetName()) : nullptr, 2);
    if (IsCanceled())
        return 0;
    return EmitNumberDirective(global ? kwGlobalData : kwData, row.iid) && EmitBuildTag(row.szBuildTag) &&
           EmitDirective(kwExternC, nullptr, 0, global && row.ExternC()) && EmitDirective(kwName, row.szName, 1, 1) &&
           EmitDirective(kwMFC, THelper::MapMfcType(row.MfcType()), 0, row.MfcType() != MFCDATA_BASIC) &&
           EmitDirective(kwAccess, Word(THelper::MapAccess(row.Access()), "Private"), 0, 1) &&
           EmitDirective(kwStatic, THelper::MapBool(row.Static()), 0, 1) &&
           EmitDirective(kwComment, row.szLineComment, 1, 1) && EmitParmList(kwInitializerParm, row.iidParmList) &&
           EmitTextDirective(kwDescription, MemberDataRecord().iidComment, nullptr) &&
           EmitTextDirective(kwStaticInitializer, MemberDataRecord().iidExtra, nullptr) && EmitKeyword(kwEndData);
}

// ---- Member functions

int TExportEngine::EmitFunctionList()
{
    // Each function is written from the Member record buffer, as every
    // reader of the current function finds it.
    for (const TMemberRecord& row : classMembers) {
        MemberRecord() = row;
        if (!EmitFunction())
            return 0;
    }
    return 1;
}

int TExportEngine::EmitFunction()
{
    const TMemberRecord& fn = MemberRecord();
    // The description is made only for a dialog that shows it; the window
    // messages are let through all the same.
    StatStatus(GetStatusDialog() != nullptr ? static_cast<const char*>(fn.GetDesc()) : nullptr, 2);
    if (IsCanceled())
        return 0;
    return EmitNumberDirective(kwFunction, fn.iid) && EmitBuildTag(fn.szBuildTag) &&
           EmitDirective(kwName, fn.szName, 1, 1) && EmitDirective(kwGlobal, nullptr, 0, fn.Global()) &&
           EmitDirective(kwExternC, nullptr, 0, fn.Global() && fn.ExternC()) &&
           EmitDirective(kwReturnType, fn.szReturnType, 1, 1) && EmitDirective(kwCallType, fn.szCallType, 1, 1) &&
           EmitDirective(kwAccess, Word(THelper::MapAccess(fn.Access()), "Private"), 0, 1) &&
           EmitDirective(kwFnType, Word(THelper::MapFnType(fn.FnType()), "Normal"), 0, 1) &&
           EmitDirective(kwConst, THelper::MapBool(fn.Const()), 0, 1) &&
           EmitDirective(kwInline, THelper::MapBool(fn.Inline()), 0, 1) &&
           EmitDirective(kwExplicit, nullptr, 0, fn.Explicit() && fn.CatIsConstructor()) &&
           EmitDirective(kwMFC, THelper::MapMfcType(fn.MfcType()), 0, fn.MfcType() != MFCMEMBER_BASIC) &&
           EmitDirective(kwDeclare, THelper::MapBool(fn.Declare()), 0, 1) &&
           EmitDirective(kwDefine, THelper::MapBool(fn.Define()), 0, 1) &&
           EmitTextDirective(kwDescription, fn.iidComment, nullptr) && EmitTextDirective(kwCode, fn.iidCode, nullptr) &&
           EmitTextDirective(kwSampleCode, fn.iidSampleCode, nullptr) && EmitParmList(kwParm, fn.iidParmList) &&
           EmitParmList(kwMessage, fn.iidMessageList) && EmitParmList(kwException, fn.iidExceptionList) &&
           EmitInitializerOverrideList() && EmitKeyword(kwEndFunction);
}

int TExportEngine::EmitInitializerOverrideList()
{
    return EmitList(MemberRecord().iidInitializerOverrideList, [&] { return EmitInitializerOverride(); });
}

int TExportEngine::EmitInitializerOverride()
{
    const TDataRecord& row = DataRecord();
    BeginDirective(kwInitializerOverride);
    SceAppendQuoted(classText, row.szName);
    return EndDataDirective(row) && EmitParmList(kwInitializerParm, DataRecord().iidParmList);
}
