// Texts and lists of the grammar attribute objects.
#include "capture/gaobjects.h"

TGA_DataRecord::TGA_DataRecord(const char* text, TCaptureSymbolTable* table) : TGA_Object(table), name(text) {}

void TGA_DataRecord::MarkBaseClass(int isVirtual, ACCESS access)
{
    virtualBase = isVirtual != 0;
    baseAccess = access == ACCESS_PUBLIC || access == ACCESS_PROTECTED ? access : ACCESS_PRIVATE;
}

void TGA_DataRecord::MarkIncludeFile(int system, int noDelimiters)
{
    systemInclude = system != 0;
    includeNoDelimiters = noDelimiters != 0;
}

// The tail must not be in this list already: the link would close a ring, and the next walk over
// it would not end.
void TGA_DataRecord::Append(TGA_DataRecord* tail)
{
    // From the end found last time: a list only ever grows at its end, so
    // a declaration of thousands of parameters is not walked once for each.
    TGA_DataRecord* last = end != nullptr ? end : this;
    while (last->next != nullptr)
        last = last->next;
    last->next = tail;
    // The remembered record may be the head of the appended list instead of its last record; the
    // loop above walks on from there. After three linked records were appended, the next call
    // takes two steps. A null tail leaves the list as it was.
    end = tail != nullptr ? tail : last;
}

void TGA_DataRecord::AttachSubList(TGA_DataRecord* list)
{
    if (subList == nullptr)
        subList = list;
    else
        subList->Append(list);
}

// Starts at this record, so records before it are left out. Empty names keep their separator: "a",
// "" and "b" give "a, , b".
String TGA_DataRecord::JoinNames(const char* separator) const
{
    String joined;
    for (const TGA_DataRecord* r = this; r != nullptr; r = r->next) {
        if (r != this)
            joined += separator != nullptr ? separator : ", ";
        joined += r->name;
    }
    return joined;
}

TGA_ClassSpecifier::TGA_ClassSpecifier(CLASSTYPE type, const char* name, TCaptureSymbolTable* table)
    : TGA_Object(table), classType(type), name(name)
{}

void TGA_ClassSpecifier::AppendNamePart(const char* part)
{
    name.Append("::").Append(part);
}

const char* TGA_ClassSpecifier::ClassKeyword() const
{
    switch (classType) {
    case CLASSTYPE_CLASS:
        return "class";
    case CLASSTYPE_STRUCT:
        return "struct";
    case CLASSTYPE_UNION:
        return "union";
    default:
        return "";
    }
}

String TGA_ClassSpecifier::FullName() const
{
    String full(name);
    full += templateArgs;
    return full;
}

// CLASSTYPE_STRUCT with modifiers "M", name "N" and arguments "<T>" gives "struct M N<T>". A type
// without a keyword leaves a blank in front.
String TGA_ClassSpecifier::DeclarationText() const
{
    String text(ClassKeyword());
    text += " ";
    if (modifiers.Len()) {
        text += modifiers;
        text += " ";
    }
    text += FullName();
    return text;
}
