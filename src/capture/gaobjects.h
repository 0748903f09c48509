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
    // Comment states: open until the first comment after the object decides;
    // waiting (50: a comment below, further indented; 100: a comment on the
    // object's line) while later comments may still belong to the object;
    // closed once the object has taken its comments.
    static constexpr int kCommentOpen = 0;
    static constexpr int kCommentBelow = 50;
    static constexpr int kCommentOnLine = 100;
    static constexpr int kCommentClosed = -1;

    explicit TGA_Object(TCaptureSymbolTable* table = nullptr) : table(table) {}
    TGA_Object(const TGA_Object&) = delete;
    TGA_Object& operator=(const TGA_Object&) = delete;

    // Claims the comment that followed the object on its line: the
    // description collected after it is dropped then; null when none.
    virtual const char* GetLineComment();
    // A comment after the object, as the scanner read it (delimiters
    // included): it may be the object's line comment or the start of a
    // description below it. Always 0: the comment goes on to be collected.
    virtual int AcceptComment(const TTextRange* range, int lineComment, int newlines);
    virtual ~TGA_Object() = default;
    // The object is done: a waiting object takes its comments.
    virtual void Commit();

    TCaptureSymbolTable* GetSymbolTable() const { return table; }

    // Claims the description: a waiting object without one takes the
    // comments collected after it. Null when none.
    TRegisteredText GetDescription();
    void SetDescription(TRegisteredText text) { description = text; }
    void SetLineComment(const char* text) { lineComment = text; }
    // What the object holds, without claiming.
    TRegisteredText PeekDescription() const { return description; }
    const char* PeekLineComment() const { return lineComment.Len() ? static_cast<const char*>(lineComment) : nullptr; }

    // The object takes a comment on its own line only: a comment below it
    // is left to the item that follows (a map entry claims the comments
    // before it).
    void TakeLineCommentOnly() { lineCommentOnly = 1; }

    int GetCommentState() const { return commentState; }
    int IsCommentWaiting() const { return commentState >= 1; }

    // Where the scanner stood when the object was made.
    const char* GetLexerPos() const { return lexerPos; }
    void SetLexerPos(const char* pos) { lexerPos = pos; }

protected:
    void SetCommentState(int state) { commentState = state; }

private:
    // Whether `p` lies on the line of the lexer position.
    int OnObjectLine(const char* p) const;
    // Whether the comment at `p` lies below the module element's start and
    // further right.
    int IndentedBelowElement(const char* p) const;
    int Column(const char* p) const;

    TCaptureSymbolTable* table;
    const char* lexerPos = nullptr;
    int commentState = kCommentOpen;
    int lineCommentOnly = 0;
    TRegisteredText description;
    TStr lineComment;
};

class TGA_DataRecord : public TGA_Object {
public:
    // A record made from `text` (a parameter, a base's name, an include file).
    explicit TGA_DataRecord(const char* text, TCaptureSymbolTable* table = nullptr);
    // The same sharing the text of `text`.
    TGA_DataRecord(const String& text, TCaptureSymbolTable* table) : TGA_Object(table), name(text) {}

    // The text the record was made from, whole.
    const char* GetName() const { return name; }
    void SetName(const char* text) { name = text; }
    // The build tag, or null when empty.
    const char* GetBuildTag() const { return buildTag.Len() ? static_cast<const char*>(buildTag) : nullptr; }
    void SetBuildTag(const char* tag) { buildTag = tag; }
    void SetBuildTag(const String& tag) { buildTag = tag; }
    const TTextRange& GetRange() const { return range; }
    void SetRange(const TTextRange& r) { range = r; }

    // A base class's virtual flag and access (public, protected, or else
    // private), an include's system and no-delimiters flags; each flag 0 or 1.
    void MarkBaseClass(int isVirtual, ACCESS access);
    void MarkIncludeFile(int system, int noDelimiters);
    int IsVirtualBase() const { return virtualBase; }
    ACCESS BaseAccess() const { return baseAccess; }
    int IsSystemInclude() const { return systemInclude; }
    int HasNoDelimiters() const { return includeNoDelimiters; }

    TGA_DataRecord* GetNext() const { return next; }
    TGA_DataRecord* GetSubList() const { return subList; }
    // Appends `record` at the end of this list.
    void Append(TGA_DataRecord* tail);
    // Attaches `list` as the sub-list, or appends it to the one there.
    void AttachSubList(TGA_DataRecord* list);
    // The names of this list joined by `separator` (", " when null).
    String JoinNames(const char* separator = nullptr) const;

private:
    int virtualBase = 0;
    ACCESS baseAccess = ACCESS_PRIVATE;
    int systemInclude = 0;
    int includeNoDelimiters = 0;
    String name;
    String buildTag;
    TTextRange range;
    TGA_DataRecord* next = nullptr;
    // A record of this list at or before its end, where `Append` starts.
    TGA_DataRecord* end = nullptr;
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
// In custom-code mode it holds a statement kept as custom code instead,
// which it delivers with the comment of its line. Delivery happens when the
// proxy goes: at the next attribute object, when closed, or at the end of
// the parse.
class TGA_CommentProxy : public TGA_Object {
public:
    TGA_CommentProxy(TCaptureSymbolTable* table, TRegisteredName* lineCommentTarget, TRegisteredText* descriptionTarget,
        int fewParams)
        : TGA_Object(table), lineCommentTarget(lineCommentTarget), descriptionTarget(descriptionTarget),
          fewParams(fewParams)
    {}
    ~TGA_CommentProxy() override;
    void Commit() override {}

    TRegisteredName* GetLineCommentTarget() const { return lineCommentTarget; }
    TRegisteredText* GetDescriptionTarget() const { return descriptionTarget; }
    int HasFewParams() const { return fewParams; }
    // Custom-code mode: the statement to deliver.
    void SetCustomCode(const char* text) { customCode = text; }
    const char* GetCustomCode() const { return customCode.Len() ? static_cast<const char*>(customCode) : nullptr; }
    // The collected comments go straight into an empty description target.
    void SetDirectDescription(int on) { directDescription = on; }

private:
    void Deliver();
    void DeliverCustomCode();
    // 1 when the line comment settled delivery.
    int DeliverLineComment();

    TRegisteredName* lineCommentTarget;
    TRegisteredText* descriptionTarget;
    int fewParams;
    TStr customCode;
    int directDescription = 0;
};
