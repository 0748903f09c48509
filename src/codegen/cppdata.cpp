#include "codegen/cppdata.h"

#include <cstring>

#include "codegen/cppforms.h"
#include "kernel/ascii.h"
#include "kernel/status.h"
#include "model/declnorm.h"

namespace {

bool BeginsWithExtern(const char* text)
{
    static const char word[] = "extern ";
    return SceAsciiCompareNoCaseN(text, word, sizeof word - 1) == 0;
}

// Whether the declaration holds `word` as a word of its own.
bool HasWord(const char* text, const char* word)
{
    const std::size_t n = std::strlen(word);
    for (const char* p = std::strstr(text, word); p != nullptr; p = std::strstr(p + 1, word)) {
        const bool starts = p == text || !SceAsciiIsIdentChar(static_cast<unsigned char>(p[-1]));
        if (starts && !SceAsciiIsIdentChar(static_cast<unsigned char>(p[n])))
            return true;
    }
    return false;
}

// A static member that is defined where it is declared, with its
// initializer: "static constexpr int kSize = 8", "static inline int count =
// 0". It keeps the initializer in the class and gets no definition outside.
bool DefinedInClass(const TMemberDataRecord& item, int global, const char* decl)
{
    return !global && item.Static() && (HasWord(decl, "constexpr") || HasWord(decl, "inline"));
}

enum class DataInitializer { None, Block, Arguments };

// The initializer a data item is written with: an initial value in its
// declaration text wins over its argument list, which wins over its text
// block; none where the form takes no initializer.
DataInitializer ChooseInitializer(const TMemberDataRecord& item, int form, int initialValue)
{
    if (!(form & CppForm::Initializer) || initialValue)
        return DataInitializer::None;
    if (item.iidParmList != 0)
        return DataInitializer::Arguments;
    if (item.iidExtra != 0)
        return DataInitializer::Block;
    return DataInitializer::None;
}

}  // namespace

int TCppEngine::GenDataItem(TMemberDataRecord& item, int global, int definition, int indent)
{
    const TClassRecord cls = ClassRecord();
    const int form = CppForm::DataForm(global, item.Static(), cls.IsTemplate(), definition);
    const String decl = item.GetDecl();
    const int initialValue = GetInitializerIndex(decl) >= 0;
    const int initializedGlobal = global && !item.Static() && initialValue;
    if (IsHeader() ? !(form & CppForm::Header) : (!(form & CppForm::Source) || initializedGlobal))
        return 1;
    if (!global && cls.IsFunctionGroup())
        return 1;
    if (definition && DefinedInClass(item, global, decl))
        return 1;

    const String name = item.GetName();
    StatStatus(static_cast<const char*>(name), 3);
    if (IsCanceled())
        return 0;
    // Only a static member is defined outside its class: the static
    // initializer of any other would be dropped without a word. (Its
    // initializer parameters are not lost: the constructors take them.)
    if (!global && !definition && !item.Static() && item.iidExtra != 0 &&
        !Warn(ESP_INITIALIZER_OF_NON_STATIC, decl, cls.QualifiedName()))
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
    if (!GenDataDeclaration(item, form, definition, decl, initializedGlobal))
        return 0;
    if (!GenDataInitializer(item, cls, form, decl, indent))
        return 0;
    EndTag(item.szBuildTag);
    return !Error();
}

int TCppEngine::GenDataDeclaration(
    const TMemberDataRecord& item, int form, int definition, const String& decl, int initializedGlobal)
{
    const int initialValue = GetInitializerIndex(decl) >= 0;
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
    } else if (!definition && item.Static() && initialValue && !DefinedInClass(item, 0, decl)) {
        // The initial value goes only into the definition.
        String cut(static_cast<const char*>(decl), static_cast<unsigned>(GetInitializerIndex(decl)));
        cut.Trim(TrimBoth, 0);
        out << cut;
    } else {
        out << decl;
    }
    return 1;
}

int TCppEngine::GenDataInitializer(
    const TMemberDataRecord& item, const TClassRecord& cls, int form, const String& decl, int indent)
{
    const int initialValue = GetInitializerIndex(decl) >= 0;
    if (form & CppForm::Initializer) {
        const int kinds = initialValue + (item.iidExtra != 0) + (item.iidParmList != 0);
        if (kinds > 1 && !Warn(ESP_MULTIPLE_INITIALIZATIONS, decl, cls.QualifiedName()))
            return 0;
    }
    std::ostream& out = OutputFile.out;
    switch (ChooseInitializer(item, form, initialValue)) {
    case DataInitializer::Block:
        out << " =";
        GenLineComment(item.szLineComment);
        GenBeginBlock();
        if (!GenTextBlock(item.iidExtra, 1))
            return 0;
        GenEndBlock(1);
        break;
    case DataInitializer::Arguments:
        if (!GenParmList("(", item.iidParmList, indent + 1, 1, ");", item.szLineComment, 0, 0, 1))
            return 0;
        break;
    default:
        out << ';';
        GenLineComment(item.szLineComment);
        break;
    }
    return 1;
}
