// Match criteria for the member functions and member data of one group of a
// generated class body (one access section, one ClassWizard block, the
// handlers of a message map).
//
// A `TMemberItemInfo` holds a mask of criteria and, for each, the wanted
// value; a setter stores the value and switches its criterion on. A record
// matches when every switched-on criterion matches; an empty mask matches
// everything. Criteria that make no sense for data (virtual, global, inline,
// message entries, pure, declared) are not compared for data rows.
#pragma once

#include "kernel/types.h"
#include "model/enums.h"

struct TMemberRecord;
struct TMemberDataRecord;

class TMemberItemInfo {
public:
    enum : ULONG32 {
        MatchAccess = 0x001,
        MatchMfcType = 0x002,
        MatchVirtual = 0x004,
        MatchGlobal = 0x008,
        MatchInline = 0x010,
        MatchStatic = 0x020,
        MatchHasMsg = 0x040,
        MatchNoDeclDefn = 0x080,
        MatchPureNoCode = 0x100,
        MatchPure = 0x200
    };

    TMemberItemInfo() { Reset(); }
    // Public, nothing switched on, both MFC kinds none, every wanted truth true.
    void Reset();

    bool IsMatch(const TMemberRecord& fn) const;
    bool IsMatch(const TMemberDataRecord& data) const;

    void SetAccess(ACCESS a) { Set(MatchAccess), access = a; }
    void SetMFCType(MFC_MEMBER_TYPE type) { Set(MatchMfcType), mfcMember = type; }
    void SetMFCType(MFC_DATA_TYPE type) { Set(MatchMfcType), mfcData = type; }
    void SetVirtual(bool on) { Set(MatchVirtual), isVirtual = on; }
    void SetGlobal(bool on) { Set(MatchGlobal), isGlobal = on; }
    void SetInline(bool on) { Set(MatchInline), isInline = on; }
    void SetStatic(bool on) { Set(MatchStatic), isStatic = on; }
    void SetHasMsg(bool on) { Set(MatchHasMsg), hasMsg = on; }
    void SetNoDeclDefn(bool on) { Set(MatchNoDeclDefn), noDeclDefn = on; }
    void SetPureNoCode(bool on) { Set(MatchPureNoCode), pureNoCode = on; }
    void SetPure(bool on) { Set(MatchPure), isPure = on; }

    ULONG32 GetMask() const { return mask; }
    ACCESS GetAccess() const { return access; }

private:
    void Set(ULONG32 bit) { mask |= bit; }
    bool Wants(ULONG32 bit) const { return (mask & bit) != 0; }

    ULONG32 mask;
    ACCESS access;
    bool isVirtual;
    bool isGlobal;
    bool isInline;
    bool hasMsg;
    bool isPure;
    bool pureNoCode;
    bool noDeclDefn;
    bool isStatic;
    MFC_MEMBER_TYPE mfcMember;
    MFC_DATA_TYPE mfcData;
};
