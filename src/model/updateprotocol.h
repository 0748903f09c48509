// The update protocol: how a description of classes is applied to whatever
// holds classes.
//
// A producer (the DX reader, the class composer's save) walks through a class
// and calls one operation per fact; a receiver applies each fact to its store
// (the repository, a web page, the class open in the composer).
// `TAbsUpdateEngine` is the abstract receiver: the 64 fact operations, the
// receiver's position in the class (`STATE`), and for each operation a default
// body that only checks that the call comes in a position where it is allowed
// (`Fail(ESP_WRONG_UPDATE_STATE)` and 0 otherwise, 1 when it is).
//
// Calling order, which every producer keeps and the DX format writes down:
//   - optionally `BeginOfUpdate`, then any number of classes, then
//     `EndOfUpdate` once;
//   - a class: one `Class`, its facts and list rows in any order, its data
//     items (`Data` ... `EndData`) and member functions (`Function` ...
//     `EndFunction`), then `EndClass`;
//   - a list is replaced as a whole: the first row call of a list within its
//     owner starts the list afresh; a row call whose arguments are all null
//     starts it without adding a row (an empty list);
//   - `ItemDescription` describes the list row added last, `InitializerParm`
//     belongs to the last base class, the last initializer override or the
//     current data item.
//
// A receiver moves its own state with `SetState`: `Class` to in-class,
// `Function` to in-function, `Data` to in-data, `EndFunction` and `EndData`
// back to in-class, `EndClass` to idle. The defaults never change the state,
// and a failed operation leaves it as it was. `EndOfUpdate` may come again
// after the update has ended, and in any state: receivers make a repeated
// call harmless.
//
// Every operation answers non-zero when applied and 0 on failure, with the
// reason in the receiver's own status (`ESP`), from where the producer takes
// it over. Text arguments may be null where the operation says so; texts that
// are neither are never kept past the call.
#pragma once

#include "kernel/esp.h"
#include "kernel/types.h"
#include "model/enums.h"

class TTextBlock;
struct TClassRecord;
struct TDataRecord;
struct TMemberRecord;

// What to do with an item that already exists.
enum EXISTACTION : int { EXIST_REPLACE = 0, EXIST_UPDATE = 1, EXIST_DELETE = 2, EXIST_IGNORE = 3, EXIST_ERROR = 4 };

// What to do when the item does not exist.
enum NOEXISTACTION : int { NOEXIST_CREATE = 0, NOEXIST_IGNORE = 1, NOEXIST_ERROR = 2 };

class TAbsUpdateEngine : public virtual ESP {
public:
    // Where the receiver is.
    enum STATE : int { StateIdle = 0, StateClass = 1, StateFunction = 2, StateData = 3 };

    // The options of `MFC`. The kind's value is an `MFC_TYPE`,
    // `MFC_MEMBER_TYPE` or `MFC_DATA_TYPE` according to what is current; the
    // others are 0 or 1.
    enum MFC_OPTION_TYPE : int { MfcMessageMap = 0, MfcStdAfx = 1, MfcKind = 2, MfcClassWizard = 3 };

    // Bits of the style word that producers read.
    enum : unsigned {
        // The receiver takes a build tag as the expression text the producer
        // has; without it the receiver wants the build-tag field (style
        // character and value), which the DX reader converts.
        StyleBuildTagText = 1u << 0,
    };

    TAbsUpdateEngine() = default;
    ~TAbsUpdateEngine() override = default;
    TAbsUpdateEngine(const TAbsUpdateEngine&) = delete;
    TAbsUpdateEngine& operator=(const TAbsUpdateEngine&) = delete;

    STATE GetState() const { return state; }
    unsigned int GetStyle() const { return style; }

    // The fact operations. The comment after each names the states in which
    // the default accepts it: any, idle, class, function, data, or not idle.

    // Access of the current member function or data item. (any)
    virtual int Access(ACCESS access);
    // The class has an archive copy; the archive is current. (class)
    virtual int ArchiveStatus(int hasArchive, int versioned);
    // One base class; a null name adds none and only starts the list. (class)
    virtual int BaseClass(
        int isVirtual, const char* name, ACCESS access, const char* lineComment, const char* buildTag);
    // Build tag of the current class, member function or data item. (not idle)
    virtual int BuildTag(const char* tag);
    // Calling convention of the member function. (function)
    virtual int CallType(const char* text);
    // A class begins, named by its repository id (0: a new class). (idle)
    virtual int Class(ULONG32 classId, EXISTACTION exist, NOEXISTACTION noExist, const char* name);
    // A class begins, named by a class reference text: the qualified name,
    // optionally followed by "@" and the class id in decimal. (idle)
    virtual int Class(const char* reference, EXISTACTION exist, NOEXISTACTION noExist);
    virtual int ClassType(CLASSTYPE type);  // (class)
    // Body of the member function. (any)
    virtual int Code(TTextBlock& text);
    // Line comment of the data item. (data)
    virtual int Comment(const char* text);
    virtual int Const(int on);  // (function)
    // Creation time of the class, seconds since 1970. (class)
    virtual int CreateTime(LONG32 time);
    virtual int Creator(const char* user);  // (class)
    // The nine custom-code sections of the class. (class)
    virtual int CustomH0(TTextBlock& text);
    virtual int CustomH1(TTextBlock& text);
    virtual int CustomH2(TTextBlock& text);
    virtual int CustomH3(TTextBlock& text);
    virtual int CustomPrivate(TTextBlock& text);
    virtual int CustomProtected(TTextBlock& text);
    virtual int CustomPublic(TTextBlock& text);
    virtual int CustomS0(TTextBlock& text);
    virtual int CustomS1(TTextBlock& text);
    // A member (global 0) or global (global 1) data item begins; item id 0
    // asks for a new item. (class)
    virtual int Data(ULONG32 itemId, int global, EXISTACTION exist, NOEXISTACTION noExist);
    // The declaration, the definition of the member function is generated. (function)
    virtual int Declare(int on);
    virtual int Define(int on);
    // Description of the current class, member function or data item. (not idle)
    virtual int Description(TTextBlock& text);
    // The class, data item, member function ends; a non-null record receives
    // the stored row. (class, data, function)
    virtual int EndClass(TClassRecord* stored);
    virtual int EndData(TDataRecord* stored);
    virtual int EndFunction(TMemberRecord* stored);
    // A producer that ends the update with `EndOfUpdate` whatever happens
    // may say so first: the receiver may then store a run of classes
    // together, each still whole on its own. (idle; the default answers 1)
    virtual int BeginOfUpdate();
    // The whole update ends. (any; the default answers 1)
    virtual int EndOfUpdate();
    // One exception of the exception specification; all null: only starts
    // the list. (function)
    virtual int Exception(const char* name, const char* lineComment, const char* buildTag);
    virtual int Explicit(int on);  // (function)
    // The current global function or global data item has C linkage. (any)
    virtual int ExternC(int on);
    virtual int FnType(FNTYPE type);  // (function)
    // One friend declaration; all null: only starts the list. (class)
    virtual int Friend(const char* name, const char* lineComment, const char* buildTag);
    // A member function begins; item id 0 asks for a new one. (class)
    virtual int Function(ULONG32 itemId, EXISTACTION exist, NOEXISTACTION noExist);
    // The function is a global function of the class's function group. (function)
    virtual int Global(int on);
    virtual int HeaderFile(const char* name);  // (class)
    // Modification history. (class)
    virtual int History(TTextBlock& text);
    // One include file of the header (system: angle brackets; noDelimiters:
    // written without delimiters); all null and 0: only starts the list. (class)
    virtual int Include(
        const char* name, int system, int noDelimiters, CONDSTYLE style, const char* lineComment, const char* buildTag);
    // One member initializer of the constructor; all null: only starts the
    // list. (function)
    virtual int InitializerOverride(const char* name, const char* lineComment, const char* buildTag);
    // One argument of the initializer of the item added last; all null: only
    // starts the list. (any)
    virtual int InitializerParm(const char* text, const char* lineComment, const char* buildTag);
    virtual int Inline(int on);  // (function)
    // Description of the list row added last. (any)
    virtual int ItemDescription(TTextBlock& text);
    virtual int Keywords(const char* text);   // (class)
    virtual int LockOwner(const char* user);  // (class)
    virtual int LockStatus(LOCKSTATE state);  // (class)
    // One message-map entry; all null: only starts the list. (function)
    virtual int Message(const char* name, const char* lineComment, const char* buildTag);
    // One MFC option of the current class, member function or data item.
    // (options 0 and 1: class; 2 and 3: not idle; any other: any)
    virtual int MFC(MFC_OPTION_TYPE option, ULONG32 value);
    virtual int Modifier(const char* text);  // (class)
    // Modification time of the class, seconds since 1970. (class)
    virtual int ModifyTime(LONG32 time);
    // Name of the current class (qualified), member function (stored form)
    // or data item (declaration). (not idle)
    virtual int Name(const char* text);
    // OWL response table used; number of bases named in it (0 to 3). (class)
    virtual int OWL(int usesTable, int args);
    virtual int Owner(const char* user);  // (class)
    // One parameter; all null: only starts the list. (function)
    virtual int Parm(const char* text, const char* lineComment, const char* buildTag);
    virtual int ReturnType(const char* text);  // (function)
    // Sample code of the current class or member function. (any)
    virtual int SampleCode(TTextBlock& text);
    virtual int SourceFile(const char* name);  // (class)
    // One include file of the source file; as `Include`. (class)
    virtual int SourceInclude(
        const char* name, int system, int noDelimiters, CONDSTYLE style, const char* lineComment, const char* buildTag);
    virtual int Stage(STAGE stage);  // (class)
    virtual int Static(int on);      // (data)
    // Initializer text of the static data item. (data)
    virtual int StaticInitializer(TTextBlock& text);
    // One template parameter; all null: only starts the list. (class)
    virtual int TemplateParm(const char* text, const char* lineComment, const char* buildTag);
    // A generated file of the class whose identification time stamp is
    // brought up to date when the class is stored. (class)
    virtual int UpdateTimestamp(const char* fileName);

    // Asked in a class as one of its member functions or data items begins:
    // 1 when the receiver will make nothing of that member, so that the
    // producer may pass over it and give the next directive after it. The
    // default takes every member.
    virtual int SkipsMember();

protected:
    // Stores the state; no check.
    virtual void SetState(STATE newState) { state = newState; }
    void SetStyle(unsigned int newStyle) { style = newStyle; }

    // 1 in states in-class, in-function or in-data; else 1100 and 0.
    int NotIdle();
    // 1 in `wanted`; else 1100 and 0.
    int InState(STATE wanted);

private:
    STATE state = StateIdle;
    unsigned int style = 0;
};
