/*
 * Writes the parts of a generated class that belong to MFC, ClassWizard and OWL: declaration
 * macros and marked member blocks for the class body, implementation macros and tables for the
 * source file. The writers read the current class record, and those whose part does not apply
 * return success without output, so a plain class passes through them unchanged. GenMessages and
 * GenFnMessages serve both the MFC message map and the OWL response table, told apart by one flag.
 * The ClassWizard blocks first choose a protection section, then write their members through the
 * general member writers, mostly by way of GenClassWizBlock.
 */
#include "codegen/cppmfc.h"

#include "kernel/mapentry.h"
#include "kernel/system.h"

namespace {

// Stem of the base-class symbols. GenOwlBaseDefines and GenOwlDefineResponseTable both append a
// number counted from 1, as in ZRVN_OWL_BASE1, and the names must match or the table refers to
// undefined symbols.
const char* const kOwlBase = "ZRVN_OWL_BASE";

}  // namespace

int TCppEngine::IsClassWizClass() const
{
    return ClassRecord().MfcClassWiz() && Switch(CMT_STRUCTURING);
}

// Looks at the head of the base list and ignores further bases. The result is empty both for a
// class without bases and after a failed load.
String TCppEngine::GetMfcBaseClass()
{
    const ULONG32 first = ClassRecord().iidBaseList;
    if (first == 0)
        return String();
    if (!LoadData(first)) {
        // Shown here; the block goes on without the name.
        System().ErrorMsg(*this);
        // Without this the callers' closing Error() tests would report failure for a name that is
        // merely absent.
        ClearError();
        return String();
    }
    return String(BaseClassRecord().szName);
}

// Joins a prefix chosen by declare with a word chosen by the MFC type: MFC_SERIAL gives
// DECLARE_SERIAL for 1 and IMPLEMENT_SERIAL for 0. Other types give an empty text, which callers
// take to mean that no macro is due.
String TCppEngine::GetMfcTypeMacro(int declare) const
{
    const char* kind = nullptr;
    switch (ClassRecord().MfcType()) {
    case MFC_DYNAMIC:
        kind = "DYNAMIC";
        break;
    case MFC_DYNCREATE:
        kind = "DYNCREATE";
        break;
    case MFC_SERIAL:
        kind = "SERIAL";
        break;
    default:
        return String();
    }
    String macro(declare ? "DECLARE_" : "IMPLEMENT_");
    macro << kind;
    return macro;
}

// ---- MFC

int TCppEngine::GenMfcDeclarations()
{
    const TClassRecord cls = ClassRecord();
    if (cls.IsFunctionGroup())
        return 1;
    int written = 0;
    const String macro = GetMfcTypeMacro(1);
    if (!macro.IsNull()) {
        GenIndent(1);
        OutputFile.out << macro << '(' << cls.ClassName() << ')';
        EndLine();
        written = 1;
    }
    if (cls.MfcUsesMessageMap()) {
        GenIndent(1);
        OutputFile.out << "DECLARE_MESSAGE_MAP()";
        EndLine();
        written = 1;
    }
    // The blank line depends on a macro having been written, so a class with neither macro leaves
    // no gap in its body.
    return written ? GenBlankLine() : 1;
}

int TCppEngine::GenMfcImplementations()
{
    const TClassRecord cls = ClassRecord();
    // A class of type MFC_BASIC still goes on when it has a message map; it then gets the map but
    // no IMPLEMENT_ macro, since GetMfcTypeMacro returns an empty text for it.
    if (GenFileType != GENFILE_SOURCE || cls.IsFunctionGroup() ||
        (cls.MfcType() == MFC_BASIC && !cls.MfcUsesMessageMap()))
        return 1;
    Section("MFC Standard Implementations");
    // Class and base name, such as "TMyView, CView", serve both the IMPLEMENT_ macro and
    // BEGIN_MESSAGE_MAP.
    String arguments = cls.ClassName();
    arguments << ", " << GetMfcBaseClass();

    const String macro = GetMfcTypeMacro(0);
    if (!macro.IsNull()) {
        ForceSection();
        GenCondBlankLine();
        // A copy, because the schema added below for serial classes must not reach the arguments
        // of BEGIN_MESSAGE_MAP.
        String macroArguments(arguments);
        if (cls.MfcType() == MFC_SERIAL) {
            // IMPLEMENT_SERIAL takes a schema number as its third argument. For a class TDoc the
            // symbol is TDoc_SCHEMA with the value 0, and its definition has to come before the
            // macro line that uses it.
            String schema = cls.ClassName();
            schema << "_SCHEMA";
            GenCondDefine(schema, "0", 1);
            GenBlankLine();
            macroArguments << ", " << schema;
        }
        SyncOut() << macro << '(' << macroArguments << ')';
        EndLine();
    }
    if (cls.MfcUsesMessageMap()) {
        ForceSection();
        GenCondBlankLine();
        SyncOut() << "BEGIN_MESSAGE_MAP(" << arguments << ')';
        EndLine();
        if (!GenMessages(1))
            return 0;
        SyncOut() << "END_MESSAGE_MAP()";
        EndLine();
    }
    return !Error();
}

// Writes the entries between the begin and end macros of either table. For a class that is not a
// ClassWizard class one pass covers the members; otherwise message-map members go first, inside
// the markers, and the other kinds follow in further passes.
int TCppEngine::GenMessages(int mfc)
{
    TMemberItemInfo criteria;
    criteria.SetGlobal(false);
    criteria.SetHasMsg(true);
    criteria.SetPureNoCode(false);
    criteria.SetNoDeclDefn(false);
    if (!IsClassWizClass())
        return GenFnMessages(criteria, mfc);

    const String name = ClassRecord().ClassName();
    GenIndent(1);
    OutputFile.out << "//{{AFX_MSG_MAP(" << name << ')';
    EndLine();
    // The kind is set on a copy, so the shared criteria stay free of it and can seed the later
    // passes too.
    TMemberItemInfo handlers(criteria);
    handlers.SetMFCType(MFCMEMBER_MSGMAP);
    // The result is held back until the end marker is out, so that the marked block is closed even
    // when an entry fails.
    const int ok = GenFnMessages(handlers, mfc);
    GenIndent(1);
    OutputFile.out << "//}}AFX_MSG_MAP";
    EndLine();
    if (!ok)
        return 0;
    // The entries of every other member follow the ClassWizard block.
    for (MFC_MEMBER_TYPE kind : {MFCMEMBER_BASIC, MFCMEMBER_VIRTUAL, MFCMEMBER_DISPATCH, MFCMEMBER_EVENT}) {
        TMemberItemInfo others(criteria);
        others.SetMFCType(kind);
        if (!GenFnMessages(others, mfc))
            return 0;
    }
    return 1;
}

// Walks the members that match, and for each one its linked list of message entries, writing those
// of the wanted table type. Entry tags nest inside the function's tag, so each BeginTag that
// succeeds is paired with an EndTag in reverse order.
int TCppEngine::GenFnMessages(const TMemberItemInfo& criteria, int mfc)
{
    for (int i = 0; i < Members->GetSize() && !Error(); ++i) {
        const TMemberRecord fn = (*Members)[i];
        if (!criteria.IsMatch(fn))
            continue;
        if (!BeginTag(fn.szBuildTag))
            return 0;
        // The loop header has no step: item moves on inside the body, before the test that may
        // skip an entry. Moving that step below the continue would make a skipped entry repeat
        // forever.
        for (ULONG32 item = fn.iidMessageList; item != 0;) {
            if (!LoadData(item))
                return 0;
            const TDataRecord entry = DataRecord();
            item = entry.iidNext;
            // The stored entry holds "*" where the handler's name belongs: "ON_COMMAND(ID_OPEN,
            // *)" on a function OnOpen becomes "ON_COMMAND(ID_OPEN, OnOpen)".
            String text(entry.szName);
            text.Replace("*", fn.szName);
            // Both sides are reduced to true or false before comparing, so differing nonzero
            // values still agree. One function may carry entries for both tables, and each run
            // picks out its own.
            if ((TMapEntryArgv(text).IsMfc() != 0) != (mfc != 0))
                continue;
            if (!BeginTag(entry.szBuildTag))
                return 0;
            GenIndent(1);
            OutputFile.out << text;
            // OWL entries are items of a comma-separated list that END_RESPONSE_TABLE closes; MFC
            // entries are macros that bring their own separators.
            if (!mfc)
                OutputFile.out << ',';
            GenLineComment(entry.szLineComment);
            EndTag(entry.szBuildTag);
        }
        EndTag(fn.szBuildTag);
    }
    return !Error();
}

// ---- ClassWizard

int TCppEngine::GenClassWizBlock(const char* caption, int captionLevel, const String& begin, const char* end,
    int markers, const TMemberItemInfo* data, const TMemberItemInfo* functions)
{
    // With markers at 0 the members are still declared, just without caption and marker lines, so
    // they are not lost from the class.
    if (markers) {
        GenSectionCommentLine(caption, captionLevel);
        GenIndent(1);
        OutputFile.out << begin;
        EndOpenLine();
    }
    // A null filter leaves that kind of member out. Data come before functions, and a failure
    // returns before the end marker is written.
    if ((data != nullptr && !GenMemberDataDecls(*data)) || (functions != nullptr && !GenMemberFnDecls(*functions)))
        return 0;
    if (markers) {
        GenIndent(1);
        OutputFile.out << end;
        EndOpenLine();
    }
    return !Error();
}

int TCppEngine::GenClassWizDlgData()
{
    TMemberItemInfo info;
    info.SetMFCType(MFCDATA_DDX);
    // The section is set before the block is written, so the opening marker already stands in it.
    // ACCESS_PUBLIC is the fallback for a class without matching data.
    Protection.SetCurrentProtectionState(static_cast<PROTSTATE>(VerifyDataSectionAccess(info, ACCESS_PUBLIC)));
    String begin("//{{AFX_DATA(");
    begin << ClassRecord().ClassName() << ')';
    return GenClassWizBlock("Dialog Data", 0, begin, "//}}AFX_DATA", HasFunction("DoDataExchange"), &info, nullptr);
}

bool TCppEngine::GenClassWizFieldData()
{
    TMemberItemInfo info;
    info.SetMFCType(MFCDATA_FIELD);
    Protection.SetCurrentProtectionState(static_cast<PROTSTATE>(VerifyDataSectionAccess(info, ACCESS_PUBLIC)));
    const int markers = HasFunction("DoFieldExchange");
    String begin("//{{AFX_FIELD(");
    begin << ClassRecord().ClassName();
    // The base name goes into the marker text alone, so it is not loaded when no marker will be
    // written. With a base the line reads like "//{{AFX_FIELD(TMySet, CRecordset)".
    if (markers && ClassRecord().iidBaseList != 0)
        begin << ", " << GetMfcBaseClass();
    begin << ')';
    return GenClassWizBlock("Field/Param Data", 0, begin, "//}}AFX_FIELD", markers, &info, nullptr) != 0;
}

// Does not use GenClassWizBlock, because a single pair of markers encloses up to three protection
// sections, written in the order public, protected, private.
int TCppEngine::GenClassWizVirtFns()
{
    String begin("//{{AFX_VIRTUAL(");
    begin << ClassRecord().ClassName() << ')';
    GenSectionCommentLine("ClassWizard generated virtual function overrides", 1);
    GenIndent(1);
    OutputFile.out << begin;
    EndOpenLine();
    for (ACCESS access : {ACCESS_PUBLIC, ACCESS_PROTECTED, ACCESS_PRIVATE}) {
        TMemberItemInfo info;
        info.SetGlobal(false);
        info.SetMFCType(MFCMEMBER_VIRTUAL);
        info.SetAccess(access);
        // A section without overrides keeps the current one: switching
        // would label the end marker with a section that holds nothing.
        const ACCESS none = static_cast<ACCESS>(-1);
        if (VerifyFnSectionAccess(info, none) == none)
            continue;
        Protection.SetCurrentProtectionState(static_cast<PROTSTATE>(access));
        if (!GenMemberFnDecls(info))
            return 0;
    }
    GenIndent(1);
    OutputFile.out << "//}}AFX_VIRTUAL";
    EndOpenLine();
    return !Error();
}

int TCppEngine::GenClassWizMsgFns()
{
    TMemberItemInfo info;
    info.SetGlobal(false);
    info.SetMFCType(MFCMEMBER_MSGMAP);
    Protection.SetCurrentProtectionState(static_cast<PROTSTATE>(VerifyFnSectionAccess(info, ACCESS_PROTECTED)));
    String begin("//{{AFX_MSG(");
    begin << ClassRecord().ClassName() << ')';
    return GenClassWizBlock(
        "Generated message map functions", 1, begin, "//}}AFX_MSG", ClassRecord().MfcUsesMessageMap(), nullptr, &info);
}

// Dispatch and event members are declared in blocks of their own, written
// only when the class has such items: without a declaration their
// definitions would not compile.
bool TCppEngine::GenClassWizDispatchSection()
{
    TMemberItemInfo functions;
    functions.SetGlobal(false);
    functions.SetMFCType(MFCMEMBER_DISPATCH);
    TMemberItemInfo data;
    data.SetMFCType(MFCDATA_DISPATCH);
    // A value outside the access constants, passed as the fallback so that getting it back means
    // no member matched.
    const ACCESS none = static_cast<ACCESS>(-1);
    const ACCESS fnAccess = VerifyFnSectionAccess(functions, none);
    const ACCESS dataAccess = VerifyDataSectionAccess(data, none);
    if (fnAccess == none && dataAccess == none)
        return true;
    // The functions decide the section in which the block opens; the data decide it when there are
    // no functions.
    Protection.SetCurrentProtectionState(static_cast<PROTSTATE>(fnAccess != none ? fnAccess : dataAccess));
    String begin("//{{AFX_DISPATCH(");
    begin << ClassRecord().ClassName() << ')';
    return GenClassWizBlock(
               "Generated OLE dispatch map functions", 1, begin, "//}}AFX_DISPATCH", 1, &data, &functions) != 0;
}

bool TCppEngine::GenClassWizEventSection()
{
    TMemberItemInfo functions;
    functions.SetGlobal(false);
    functions.SetMFCType(MFCMEMBER_EVENT);
    const ACCESS none = static_cast<ACCESS>(-1);
    const ACCESS access = VerifyFnSectionAccess(functions, none);
    if (access == none)
        return true;
    Protection.SetCurrentProtectionState(static_cast<PROTSTATE>(access));
    String begin("//{{AFX_EVENT(");
    begin << ClassRecord().ClassName() << ')';
    return GenClassWizBlock("Generated OLE event map functions", 1, begin, "//}}AFX_EVENT", 1, nullptr, &functions) !=
           0;
}

int TCppEngine::GenClassWizInsertMarker()
{
    if (!IsClassWizClass())
        return 1;
    Section(nullptr);
    GenCondBlankLine();
    SyncOut() << "//{{AFX_INSERT_LOCATION}}";
    EndOpenLine();
    // The text speaks of "the previous line", so it must directly follow the insert marker with
    // nothing between them.
    GenSectionCommentLine(
        "Microsoft Developer Studio will insert additional declarations immediately before the previous line.", 0);
    return !Error();
}

// ---- OWL

int TCppEngine::GenOwlDeclarations()
{
    const TClassRecord cls = ClassRecord();
    if (cls.IsFunctionGroup() || !cls.OwlUsesResponseTable())
        return 1;
    GenIndent(1);
    OutputFile.out << "DECLARE_RESPONSE_TABLE(" << cls.ClassName() << ");";
    EndLine();
    return GenBlankLine();
}

// The order matters: the base symbols must exist before DEFINE_RESPONSE_TABLE names them, and the
// entries must lie between that line and END_RESPONSE_TABLE. The 0 passed to GenMessages selects
// the OWL entries.
int TCppEngine::GenOwlImplementations()
{
    const TClassRecord cls = ClassRecord();
    if (GenFileType != GENFILE_SOURCE || cls.IsFunctionGroup() || !cls.OwlUsesResponseTable())
        return 1;
    Section("OWL Standard Implementations");
    ForceSection();
    if (!GenOwlBaseDefines())
        return 0;
    GenCondBlankLine();
    if (!GenOwlDefineResponseTable() || !GenMessages(0))
        return 0;
    SyncOut() << "END_RESPONSE_TABLE;";
    EndLine();
    return !Error();
}

// Steps through the base list and the symbol numbers together. With three table arguments and
// bases A and B, symbol 1 becomes A, symbol 2 becomes B, and symbol 3 gets a conditional #error,
// so the generated source does not compile until someone defines it.
int TCppEngine::GenOwlBaseDefines()
{
    const int count = ClassRecord().OwlResponseArgs();
    ULONG32 item = ClassRecord().iidBaseList;
    for (int i = 1; i <= count; ++i) {
        String symbol(kOwlBase);
        symbol << i;
        if (item != 0) {
            if (!LoadData(item))
                return 0;
            const TBaseClassRecord base = BaseClassRecord();
            item = base.iidNext;
            GenCondDefine(symbol, base.szName, 1);
            continue;
        }
        GenCondBlankLine();
        GenIfDefined(symbol, 0);
        SyncOut() << "#error You must define " << symbol
                  << " in the custom code (or change OWL properties) for this class.";
        EndLine();
        SyncOut() << "#endif";
        EndLine();
    }
    return !Error();
}

// The argument count is part of the macro name. A class TWin with two arguments gives
// DEFINE_RESPONSE_TABLE2(TWin, ZRVN_OWL_BASE1, ZRVN_OWL_BASE2); with none it gives
// DEFINE_RESPONSE_TABLE(TWin).
int TCppEngine::GenOwlDefineResponseTable()
{
    const TClassRecord cls = ClassRecord();
    const int count = cls.OwlResponseArgs();
    std::ostream& out = SyncOut();
    out << "DEFINE_RESPONSE_TABLE";
    if (count > 0)
        out << count;
    out << '(' << cls.ClassName();
    for (int i = 1; i <= count; ++i)
        out << ", " << kOwlBase << i;
    out << ')';
    EndLine();
    return !Error();
}
