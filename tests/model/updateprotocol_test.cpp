// The update protocol's default receiver: which operation is accepted in which
// state, and what a refused one leaves behind.
#include "model/updateprotocol.h"

#include <gtest/gtest.h>

#include <functional>

#include "kernel/status.h"
#include "kernel/textblock.h"

namespace {

// Calls the default operations of TAbsUpdateEngine one at a time and compares return value, status
// and state with a table. The subclass adds no behaviour; it makes SetState and SetStyle callable,
// so a test can put a receiver into a state directly instead of getting there through Class,
// Function or Data. kCases pairs a call with a mask of the states that accept it, and
// DefaultStateChecks runs that table against the four states, with a new receiver and text block
// for each pair.
class TBareReceiver : public TAbsUpdateEngine {
public:
    using TAbsUpdateEngine::SetState;
    using TAbsUpdateEngine::SetStyle;
};

using S = TAbsUpdateEngine;

// States as bits: idle 1, class 2, function 4, data 8.
constexpr int Idle = 1, InClass = 2, InFunction = 4, InData = 8;
// The masks are tested with 1 << state, so they hold as long as StateIdle, StateClass,
// StateFunction and StateData count 0, 1, 2, 3. The four bits together make 15, so an operation
// with this mask is accepted whatever the state.
constexpr int Any = Idle | InClass | InFunction | InData;
// 14, which is Any without the idle bit: the operation needs an open class, function or data item,
// but it does not matter which.
constexpr int NotIdle = InClass | InFunction | InData;

// One row of the table. The text block is handed in from outside because some operations take one;
// the lambdas of the others leave that parameter unnamed.
struct Case {
    const char* operation;
    // Each lambda has a type of its own, and std::function brings them to one so that they fit in
    // an array. It also fixes their auto parameters to TBareReceiver and TTextBlock.
    std::function<int(TBareReceiver&, TTextBlock&)> call;
    int allowed;
};

// An operation has several rows where its arguments choose the overload or the rule. Class is
// called by number and by name. MFC has five rows because the option decides: message map and
// StdAfx need a class, kind and ClassWizard take any open item, and the option number 7 is
// accepted even when idle. An operation without a row here is not checked by DefaultStateChecks.
const Case kCases[] = {
    {"Access", [](auto& r, auto&) { return r.Access(ACCESS_PUBLIC); }, Any},
    {"ArchiveStatus", [](auto& r, auto&) { return r.ArchiveStatus(1, 1); }, InClass},
    {"BaseClass", [](auto& r, auto&) { return r.BaseClass(0, "B", ACCESS_PUBLIC, "", ""); }, InClass},
    {"BuildTag", [](auto& r, auto&) { return r.BuildTag("X"); }, NotIdle},
    {"CallType", [](auto& r, auto&) { return r.CallType("__cdecl"); }, InFunction},
    {"Class by id", [](auto& r, auto&) { return r.Class(7u, EXIST_REPLACE, NOEXIST_CREATE, "C"); }, Idle},
    {"Class by name", [](auto& r, auto&) { return r.Class("C@7", EXIST_REPLACE, NOEXIST_CREATE); }, Idle},
    {"ClassType", [](auto& r, auto&) { return r.ClassType(CLASSTYPE_STRUCT); }, InClass},
    {"Code", [](auto& r, auto& b) { return r.Code(b); }, Any},
    {"Comment", [](auto& r, auto&) { return r.Comment("c"); }, InData},
    {"Const", [](auto& r, auto&) { return r.Const(1); }, InFunction},
    {"CreateTime", [](auto& r, auto&) { return r.CreateTime(31); }, InClass},
    {"Creator", [](auto& r, auto&) { return r.Creator("ann"); }, InClass},
    {"CustomH0", [](auto& r, auto& b) { return r.CustomH0(b); }, InClass},
    {"CustomH1", [](auto& r, auto& b) { return r.CustomH1(b); }, InClass},
    {"CustomH2", [](auto& r, auto& b) { return r.CustomH2(b); }, InClass},
    {"CustomH3", [](auto& r, auto& b) { return r.CustomH3(b); }, InClass},
    {"CustomPrivate", [](auto& r, auto& b) { return r.CustomPrivate(b); }, InClass},
    {"CustomProtected", [](auto& r, auto& b) { return r.CustomProtected(b); }, InClass},
    {"CustomPublic", [](auto& r, auto& b) { return r.CustomPublic(b); }, InClass},
    {"CustomS0", [](auto& r, auto& b) { return r.CustomS0(b); }, InClass},
    {"CustomS1", [](auto& r, auto& b) { return r.CustomS1(b); }, InClass},
    {"Data", [](auto& r, auto&) { return r.Data(0, 0, EXIST_REPLACE, NOEXIST_CREATE); }, InClass},
    {"Declare", [](auto& r, auto&) { return r.Declare(1); }, InFunction},
    {"Define", [](auto& r, auto&) { return r.Define(1); }, InFunction},
    {"Description", [](auto& r, auto& b) { return r.Description(b); }, NotIdle},
    {"EndClass", [](auto& r, auto&) { return r.EndClass(nullptr); }, InClass},
    {"EndData", [](auto& r, auto&) { return r.EndData(nullptr); }, InData},
    {"EndFunction", [](auto& r, auto&) { return r.EndFunction(nullptr); }, InFunction},
    {"EndOfUpdate", [](auto& r, auto&) { return r.EndOfUpdate(); }, Any},
    {"Exception", [](auto& r, auto&) { return r.Exception(nullptr, nullptr, nullptr); }, InFunction},
    {"Explicit", [](auto& r, auto&) { return r.Explicit(1); }, InFunction},
    {"ExternC", [](auto& r, auto&) { return r.ExternC(1); }, Any},
    {"FnType", [](auto& r, auto&) { return r.FnType(FN_VIRTUAL); }, InFunction},
    {"Friend", [](auto& r, auto&) { return r.Friend("F", "", ""); }, InClass},
    {"Function", [](auto& r, auto&) { return r.Function(0, EXIST_REPLACE, NOEXIST_CREATE); }, InClass},
    {"Global", [](auto& r, auto&) { return r.Global(1); }, InFunction},
    {"HeaderFile", [](auto& r, auto&) { return r.HeaderFile("a.h"); }, InClass},
    {"History", [](auto& r, auto& b) { return r.History(b); }, InClass},
    {"Include", [](auto& r, auto&) { return r.Include("a.h", 1, 0, COND_NONE, "", ""); }, InClass},
    {"InitializerOverride", [](auto& r, auto&) { return r.InitializerOverride("m", "", ""); }, InFunction},
    {"InitializerParm", [](auto& r, auto&) { return r.InitializerParm("0", "", ""); }, Any},
    {"Inline", [](auto& r, auto&) { return r.Inline(1); }, InFunction},
    {"ItemDescription", [](auto& r, auto& b) { return r.ItemDescription(b); }, Any},
    {"Keywords", [](auto& r, auto&) { return r.Keywords("k"); }, InClass},
    {"LockOwner", [](auto& r, auto&) { return r.LockOwner("ann"); }, InClass},
    {"LockStatus", [](auto& r, auto&) { return r.LockStatus(LOCK_HOLD); }, InClass},
    {"Message", [](auto& r, auto&) { return r.Message("WM_PAINT", "", ""); }, InFunction},
    {"MFC message map", [](auto& r, auto&) { return r.MFC(S::MfcMessageMap, 1); }, InClass},
    {"MFC StdAfx", [](auto& r, auto&) { return r.MFC(S::MfcStdAfx, 1); }, InClass},
    {"MFC kind", [](auto& r, auto&) { return r.MFC(S::MfcKind, 2); }, NotIdle},
    {"MFC ClassWizard", [](auto& r, auto&) { return r.MFC(S::MfcClassWizard, 0); }, NotIdle},
    {"MFC option 7", [](auto& r, auto&) { return r.MFC(static_cast<S::MFC_OPTION_TYPE>(7), 1); }, Any},
    {"Modifier", [](auto& r, auto&) { return r.Modifier("m"); }, InClass},
    {"ModifyTime", [](auto& r, auto&) { return r.ModifyTime(31); }, InClass},
    {"Name", [](auto& r, auto&) { return r.Name("n"); }, NotIdle},
    {"OWL", [](auto& r, auto&) { return r.OWL(1, 2); }, InClass},
    {"Owner", [](auto& r, auto&) { return r.Owner("ann"); }, InClass},
    {"Parm", [](auto& r, auto&) { return r.Parm("int $x", "", ""); }, InFunction},
    {"ReturnType", [](auto& r, auto&) { return r.ReturnType("int"); }, InFunction},
    {"SampleCode", [](auto& r, auto& b) { return r.SampleCode(b); }, Any},
    {"SourceFile", [](auto& r, auto&) { return r.SourceFile("a.cpp"); }, InClass},
    {"SourceInclude", [](auto& r, auto&) { return r.SourceInclude("a.h", 0, 1, COND_DEFAULT, "", ""); }, InClass},
    {"Stage", [](auto& r, auto&) { return r.Stage(STAGE_TEST); }, InClass},
    {"Static", [](auto& r, auto&) { return r.Static(1); }, InData},
    {"StaticInitializer", [](auto& r, auto& b) { return r.StaticInitializer(b); }, InData},
    {"TemplateParm", [](auto& r, auto&) { return r.TemplateParm("class T", "", ""); }, InClass},
    {"UpdateTimestamp", [](auto& r, auto&) { return r.UpdateTimestamp("a.h"); }, InClass},
};

TEST(UpdateProtocolTest, NewReceiverIsIdleWithStyleZero)
{
    TBareReceiver r;
    EXPECT_EQ(r.GetState(), S::StateIdle);
    EXPECT_EQ(r.GetStyle(), 0u);
    // The style started at 0, so the value read back is that of StyleBuildTagText alone, which has
    // to be 1.
    r.SetStyle(S::StyleBuildTagText);
    EXPECT_EQ(r.GetStyle(), 1u);
}

// Every default operation in every state: accepted with 1, or refused with
// 1100 and 0; either way the state stays where it was.
TEST(UpdateProtocolTest, DefaultStateChecks)
{
    const S::STATE states[] = {S::StateIdle, S::StateClass, S::StateFunction, S::StateData};
    for (const Case& c : kCases) {
        for (S::STATE state : states) {
            // The checks below do not stop the loops, so one run can report several pairs; the
            // trace tells which operation and state number a failure belongs to.
            SCOPED_TRACE(std::string(c.operation) + " in state " + std::to_string(state));
            // A receiver used for one call only keeps the status of a refused operation out of the
            // next pair, which may expect ESP_NO_ERROR.
            TBareReceiver r;
            TTextBlock block;
            r.SetState(state);
            // For CallType the mask is 4. In StateFunction 1 << 2 is 4 and the call is allowed; in
            // StateData 1 << 3 is 8, 4 & 8 is 0, and a refusal is expected.
            const bool allowed = (c.allowed & (1 << state)) != 0;
            EXPECT_EQ(c.call(r, block), allowed ? 1 : 0);
            EXPECT_EQ(r.Status(), allowed ? ESP_NO_ERROR : ESP_WRONG_UPDATE_STATE);
            // This covers Class, Function, Data and their End calls too: the defaults check the
            // state but do not move it on. Class accepted in the idle state leaves the receiver
            // idle.
            EXPECT_EQ(r.GetState(), state);
        }
    }
}

// EndOfUpdate is harmless when it comes again, also after a refused call.
TEST(UpdateProtocolTest, EndOfUpdateRepeats)
{
    TBareReceiver r;
    EXPECT_EQ(r.EndOfUpdate(), 1);
    EXPECT_EQ(r.EndOfUpdate(), 1);
    // Puts the receiver inside a function with no Class or Function call before it. EndOfUpdate
    // has to accept this as well, so an update may end while an item is still open.
    r.SetState(S::StateFunction);
    EXPECT_EQ(r.EndOfUpdate(), 1);
    EXPECT_EQ(r.Status(), ESP_NO_ERROR);
}

}  // namespace
