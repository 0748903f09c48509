// The grammar attribute objects through which the capture grammar hands
// declarations to the symbol table: data records (parameters, bases,
// includes, initializers), class specifiers, parameter lists and the comment
// proxy that binds a trailing comment to the item just entered.
//
// This unit holds what the symbol table reads of them: texts, flags, lists
// and the description and line comment an object claimed. The records of a
// list do not own each other; whoever made them (the grammar's chain of
// pending objects, a test) deletes them. One thread.
#pragma once

#include "capture/csrrecords.h"
#include "kernel/parsersupport.h"
#include "kernel/regtext.h"
#include "kernel/string.h"
#include "kernel/textrange.h"
#include "model/itemrecords.h"

class TCaptureSymbolTable;

class TGA_Object {
public:
    explicit TGA_Object(TCaptureSymbolTable* table = nullptr) : table(table) {}
    TGA_Object(const TGA_Object&) = delete;
    TGA_Object& operator=(const TGA_Object&) = delete;
    virtual ~TGA_Object() = default;

    TCaptureSymbolTable* GetSymbolTable() const { return table; }

    // The description this object claimed (null when none).
    TRegisteredText GetDescription() const { return description; }
    void SetDescription(TRegisteredText text) { description = text; }
    // The comment that followed the object on its line; null when none.
    const char* GetLineComment() const { return lineComment.Len() ? static_cast<const char*>(lineComment) : nullptr; }
    void SetLineComment(const char* text) { lineComment = text; }

    // Where the scanner stood when the object was made.
    const char* GetLexerPos() const { return lexerPos; }
    void SetLexerPos(const char* pos) { lexerPos = pos; }

private:
    TCaptureSymbolTable* table;
    const char* lexerPos = nullptr;
    TRegisteredText description;
    TStr lineComment;
};

class TGA_DataRecord : public TGA_Object {
public:
    // A record made from `text` (a parameter, a base's name, an include file).
    explicit TGA_DataRecord(const char* text, TCaptureSymbolTable* table = nullptr);

    // The text the record was made from, whole.
    const char* GetName() const { return name; }
    // The build tag, or null when empty.
    const char* GetBuildTag() const { return buildTag.Len() ? static_cast<const char*>(buildTag) : nullptr; }
    void SetBuildTag(const char* tag) { buildTag = tag; }
    const TTextRange& GetRange() const { return range; }
    void SetRange(const TTextRange& r) { range = r; }

    // The model record: a base class's virtual flag and access, an include's
    // system and no-delimiters flags.
    TDataRecord& Record() { return record; }
    const TDataRecord& Record() const { return record; }
    void MarkBaseClass(int isVirtual, ACCESS access);
    void MarkIncludeFile(int system, int noDelimiters);
    const TBaseClassRecord& AsBaseClass() const { return static_cast<const TBaseClassRecord&>(record); }
    const TIncludeFileRecord& AsIncludeFile() const { return static_cast<const TIncludeFileRecord&>(record); }

    TGA_DataRecord* GetNext() const { return next; }
    TGA_DataRecord* GetSubList() const { return subList; }
    // Appends `record` at the end of this list.
    void Append(TGA_DataRecord* tail);
    // Attaches `list` as the sub-list, or appends it to the one there.
    void AttachSubList(TGA_DataRecord* list);
    // The names of this list joined by `separator` (", " when null).
    String JoinNames(const char* separator = nullptr) const;

private:
    TDataRecord record;
    String name;
    String buildTag;
    TTextRange range;
    TGA_DataRecord* next = nullptr;
    TGA_DataRecord* subList = nullptr;
};

class TGA_ClassSpecifier : public TGA_Object {
public:
    TGA_ClassSpecifier(CLASSTYPE type, const char* name, TCaptureSymbolTable* table = nullptr);

    CLASSTYPE GetClassType() const { return classType; }
    void SetClassType(CLASSTYPE type) { classType = type; }
    const char* GetName() const { return name; }
    const char* GetTemplateArgs() const { return templateArgs; }
    const char* GetModifiers() const { return modifiers; }
    TGA_DataRecord* GetBaseList() const { return baseList; }

    // Appends "::" and the part to the name.
    void AppendNamePart(const char* part);
    // "class", "struct", "union", else empty.
    const char* ClassKeyword() const;
    // The name followed by the template arguments.
    String FullName() const;
    // The keyword, a blank, the modifiers and a blank when there are any,
    // and the full name.
    String DeclarationText() const;
    void SetBaseList(TGA_DataRecord* list) { baseList = list; }
    void SetModifiers(const char* text) { modifiers = text; }
    // With their angle brackets ("<T>").
    void SetTemplateArgs(const char* text) { templateArgs = text; }

private:
    CLASSTYPE classType;
    TStr name;
    TStr templateArgs;
    TStr modifiers;
    TGA_DataRecord* baseList = nullptr;
};

class TGA_FnParmList : public TGA_Object {
public:
    explicit TGA_FnParmList(TGA_DataRecord* first, TCaptureSymbolTable* table = nullptr)
        : TGA_Object(table), first(first)
    {}
    TGA_DataRecord* GetFirst() const { return first; }
    // The grammar makes the list at its '(' and fills it at its ')'.
    void SetFirst(TGA_DataRecord* record) { first = record; }

private:
    TGA_DataRecord* first;
};

// Binds the comment that may follow an item on its line to the item's line
// comment or description. With no targets it only swallows such a comment.
class TGA_CommentProxy : public TGA_Object {
public:
    TGA_CommentProxy(TCaptureSymbolTable* table, TRegisteredName* lineCommentTarget, TRegisteredText* descriptionTarget,
        int fewParams)
        : TGA_Object(table), lineCommentTarget(lineCommentTarget), descriptionTarget(descriptionTarget),
          fewParams(fewParams)
    {}

    TRegisteredName* GetLineCommentTarget() const { return lineCommentTarget; }
    TRegisteredText* GetDescriptionTarget() const { return descriptionTarget; }
    int HasFewParams() const { return fewParams; }

private:
    TRegisteredName* lineCommentTarget;
    TRegisteredText* descriptionTarget;
    int fewParams;
};
