#include "model/classrecord.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/clock.h"
#include "kernel/dbalias.h"
#include "kernel/literals.h"
#include "kernel/pathname.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "model/declnorm.h"

namespace {

// Bit positions and widths of the enumerated fields of the flag word.
constexpr int kLockShift = 0, kLockWidth = 2;
constexpr int kStageShift = 2, kStageWidth = 3;
constexpr int kTypeShift = 8, kTypeWidth = 4;
constexpr int kMfcShift = 12, kMfcWidth = 2;
constexpr int kOwlArgsShift = 17, kOwlArgsWidth = 2;
// Everything MFC: kind, message map, StdAfx (bits 12-15) and ClassWizard with
// the three bits above it (20-23).
constexpr ULONG32 kMfcMask = 0x00F0F000u;

// The DX extension when the user-interface library gives none.
constexpr const char* kDxExtension = ".dx";

// Lock states and their stored codes: hold and exclusive trade places.
ULONG32 LockCode(LOCKSTATE state)
{
    switch (state) {
    case LOCK_EXCLUSIVE:
        return 3;
    case LOCK_HOLD:
        return 2;
    default:
        return static_cast<ULONG32>(state);
    }
}

// The stored name cut to its field.
void StoreName(char* field, const char* text)
{
    StrBufCopy(field, text, TClassRecord::NameSize);
}

}  // namespace

void TClassRecord::Clear()
{
    // A plain row: zero bytes are the empty record (the build tag included).
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

void TClassRecord::SetDefaults(ULONG32 id, const char* name, const char* user)
{
    Clear();
    cid = id;
    tsCreateTime = tsModifyTime = SceCurrentTime();
    if (id != 0 && name == nullptr)
        name = "Class?";
    QualifiedName(name);
    Creator(user);
    Owner(user);
    NotLocked();
    New();
    HasArchive(0);
    Versioned(0);
    iidNextMember = iidNextData = iidNextText = 1;
}

void TClassRecord::BuildTag(const char* text)
{
    szBuildTag.Set(text);
}

void TClassRecord::Modifier(const char* text)
{
    StrBufCopy(szModifier, text, sizeof szModifier);
}

void TClassRecord::PrimaryFile(const char* text)
{
    StrBufCopy(szSourceFile, text, sizeof szSourceFile);
}

void TClassRecord::HeaderFile(const char* text)
{
    StrBufCopy(szHeaderFile, text, sizeof szHeaderFile);
}

void TClassRecord::Keywords(const char* text)
{
    // Normalised whole, then the keywords that fit whole, in their order: a
    // cut inside a keyword would leave a piece the user never gave, out of
    // order or equal to the keyword before it, so that the list would change
    // again when it is next normalised (the next import of an export).
    std::string copy(text ? text : "");
    copy.push_back('\0');
    NormalizeKeywords(copy.data());
    copy.resize(std::strlen(copy.c_str()));
    const std::size_t room = sizeof szKeywords - 1;
    if (copy.size() > room) {
        // The keyword that the field's end cuts goes, with its separator.
        const std::size_t end = copy[room] == ';' ? room : copy.rfind(';', room - 1);
        copy.resize(end == std::string::npos ? 0 : end);
    }
    StrBufCopy(szKeywords, copy.c_str(), sizeof szKeywords);
}

void TClassRecord::Creator(const char* text)
{
    StrBufCopy(szCreator, text, sizeof szCreator);
}

void TClassRecord::Owner(const char* text)
{
    StrBufCopy(szOwner, text, sizeof szOwner);
}

void TClassRecord::LockOwner(const char* text)
{
    StrBufCopy(szLockOwner, text, sizeof szLockOwner);
}

// ---------------------------------------------------------------------------
// Names

String TClassRecord::QualifiedName() const
{
    String name(szName);
    name.Replace("%", "::");
    return name;
}

void TClassRecord::QualifiedName(const char* text)
{
    // A name with no namespace mark, no "::" and no "?" for the id is stored
    // as it is, the rest of the field zero.
    if (text == nullptr || std::strpbrk(text, "%:?") == nullptr) {
        StoreName(szName, text);
        return;
    }
    String name(text);
    name.Replace("%", "");
    if (name.Index(':') >= 0) {
        // The last "::" separates the namespace: replace the first one of
        // the reversed text.
        name.Reverse();
        name.Replace("::", "%", 1);
        name.Reverse();
    }
    RawName(name);
}

void TClassRecord::RawName(const char* text)
{
    std::memset(szName, 0, sizeof szName);
    String name(text);
    int mark = name.Index('%');
    if (mark < 0) {
        ClassName(name);
        return;
    }
    ClassName(name(mark + 1, NameSize));
    Namespace(name(0, static_cast<unsigned>(mark)));
}

String TClassRecord::ClassName() const
{
    const char* mark = std::strchr(szName, '%');
    return String(mark ? mark + 1 : szName);
}

void TClassRecord::ClassName(const char* text)
{
    String name(text);
    if (cid != 0 && name.Index('?') >= 0)
        name.Replace("?", String(static_cast<unsigned>(cid)));
    String space = Namespace();
    StoreName(szName, space.IsNull() ? name : space + "%" + name);
}

String TClassRecord::Namespace() const
{
    const char* mark = std::strchr(szName, '%');
    return mark ? String(szName, static_cast<unsigned>(mark - szName)) : String();
}

void TClassRecord::Namespace(const char* text)
{
    String name = ClassName();
    StoreName(szName, text && *text ? String(text) + "%" + name : name);
}

// ---------------------------------------------------------------------------
// The flag word

void TClassRecord::SetField(int shift, ULONG32 width, ULONG32 value)
{
    ULONG32 mask = ((1u << width) - 1) << shift;
    dwFlags = (dwFlags & ~mask) | ((value << shift) & mask);
}

LOCKSTATE TClassRecord::Lock() const
{
    switch (Field(kLockShift, kLockWidth)) {
    case 1:
        return LOCK_LOCKED;
    case 2:
        return LOCK_HOLD;
    case 3:
        return LOCK_EXCLUSIVE;
    default:
        return LOCK_NONE;
    }
}

void TClassRecord::Lock(LOCKSTATE state)
{
    SetField(kLockShift, kLockWidth, state >= LOCK_NONE && state <= LOCK_HOLD ? LockCode(state) : 0);
}

STAGE TClassRecord::Stage() const
{
    return static_cast<STAGE>(Field(kStageShift, kStageWidth));
}

void TClassRecord::Stage(STAGE stage)
{
    SetField(kStageShift, kStageWidth, stage >= STAGE_NEW && stage <= STAGE_OLD ? stage : 0);
}

CLASSTYPE TClassRecord::ClassType() const
{
    return static_cast<CLASSTYPE>(Field(kTypeShift, kTypeWidth));
}

void TClassRecord::ClassType(CLASSTYPE type)
{
    SetField(kTypeShift, kTypeWidth, type >= CLASSTYPE_CLASS && type <= CLASSTYPE_FNGROUP ? type : 0);
}

MFC_TYPE TClassRecord::MfcType() const
{
    return static_cast<MFC_TYPE>(Field(kMfcShift, kMfcWidth));
}

void TClassRecord::MfcType(MFC_TYPE type)
{
    int valid = type >= MFC_BASIC && type <= MFC_SERIAL;
    SetField(kMfcShift, kMfcWidth, valid ? type : 0);
    if (valid && type != MFC_BASIC)
        SetBit(BitResponseTable, 0);
}

void TClassRecord::MfcUsesMessageMap(int on)
{
    SetBit(BitMessageMap, on);
    if (on)
        SetBit(BitResponseTable, 0);
}

void TClassRecord::MfcUsesStdAfx(int on)
{
    SetBit(BitStdAfx, on);
    if (on)
        SetBit(BitResponseTable, 0);
}

void TClassRecord::MfcClassWiz(int on)
{
    SetBit(BitClassWiz, on);
    if (on)
        SetBit(BitResponseTable, 0);
}

void TClassRecord::OwlUsesResponseTable(int on)
{
    if (on)
        dwFlags &= ~kMfcMask;
    SetBit(BitResponseTable, on);
}

int TClassRecord::OwlResponseArgs() const
{
    // 0 and 1 trade places, so that a zeroed word reads as one base class.
    ULONG32 code = Field(kOwlArgsShift, kOwlArgsWidth);
    return code == 0 ? 1 : (code == 1 ? 0 : static_cast<int>(code));
}

void TClassRecord::OwlResponseArgs(int count)
{
    ULONG32 code = 0;
    if (count >= 0 && count <= 3)
        code = count == 0 ? 1 : (count == 1 ? 0 : static_cast<ULONG32>(count));
    SetField(kOwlArgsShift, kOwlArgsWidth, code);
}

const char* TClassRecord::ClassTypeKey() const
{
    static const char* const keys[] = {"class", "struct", "union", ""};
    return keys[ClassType() & 3];
}

const char* TClassRecord::ClassTypeKeyTitle() const
{
    static const char* const titles[] = {"Class", "Struct", "Union", "Function Group"};
    return titles[ClassType() & 3];
}

// ---------------------------------------------------------------------------
// The DX archive file

int TClassRecord::GetDxFilename(TSystem* system, TPathname* out) const
{
    if (system == nullptr || out == nullptr)
        return 0;
    TDbAlias alias;
    if (!system->GetActiveDatabase(alias))
        return 0;

    TPathname path(alias.GetVcsDir());
    if (!path.AddFile(DxBaseName(cid)) || !path.Ext(GetDxExtension(system)))
        return system->TheFailure(path);
    *out = path;
    return 1;
}

String TClassRecord::DxBaseName(ULONG32 cid)
{
    char name[16];
    std::snprintf(name, sizeof name, "_%04x", static_cast<unsigned>(cid));
    return String(name);
}

String TClassRecord::GetDxExtension(TSystem* system)
{
    return system == nullptr ? String(kDxExtension) : system->UIStringOr(IDS_DX_EXTENSION, kDxExtension);
}
