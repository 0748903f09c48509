// The records of the capture symbol table: the files, classes, functions,
// data items and their lists that one capture run gathers.
//
// Every record is a plain structure taken zero-filled from the symbol
// table's page allocator and never freed on its own: `TCaptureSymbolTable::
// Reset` drops them all at once, so records hold no owning members and point
// at each other with plain pointers. Every record begins with its `next`
// pointer; a `CsrList` links records through it and appends at the tail, so
// a list keeps the order in which its items were first seen.
//
// Short texts (names, types, build tags, line comments) are interned
// `TRegisteredName`s (null for none), long texts (descriptions, bodies,
// custom code) are `TRegisteredText` handles into the symbol table's text
// table. Classes, functions, data items and includes keep their `place`,
// "file(line)" where they were first read (a class: where it was declared),
// so that what the export refuses of them is logged where the user finds it.
#pragma once

#include "kernel/regtext.h"
#include "kernel/types.h"
#include "model/enums.h"

// The class types of the capture: the model's class, struct, union and
// function group, and "any kind" for look-ups that must not create a class.
constexpr CLASSTYPE CLASSTYPE_ANY = static_cast<CLASSTYPE>(4);

// The MFC kind of a captured class (`DECLARE_DYNAMIC` ...).
using CSR_MFC_KIND = MFC_TYPE;

// A list of records linked through their first field.
template <class T> struct CsrList {
    T* first;
    T* last;

    void Append(T* record)
    {
        record->next = nullptr;
        if (last != nullptr)
            last->next = record;
        else
            first = record;
        last = record;
    }
    // Puts the records of `front` before this list's and empties `front`.
    void Prepend(CsrList& front)
    {
        if (front.first == nullptr)
            return;
        front.last->next = first;
        if (last == nullptr)
            last = front.last;
        first = front.first;
        front.first = front.last = nullptr;
    }
    // Takes `record` out of the list; 0 when the list does not hold it.
    int Remove(T* record)
    {
        T* before = nullptr;
        for (T* r = first; r != nullptr; before = r, r = r->next) {
            if (r != record)
                continue;
            (before != nullptr ? before->next : first) = r->next;
            if (last == r)
                last = before;
            r->next = nullptr;
            return 1;
        }
        return 0;
    }
    int Count() const
    {
        int n = 0;
        for (const T* r = first; r != nullptr; r = r->next)
            ++n;
        return n;
    }
    int IsEmpty() const { return first == nullptr; }

    struct Iterator {
        T* record;
        T* operator*() const { return record; }
        Iterator& operator++()
        {
            record = record->next;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return record != other.record; }
    };
    Iterator begin() const { return {first}; }
    Iterator end() const { return {nullptr}; }
};

// A cursor over a list: `for (CsrIter<CsrClass> it(list); it; ++it)`.
template <class T> class CsrIter {
public:
    explicit CsrIter(T* first) : current(first) {}
    explicit CsrIter(const CsrList<T>& list) : current(list.first) {}
    explicit operator bool() const { return current != nullptr; }
    T* operator->() const { return current; }
    T* Get() const { return current; }
    CsrIter& operator++()
    {
        current = current->next;
        return *this;
    }

private:
    T* current;
};

// The common shape of parameters, friends, exceptions, initializer
// arguments, message-map entries and template parameters.
template <class Self> struct CsrItemRecord {
    Self* next;
    TRegisteredName text;  // the declaration text as written
    TRegisteredName lineComment;
    TRegisteredName buildTag;
    TRegisteredText description;
};

struct CsrParameter : CsrItemRecord<CsrParameter> {};
struct CsrFriend : CsrItemRecord<CsrFriend> {};
struct CsrException : CsrItemRecord<CsrException> {};
struct CsrInitializerParm : CsrItemRecord<CsrInitializerParm> {};
struct CsrMessage : CsrItemRecord<CsrMessage> {};
struct CsrTemplateParm : CsrItemRecord<CsrTemplateParm> {};

struct CsrBaseClass : CsrItemRecord<CsrBaseClass> {
    int isVirtual;
    ACCESS access;
};

// A member or base being initialised, with its arguments.
struct CsrInitializer : CsrItemRecord<CsrInitializer> {
    CsrList<CsrInitializerParm> parms;
};

// An MFC map other than a message map, or a ClassWizard region, kept as text.
struct CsrMapBlock {
    CsrMapBlock* next;
    TRegisteredName text;  // the block's first line
    TRegisteredText block;
    int inHeader;  // found while a header was open
};

struct CsrHeaderFile;
struct CsrSourceFile;
struct CsrFunction;
struct CsrData;

struct CsrClass {
    CsrClass* next;
    TRegisteredName name;  // without namespace
    TRegisteredName buildTag;
    TRegisteredName modifier;
    TRegisteredName nameSpace;  // "A::B", or null
    TRegisteredName schema;
    TRegisteredText description;
    TRegisteredText publicCustomCode;
    TRegisteredText protectedCustomCode;
    TRegisteredText privateCustomCode;
    CsrHeaderFile* headerFile;
    CsrSourceFile* sourceFile;
    CsrList<CsrBaseClass> baseClasses;
    CsrList<CsrMapBlock> mapBlocks;
    CsrList<CsrData> dataItems;
    CsrList<CsrFriend> friends;
    CsrList<CsrFunction> functions;
    CsrList<CsrTemplateParm> templateParms;
    ULONG32 classId;  // from the identification line of the file it was made in
    CLASSTYPE classType;
    int declared;
    int hasMessageMap;
    int usesClassWizard;
    CSR_MFC_KIND mfcKind;
    int tagContextId;  // the build-tag context the declaration took, until it ends
    TRegisteredName place;
};

struct CsrFunction {
    CsrFunction* next;
    TRegisteredName name;  // "*" for a constructor, "~" for a destructor
    TRegisteredName buildTag;
    TRegisteredName returnType;
    TRegisteredName callType;
    TRegisteredText description;
    TRegisteredText body;  // indentation-stripped
    CsrSourceFile* definingSourceFile;
    CsrList<CsrException> exceptions;
    CsrList<CsrInitializer> initializers;
    CsrList<CsrMessage> messages;
    CsrList<CsrParameter> parameters;
    ULONG32 itemId;  // 0 for a new item
    int declared;
    int defined;
    ACCESS access;
    FNTYPE functionType;
    MFC_MEMBER_TYPE mfcType;
    int isConst;
    int isInline;
    int global;
    int externC;
    int isExplicit;
    TRegisteredName place;
};

struct CsrData {
    CsrData* next;
    TRegisteredName declaration;  // with the item's name in place
    TRegisteredName lineComment;
    TRegisteredName buildTag;
    TRegisteredText description;
    TRegisteredText staticInitializer;
    CsrSourceFile* definingSourceFile;
    CsrList<CsrInitializerParm> initializerArgs;
    ULONG32 itemId;
    ACCESS access;
    MFC_DATA_TYPE mfcType;
    int declared;
    int defined;
    int isStatic;
    int global;
    int externC;
    TRegisteredName place;
};

struct CsrIncludeFile {
    CsrIncludeFile* next;
    TRegisteredName name;  // as written between the delimiters
    TRegisteredName lineComment;
    TRegisteredName buildTag;
    TRegisteredText description;
    CONDSTYLE condStyle;
    int noDelimiters;
    int system;
    TRegisteredName place;
};

struct CsrHeaderFile {
    CsrHeaderFile* next;
    TRegisteredName name;
    TRegisteredText description;
    TRegisteredText history;
    TRegisteredText customBlocks[4];  // the custom code of states 3, 4, 5 and 6
    CsrList<CsrIncludeFile> includes;
    ULONG32 classId;
    int updateTimestamp;
};

// A class whose declaration began while a source file was open.
struct CsrSourceClass {
    CsrSourceClass* next;
    CsrClass* cls;
};

struct CsrSourceFile {
    CsrSourceFile* next;
    TRegisteredName name;
    TRegisteredText description;
    TRegisteredText history;
    TRegisteredText customBlocks[2];  // the custom code of states 1 and 2
    CsrList<CsrIncludeFile> includes;
    CsrList<CsrSourceClass> classes;
    ULONG32 classId;
    int usesPrecompiledHeader;  // its first include was "stdafx.h", not captured
    int updateTimestamp;
};
