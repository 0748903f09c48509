// An update-protocol receiver for tests: records every call it is given.
//
// Each call is one text: the operation's name and its arguments in
// parentheses, separated by commas: texts in double quotes (null as null),
// numbers and enumerations in decimal, text blocks as their text in braces
// with every line ended by "\n":
//
//     Class("Ns::CShape",0,0)   MFC(2,1)   Parm("CDC* $pDC","device","")
//     Parm(null,null,null)      Code{"return;\n"}   EndClass(null)
//
// The receiver moves its state as a real one does (`Class` to in-class,
// `Function` and `Data` in, `EndFunction` and `EndData` back, `EndClass` to
// idle). With state checks on (the default) every call first passes the
// default check of `TAbsUpdateEngine`, so a call in the wrong state fails
// with 1100 as in any receiver; with them off every call is accepted, which
// lets a test look at single directives out of context.
//
// `FailAt` scripts a failure: the n-th call of an operation records the given
// status (after being recorded itself) and answers 0.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/updateprotocol.h"

class TRecordingReceiver : public TAbsUpdateEngine {
public:
    explicit TRecordingReceiver(int checkState = 1, unsigned style = 0);

    const std::vector<std::string>& Calls() const { return calls; }
    // The calls, without every EndOfUpdate.
    std::vector<std::string> CallsBeforeEnd() const;
    int EndOfUpdateCount() const { return endOfUpdates; }
    void Clear() { calls.clear(); }

    // The `nth` call (from 1) of `operation` fails with `status`.
    void FailAt(const std::string& operation, int status, int nth = 1);

    using TAbsUpdateEngine::SetState;
    using TAbsUpdateEngine::SetStyle;

    int Access(ACCESS access) override;
    int ArchiveStatus(int hasArchive, int versioned) override;
    int BaseClass(
        int isVirtual, const char* name, ACCESS access, const char* lineComment, const char* buildTag) override;
    int BuildTag(const char* tag) override;
    int CallType(const char* text) override;
    int Class(ULONG32 classId, EXISTACTION exist, NOEXISTACTION noExist, const char* name) override;
    int Class(const char* reference, EXISTACTION exist, NOEXISTACTION noExist) override;
    int ClassType(CLASSTYPE type) override;
    int Code(TTextBlock& text) override;
    int Comment(const char* text) override;
    int Const(int on) override;
    int CreateTime(LONG32 time) override;
    int Creator(const char* user) override;
    int CustomH0(TTextBlock& text) override;
    int CustomH1(TTextBlock& text) override;
    int CustomH2(TTextBlock& text) override;
    int CustomH3(TTextBlock& text) override;
    int CustomPrivate(TTextBlock& text) override;
    int CustomProtected(TTextBlock& text) override;
    int CustomPublic(TTextBlock& text) override;
    int CustomS0(TTextBlock& text) override;
    int CustomS1(TTextBlock& text) override;
    int Data(ULONG32 itemId, int global, EXISTACTION exist, NOEXISTACTION noExist) override;
    int Declare(int on) override;
    int Define(int on) override;
    int Description(TTextBlock& text) override;
    int EndClass(TClassRecord* stored) override;
    int EndData(TDataRecord* stored) override;
    int EndFunction(TMemberRecord* stored) override;
    int EndOfUpdate() override;
    int Exception(const char* name, const char* lineComment, const char* buildTag) override;
    int Explicit(int on) override;
    int ExternC(int on) override;
    int FnType(FNTYPE type) override;
    int Friend(const char* name, const char* lineComment, const char* buildTag) override;
    int Function(ULONG32 itemId, EXISTACTION exist, NOEXISTACTION noExist) override;
    int Global(int on) override;
    int HeaderFile(const char* name) override;
    int History(TTextBlock& text) override;
    int Include(const char* name, int system, int noDelimiters, CONDSTYLE style, const char* lineComment,
        const char* buildTag) override;
    int InitializerOverride(const char* name, const char* lineComment, const char* buildTag) override;
    int InitializerParm(const char* text, const char* lineComment, const char* buildTag) override;
    int Inline(int on) override;
    int ItemDescription(TTextBlock& text) override;
    int Keywords(const char* text) override;
    int LockOwner(const char* user) override;
    int LockStatus(LOCKSTATE state) override;
    int Message(const char* name, const char* lineComment, const char* buildTag) override;
    int MFC(MFC_OPTION_TYPE option, ULONG32 value) override;
    int Modifier(const char* text) override;
    int ModifyTime(LONG32 time) override;
    int Name(const char* text) override;
    int OWL(int usesTable, int args) override;
    int Owner(const char* user) override;
    int Parm(const char* text, const char* lineComment, const char* buildTag) override;
    int ReturnType(const char* text) override;
    int SampleCode(TTextBlock& text) override;
    int SourceFile(const char* name) override;
    int SourceInclude(const char* name, int system, int noDelimiters, CONDSTYLE style, const char* lineComment,
        const char* buildTag) override;
    int Stage(STAGE stage) override;
    int Static(int on) override;
    int StaticInitializer(TTextBlock& text) override;
    int TemplateParm(const char* text, const char* lineComment, const char* buildTag) override;
    int UpdateTimestamp(const char* fileName) override;

private:
    // Records the call; answers the scripted failure, else 1 without state
    // checks, else the default's answer (`check`, which may fail with 1100).
    template <class Check> int Answer(const char* operation, const std::string& args, Check check);
    // The answer, and on success the new state.
    template <class Check> int Move(const char* operation, const std::string& args, STATE to, Check check);

    struct ScriptedFailure {
        std::string operation;
        int status;
        int nth;
    };

    int checkState;
    int endOfUpdates = 0;
    std::vector<std::string> calls;
    std::vector<ScriptedFailure> failures;
    std::map<std::string, int> counts;  // calls so far per operation
};
