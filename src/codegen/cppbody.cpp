/*
 * Writes a class declaration from its database records and runs the data and function loops used
 * by the file layouts. GenClassDef goes from the macro, the template line and the head with its
 * bases to the typedef, framework blocks and friends, then to the access sections. Tagged bases
 * and friends are bracketed by BeginTag and EndTag so that conditional lines can be written round
 * them. The item loops ignore the answers of GenDataItem and GenFunction and stop through Error().
 */
#include "codegen/cppbody.h"

#include <vector>

#include "codegen/taggedlist.h"
#include "kernel/status.h"

int TCppEngine::GenClassDef()
{
    const TClassRecord cls = ClassRecord();
    if (cls.IsFunctionGroup())
        return 1;
    GenDirective("Class", 0);
    if (Options->ClassDefMacro && cls.iidTemplateParmList == 0) {
        String macro("_");
        macro << cls.ClassTypeKey() << "def(";
        // The macro name is raised to upper case before the class name is written, so the key
        // "class" gives "_CLASSDEF(" and the class name keeps its case.
        macro.Upper();
        SyncOut() << macro << cls.ClassName() << ')';
        EndLine();
        GenBlankLine();
    }
    GenTemplateParmList();
    if (Error())
        return 0;

    // The class's own modifier wins; the default from the options is used only when it is empty.
    String modifier(
        cls.szModifier[0] != '\0' ? cls.szModifier : static_cast<const char*>(Options->DefaultClassModifier));
    modifier.Trim(TrimBoth, ' ');
    SyncOut() << cls.ClassTypeKey() << ' ';
    if (!modifier.IsNull())
        OutputFile.out << modifier << ' ';
    OutputFile.out << cls.ClassName();
    if (!GenBaseClassList(cls.iidBaseList))
        return 0;
    GenBeginBlock();
    if (!GenInheritedTypedef() || !GenMfcDeclarations() || !GenOwlDeclarations() || !GenFriends())
        return 0;
    Protection.EnterObjectContext(cls.ClassType());
    // The result is held so that the access context is left before a failure is returned.
    const int members = GenMemberItemDecls();
    Protection.LeaveObjectContext();
    if (!members)
        return 0;
    return GenEndBlock(1);
}

// The answer is 1 whatever GenParmList reports, so a caller has to test Error() afterwards, as
// GenClassDef does.
int TCppEngine::GenTemplateParmList(int definition)
{
    const ULONG32 first = ClassRecord().iidTemplateParmList;
    if (first != 0) {
        // Parameter descriptions come once in a run: on the class's own
        // template line, not again before each function definition.
        if (GenParmList("template<", first, 1, definition ? 0 : 1, ">", nullptr, 0, 0, TemplateParmsDescribed ? 0 : 1))
            GenBlankLine();
        TemplateParmsDescribed = 1;
    }
    return 1;
}

// With no bases this just ends the head line. The tags vector points at text of the loaded
// records, so those must outlive it.
int TCppEngine::GenBaseClassList(ULONG32 firstBaseItem)
{
    TDataRecordVector bases;
    if (!Database().LoadDataList(0, firstBaseItem, bases, 0))
        return TheFailure(Database());
    std::vector<const char*> tags;
    for (int i = 0; i < bases.GetSize(); ++i)
        tags.push_back(bases[i].szBuildTag);
    if (!tags.empty() && ListLeaderOnHead(tags))
        OutputFile.out << ':';
    EndLine();
    const std::vector<TListSeparator> separators = PlanListSeparators(tags);
    for (int i = 0; i < bases.GetSize() && !Error(); ++i) {
        const TBaseClassRecord& base = bases.GetBaseClassRecord(i);
        if (!BeginTag(base.szBuildTag))
            return 0;
        // This comes before the indent, because a separator may need whole preprocessor lines of
        // its own. An empty string is also the answer when a tag cannot be formatted, hence the
        // test of Error().
        const String start = GenListSeparator(separators[i], tags, ":", 1);
        if (Error())
            return 0;
        GenIndent(1);
        OutputFile.out << start;
        if (base.Virtual())
            OutputFile.out << "virtual ";
        Protection.GenAccessName(base.Access());
        OutputFile.out << ' ' << base.szName;
        if (separators[i].after)
            OutputFile.out << ',';
        GenLineComment(base.szLineComment);
        EndTag(base.szBuildTag);
    }
    return !Error();
}

// Answers the text to put before an item. When the choice between comma and leader depends on the
// tags of earlier items, it writes the separator lines itself and answers an empty string.
String TCppEngine::GenListSeparator(
    const TListSeparator& separator, const std::vector<const char*>& tags, const char* leader, int indent)
{
    const bool hasLeader = leader != nullptr && *leader != '\0';
    switch (separator.before) {
    case SEP_COMMA:
        return ", ";
    case SEP_LEADER:
        return hasLeader ? String(leader) << ' ' : String();
    case SEP_COMMA_OR_LEADER:
        break;
    default:
        return String();
    }
    // With earlier items whose tags format as A and B and the leader ":", the lines are "#if (A)
    // || (B)", ",", "#else", ":" and "#endif": a comma if an earlier item is compiled, else the
    // colon.
    String condition;
    for (int k : separator.earlier) {
        String one;
        if (!FormatTag(tags[static_cast<size_t>(k)], one))
            return String();
        if (!condition.IsNull())
            condition << " || ";
        condition << '(' << one << ')';
    }
    // Preprocessor lines start lines of their own.
    if (Tabber->GetCol() != 0)
        EndLine();
    SyncOut() << "#if " << condition;
    EndLine();
    GenIndent(indent);
    OutputFile.out << ',';
    EndLine();
    if (hasLeader) {
        SyncOut() << "#else";
        EndLine();
        GenIndent(indent);
        OutputFile.out << leader;
        EndLine();
    }
    SyncOut() << "#endif";
    EndLine();
    return String();
}

// Only the first record of the base list counts: LoadData makes it current, and a first base B
// gives "typedef B _Inherited;".
int TCppEngine::GenInheritedTypedef()
{
    const TClassRecord& cls = ClassRecord();
    if (!Options->InheritedTypedef || cls.iidBaseList == 0)
        return 1;
    if (!LoadData(cls.iidBaseList))
        return 0;
    const String base(BaseClassRecord().szName);
    GenIndent(1);
    OutputFile.out << "typedef " << base << " _Inherited;";
    EndLine();
    return GenBlankLine();
}

int TCppEngine::GenFriends()
{
    TDataRecordVector friends;
    if (!Database().LoadDataList(0, ClassRecord().iidFriendList, friends, 0))
        return TheFailure(Database());
    for (int i = 0; i < friends.GetSize() && !Error(); ++i) {
        const TFriendRecord& row = friends.GetFriendRecord(i);
        if (!BeginTag(row.szBuildTag))
            return 0;
        GenIndent(1);
        OutputFile.out << "friend " << row.szName << ';';
        GenLineComment(row.szLineComment);
        if (i == friends.GetSize() - 1)
            GenBlankLine();
        EndTag(row.szBuildTag);
    }
    return !Error();
}

// One filter is reused for the three sections, with only its access changed between them. Within a
// section custom code comes first, then data, then functions.
int TCppEngine::GenMemberItemDecls()
{
    const TClassRecord cls = ClassRecord();
    const int classWizard = IsClassWizClass();
    TMemberItemInfo info;
    info.SetGlobal(false);
    if (classWizard) {
        // The items that ClassWizard manages go into its blocks.
        info.SetMFCType(MFCMEMBER_BASIC);
        info.SetMFCType(MFCDATA_BASIC);
    }
    static const struct {
        ACCESS access;
        ULONG32 TClassRecord::*custom;
    } sections[] = {
        {ACCESS_PUBLIC, &TClassRecord::iidCustomPublic},
        {ACCESS_PROTECTED, &TClassRecord::iidCustomProtected},
        {ACCESS_PRIVATE, &TClassRecord::iidCustomPrivate},
    };
    for (const auto& section : sections) {
        info.SetAccess(section.access);
        // The cast needs PROTSTATE and ACCESS to use the same values for the three levels.
        Protection.SetCurrentProtectionState(static_cast<PROTSTATE>(section.access));
        if (!GenCustomCode(cls.*section.custom, 1) || !GenMemberDataDecls(info) || !GenMemberFnDecls(info))
            return 0;
    }
    if (!classWizard)
        return 1;
    return GenClassWizDlgData() && GenClassWizFieldData() && GenClassWizVirtFns() && GenClassWizMsgFns() &&
           GenClassWizDispatchSection() && GenClassWizEventSection();
}

int TCppEngine::GenMemberDataDecls(const TMemberItemInfo& info)
{
    for (int i = 0; i < MemberData->GetSize() && !Error(); ++i) {
        TMemberDataRecord& item = MemberData->GetMemberDataRecord(i);
        if (info.IsMatch(item))
            GenDataItem(item, 0, 0, 1);
    }
    return !Error();
}

int TCppEngine::GenMemberFnDecls(const TMemberItemInfo& info)
{
    for (int i = 0; i < Members->GetSize() && !Error(); ++i) {
        TMemberRecord& function = (*Members)[i];
        if (function.Declare() && info.IsMatch(function))
            GenFunction(function, 0, 1);
    }
    return !Error();
}

// The last matching item decides: a public match followed by a private one gives private. With no
// match the access passed in comes back unchanged.
ACCESS TCppEngine::VerifyDataSectionAccess(TMemberItemInfo& info, ACCESS access)
{
    for (int i = 0; i < MemberData->GetSize(); ++i) {
        const TMemberDataRecord& item = MemberData->GetMemberDataRecord(i);
        if (info.IsMatch(item))
            access = item.Access();
    }
    return access;
}

ACCESS TCppEngine::VerifyFnSectionAccess(TMemberItemInfo& info, ACCESS access)
{
    for (int i = 0; i < Members->GetSize(); ++i) {
        const TMemberRecord& function = (*Members)[i];
        if (function.Declare() && info.IsMatch(function))
            access = function.Access();
    }
    return access;
}

bool TCppEngine::HasFunction(const char* name)
{
    for (int i = 0; i < Members->GetSize() && !Error(); ++i) {
        if ((*Members)[i].GetName("NoClass") == name)
            return true;
    }
    return false;
}

// ---- The loops of the file layouts

int TCppEngine::GenGlobalData(int definition)
{
    // GenDataItem itself leaves out items that do not belong in the header or source file being
    // written.
    for (int i = 0; i < GlobalData->GetSize() && !Error(); ++i)
        GenDataItem(GlobalData->GetMemberDataRecord(i), 1, definition, 0);
    return !Error();
}

int TCppEngine::GenStaticMemberDataDefs()
{
    for (int i = 0; i < MemberData->GetSize() && !Error(); ++i) {
        TMemberDataRecord& item = MemberData->GetMemberDataRecord(i);
        // GenDataItem still skips a static member declared constexpr or inline, since that one is
        // defined in the class.
        if (item.Static())
            GenDataItem(item, 0, 1, 0);
    }
    return !Error();
}

int TCppEngine::GenGlobalFunctions(int definition, int statics)
{
    for (int i = 0; i < Members->GetSize() && !Error(); ++i) {
        TMemberRecord& function = (*Members)[i];
        // Comparing both sides with 0 makes any two nonzero values agree. One call covers either
        // the static or the nonstatic functions, so writing both kinds takes two calls.
        if (function.Global() && (function.IsStatic() != 0) == (statics != 0))
            GenFunction(function, definition, 0);
    }
    return !Error();
}

int TCppEngine::GenMemberFunctionDefs(int)
{
    for (int i = 0; i < Members->GetSize() && !Error(); ++i) {
        TMemberRecord& function = (*Members)[i];
        if (!function.Global())
            GenFunction(function, 1, 0);
    }
    return !Error();
}

// Where a marker or a one-line list must end its line, a conditional blank
// line does so only while blank lines are switched on; with them off the
// next item would follow on the marker's line, inside its comment.
void TCppEngine::EndOpenLine()
{
    // At column 0 no line is open, so the blank line is mere spacing and may be left out.
    if (Tabber->GetCol() == 0) {
        GenCondBlankLine();
        return;
    }
    ForceSection();
    EndLine();
}
