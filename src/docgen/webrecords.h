// The records in which the web update engine collects one class while it
// reads it from a DX stream: one record for the class, one for each data item
// and member function, and entry records for the items of their lists. When
// the class ends the page writers read them; then the class record is reset
// for the next class.
//
// Texts described as escaped are stored in display form ("&", "<" and ">"
// as entities, escaped once by the update engine); the other texts (names,
// file names) are stored as the stream gave them.
//
// Ownership: every list owns its records and deletes them when it is
// emptied or destroyed. A data or function record moves into a list of the
// class record when its item ends (`PlaceData`, `PlaceFunction`): data
// items and functions stand in ascending byte order of their names, and a
// record whose name is already present goes before the records of that
// name, so a later overload stands first. Every other list keeps the order
// of the stream.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kernel/pathname.h"
#include "kernel/string.h"
#include "kernel/textblock.h"
#include "kernel/types.h"

// A list that owns its records.
template <class T> using TOwnedList = std::vector<std::unique_ptr<T>>;

// One entry of a list.
struct TEntryContainer {
    String text;             // escaped, except in the include lists: the file name as given
    String comment;          // line comment (escaped)
    String buildTag;         // build tag (escaped)
    TTextBlock description;  // the item description given for the entry
};

// One base class of a class.
struct TBaseClassContainer {
    int isVirtual = 0;
    String name;            // as given
    int access = 0;         // of the derivation: 0 private, 1 protected, 2 public
    String comment;         // escaped
    String buildTag;        // escaped
    TEntryContainer entry;  // only its description is used: the base's item description
    TOwnedList<TEntryContainer> initializerParms;
};

// One initializer override of a constructor.
struct TInitializerContainer {
    String text;      // escaped
    String comment;   // escaped
    String buildTag;  // escaped
    TTextBlock description;
    TOwnedList<TEntryContainer> parms;
};

// The base of the class, data and function records.
class TItemContainer {
public:
    TItemContainer() = default;
    TItemContainer(const TItemContainer&) = delete;
    TItemContainer& operator=(const TItemContainer&) = delete;
    virtual ~TItemContainer();

    // The fields' first values again; the entries are deleted. Answers 1.
    int Reset();

    int access = 0;  // 0 private, 1 protected, 2 public
    int externC = 1;
    int global = 0;                       // a global (non-member) function or data item
    TOwnedList<TEntryContainer> entries;  // a data item's initializer parameters
    String buildTag;                      // escaped
    // Set when the item ends: its name followed by its item id, or by a
    // running number of the class and "id" for an item without an id.
    String anchor;
    ULONG32 classId = 0;  // the class record's repository id
    ULONG32 itemId = 0;   // a data item's or function's repository id
    String name;          // as given (functions: as the update engine normalised it)
    TTextBlock description;
    TTextBlock sampleCode;
};

class TDataContainer : public TItemContainer {
public:
    int isStatic = 1;
    String comment;  // escaped
    String type;     // the declaration before the name (escaped)
    TTextBlock staticInitializer;
    String rest;  // the declaration after the name, such as array bounds (escaped)
};

class TFunctionContainer : public TItemContainer {
public:
    enum { Ordinary = 0, Constructor = 1, Destructor = 2 };

    int isConst = 0;
    int declare = 1;
    int define = 1;
    int isInline = 0;
    int kind = Ordinary;
    TOwnedList<TEntryContainer> exceptions;
    TOwnedList<TInitializerContainer> initializerOverrides;
    TOwnedList<TEntryContainer> messages;  // message-map entries
    TOwnedList<TEntryContainer> parms;     // in declaration order
    String callType;                       // escaped
    String returnType;                     // escaped
    TTextBlock code;
    int fnType = 0;  // 0 normal, 1 virtual, 2 pure virtual, 3 static
};

class TClassContainer : public TItemContainer {
public:
    // No stage given.
    enum { NoStage = 5 };

    // Empties every text, list and text block; every int and time 0 but
    // `externC` (1) and `stage` (`NoStage`). Answers 1.
    int Reset();

    // Moves a data item into its list: `globalData` when global, else by
    // access (2 public, 1 protected, any other value private).
    void PlaceData(std::unique_ptr<TDataContainer> item);
    // Moves a function into its list: `globalFunctions` when global, else
    // the constructors, destructors or other functions of its access (2
    // public, 1 protected, any other value private).
    void PlaceFunction(std::unique_ptr<TFunctionContainer> item);
    // The lists those would choose.
    TOwnedList<TDataContainer>& DataListFor(const TDataContainer& item);
    TOwnedList<TFunctionContainer>& FunctionListFor(const TFunctionContainer& item);

    int owlGiven = 0;  // the stream gave the OWL options
    int mfcStdAfx = 0;
    int owlUsesTable = 0;
    int mfcMessageMap = 0;
    int mfcGiven = 0;   // the stream gave an MFC option
    int classType = 0;  // 0 class, 1 struct, 2 union, 3 function group
    int owlArgStyle = 0;
    TOwnedList<TBaseClassContainer> bases;
    TOwnedList<TDataContainer> privateData, protectedData, globalData, publicData;
    TOwnedList<TFunctionContainer> publicConstructors, privateConstructors, protectedConstructors;
    TOwnedList<TFunctionContainer> publicDestructors, privateDestructors, protectedDestructors;
    TOwnedList<TFunctionContainer> globalFunctions;
    TOwnedList<TFunctionContainer> privateFunctions, protectedFunctions, publicFunctions;
    TOwnedList<TEntryContainer> friends, sourceIncludes, headerIncludes, templateParms;
    int mfcKind = 0;
    int stage = NoStage;  // 0 New, 1 Dev, 2 Test, 3 Prod, 4 Old
    String headerFile;    // as given
    String creator;       // escaped
    String keywords;      // escaped
    String modifier;      // escaped
    String owner;         // escaped
    String sourceFile;    // as given
    LONG32 modifyTime = 0;
    LONG32 createTime = 0;
    TPathname pageDir;  // the directory of the class's pages, set by the class page writer
    TTextBlock history, customH0, customH1, customH2, customH3, customS0, customS1;
    TTextBlock customPublic, customProtected, customPrivate;
    // The "See Also" section of the class's item pages and that of its
    // history page, made for the first page that shows it; empty until then.
    std::string seeAlso, historySeeAlso;
};

// Inserts `item` before the first record of `list` whose name is equal to or
// greater than its name, compared byte by byte as unsigned characters;
// appends it when there is none.
template <class T> void InsertByName(TOwnedList<T>& list, std::unique_ptr<T> item);
extern template void InsertByName(TOwnedList<TDataContainer>&, std::unique_ptr<TDataContainer>);
extern template void InsertByName(TOwnedList<TFunctionContainer>&, std::unique_ptr<TFunctionContainer>);
