// The capture symbol table as sorted text.
#include "support/capture/symtable_text.h"

#include <algorithm>
#include <sstream>
#include <tuple>
#include <vector>

#include "capture/symboltable.h"
#include "kernel/pathname.h"

namespace {

template <class T> std::vector<const T*> Collect(const CsrList<T>& list)
{
    std::vector<const T*> records;
    for (const T* record : list)
        records.push_back(record);
    return records;
}

// Writes the table into `out` piece by piece: `Print` sorts the files and classes and hands each
// to its own method, which uses `Item`, `Items` and `Text` for the parts below it. Nesting is
// shown by indentation alone, two columns a level, and `ItemText` finds its way by those columns,
// so changing an indent here changes what it finds.
class TPrinter {
public:
    explicit TPrinter(TCaptureSymbolTable& table) : table(table) {}

    std::string Print();

private:
    // Lets a null pointer be streamed and compared as an empty string.
    static std::string Str(const char* text) { return text != nullptr ? text : ""; }
    static std::string FilePart(const char* path);
    static const char* AccessName(ACCESS access);
    void Text(const char* label, TRegisteredText text, int indent);
    void Item(const char* kind, const char* text, const char* lineComment, const char* buildTag,
        TRegisteredText description, int indent);
    template <class Item> void Items(const char* kind, const CsrList<Item>& list, int indent);
    void Includes(const CsrList<CsrIncludeFile>& list);
    void Header(const CsrHeaderFile* file);
    void Source(const CsrSourceFile* file);
    void Class(const CsrClass* cls);
    void Function(const CsrFunction* fn);
    void Data(const CsrData* item);

    TCaptureSymbolTable& table;
    std::ostringstream out;
};

std::string TPrinter::FilePart(const char* path)
{
    // "-" marks a missing path. For others only the file part is kept, so the text does not depend
    // on the folder a test runs in.
    if (path == nullptr)
        return "-";
    TPathname name(path);
    return name.File();
}

const char* TPrinter::AccessName(ACCESS access)
{
    switch (access) {
    case ACCESS_PROTECTED:
        return "protected";
    case ACCESS_PUBLIC:
        return "public";
    // Every value other than protected and public prints as private.
    default:
        return "private";
    }
}

void TPrinter::Text(const char* label, TRegisteredText text, int indent)
{
    if (text.IsNull())
        return;
    const std::string pad(static_cast<size_t>(indent), ' ');
    out << pad << label << "\n";
    TRegisteredTextTable* texts = table.GetRegisteredTextTable();
    if (!texts->TxtOpen(text)) {
        // The error is cleared so that one unreadable text does not affect the texts printed after
        // it.
        out << pad << "  <unreadable>\n";
        texts->ClearError();
        return;
    }
    char line[8192];
    // The bar keeps empty lines visible and sets text apart from labels. A line "x" prints as "|
    // x" and an empty one as "|" with no trailing blank; `ItemText` undoes exactly this.
    while (texts->TxtGetLine(line, sizeof line))
        out << pad << "  |" << (*line ? " " : "") << line << "\n";
    // Clears whatever status the read that ended the loop left behind, before the text is closed.
    texts->ClearError();
    texts->TxtClose();
}

void TPrinter::Item(const char* kind, const char* text, const char* lineComment, const char* buildTag,
    TRegisteredText description, int indent)
{
    const std::string pad(static_cast<size_t>(indent), ' ');
    out << pad << kind << " " << Str(text);
    // Null prints nothing while an empty comment still prints "//", so the two can be told apart.
    if (lineComment != nullptr)
        out << " //" << lineComment;
    if (buildTag != nullptr)
        out << " tag=" << buildTag;
    out << "\n";
    Text("description", description, indent + 2);
}

// Works for any record type that has `text`, `lineComment`, `buildTag` and `description`; the
// records keep the order of their list.
template <class Record> void TPrinter::Items(const char* kind, const CsrList<Record>& list, int indent)
{
    for (const Record* record : list)
        Item(kind, record->text, record->lineComment, record->buildTag, record->description, indent);
}

void TPrinter::Includes(const CsrList<CsrIncludeFile>& list)
{
    for (const CsrIncludeFile* include : list) {
        out << "  include \"" << Str(include->name) << "\" style=" << include->condStyle;
        if (include->buildTag != nullptr)
            out << " tag=" << include->buildTag;
        if (include->lineComment != nullptr)
            out << " //" << include->lineComment;
        if (include->system)
            out << " system";
        if (include->noDelimiters)
            out << " no-delimiters";
        out << "\n";
        Text("description", include->description, 4);
    }
}

void TPrinter::Header(const CsrHeaderFile* file)
{
    out << "header " << FilePart(file->name) << " id=" << file->classId << (file->updateTimestamp ? " update" : "")
        << "\n";
    Text("description", file->description, 2);
    Text("history", file->history, 2);
    Includes(file->includes);
    // The temporary string lives until the call returns, so passing its `c_str()` is valid. The
    // labels run from "custom 0" to "custom 3".
    for (int block = 0; block < 4; ++block)
        Text(("custom " + std::to_string(block)).c_str(), file->customBlocks[block], 2);
}

void TPrinter::Source(const CsrSourceFile* file)
{
    out << "source " << FilePart(file->name) << " id=" << file->classId << (file->updateTimestamp ? " update" : "")
        << (file->usesPrecompiledHeader ? " precompiled-header" : "") << "\n";
    Text("description", file->description, 2);
    Text("history", file->history, 2);
    Includes(file->includes);
    // These lines carry the class name alone and come before the class blocks, as `Print` writes
    // sources first.
    for (const CsrSourceClass* link : file->classes)
        out << "  class " << Str(link->cls->name) << "\n";
    for (int block = 0; block < 2; ++block)
        Text(("custom " + std::to_string(block)).c_str(), file->customBlocks[block], 2);
}

void TPrinter::Class(const CsrClass* cls)
{
    static const char* const kTypes[] = {"class", "struct", "union", "group"};
    // The mask keeps the index within the four names: a `classType` of 5 gives 5 & 3 = 1,
    // "struct".
    out << "class " << Str(cls->name) << " " << kTypes[cls->classType & 3] << " id=" << cls->classId;
    if (cls->nameSpace != nullptr)
        out << " ns=" << cls->nameSpace;
    if (cls->buildTag != nullptr)
        out << " tag=" << cls->buildTag;
    if (cls->modifier != nullptr)
        out << " modifier=" << cls->modifier;
    out << " header=" << FilePart(cls->headerFile ? cls->headerFile->name : nullptr)
        << " source=" << FilePart(cls->sourceFile ? cls->sourceFile->name : nullptr);
    if (cls->declared)
        out << " declared";
    if (cls->mfcKind != 0)
        out << " mfc=" << cls->mfcKind;
    if (cls->hasMessageMap)
        out << " message-map";
    if (cls->usesClassWizard)
        out << " class-wizard";
    if (cls->schema != nullptr)
        out << " schema=" << cls->schema;
    out << "\n";
    Text("description", cls->description, 2);
    Items("template", cls->templateParms, 2);
    for (const CsrBaseClass* base : cls->baseClasses)
        Item((std::string("base ") + AccessName(base->access) + (base->isVirtual ? " virtual" : "")).c_str(),
            base->text, base->lineComment, base->buildTag, base->description, 2);
    Items("friend", cls->friends, 2);
    // Functions and data items are not sorted, unlike files and classes, so a change in their
    // captured order shows in the text.
    for (const CsrFunction* fn : cls->functions)
        Function(fn);
    for (const CsrData* item : cls->dataItems)
        Data(item);
    for (const CsrMapBlock* block : cls->mapBlocks) {
        out << "  map " << Str(block->text) << (block->inHeader ? " in-header" : "") << "\n";
        Text("block", block->block, 4);
    }
    Text("public custom", cls->publicCustomCode, 2);
    Text("protected custom", cls->protectedCustomCode, 2);
    Text("private custom", cls->privateCustomCode, 2);
}

void TPrinter::Function(const CsrFunction* fn)
{
    static const char* const kFnTypes[] = {"normal", "virtual", "pure", "static"};
    out << "  function ";
    if (fn->returnType != nullptr)
        out << fn->returnType << " ";
    if (fn->callType != nullptr)
        out << fn->callType << " ";
    out << Str(fn->name) << "(";
    // The first parameter is recognised by comparing pointers with the head of the list, so even
    // two parameters of equal text are separated properly.
    for (const CsrParameter* parm : fn->parameters)
        out << (parm != fn->parameters.first ? ", " : "") << Str(parm->text);
    out << ")" << (fn->isConst ? " const" : "");
    if (fn->buildTag != nullptr)
        out << " tag=" << fn->buildTag;
    // An id of 0 is left out, so items without an id print no "id=" at all.
    if (fn->itemId != 0)
        out << " id=" << fn->itemId;
    // Access and function type are printed for every function; the other words appear only when
    // their flag is set, in this fixed order.
    out << (fn->declared ? " declared" : "") << (fn->defined ? " defined" : "") << (fn->isInline ? " inline" : "")
        << " " << AccessName(fn->access) << " " << kFnTypes[fn->functionType & 3] << (fn->global ? " global" : "")
        << (fn->externC ? " extern-C" : "") << (fn->isExplicit ? " explicit" : "");
    if (fn->mfcType != 0)
        out << " mfc=" << fn->mfcType;
    if (fn->definingSourceFile != nullptr)
        out << " in=" << FilePart(fn->definingSourceFile->name);
    out << "\n";
    // The signature already shows each parameter's text, so a line of its own is printed only for
    // one with a comment, tag or description; a plain "int n" gets none.
    for (const CsrParameter* parm : fn->parameters)
        if (parm->lineComment != nullptr || parm->buildTag != nullptr || parm->description)
            Item("parameter", parm->text, parm->lineComment, parm->buildTag, parm->description, 4);
    for (const CsrInitializer* initializer : fn->initializers) {
        Item("initializer", initializer->text, initializer->lineComment, initializer->buildTag,
            initializer->description, 4);
        // Arguments sit two columns deeper than their initializer, which makes them part of its
        // block.
        Items("argument", initializer->parms, 6);
    }
    Items("throws", fn->exceptions, 4);
    Items("message", fn->messages, 4);
    Text("description", fn->description, 4);
    Text("body", fn->body, 4);
}

void TPrinter::Data(const CsrData* item)
{
    out << "  data " << Str(item->declaration);
    if (item->lineComment != nullptr)
        out << " //" << item->lineComment;
    if (item->buildTag != nullptr)
        out << " tag=" << item->buildTag;
    if (item->itemId != 0)
        out << " id=" << item->itemId;
    out << (item->declared ? " declared" : "") << (item->defined ? " defined" : "") << " " << AccessName(item->access)
        << (item->isStatic ? " static" : "") << (item->global ? " global" : "") << (item->externC ? " extern-C" : "");
    if (item->mfcType != 0)
        out << " mfc=" << item->mfcType;
    if (item->definingSourceFile != nullptr)
        out << " in=" << FilePart(item->definingSourceFile->name);
    out << "\n";
    // A data item stands at column 2, so its arguments and texts at column 4 belong to it.
    Items("argument", item->initializerArgs, 4);
    Text("description", item->description, 4);
    Text("initializer", item->staticInitializer, 4);
}

std::string TPrinter::Print()
{
    auto headers = Collect(table.GetHeaderFileList());
    // Files are ordered by name without folder. The sort is stable, so two files of the same name
    // from different folders stay in table order.
    std::stable_sort(headers.begin(), headers.end(),
        [](const CsrHeaderFile* a, const CsrHeaderFile* b) { return FilePart(a->name) < FilePart(b->name); });
    for (const CsrHeaderFile* file : headers)
        Header(file);

    auto sources = Collect(table.GetSourceFileList());
    std::stable_sort(sources.begin(), sources.end(),
        [](const CsrSourceFile* a, const CsrSourceFile* b) { return FilePart(a->name) < FilePart(b->name); });
    for (const CsrSourceFile* file : sources)
        Source(file);

    auto classes = Collect(table.GetClassList());
    auto key = [](const CsrClass* c) {
        // Qualified name first, then build tag, then id, so classes that share a name still come
        // out in a settled order. The tuple holds strings, so keys compare by characters and not
        // by pointers.
        return std::make_tuple(std::string(TCaptureSymbolTable::MakeQualifiedName(c->nameSpace, Str(c->name).c_str())),
            Str(c->buildTag), c->classId);
    };
    std::stable_sort(
        classes.begin(), classes.end(), [&key](const CsrClass* a, const CsrClass* b) { return key(a) < key(b); });
    for (const CsrClass* cls : classes)
        Class(cls);
    return out.str();
}

}  // namespace

// Each call needs a new printer, because `Print` appends to a stream that is never emptied.
std::string SymbolTableText(TCaptureSymbolTable& table)
{
    return TPrinter(table).Print();
}

std::string ItemText(const std::string& dump, const std::string& item, const char* label)
{
    std::vector<std::string> lines;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const std::string wanted(label);
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t indent = lines[i].find_first_not_of(' ');
        // Only the start of the line is compared, so "class Range" also matches "class RangeSet",
        // or the class line under a source file. A longer `item` such as "class Range class"
        // reaches the class's own block.
        if (indent == std::string::npos || lines[i].compare(indent, item.size(), item) != 0)
            continue;
        // The item's own texts are indented further, up to its next item.
        for (size_t j = i + 1; j < lines.size(); ++j) {
            const size_t inner = lines[j].find_first_not_of(' ');
            if (inner == std::string::npos || inner <= indent)
                break;
            // Here the whole rest of the line must equal the label; it may stand at any depth
            // below the item, and the first one found is used.
            if (lines[j].compare(inner, std::string::npos, wanted) != 0)
                continue;
            std::string text;
            for (size_t k = j + 1; k < lines.size(); ++k) {
                const size_t bar = lines[k].find_first_not_of(' ');
                // Text lines have their bar exactly two columns right of the label, as
                // `TPrinter::Text` writes them. A blank line gives `npos`, which fails the first
                // test before the line is indexed. Under "<unreadable>" there is no bar, so the
                // result is an empty string.
                if (bar != inner + 2 || lines[k][bar] != '|')
                    break;
                if (k > j + 1)
                    text += "\n";
                // Skips the bar and the blank after it. An empty text line ends at the bar: with
                // the bar at 4 the size is 5, and without the `min` a start of 6 would make
                // `substr` throw.
                text += lines[k].substr(std::min(bar + 2, lines[k].size()));
            }
            return text;
        }
        // The search ends with the first matching item; later lines that also start with `item`
        // are not tried.
        return "<none>";
    }
    return "<no item>";
}
