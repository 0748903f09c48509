/*
 * Checks the filter that picks class members by criteria. Each setter of TMemberItemInfo adds a
 * criterion to a mask together with its wanted value, IsMatch compares a function or data record
 * with the criteria set, and Reset drops them. The function test applies one table row at a time
 * to five sample functions; the data test shows which criteria do not count for data. The tests
 * share no state, as each builds its own records and filters.
 */
#include "codegen/memberinfo.h"

#include <gtest/gtest.h>

#include "model/itemrecords.h"

namespace {

TMemberRecord Function(ACCESS access, FNTYPE type)
{
    TMemberRecord fn;
    // The defaults go in first so that the access and type given by the caller are what remains.
    fn.SetDefaults(1, 10, "Run");
    fn.Access(access);
    fn.FnType(type);
    return fn;
}

TEST(TMemberItemInfo, EmptyMaskMatchesEverything)
{
    TMemberItemInfo info;
    TMemberRecord fn;
    TMemberDataRecord data;
    EXPECT_EQ(0u, info.GetMask());
    // Access reads as public although nothing was set; the empty mask is what keeps it from being
    // a criterion.
    EXPECT_EQ(ACCESS_PUBLIC, info.GetAccess());
    EXPECT_TRUE(info.IsMatch(fn));
    EXPECT_TRUE(info.IsMatch(data));
}

TEST(TMemberItemInfo, FunctionCriteria)
{
    TMemberRecord pure = Function(ACCESS_PROTECTED, FN_PUREVIRTUAL);
    // Copied before the code id is set, so the two records differ in that id alone.
    TMemberRecord pureWithCode = pure;
    pureWithCode.iidCode = 5;
    TMemberRecord handler = Function(ACCESS_PROTECTED, FN_NORMAL);
    handler.MfcType(MFCMEMBER_MSGMAP);
    handler.iidMessageList = 3;
    TMemberRecord hidden = Function(ACCESS_PUBLIC, FN_VIRTUAL);
    // Neither declared nor defined, which only the "declared or defined" row singles out.
    hidden.Declare(0);
    hidden.Define(0);
    TMemberRecord global = Function(ACCESS_PUBLIC, FN_STATIC);
    global.Global(1);
    global.Inline(1);

    // A setter call and the expected match for each of the five functions. The lambdas capture
    // nothing, so they convert to plain function pointers.
    struct Case {
        const char* what;
        void (*set)(TMemberItemInfo&);
        bool pure, pureWithCode, handler, hidden, global;
    } cases[] = {
        {"protected", [](TMemberItemInfo& i) { i.SetAccess(ACCESS_PROTECTED); }, true, true, true, false, false},
        {"handler kind", [](TMemberItemInfo& i) { i.SetMFCType(MFCMEMBER_MSGMAP); }, false, false, true, false, false},
        // A pure virtual function is not virtual.
        {"virtual", [](TMemberItemInfo& i) { i.SetVirtual(true); }, false, false, false, true, false},
        {"not virtual", [](TMemberItemInfo& i) { i.SetVirtual(false); }, true, true, true, false, true},
        {"global", [](TMemberItemInfo& i) { i.SetGlobal(true); }, false, false, false, false, true},
        {"inline", [](TMemberItemInfo& i) { i.SetInline(true); }, false, false, false, false, true},
        {"static", [](TMemberItemInfo& i) { i.SetStatic(true); }, false, false, false, false, true},
        {"has entries", [](TMemberItemInfo& i) { i.SetHasMsg(true); }, false, false, true, false, false},
        {"declared or defined", [](TMemberItemInfo& i) { i.SetNoDeclDefn(false); }, true, true, true, false, true},
        {"pure without code", [](TMemberItemInfo& i) { i.SetPureNoCode(true); }, true, false, false, false, false},
        {"not pure without code", [](TMemberItemInfo& i) { i.SetPureNoCode(false); }, false, true, true, true, true},
        {"pure", [](TMemberItemInfo& i) { i.SetPure(true); }, true, true, false, false, false},
        {"two criteria", [](TMemberItemInfo& i) { i.SetAccess(ACCESS_PUBLIC), i.SetStatic(false); }, false, false,
            false, true, false},
    };
    // Criteria combine with "and": in the last row global is public but static, and handler is not
    // static but protected, so only hidden passes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMemberItemInfo info;
        c.set(info);
        EXPECT_EQ(c.pure, info.IsMatch(pure));
        EXPECT_EQ(c.pureWithCode, info.IsMatch(pureWithCode));
        EXPECT_EQ(c.handler, info.IsMatch(handler));
        EXPECT_EQ(c.hidden, info.IsMatch(hidden));
        EXPECT_EQ(c.global, info.IsMatch(global));
        info.Reset();
        // These two differ in access and type, so both match only when no criterion is left.
        EXPECT_TRUE(info.IsMatch(pure) && info.IsMatch(global));
    }
}

TEST(TMemberItemInfo, DataCriteriaIgnoreFunctionOnlyOnes)
{
    TMemberDataRecord dialogData;
    dialogData.Access(ACCESS_PROTECTED);
    dialogData.MfcType(MFCDATA_DDX);
    TMemberDataRecord shared;
    shared.Access(ACCESS_PUBLIC);
    shared.Static(1);

    TMemberItemInfo info;
    info.SetVirtual(true);
    info.SetGlobal(true);
    info.SetHasMsg(true);
    info.SetPure(true);
    // The record has none of the four properties asked for, yet matches, because they concern
    // functions only.
    EXPECT_TRUE(info.IsMatch(dialogData));
    info.SetMFCType(MFCDATA_DDX);
    EXPECT_TRUE(info.IsMatch(dialogData));
    EXPECT_FALSE(info.IsMatch(shared));

    // Member and data kinds are separate wanted values under one criterion.
    TMemberItemInfo kinds;
    kinds.SetMFCType(MFCMEMBER_VIRTUAL);
    kinds.SetMFCType(MFCDATA_BASIC);
    // The function kind set first does not get in the way, and a record whose kind was not set
    // counts as MFCDATA_BASIC.
    EXPECT_TRUE(kinds.IsMatch(shared));
    EXPECT_FALSE(kinds.IsMatch(dialogData));

    TMemberItemInfo statics;
    statics.SetStatic(true);
    statics.SetAccess(ACCESS_PUBLIC);
    EXPECT_TRUE(statics.IsMatch(shared));
    EXPECT_FALSE(statics.IsMatch(dialogData));
}

}  // namespace
