// Where the body of the generated files plugs into the layouts: the class
// declaration, the function and data item writers with the loops that the
// layouts call in their sections, and the MFC, ClassWizard and OWL blocks.
//
// The layouts (cppengine.cpp) announce each section with its title and then
// call the operation here; an operation that writes nothing leaves no trace
// of its section. Every writer goes through the primitives of cppoutput.cpp,
// brackets a tagged item with `BeginTag`/`EndTag` of its tag field, and
// answers 0 with the engine's status on failure.
//
// The class declaration is written in the form of a class without bases and
// members; the functions, the data items and the MFC, ClassWizard and OWL
// blocks write nothing yet: their generators fill these operations in.
#include "codegen/cppengine.h"

int TCppEngine::GenClassDef()
{
    const TClassRecord& cls = ClassRecord();
    if (cls.IsFunctionGroup())
        return 1;
    GenDirective("Class", 0);
    String modifier(
        cls.szModifier[0] != '\0' ? cls.szModifier : static_cast<const char*>(Options->DefaultClassModifier));
    modifier.Trim(TrimBoth, ' ');
    SyncOut() << cls.ClassTypeKey() << ' ';
    if (!modifier.IsNull())
        OutputFile.out << modifier << ' ';
    OutputFile.out << cls.ClassName();
    EndLine();
    GenBeginBlock();
    return GenEndBlock(1);
}

int TCppEngine::GenDataItem(TMemberDataRecord&, int, int, int)
{
    return !Error();
}

int TCppEngine::GenFunction(TMemberRecord&, int, int)
{
    return !Error();
}

int TCppEngine::GenGlobalData(int definition)
{
    for (int i = 0; i < GlobalData->GetSize() && !Error(); ++i)
        GenDataItem(GlobalData->GetMemberDataRecord(i), 1, definition, 0);
    return !Error();
}

int TCppEngine::GenStaticMemberDataDefs()
{
    for (int i = 0; i < MemberData->GetSize() && !Error(); ++i) {
        TMemberDataRecord& item = MemberData->GetMemberDataRecord(i);
        if (item.Static())
            GenDataItem(item, 0, 1, 0);
    }
    return !Error();
}

int TCppEngine::GenGlobalFunctions(int definition, int statics)
{
    for (int i = 0; i < Members->GetSize() && !Error(); ++i) {
        TMemberRecord& function = (*Members)[i];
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

int TCppEngine::GenMfcImplementations()
{
    return !Error();
}

int TCppEngine::GenOwlImplementations()
{
    return !Error();
}

int TCppEngine::GenClassWizInsertMarker()
{
    return !Error();
}
