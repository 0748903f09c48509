/*
 * Tests a member record against the switched-on criteria and rejects it at the first one that
 * differs. The overloads for functions and data share the mask and most wanted values, but each
 * compares its own MFC kind.
 */
#include "codegen/memberinfo.h"

#include "model/itemrecords.h"

void TMemberItemInfo::Reset()
{
    mask = 0;
    access = ACCESS_PUBLIC;
    // These values have no effect until a setter switches their criterion on.
    isVirtual = isGlobal = isInline = hasMsg = isPure = pureNoCode = noDeclDefn = isStatic = true;
    mfcMember = MFCMEMBER_BASIC;
    mfcData = MFCDATA_BASIC;
}

bool TMemberItemInfo::IsMatch(const TMemberRecord& fn) const
{
    if (Wants(MatchAccess) && fn.Access() != access)
        return false;
    if (Wants(MatchMfcType) && fn.MfcType() != mfcMember)
        return false;
    // The record's flag is reduced to a truth value first, so any nonzero flag equals true.
    if (Wants(MatchVirtual) && (fn.IsVirtual() != 0) != isVirtual)
        return false;
    if (Wants(MatchGlobal) && (fn.Global() != 0) != isGlobal)
        return false;
    if (Wants(MatchInline) && (fn.Inline() != 0) != isInline)
        return false;
    if (Wants(MatchStatic) && (fn.IsStatic() != 0) != isStatic)
        return false;
    if (Wants(MatchHasMsg) && (fn.iidMessageList != 0) != hasMsg)
        return false;
    // Wanting false accepts a function that is declared, defined or both.
    if (Wants(MatchNoDeclDefn) && (!fn.Declare() && !fn.Define()) != noDeclDefn)
        return false;
    // Wanting false accepts every function that is not pure, and also a pure one that has code.
    if (Wants(MatchPureNoCode) && (fn.IsPureVirtual() && fn.iidCode == 0) != pureNoCode)
        return false;
    if (Wants(MatchPure) && (fn.IsPureVirtual() != 0) != isPure)
        return false;
    return true;
}

bool TMemberItemInfo::IsMatch(const TMemberDataRecord& data) const
{
    if (Wants(MatchAccess) && data.Access() != access)
        return false;
    if (Wants(MatchMfcType) && data.MfcType() != mfcData)
        return false;
    if (Wants(MatchStatic) && (data.Static() != 0) != isStatic)
        return false;
    return true;
}
