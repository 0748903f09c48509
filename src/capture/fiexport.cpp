/*
 * Turns one captured class record into the text of directives that describes it: a class head, its
 * body with lists, data items, functions and custom code, and a closing directive. ExportClass
 * drives the work: it collects the related files, includes and neighbouring classes first, lets
 * the Emit methods append to one buffer, and writes that buffer to the stream when all of them
 * have succeeded. Texts too wide for their field do not stop the run but gather in a shared list
 * that refuses the class at the end. The current class, the active build tags and the label of the
 * item being checked are state that many methods read, so they have to be set before an item's
 * parts and cleared after. Two modes change much of the output: an updating capture writes bare
 * directives for empty parts, and a skeleton leaves out private members and function bodies.
 */
#include "capture/fiexport.h"

#include <cstring>
#include <set>
#include <string_view>

#include "capture/ficaptureoptions.h"
#include "capture/quickcapturemap.h"
#include "capture/symboltable.h"
#include "kernel/ascii.h"
#include "kernel/capturelog.h"
#include "kernel/literals.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classrecord.h"
#include "model/declnorm.h"
#include "model/dictionary.h"
#include "model/dxformat.h"
#include "model/itemrecords.h"

namespace {

using THelper = TExportHelper;

// The version that the history entry line names.
constexpr const char* kVersion = "V4.01.02";
// The profile section whose keys the file-name expressions see as variables.
constexpr int kVariablesSection = 7;
// Expanded by EmitHistoryDirective, which adds the variables first. The leading blank is dropped
// there, because EmitTextLine puts its own in front.
constexpr const char* kHistoryEntry = " $(_DD) $(_month) $(_YY), $(_userid) -- Reengineered using Zorvane $(_ver).";
constexpr const char* kReusabilityComment = "*** Class Include File (Reusability Issue) ***";
// Just the room reserved up front; a longer include list still grows past it.
constexpr int kReservedIncludes = 40;
constexpr int kDividerWidth = 75;

// A word of a value table; "" for a value outside it.
const char* Word(const char* word)
{
    return word != nullptr ? word : "";
}

std::string Quote(const char* text)
{
    return SceQuoteString(text);
}

// How much of an include's name an item's label shows.
constexpr size_t kShownItem = 40;

// A data item as the log names it: its declaration without the name
// marker, cut to what an item's label shows.
std::string DataLabel(const std::string& declaration)
{
    // The markers go before the cut, so the limit counts shown characters: "int $count" becomes
    // "int count", 9 characters.
    std::string label;
    for (char c : declaration)
        if (c != '$')
            label += c;
    return label.substr(0, kShownItem);
}

// The field a list directive's text fills, as the log names it.
const char* ListField(TOKENTYPE token)
{
    switch (token) {
    case kwBaseClass:
        return "base class";
    case kwTemplateParm:
        return "template parameter";
    case kwFriend:
        return "friend";
    case kwParm:
        return "parameter";
    case kwException:
        return "exception";
    case kwMessage:
        return "message";
    case kwInitializerOverride:
        return "initializer";
    case kwInitializerParm:
        return "initializer argument";
    default:
        return "include";
    }
}

// The file part of a path.
std::string FilePart(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The extension of a path's file part with its dot; empty when none.
std::string Extension(const std::string& path)
{
    // Looking at the file part alone keeps a dot in a folder name from counting: "lib.d/main" has
    // no extension, while "lib.d/main.cpp" gives ".cpp".
    const std::string file = FilePart(path);
    const size_t dot = file.find_last_of('.');
    return dot == std::string::npos ? std::string() : file.substr(dot);
}

}  // namespace

// The pointers are kept, not owned. A null table or options makes ExportClass fail, while a null
// logfile is allowed and merely silences the log.
TFIExportEngine::TFIExportEngine(TCaptureSymbolTable* table, TFICaptureOptions* options, TCaptureLogfile* logfile,
    std::ostream& output, TStatusDialog* dialog)
    : TStatusDialogUser(dialog), table(table), logfile(logfile), options(options), output(output)
{}

TFIExportEngine::~TFIExportEngine() = default;

// Formats the whole class into classText before touching the stream, so a class that fails or is
// cancelled leaves no half-written directives in the output. The class must stay alive during the
// call, as currentClass and the tag pointers refer to it.
int TFIExportEngine::ExportClass(CsrClass* cls)
{
    ClearError();
    if (cls == nullptr || table == nullptr || options == nullptr)
        return Fail(ESP_PRECONDITION_FAILURE);
    currentClass = cls;
    classText.clear();
    overlong.clear();
    failureLogged = 0;
    // An export that failed inside an item leaves that item's label and place behind; without this
    // reset the next class's head would be reported under it.
    SetCheckedItem("", nullptr);
    // The overlong list is judged after all of the class has been emitted, so one run reports all
    // its wide texts. If emission itself fails, that error stands and the list is dropped at the
    // next call.
    int ok = EmitClass(cls) && RefuseOverlongTexts() && !Error();
    if (ok) {
        output.write(classText.data(), static_cast<std::streamsize>(classText.size()));
        if (!output)
            ok = Fail(ESP_WRITE_ERROR);
    } else if (!Error()) {
        // A step can return 0 without recording an error itself, as BeginItem does on a cancel;
        // this makes sure the caller finds a failure status too.
        Fail();
    }
    // The buffer keeps its room for the next class.
    classText.clear();
    currentClass = nullptr;
    // An early return in the Emit methods skips their own resets, so the tags are dropped here as
    // well. They point at the record's strings and must not outlive it.
    activeClassTag = activeItemTag = nullptr;
    return ok;
}

int TFIExportEngine::IsQuickCapture() const
{
    // Depends on the class in hand: a class without a stored id is exported in full even when the
    // options ask for an update. Outside ExportClass there is no current class and the answer is
    // 0.
    return currentClass != nullptr && options->ExistAction == EXIST_UPDATE && options->PreserveClassIds &&
           currentClass->classId != 0;
}

int TFIExportEngine::IsSkeleton() const
{
    return options->ExportSkeletons != 0;
}

int TFIExportEngine::IsRedundantBuildTag(const char* tag) const
{
    // Compares addresses, not characters: equal texts stored in two places count as different
    // tags. A null tag is not redundant.
    return tag != nullptr && (tag == activeClassTag || tag == activeItemTag);
}

// ---- The class

int TFIExportEngine::EmitClass(CsrClass* cls)
{
    // The collections are made before the first directive, since the head already needs the files
    // and the body needs the includes, the other classes and the precompiled header flag.
    StatStatus(QualifiedName(cls).c_str(), 1);
    const Files files = CollectRelatedSources(cls);
    int precompiledHeader = 0;
    const Includes includes = CollectIncludes(files, precompiledHeader);
    const Classes others = CollectOtherClasses(cls, files);
    LogClassOrigin(cls, files);
    if (!EmitClassHead(cls, files))
        return 0;
    // Set after the head has written the class's own tag. Set any earlier, EmitBuildTag would take
    // that tag for a repetition and write an empty one.
    SetActiveClassBuildTag(cls->buildTag);
    if (!EmitClassBody(cls, files, includes, others, precompiledHeader))
        return 0;
    SetActiveClassBuildTag(nullptr);
    return EmitDeletedItems() && EmitDirective(kwEndClass);
}

TFIExportEngine::Files TFIExportEngine::CollectRelatedSources(CsrClass* cls) const
{
    // A file is related if the class itself, one of its data items or one of its functions is
    // defined in it. A null pointer may land in the set; it matches no listed file.
    std::set<const CsrSourceFile*> related;
    related.insert(cls->sourceFile);
    for (const CsrData* item : cls->dataItems)
        related.insert(item->definingSourceFile);
    for (const CsrFunction* fn : cls->functions)
        related.insert(fn->definingSourceFile);
    // In the order in which the files were read, so that the text does not
    // depend on where the records happen to lie in memory.
    Files files;
    for (CsrSourceFile* file : table->GetSourceFileList()) {
        // Id 0 means no id, so it is excluded here; otherwise a new class would claim each file
        // whose own class id is 0.
        if (related.count(file) != 0 || (cls->classId != 0 && file->classId == cls->classId))
            files.push_back(file);
    }
    return files;
}

TFIExportEngine::Includes TFIExportEngine::CollectIncludes(const Files& files, int& precompiledHeader) const
{
    Includes includes;
    includes.reserve(kReservedIncludes);
    precompiledHeader = 0;
    for (const CsrSourceFile* file : files) {
        // One file using a precompiled header is enough to set the flag for the class.
        precompiledHeader |= file->usesPrecompiledHeader ? 1 : 0;
        for (CsrIncludeFile* include : file->includes) {
            int known = 0;
            // Names are compared without regard to ASCII case, so "Shape.h" and "shape.h" give one
            // entry. The first one met wins, along with its line comment, delimiters and condition
            // style.
            for (const CsrIncludeFile* kept : includes)
                known |= SceAsciiCompareNoCase(Text(kept->name), Text(include->name)) == 0;
            if (!known)
                includes.push_back(include);
        }
    }
    return includes;
}

TFIExportEngine::Classes TFIExportEngine::CollectOtherClasses(CsrClass* cls, const Files& files) const
{
    // Each class once, in the order met; a source of thousands of classes
    // is not searched through for each of them.
    Classes others;
    std::set<const CsrClass*> known;
    for (const CsrSourceFile* file : files) {
        for (const CsrSourceClass* entry : file->classes) {
            // insert reports true just for a class not yet in the set, so this one test both
            // records the class and filters repeats.
            if (entry->cls != cls && known.insert(entry->cls).second)
                others.push_back(entry->cls);
        }
    }
    return others;
}

void TFIExportEngine::LogClassOrigin(CsrClass* cls, const Files& files)
{
    if (logfile == nullptr)
        return;
    logfile->LogLabel(QualifiedName(cls).c_str());
    const char* declared = "";
    // The header is preferred over the source file as the place of declaration. A class without a
    // captured declaration is logged with an empty name.
    if (cls->declared)
        declared = cls->headerFile != nullptr   ? cls->headerFile->name
                   : cls->sourceFile != nullptr ? cls->sourceFile->name
                                                : "";
    logfile->LogDetailColumn(SceEscapeControls(Text(declared)).c_str(), "Originally declared in");
    for (const CsrSourceFile* file : files)
        logfile->LogDetailColumn(SceEscapeControls(Text(file->name)).c_str(), "Originally defined in");
}

int TFIExportEngine::EmitClassHead(CsrClass* cls, const Files& files)
{
    // The repository keeps the namespace and the name in one field, joined
    // by one character.
    const std::string name = FmtClassName(cls->name);
    // Width is all that counts here, so filler letters stand in for the namespace and its joining
    // character: "Gfx" and "Shape" measure 3 + 1 + 5 = 9, not the 10 of the written "Gfx::Shape".
    const size_t nameSpace = std::strlen(Text(cls->nameSpace));
    CheckWidth(nameSpace != 0 ? std::string(nameSpace + 1, 'n') + name : name, TClassRecord::NameSize, "name");
    // The chain fixes the order of the head's directives and stops at the first failure.
    return EmitDXLevel() && EmitClassDirective(cls) && EmitName(QualifiedName(cls).c_str()) &&
           EmitClassType(cls->classType) && EmitBuildTag(cls->buildTag) && EmitDescription(cls, files) &&
           EmitHistory(cls, files);
}

int TFIExportEngine::EmitClassBody(
    CsrClass* cls, const Files& files, const Includes& includes, const Classes& others, int precompiledHeader)
{
    CheckWidth(cls->modifier, TClassRecord::ModifierSize, "modifier");
    if (!EmitMFC(cls->hasMessageMap, cls->mfcKind, precompiledHeader, cls->usesClassWizard) ||
        !EmitModifier(cls->modifier))
        return 0;
    // An updating capture writes no file names, keywords or owner, and so does not check their
    // widths either.
    if (!IsQuickCapture()) {
        CheckWidth(options->Owner, TClassRecord::UserSize, "owner");
        if (!EmitHeaderFile(cls->headerFile) || !EmitSourceFile(cls, files) || !EmitKeywords(options->Keywords) ||
            !EmitOwner(options->Owner))
            return 0;
    }
    // Member lists come before custom code, and the timestamps come last. A skeleton passes
    // through the same chain; the methods called decide for themselves what to leave out.
    return EmitBaseClassList(cls) && EmitTemplateParmList(cls) && EmitHeaderIncludeList(cls->headerFile) &&
           EmitSourceIncludeList(includes, cls, others) && EmitFriendList(cls) && EmitDataList(cls) &&
           EmitFunctionList(cls) && EmitCustomCode(cls, files) && EmitUpdateTimestamp(cls, files);
}

// ---- Line primitives

int TFIExportEngine::EmitClassDirective(CsrClass* cls)
{
    // The first field says which class is meant: 0 if no lookup is wanted, the kept id if there is
    // one, 0 for a template class without such an id, and otherwise the quoted qualified name.
    // With lookup on and ids preserved, a class with id 42 starts with "42,", followed by the
    // words for the two actions.
    std::string argument;
    if (options->LookForClass == 0)
        argument = "0";
    else if (options->PreserveClassIds && cls->classId != 0)
        argument = std::to_string(cls->classId);
    else if (!cls->templateParms.IsEmpty())
        argument = "0";
    else
        argument = Quote(QualifiedName(cls).c_str());
    argument += ",";
    argument += Word(THelper::MapExistAction(options->ExistAction));
    argument += ",";
    argument += Word(THelper::MapNoExistAction(options->NoExistAction));
    return EmitDirective(kwClass, argument.c_str());
}

int TFIExportEngine::DXLevel() const
{
    // The smaller of the requested level and the highest one the helper knows.
    return options->DxLevel < THelper::DXLevel ? options->DxLevel : THelper::DXLevel;
}

int TFIExportEngine::EmitDXLevel()
{
    const int level = DXLevel();
    // Below level 1 the directive is written behind a semicolon, as EmitBuildTag does with its
    // own.
    return EmitDirective(kwDXLevel, std::to_string(level).c_str(), 0, level < 1 ? ";" : "");
}

void TFIExportEngine::EmitKeyword(TOKENTYPE token, const char* prefix)
{
    classText.append(prefix != nullptr ? prefix : "").append(1, '+').append(Word(TDXDirective::MapToken(token)));
}

void TFIExportEngine::EmitString(const char* text, int quote)
{
    if (quote)
        classText += Quote(text);
    else
        classText += Text(text);
}

// A null argument gives the keyword alone, while an empty one still gets its colon. Nothing in
// here can fail and the result is 1 in all cases, which is why many callers ignore it.
int TFIExportEngine::EmitDirective(TOKENTYPE token, const char* argument, int quote, const char* prefix)
{
    EmitKeyword(token, prefix);
    if (argument != nullptr) {
        classText += ':';
        EmitString(argument, quote);
    }
    classText += '\n';
    return 1;
}

int TFIExportEngine::EmitDirectiveWithString(TOKENTYPE token, const char* text, int quote)
{
    return EmitDirective(token, Text(text), quote);
}

int TFIExportEngine::EmitBoolDirective(TOKENTYPE token, int flag)
{
    return EmitDirective(token, THelper::MapBool(flag));
}

int TFIExportEngine::EmitTextDirective(TOKENTYPE token, TRegisteredText text, const char* argument, TEXTMODE mode)
{
    // With TEXT_DEFAULT an updating capture writes the directive even for a missing text, so the
    // output states that the part is empty; other captures then write nothing.
    const int always = mode == TEXT_YES || (mode == TEXT_DEFAULT && IsQuickCapture());
    if (text.IsNull() && !always)
        return 1;
    EmitDirective(token, argument);
    return text.IsNull() ? 1 : EmitRegisteredText(text);
}

// Joins the chunks of the stored text before splitting it into lines, since a line may run across
// a chunk border. Each path that opened the text closes it again.
int TFIExportEngine::EmitRegisteredText(TRegisteredText text)
{
    TRegisteredTextTable* texts = table->GetRegisteredTextTable();
    if (texts == nullptr)
        return Fail(ESP_INTERNAL_ERROR);
    if (!texts->TxtOpen(text))
        return TheFailure(*texts);
    // The text's bytes in one buffer, kept from text to text.
    std::string& whole = textScratch;
    // One buffer serves all texts, so this method must not be entered again while its lines are
    // being emitted. EmitTextLine copies each view into classText and keeps none.
    whole.clear();
    while (!texts->TxtIsLastChunk()) {
        if (!texts->TxtLoadNextChunk()) {
            // The table's failure is taken over before the text is closed, so that closing cannot
            // disturb the status that gets reported.
            TheFailure(*texts);
            texts->TxtClose();
            return 0;
        }
        whole.append(texts->TxtGetChunkPtr(), static_cast<size_t>(texts->TxtGetChunkLen()));
    }
    texts->TxtClose();
    // The table keeps every line with its leading blank and line feed.
    size_t start = 0;
    // Just one leading blank is stripped, as EmitTextLine puts one back: " a\n  b\n" yields "a"
    // and then " b". A final line feed starts no further line, and an empty text gives no lines at
    // all.
    while (start < whole.size()) {
        size_t end = whole.find('\n', start);
        if (end == std::string::npos)
            end = whole.size();
        const size_t from = whole[start] == ' ' ? start + 1 : start;
        if (!EmitTextLine(std::string_view(whole).substr(from, end - from)))
            return 0;
        // If the last line has no line feed, end is the size and start lands one past it, which
        // ends the loop.
        start = end + 1;
    }
    return Error() ? 0 : 1;
}

// Unlike a wide field, a line that does not fit stops the export at once. The line, its blank and
// a doubled carriage return may take LineRoom - 2 characters together; were LineRoom 100, a plain
// line could have 97 characters and one ending in a carriage return 96.
int TFIExportEngine::EmitTextLine(std::string_view line)
{
    // The reader takes a carriage return before the line feed as part of the
    // line end: a line ending in one gets one more, so that it reads back
    // whole.
    const int endsInCR = !line.empty() && line.back() == '\r';
    // A line that does not fit a DX line with its blank would read back as
    // other lines or directives.
    if (line.size() + endsInCR + 1 >= THelper::LineRoom - 1)
        return Fail(ESP_OVERFLOW, "a text line too long for a DX line", QualifiedName(currentClass).c_str());
    classText.append(1, ' ').append(line).append(endsInCR ? "\r\n" : "\n");
    return 1;
}

int TFIExportEngine::EmitDataDirective(TOKENTYPE token, const std::string& text, const char* lineComment,
    const char* buildTag, TRegisteredText description)
{
    // A tag that repeats the active class or item tag is dropped, as is an empty one, so that
    // neither forces the extra fields below.
    if (IsRedundantBuildTag(buildTag) || (buildTag != nullptr && *buildTag == '\0'))
        buildTag = nullptr;
    // Below level 1 a list entry cannot carry its tag, so a note line before the directive records
    // what was left out.
    if (buildTag != nullptr && DXLevel() < 1) {
        classText.append("; (DXLevel ")
            .append(std::to_string(DXLevel()))
            .append(") omitting build tag:  ")
            .append(SceEscapeControls(buildTag))
            .append(1, '\n');
        buildTag = nullptr;
    }
    // The fields are positional: text, line comment, build tag. A tag without a comment therefore
    // still needs the comment field in between, or it would be read as the comment.
    std::string argument = text;
    if ((lineComment != nullptr && *lineComment != '\0') || buildTag != nullptr)
        argument += "," + Quote(lineComment);
    if (buildTag != nullptr)
        argument += "," + Quote(buildTag);
    EmitDirective(token, argument.c_str());
    return EmitTextDirective(kwItemDescription, description, nullptr, TEXT_DEFAULT);
}

int TFIExportEngine::EmitBuildTag(const char* tag)
{
    // A repeated tag is written as an empty one rather than leaving out the directive.
    if (IsRedundantBuildTag(tag))
        tag = "";
    return EmitDirective(kwBuildTag, Text(tag), 1, DXLevel() < 1 ? ";" : "");
}

// ---- Single values

int TFIExportEngine::EmitKeywords(const char* text)
{
    std::string keywords = Text(text);
    if (IsSkeleton())
        keywords += ";Skeleton";
    // NormalizeKeywords edits in place, so it gets a writable copy with its own terminator. The
    // width is checked afterwards, because the normalized text is the one written.
    std::vector<char> buffer(keywords.begin(), keywords.end());
    buffer.push_back('\0');
    NormalizeKeywords(buffer.data());
    CheckWidth(buffer.data(), TClassRecord::KeywordsSize, "keywords");
    return EmitDirectiveWithString(kwKeywords, buffer.data());
}

int TFIExportEngine::EmitClassType(CLASSTYPE type)
{
    return EmitDirective(kwClassType, Word(THelper::MapClassType(type)));
}

int TFIExportEngine::EmitAccess(ACCESS access)
{
    return EmitDirective(kwAccess, Word(THelper::MapAccess(access)));
}

int TFIExportEngine::EmitDefine(const CsrFunction* fn)
{
    // A pure virtual function counts as defined even if no definition was captured for it.
    return EmitBoolDirective(kwDefine, fn->defined || fn->functionType == FN_PUREVIRTUAL);
}

int TFIExportEngine::EmitMFC(int messageMap, MFC_TYPE type, int stdAfx, int classWizard)
{
    // A class with nothing out of the ordinary gets no directive. As soon as one of the four
    // differs, all four fields are written, because they are told apart by position.
    if (!messageMap && type == MFC_BASIC && !stdAfx && !classWizard)
        return 1;
    std::string argument = Word(THelper::MapMfcType(type));
    argument += ",";
    argument += Word(THelper::MapMfcOption(TAbsUpdateEngine::MfcMessageMap, messageMap ? 1 : 0));
    argument += ",";
    argument += Word(THelper::MapMfcOption(TAbsUpdateEngine::MfcStdAfx, stdAfx ? 1 : 0));
    argument += ",";
    argument += Word(THelper::MapMfcOption(TAbsUpdateEngine::MfcClassWizard, classWizard ? 1 : 0));
    return EmitDirective(kwMFC, argument.c_str());
}

int TFIExportEngine::EmitMFC(MFC_DATA_TYPE type)
{
    // The basic kind and a kind without a word both write nothing and still succeed.
    const char* word = type != MFCDATA_BASIC ? THelper::MapMfcType(type) : nullptr;
    return word != nullptr ? EmitDirective(kwMFC, word) : 1;
}

int TFIExportEngine::EmitMFC(MFC_MEMBER_TYPE type)
{
    const char* word = type != MFCMEMBER_BASIC ? THelper::MapMfcType(type) : nullptr;
    return word != nullptr ? EmitDirective(kwMFC, word) : 1;
}

// ---- Lists

template <class Item> int TFIExportEngine::EmitItemList(TOKENTYPE token, const CsrList<Item>& items, int clearWhenEmpty)
{
    // An empty list normally leaves no trace. With clearWhenEmpty, an updating capture writes one
    // directive without argument to say that the list is empty; callers pass 0 where the entries
    // belong to a parent item just written.
    if (items.IsEmpty())
        return clearWhenEmpty && IsQuickCapture() ? EmitDirective(token) : 1;
    for (const Item* item : items) {
        CheckListItem(token, item->text, item->lineComment);
        if (!EmitDataDirective(token, Quote(item->text), item->lineComment, item->buildTag, item->description))
            return 0;
    }
    return 1;
}

int TFIExportEngine::EmitBaseClassList(CsrClass* cls)
{
    // A skeleton needs no bare directive, since it gets a base class of its own below even when
    // the captured class has none.
    if (cls->baseClasses.IsEmpty() && !IsSkeleton() && IsQuickCapture())
        EmitDirective(kwBaseClass);
    for (const CsrBaseClass* base : cls->baseClasses) {
        CheckListItem(kwBaseClass, FmtClassName(base->text).c_str(), base->lineComment);
        // The word for virtual stands outside the quotes, before the name. In a skeleton the base
        // names are changed too: a base "Shape" is written as "_ShapeSkeleton".
        std::string text = base->isVirtual ? std::string(Word(TDXDirective::MapToken(kwVirtual))) + " " : "";
        text += Quote(FmtClassName(base->text).c_str()) + "," + Word(THelper::MapAccess(base->access));
        if (!EmitDataDirective(kwBaseClass, text, base->lineComment, base->buildTag, base->description))
            return 0;
    }
    // The skeleton derives from the captured class.
    if (IsSkeleton())
        return EmitDataDirective(kwBaseClass, Quote(cls->name) + "," + Word(THelper::MapAccess(ACCESS_PUBLIC)), nullptr,
            nullptr, TRegisteredText());
    return 1;
}

int TFIExportEngine::EmitTemplateParmList(CsrClass* cls)
{
    return EmitItemList(kwTemplateParm, cls->templateParms, 1);
}

int TFIExportEngine::EmitFriendList(CsrClass* cls)
{
    return EmitItemList(kwFriend, cls->friends, 1);
}

int TFIExportEngine::EmitInitializerList(const CsrFunction* fn)
{
    if (fn->initializers.IsEmpty())
        return IsQuickCapture() ? EmitDirective(kwInitializerOverride) : 1;
    // The arguments follow directly behind their initializer, and this order is what ties them to
    // it, so the two must not be split into separate loops.
    for (const CsrInitializer* init : fn->initializers) {
        if (!EmitDataDirective(
                kwInitializerOverride, Quote(init->text), init->lineComment, init->buildTag, init->description) ||
            !EmitItemList(kwInitializerParm, init->parms, 0))
            return 0;
    }
    return 1;
}

int TFIExportEngine::EmitInclude(TOKENTYPE token, const CsrIncludeFile* include, const char* lineComment)
{
    // Having no delimiters outweighs the system mark. An ordinary include leaves the field empty,
    // so the argument has two commas in a row after the quoted name.
    const char* delimiter = include->noDelimiters ? THelper::IncludeDelimiterWords.Word(DELIMSTYLE_NONE)
                            : include->system     ? THelper::IncludeDelimiterWords.Word(DELIMSTYLE_SYSTEM)
                                                  : "";
    const std::string text =
        Quote(include->name) + "," + Word(delimiter) + "," + THelper::MapCondStyle(include->condStyle);
    // Names the include in a report about a wide name or comment. The label is cleared right after
    // the check, as includes are written at class level and later checks would otherwise carry it.
    SetCheckedItem("include " + std::string(Text(include->name)).substr(0, kShownItem), include->place);
    CheckListItem(token, include->name, lineComment);
    SetCheckedItem("", nullptr);
    if (logfile != nullptr) {
        logfile->LogDetailColumn(Text(include->name));
        logfile->ResetDetailColumns();
    }
    return EmitDataDirective(token, text, lineComment, include->buildTag, include->description);
}

// Called before each data item and function, so a cancel takes effect between items; ExportClass
// then discards what the buffer holds.
int TFIExportEngine::BeginItem(const char* name)
{
    StatStatus(Text(name), 2);
    return IsCanceled() ? 0 : 1;
}

int TFIExportEngine::EmitDataList(CsrClass* cls)
{
    for (const CsrData* item : cls->dataItems) {
        if (IsSkeleton() && item->access == ACCESS_PRIVATE)
            continue;
        if (!BeginItem(item->declaration) || !EmitData(item))
            return 0;
    }
    return 1;
}

int TFIExportEngine::EmitData(const CsrData* item)
{
    // Set before the width checks, because CheckWidth copies the label as it stands at that
    // moment.
    SetCheckedItem("data " + DataLabel(Text(item->declaration)), item->place);
    CheckWidth(item->declaration, TDataRecord::NameSize, "declaration");
    CheckWidth(item->lineComment, TDataRecord::LineCommentSize, "line comment");
    EmitDirective(item->global ? kwGlobalData : kwData, FmtItemSelector(item->itemId).c_str());
    // The tag is written while just the class's tag is active, and becomes active itself one line
    // later. From then on list entries that carry the same tag leave it out.
    EmitBuildTag(item->buildTag);
    SetActiveItemBuildTag(item->buildTag);
    if (!EmitExternC(item->global, item->externC) || !EmitName(item->declaration) || !EmitAccess(item->access) ||
        !EmitBoolDirective(kwStatic, item->isStatic) || !EmitMFC(item->mfcType) || !EmitComment(item->lineComment) ||
        !EmitTextDirective(kwDescription, item->description, nullptr, TEXT_DEFAULT) ||
        !EmitTextDirective(kwStaticInitializer, item->staticInitializer, nullptr, TEXT_DEFAULT) ||
        !EmitItemList(kwInitializerParm, item->initializerArgs, 0))
        return 0;
    // Reached on success only; after a failure ExportClass and its next call clear this state.
    SetActiveItemBuildTag(nullptr);
    SetCheckedItem("", nullptr);
    return EmitDirective(kwEndData);
}

int TFIExportEngine::EmitFunctionList(CsrClass* cls)
{
    for (const CsrFunction* fn : cls->functions) {
        if (IsSkeleton() && fn->access == ACCESS_PRIVATE)
            continue;
        if (!BeginItem(fn->name) || !EmitFunction(fn))
            return 0;
    }
    return 1;
}

int TFIExportEngine::EmitFunction(const CsrFunction* fn)
{
    const std::string name = Text(fn->name);
    // The names "*" and "~" stand for the constructor and the destructor. Just the label spells
    // them out; the name directive gets the captured form.
    SetCheckedItem(name == "*" ? "constructor" : name == "~" ? "destructor" : "function " + name, fn->place);
    CheckWidth(fn->name, TMemberRecord::NameSize, "name");
    CheckWidth(fn->returnType, TMemberRecord::TypeSize, "return type");
    CheckWidth(fn->callType, TMemberRecord::TypeSize, "call type");
    EmitDirective(kwFunction, FmtItemSelector(fn->itemId).c_str());
    EmitBuildTag(fn->buildTag);
    SetActiveItemBuildTag(fn->buildTag);
    if (!EmitFunctionAttributes(fn) || !EmitItemList(kwParm, fn->parameters, 1) || !EmitInitializerList(fn) ||
        !EmitItemList(kwException, fn->exceptions, 1) || !EmitItemList(kwMessage, fn->messages, 1) ||
        !EmitMFC(fn->mfcType) || !EmitTextDirective(kwDescription, fn->description, nullptr, TEXT_DEFAULT))
        return 0;
    // A skeleton keeps the function's description but not its body.
    if (!IsSkeleton() && !EmitTextDirective(kwCode, fn->body, nullptr, TEXT_DEFAULT))
        return 0;
    SetActiveItemBuildTag(nullptr);
    SetCheckedItem("", nullptr);
    return EmitDirective(kwEndFunction);
}

// A global function is written as declared even if no declaration was captured. The order of the
// chain is the order of the directives.
int TFIExportEngine::EmitFunctionAttributes(const CsrFunction* fn)
{
    return EmitExternC(fn->global, fn->externC) && EmitGlobal(fn->global) && EmitAccess(fn->access) &&
           EmitBoolDirective(kwInline, fn->isInline) && EmitExplicit(fn->isExplicit) &&
           EmitBoolDirective(kwDeclare, fn->declared || fn->global) && EmitDefine(fn) &&
           EmitDirective(kwFnType, Word(THelper::MapFnType(fn->functionType))) && EmitReturnType(fn->returnType) &&
           EmitCallType(fn->callType) && EmitName(fn->name) && EmitBoolDirective(kwConst, fn->isConst);
}

// ---- Field widths

void TFIExportEngine::CheckWidth(std::string_view text, int width, const char* field, const char* fieldSuffix)
{
    // The width includes room for a terminator, so a field of width 10 takes 9 characters. The
    // declaration "int $count" has 10 and is recorded with a room of 9. The caller goes on either
    // way.
    if (text.size() < static_cast<size_t>(width))
        return;
    overlong.push_back({checkedItem, std::string(field) + fieldSuffix, text.size(), width - 1, checkedPlace});
}

void TFIExportEngine::CheckListItem(TOKENTYPE token, const char* text, const char* lineComment)
{
    const char* field = ListField(token);
    CheckWidth(text, TDataRecord::NameSize, field);
    CheckWidth(lineComment, TDataRecord::LineCommentSize, field, " line comment");
}

void TFIExportEngine::SetCheckedItem(const std::string& item, const char* place)
{
    checkedItem = item;
    checkedPlace = place;
}

// Logs each recorded text and fails with the first one as the diagnostic. It needs currentClass,
// so it has to run before ExportClass lets go of the class.
int TFIExportEngine::RefuseOverlongTexts()
{
    if (overlong.empty())
        return 1;
    const std::string className = QualifiedName(currentClass);
    std::string first;
    const char* firstPlace = nullptr;
    for (const TOverlong& text : overlong) {
        // For the field of width 10 above, in a class Gfx::Shape, this reads "class Gfx::Shape,
        // data int count, declaration: 10 characters, at most 9". Texts of the class itself have
        // no item part.
        std::string diagnostic = "class " + className + (text.item.empty() ? "" : ", " + text.item) + ", " +
                                 text.field + ": " + std::to_string(text.length) + " characters, at most " +
                                 std::to_string(text.room);
        const char* place = text.place != nullptr ? text.place : currentClass->place;
        if (logfile != nullptr) {
            logfile->LogError(ESP_TEXT_TOO_LONG, SceEscapeControls(diagnostic.c_str()).c_str(), place);
            // Set only if a log took the messages; without a logfile the failure status is all
            // that carries the diagnostic.
            failureLogged = 1;
        }
        if (first.empty()) {
            first = diagnostic;
            firstPlace = place;
        }
    }
    // The entries may go before the failure is raised: first is a copy, and firstPlace points into
    // the records, not into the list.
    overlong.clear();
    return Fail(ESP_TEXT_TOO_LONG, first.c_str(), firstPlace);
}

// ---- File names

std::string TFIExportEngine::ComputeFilename(int style, const char* capturedName, const char* expression)
{
    switch (style) {
    case TFICaptureOptions::NAME_FROM_CLASS:
        // The star stands for the class name; EmitSynthesizedInclude replaces it when it builds
        // the header name of another class.
        return "*";
    case TFICaptureOptions::NAME_CAPTURED: {
        std::string name = Text(capturedName);
        // The added dot marks the missing extension as intended: "vector" becomes "vector.", whose
        // extension is "." and not empty, so EmitSynthesizedInclude adds no ".h" to it.
        if (!name.empty() && Extension(name).empty())
            name += ".";
        return name;
    }
    case TFICaptureOptions::NAME_EXPRESSION: {
        TGenDictionary* names = GetGenDictionary();
        String result;
        // The captured name's variables have to be added first, since the expression may refer to
        // them.
        if (names->AddFileVariables(Text(capturedName)) && names->Expand(Text(expression), result))
            return result.c_str();
        // The class goes on with no name; the log says why.
        if (logfile != nullptr)
            logfile->LogWarning(*names);
        // The dictionary is shared by later names and the history entry, so its error must not
        // stay set.
        names->ClearError();
        return "";
    }
    default:
        return "";
    }
}

int TFIExportEngine::EmitFilename(TOKENTYPE token, int style, const char* capturedName, const char* expression)
{
    const std::string name = ComputeFilename(style, capturedName, expression);
    // Measured as written, so a "*" counts as one character. An empty name is still written, as an
    // empty quoted argument.
    CheckWidth(name, TClassRecord::FileSize, token == kwHeaderFile ? "header file" : "source file");
    if (!name.empty() && logfile != nullptr)
        logfile->LogDetailColumn(name.c_str(), token == kwHeaderFile ? "Zorvane header file" : "Zorvane source file");
    return EmitDirective(token, name.c_str(), 1);
}

int TFIExportEngine::EmitHeaderFile(const CsrHeaderFile* header)
{
    if (IsSkeleton())
        return 1;
    return EmitFilename(
        kwHeaderFile, options->HeaderNameStyle, header != nullptr ? header->name : nullptr, options->HeaderNameExpr);
}

int TFIExportEngine::EmitSourceFile(CsrClass* cls, const Files& files)
{
    if (IsSkeleton())
        return 1;
    // Several files end up as one source file for the class, so the log lists which ones were
    // joined.
    if (files.size() > 1) {
        LogInfoOrWarning(ESP_COMBINING_SOURCE_FILES, cls->name);
        for (const CsrSourceFile* file : files) {
            if (logfile != nullptr)
                logfile->LogLabel((std::string(Text(file->name)) + " ").c_str());
        }
    }
    const std::string captured = CapturedSourcePath(cls, files);
    return EmitFilename(kwSourceFile, options->SourceNameStyle, captured.c_str(), options->SourceNameExpr);
}

std::string TFIExportEngine::CapturedSourcePath(CsrClass* cls, const Files& files) const
{
    // The class gets a file named after itself in the folder of its source: class Circle from
    // "src/shapes.cpp" gives "src/Circle.cpp".
    if (cls->sourceFile != nullptr && !IsScoutlineCapture()) {
        const std::string path = Text(cls->sourceFile->name);
        const size_t slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        return folder + Text(cls->name) + Extension(path);
    }
    for (const CsrSourceFile* file : files) {
        // Just the dot and the first letter are compared, in lower case, so ".inl", ".INC" and
        // ".ipp" are all passed over in favour of a file such as "a.cpp". If each file is of that
        // kind, the last one serves.
        std::string ext = Extension(Text(file->name)).substr(0, 2);
        for (char& c : ext)
            c = static_cast<char>(SceAsciiLower(static_cast<unsigned char>(c)));
        if (ext != ".i")
            return Text(file->name);
    }
    return files.empty() ? std::string() : std::string(Text(files.back()->name));
}

std::string TFIExportEngine::GetHeaderFileName(const CsrClass* cls)
{
    return ComputeFilename(options->HeaderNameStyle, cls->headerFile != nullptr ? cls->headerFile->name : nullptr,
        options->HeaderNameExpr);
}

TGenDictionary* TFIExportEngine::GetGenDictionary()
{
    // Built at first need and kept, so the profile is read once for the engine and not for each
    // class.
    if (dictionary != nullptr)
        return dictionary.get();
    dictionary = std::make_unique<TGenDictionary>();
    TSystem* system = table->GetSystem();
    TProfile* profile = system != nullptr ? system->GetUserProfile(1) : nullptr;
    // A profile can only have come from the system, so system is not null inside this branch.
    if (profile != nullptr && !dictionary->AddProfileVariables(*profile, kVariablesSection)) {
        // Shown, and the dictionary serves without the profile's variables.
        system->InfoMsg(*dictionary);
        dictionary->ClearError();
    }
    return dictionary.get();
}

// ---- Includes

int TFIExportEngine::EmitHeaderIncludeList(const CsrHeaderFile* header)
{
    // A class without a captured header has no list of its own here; EmitSourceIncludeList then
    // writes the source's includes as header includes, unless the capture is an update or a
    // Scoutline one.
    if (header == nullptr || IsSkeleton())
        return 1;
    if (logfile != nullptr)
        logfile->ResetDetailColumns("Header include files");
    if (header->includes.IsEmpty())
        return IsQuickCapture() ? EmitDirective(kwInclude) : 1;
    for (const CsrIncludeFile* include : header->includes) {
        if (!EmitInclude(kwInclude, include, include->lineComment))
            return 0;
    }
    return 1;
}

int TFIExportEngine::EmitSourceIncludeList(const Includes& includes, CsrClass* cls, const Classes& others)
{
    if (IsSkeleton())
        return 1;
    // One keyword serves the whole list, synthesized includes as well, so all of them land on the
    // same side.
    const int asHeader = cls->headerFile == nullptr && !IsQuickCapture() && !IsScoutlineCapture();
    const TOKENTYPE keyword = asHeader ? kwInclude : kwSourceInclude;
    if (logfile != nullptr)
        logfile->ResetDetailColumns(asHeader ? "Header include files" : "Source include files");
    int written = 0;
    int reusabilityIssue = 0;
    for (size_t i = 0; i < includes.size(); ++i) {
        const CsrIncludeFile* include = includes[i];
        const char* comment = include->lineComment;
        // Take a class declared in shape.h. The list shape.h, list.h writes just list.h; the list
        // list.h, shape.h writes both and marks the second with the reusability comment, unless it
        // has a comment already. An updating capture keeps a later own header without the mark.
        if (cls->headerFile != nullptr && TPathname(cls->headerFile->name).Match(Text(include->name))) {
            // The class's own header: expected first, an issue later.
            if (i == 0 && !IsScoutlineCapture())
                continue;
            if (i > 0 && !IsQuickCapture()) {
                reusabilityIssue = 1;
                if (comment == nullptr || *comment == '\0')
                    comment = kReusabilityComment;
            }
        }
        if (!EmitInclude(keyword, include, comment))
            return 0;
        ++written;
    }
    // Other classes found in the same files are exported on their own, so this class needs
    // includes for their headers. A Scoutline capture adds none.
    if (!IsScoutlineCapture()) {
        for (const CsrClass* other : others) {
            if (!EmitSynthesizedInclude(other, keyword))
                return 0;
            written += IsSkeleton() ? 0 : 1;
        }
        LogRelocatedIncludes(cls, others, keyword, reusabilityIssue);
    }
    // If all includes were skipped or there were none, an updating capture still states the empty
    // list.
    return !written && IsQuickCapture() ? EmitDirective(keyword) : 1;
}

void TFIExportEngine::LogRelocatedIncludes(
    CsrClass* cls, const Classes& others, TOKENTYPE keyword, int reusabilityIssue)
{
    if (logfile == nullptr)
        return;
    if (keyword == kwInclude)
        logfile->LogInfo(ESP_INCLUDES_MOVED_TO_HEADER, cls->name, nullptr);
    if (reusabilityIssue)
        logfile->LogInfo(ESP_INCLUDE_ORDER_SENSITIVE, cls->name, nullptr);
    for (const CsrClass* other : others) {
        logfile->LogInfo(ESP_INCLUDE_SYNTHESIZED, nullptr, nullptr);
        const std::string line = std::string("Header file for relocated class ") + Text(other->name) +
                                 " added to source include list in " + Text(cls->name) + ".";
        logfile->LogLabel(line.c_str());
    }
}

int TFIExportEngine::EmitSynthesizedInclude(const CsrClass* other, TOKENTYPE keyword)
{
    if (IsSkeleton())
        return 1;
    std::string name = GetHeaderFileName(other);
    if (name.empty())
        name = "*";
    const std::string className = Text(other->name);
    // The search goes on behind the inserted name, so a star within the class name could not keep
    // the loop running for ever.
    for (size_t at = name.find('*'); at != std::string::npos; at = name.find('*', at + className.size()))
        name.replace(at, 1, className);
    if (Extension(name).empty())
        name += ".h";
    if (logfile != nullptr) {
        logfile->LogDetailColumn(name.c_str());
        logfile->ResetDetailColumns();
    }
    // The four fields follow EmitInclude and EmitDataDirective: name, an empty delimiter, the
    // condition style and the line comment, here "for Circle".
    const std::string argument = Quote(name.c_str()) + ",," + Word(THelper::MapCondStyle(COND_DEFAULT)) + "," +
                                 Quote(("for " + className).c_str());
    return EmitDirective(keyword, argument.c_str());
}

int TFIExportEngine::EmitUpdateTimestamp(CsrClass* cls, const Files& files)
{
    if (cls->headerFile != nullptr && cls->headerFile->updateTimestamp)
        EmitDirective(kwUpdateTimestamp, Text(cls->headerFile->name), 1);
    for (const CsrSourceFile* file : files) {
        if (file->updateTimestamp)
            EmitDirective(kwUpdateTimestamp, Text(file->name), 1);
    }
    return 1;
}

int TFIExportEngine::EmitDeletedItems()
{
    // Without a map there is nothing to compare with. Otherwise each entry not marked as used gets
    // a directive with the delete action, and ignore as the action if the item does not exist.
    if (quickCaptureMap == nullptr)
        return 1;
    const std::string deletion = std::string(",") + Word(THelper::MapExistAction(EXIST_DELETE)) + "," +
                                 Word(THelper::MapNoExistAction(NOEXIST_IGNORE));
    for (const auto& [id, entry] : quickCaptureMap->dataMap) {
        if (entry.used)
            continue;
        // The directive pair has nothing between its two lines, as the id and the actions say it
        // all.
        EmitDirective(entry.global ? kwGlobalData : kwData, (std::to_string(id) + deletion).c_str());
        EmitDirective(kwEndData);
    }
    for (const auto& [id, entry] : quickCaptureMap->functionMap) {
        if (entry.used)
            continue;
        EmitDirective(kwFunction, (std::to_string(id) + deletion).c_str());
        EmitDirective(kwEndFunction);
    }
    return 1;
}

// ---- Class texts

int TFIExportEngine::EmitDescription(CsrClass* cls, const Files& files)
{
    // The description of the header is taken, or that of the source file if there is no header,
    // with the class's own text behind it. Only if both are missing are the related files searched
    // below.
    const TRegisteredText fileText = cls->headerFile != nullptr   ? cls->headerFile->description
                                     : cls->sourceFile != nullptr ? cls->sourceFile->description
                                                                  : TRegisteredText();
    if (fileText || cls->description) {
        EmitDirective(kwDescription);
        if (fileText && !EmitRegisteredText(fileText))
            return 0;
        if (fileText && cls->description && !EmitDescriptionDivider())
            return 0;
        return cls->description ? EmitRegisteredText(cls->description) : 1;
    }
    // Files may share one registered text, and equal offsets show it, so each text is written
    // once. The directive comes with the first text and a divider before each further one.
    std::vector<LONG32> met;
    for (const CsrSourceFile* file : files) {
        const TRegisteredText text = file->description;
        if (!text)
            continue;
        int known = 0;
        for (const LONG32 offset : met)
            known |= offset == text.GetOffset();
        if (known)
            continue;
        if (met.empty())
            EmitDirective(kwDescription);
        else if (!EmitDescriptionDivider())
            return 0;
        met.push_back(text.GetOffset());
        if (!EmitRegisteredText(text))
            return 0;
    }
    return 1;
}

int TFIExportEngine::EmitDescriptionDivider()
{
    return EmitTextLine("") && EmitTextLine(std::string(kDividerWidth, '-')) && EmitTextLine("");
}

int TFIExportEngine::EmitHistory(CsrClass* cls, const Files& files)
{
    // Tells whether the directive is out. It may appear once, whether the first history comes from
    // the header or from a source file.
    int written = 0;
    const CsrHeaderFile* header = cls->headerFile;
    if (header != nullptr && header->history) {
        if (!EmitHistoryDirective() || !EmitHistoryText(header->history, header->name))
            return 0;
        written = 1;
    }
    for (const CsrSourceFile* file : files) {
        if (!file->history)
            continue;
        if (!written) {
            if (!EmitHistoryDirective())
                return 0;
            written = 1;
        } else if (IsQuickCapture()) {
            // An updating capture takes a single history text. Further ones go to the log instead,
            // so that their contents are not lost without a word.
            if (logfile != nullptr) {
                logfile->LogInfo(ESP_UNUSED_DESCRIPTION, nullptr, nullptr);
                LogRegisteredText(file->history);
            }
            continue;
        }
        if (!EmitHistoryText(file->history, file->name))
            return 0;
    }
    return 1;
}

int TFIExportEngine::EmitHistoryDirective()
{
    EmitDirective(kwHistory);
    // An update adds no entry line of its own; only a full export opens the history with one.
    if (IsQuickCapture())
        return 1;
    TGenDictionary* names = GetGenDictionary();
    // Added anew each time, because the dictionary outlives the class and its time variables would
    // otherwise go stale.
    names->AddTimeVariables(0);
    TSystem* system = table->GetSystem();
    names->Add("_userid", system != nullptr ? system->GetCurrentUser().c_str() : "");
    names->Add("_ver", kVersion);
    String entry;
    if (!names->Expand(kHistoryEntry, entry)) {
        TheFailure(*names);
        return 0;
    }
    // The entry begins with the blank of a text line.
    return EmitTextLine(entry.c_str() + (entry.Char(0) == ' ' ? 1 : 0));
}

int TFIExportEngine::EmitHistoryText(TRegisteredText history, const char* path)
{
    // The banner separates the histories of several files, so it is left out in an update, where
    // just one is written.
    if (!IsQuickCapture() && path != nullptr) {
        if (!EmitTextLine("") || !EmitTextLine("==== History from reengineered file: " + SceEscapeControls(path)) ||
            !EmitTextLine(""))
            return 0;
    }
    return EmitRegisteredText(history);
}

// The caller must have checked logfile. Failures in here are dropped, since the text is only for
// the log and must not fail the export.
void TFIExportEngine::LogRegisteredText(TRegisteredText text)
{
    TRegisteredTextTable* texts = table->GetRegisteredTextTable();
    if (texts == nullptr || !texts->TxtOpen(text))
        return;
    char line[1024];
    // An overflow means the line did not fit the buffer. It does not end the loop: what was read
    // is logged and the error is cleared before the next call.
    while (texts->TxtGetLine(line, sizeof line) || texts->Status() == ESP_OVERFLOW) {
        texts->ClearError();
        logfile->LogDetail(line);
    }
    // The loop ends with a status still set in the table; left there, it could be taken for a
    // failure of the next text.
    texts->ClearError();
    texts->TxtClose();
}

// ---- Custom code

int TFIExportEngine::EmitCustomCode(CsrClass* cls, const Files& files)
{
    if (!EmitTextDirective(kwCustom, cls->publicCustomCode, TDXDirective::MapToken(kwPublic), TEXT_DEFAULT) ||
        !EmitTextDirective(kwCustom, cls->protectedCustomCode, TDXDirective::MapToken(kwProtected), TEXT_DEFAULT) ||
        !EmitTextDirective(kwCustom, cls->privateCustomCode, TDXDirective::MapToken(kwPrivate), TEXT_DEFAULT))
        return 0;
    if (cls->headerFile != nullptr) {
        for (int n = 0; n < 4; ++n) {
            if (!EmitCustomHn(cls, cls->headerFile->customBlocks[n], n))
                return 0;
        }
    }
    // The header's custom blocks go into a skeleton as well, the source sections do not.
    if (IsSkeleton())
        return 1;
    std::string schema;
    // A schema of "0" is treated like none. Schema 3 of class Circle gives "#define Circle_SCHEMA
    // 3" as the first line of the first source section.
    if (cls->schema != nullptr && std::strcmp(cls->schema, "0") != 0)
        schema = SceEscapeControls(std::string("#define ") + Text(cls->name) + "_SCHEMA " + cls->schema);
    return EmitCustomSn(cls, files, 0, schema) && EmitCustomSn(cls, files, 1, "");
}

int TFIExportEngine::EmitCustomHn(CsrClass* cls, TRegisteredText text, int n)
{
    // Relies on the four header section tokens following each other in TOKENTYPE in the order of
    // customBlocks.
    const TOKENTYPE section = static_cast<TOKENTYPE>(kwH0 + n);
    const char* argument = TDXDirective::MapToken(section);
    int written = 0;
    if (IsQuickCapture() || text) {
        EmitDirective(kwCustom, argument);
        written = 1;
    }
    if (text && !EmitRegisteredText(text))
        return 0;
    // Map blocks found in the header go to the end of the third header section and to no other.
    return n == 2 ? EmitRelocated(cls, 1, section, written) : 1;
}

int TFIExportEngine::EmitCustomSn(CsrClass* cls, const Files& files, int n, const std::string& extra)
{
    const TOKENTYPE section = n == 0 ? kwS0 : kwS1;
    const char* argument = TDXDirective::MapToken(section);
    Files contributing;
    for (CsrSourceFile* file : files) {
        if (GetCustomCode(file, n))
            contributing.push_back(file);
    }
    // The marker lines naming each file appear only if there is more than one contributor; a
    // single file's code is written as it was captured.
    const int combined = contributing.size() > 1;
    if (combined) {
        LogInfoOrWarning(ESP_COMBINING_CUSTOM_CODE, (std::string("(Custom:") + argument + ")").c_str());
        for (const CsrSourceFile* file : contributing) {
            if (logfile != nullptr)
                logfile->LogLabel(Text(file->name));
        }
    }
    int written = 0;
    if (IsQuickCapture() || !contributing.empty() || !extra.empty()) {
        EmitDirective(kwCustom, argument);
        written = 1;
    }
    // The schema line comes ahead of the captured code, so that the code can use the macro.
    if (!extra.empty() && !EmitTextLine(extra))
        return 0;
    for (const CsrSourceFile* file : contributing) {
        if (combined && !EmitTextLine("//xxx: Captured from " + SceEscapeControls(Text(file->name))))
            return 0;
        if (!EmitRegisteredText(GetCustomCode(file, n)))
            return 0;
    }
    // Map blocks from source files close the second source section. The written flag tells
    // EmitRelocated whether the section's directive is already there.
    return n == 1 ? EmitRelocated(cls, 0, section, written) : 1;
}

int TFIExportEngine::EmitRelocated(CsrClass* cls, int fromHeader, TOKENTYPE section, int written)
{
    for (const CsrMapBlock* block : cls->mapBlocks) {
        // Both flags are reduced to true or false first, as any nonzero value counts as set.
        if ((block->inHeader != 0) != (fromHeader != 0) || !block->block)
            continue;
        // With the section already open, a blank line sets the block apart from what came before;
        // otherwise the first block opens the section. Without that a block would fall into
        // whatever section was written last.
        if (written) {
            if (!EmitTextLine(""))
                return 0;
        } else {
            EmitDirective(kwCustom, TDXDirective::MapToken(section));
            written = 1;
        }
        if (!EmitRegisteredText(block->block))
            return 0;
    }
    return 1;
}

TRegisteredText TFIExportEngine::GetCustomCode(const CsrSourceFile* file, int n)
{
    return file->customBlocks[n];
}

// ---- Names and helpers

std::string TFIExportEngine::FmtClassName(const char* name) const
{
    // The skeleton of a class "Shape" is called "_ShapeSkeleton", which keeps it distinct from the
    // captured class it derives from.
    return IsSkeleton() ? std::string("_") + Text(name) + "Skeleton" : std::string(Text(name));
}

std::string TFIExportEngine::FmtItemSelector(ULONG32 itemId) const
{
    std::string selector = std::to_string(itemId);
    // In an update, item 17 becomes "17," followed by the words for updating an existing item and
    // creating a missing one. An item without an id is plain "0", as there is nothing to update.
    if (IsQuickCapture() && itemId != 0) {
        selector += ",";
        selector += Word(THelper::MapExistAction(EXIST_UPDATE));
        selector += ",";
        selector += Word(THelper::MapNoExistAction(NOEXIST_CREATE));
    }
    return selector;
}

std::string TFIExportEngine::QualifiedName(const CsrClass* cls) const
{
    // The skeleton form applies to the class name alone; the namespace stays as captured.
    const std::string name = FmtClassName(cls->name);
    if (cls->nameSpace == nullptr || *cls->nameSpace == '\0')
        return name;
    return std::string(cls->nameSpace) + "::" + name;
}

void TFIExportEngine::LogInfoOrWarning(int status, const char* diagnostic)
{
    if (logfile == nullptr)
        return;
    // Combining several files is ordinary in a Scoutline capture and so only noted there; in other
    // captures it is raised to a warning.
    if (IsScoutlineCapture())
        logfile->LogInfo(status, diagnostic, nullptr);
    else
        logfile->LogWarning(status, diagnostic, nullptr);
}
