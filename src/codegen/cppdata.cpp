// Data items: member data declared in the class body, the definitions of
// static member data in the source, and global data declared in the header
// and defined in the source, with their keywords, the "EXTERN" prefixes, the
// class scope inserted into a static member's definition and the three
// initializers (an initial value in the declaration text, an argument list,
// a braced text block).
//
// Which file receives an item in which pass is the data form table's
// (codegen/cppforms.h). A global whose declaration text holds its initial
// value is written whole in the header, and never in a source file.
#include "codegen/cppengine.h"
#include "codegen/cppforms.h"
#include "kernel/ascii.h"
#include "kernel/status.h"

namespace {

bool BeginsWithExtern(const char* text)
{
    static const char word[] = "extern ";
    return SceAsciiCompareNoCaseN(text, word, sizeof word - 1) == 0;
}

}  // namespace

int TCppEngine::GenDataItem(TMemberDataRecord& item, int global, int definition, int indent)
{
    const TClassRecord cls = ClassRecord();
    const int form = CppForm::DataForm(global, item.Static(), cls.IsTemplate(), definition);
    const String decl = item.GetDecl();
    const int initialValue = decl.Index('=') >= 0;
    const int initializedGlobal = global && !item.Static() && initialValue;
    if (IsHeader() ? !(form & CppForm::Header) : (!(form & CppForm::Source) || initializedGlobal))
        return 1;
    if (!global && cls.IsFunctionGroup())
        return 1;

    const String name = item.GetName();
    StatStatus(static_cast<const char*>(name), 3);
    if (IsCanceled())
        return 0;
    const int classWizardData = IsClassWizClass() && !definition && item.MfcType() != MFCDATA_BASIC;

    ForceSection();
    if (!BeginTag(item.szBuildTag))
        return 0;
    String key(global ? "g" : "=");
    key << static_cast<unsigned long>(item.iid);
    if (!classWizardData && !GenItemComment(key, name, Switch(CMT_DATA_DESCRIPTIONS), item.iidComment, indent))
        return 0;

    GenIndent(indent);
    std::ostream& out = OutputFile.out;
    if ((form & CppForm::Extern) && !initializedGlobal && !BeginsWithExtern(decl))
        out << (item.ExternC() ? "EXTERN_C " : "EXTERN ");
    if (form & CppForm::Static)
        out << "static ";
    if (form & CppForm::Scope) {
        String before, declared, after;
        item.SplitDataDecl(before, declared, after);
        const String scope = ScopePrefix();
        if (Error())
            return 0;
        out << before << scope << declared << after;
    } else if (!definition && item.Static() && initialValue) {
        // The initial value goes only into the definition.
        String cut(static_cast<const char*>(decl), static_cast<unsigned>(decl.Index('=')));
        cut.Trim(TrimBoth, 0);
        out << cut;
    } else {
        out << decl;
    }

    enum { None, Block, Arguments } initializer = None;
    if (form & CppForm::Initializer) {
        const int kinds = initialValue + (item.iidExtra != 0) + (item.iidParmList != 0);
        if (kinds > 1 && !Warn(ESP_MULTIPLE_INITIALIZATIONS, decl, cls.QualifiedName()))
            return 0;
        if (initialValue)
            initializer = None;
        else if (item.iidParmList != 0)
            initializer = Arguments;
        else if (item.iidExtra != 0)
            initializer = Block;
    }
    switch (initializer) {
    case Block:
        out << " =";
        GenLineComment(item.szLineComment);
        GenBeginBlock();
        if (!GenTextBlock(item.iidExtra, 1))
            return 0;
        GenEndBlock(1);
        break;
    case Arguments:
        if (!GenParmList("(", item.iidParmList, indent + 1, 1, ");", item.szLineComment, 0, 0, 1))
            return 0;
        break;
    default:
        out << ';';
        GenLineComment(item.szLineComment);
        break;
    }
    EndTag(item.szBuildTag);
    return !Error();
}
