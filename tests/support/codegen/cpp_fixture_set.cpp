/*
 * Builds class records in memory, one function for each class, and MakeSet puts them together in a
 * fixed order. Each function fills a TClassBuilder, storing texts and lists through it and linking
 * them into the records by the ids it hands back. The suffix goes into the class names and also
 * into the base names, includes and parameter types that refer to them, so the classes of one set
 * fit only each other.
 */
#include "support/codegen/cpp_fixture_set.h"

namespace cppfixture {

namespace {

const char* const kTrace = "0ZRVN_TRACE";

// Answers a reference into the builder, which the caller uses to set the remaining fields. The
// callers finish one record before they add the next function, so no reference is used after a
// further one is added. A null `code` leaves iidCode untouched, as for the pure virtual Area.
TMemberRecord& Member(TClassBuilder& b, const char* name, const char* type, ACCESS access, const char* code)
{
    TMemberRecord& fn = b.Function(name, type);
    fn.Access(access);
    if (code != nullptr)
        fn.iidCode = b.Text(code);
    return fn;
}

// Stores the strings as a parameter list of their own and answers its id, which a row then carries
// as its arguments. Args(b, {"id"}) on the row "m_id" thus describes the initializer m_id(id).
ULONG32 Args(TClassBuilder& b, std::initializer_list<const char*> args)
{
    std::vector<TRow> rows;
    for (const char* a : args)
        rows.emplace_back(a);
    return b.List(DAT_PARAMETER, rows);
}

TClassBuilder ShapeBase(ULONG32 cid, const std::string& s)
{
    const std::string name = "TShapeBase" + s;
    TClassBuilder b(cid, name.c_str());
    b.Class().iidDescription = b.Text("The base of every shape.\n");
    // In a data row the $ stands directly before the member's name, even where an array bound
    // follows it, as in "T $m_items[N]" of Stack.
    b.Class().iidMemberDataList = b.List(
        DAT_MEMBERDATA, {TRow("int $s_count = 0").Public().Static(), TRow("int $m_id").Protected().Args(Args(b, {"0"})),
                            TRow("double $m_scale").Private().Args(Args(b, {"1.0"})).LineComment("drawing scale"),
                            TRow("int $m_trace").Private().Tag(kTrace).Args(Args(b, {"0"}))});

    TMemberRecord& ctor = Member(b, "*", nullptr, ACCESS_PUBLIC, nullptr);
    ctor.Explicit(1);
    ctor.iidParmList = b.List(DAT_PARAMETER, {TRow("int id")});
    // m_id already carries 0 in its data row; this constructor names it again with its parameter,
    // so the two values differ and a test can tell which one was written.
    ctor.iidInitializerOverrideList = b.List(DAT_BASECLASS, {TRow("m_id").Args(Args(b, {"id"}))});
    Member(b, "~", nullptr, ACCESS_PUBLIC, nullptr).Virtual();
    TMemberRecord& area = Member(b, "Area", "double", ACCESS_PUBLIC, nullptr);
    area.PureVirtual();
    area.Const(1);
    area.iidComment = b.Text("The shape's area.\n");
    Member(b, "Name", "const char*", ACCESS_PUBLIC, "return \"shape\";\n").Const(1);
    // The empty exception list is written as one row, "*none", and not as a list without rows.
    Member(b, "Reset", "void", ACCESS_PUBLIC, "m_scale = 1.0;\n").iidExceptionList =
        b.List(DAT_PARAMETER, {TRow("*none")});
    TMemberRecord& equal = Member(b, "operator==", "bool", ACCESS_PUBLIC, "return m_id == other.m_id;\n");
    equal.Const(1);
    // The parameter type must carry the suffix as well: with suffix "7" it is "const TShapeBase7&
    // other". The temporary string lives until the end of the whole statement, so it is still
    // valid while List runs.
    equal.iidParmList = b.List(DAT_PARAMETER, {TRow(("const " + name + "& other").c_str())});
    Member(b, "Touch", "void", ACCESS_PROTECTED, "++m_id;\n").Inline(1);
    // m_trace has the same tag as this function, and the body guards its use with #if as well, so
    // the body never names the member where ZRVN_TRACE is zero or undefined.
    Member(b, "Trace", "void", ACCESS_PRIVATE, "#if ZRVN_TRACE\n++m_trace;\n#endif\n").BuildTag(kTrace);
    return b;
}

TClassBuilder Circle(ULONG32 cid, const std::string& s)
{
    const std::string base = "TShapeBase" + s;
    TClassBuilder b(cid, ("TCircle" + s).c_str());
    // This must be the file name under which the base's header is generated, so both classes need
    // the same suffix.
    b.Class().iidHeaderIncludesList = b.List(DAT_INCLUDEFILE, {TRow((base + ".h").c_str())});
    b.Class().iidBaseList = b.List(DAT_BASECLASS, {TRow(base.c_str()).Public()});
    b.Class().iidMemberDataList = b.List(DAT_MEMBERDATA, {TRow("double $m_radius").Private()});
    TMemberRecord& ctor = Member(b, "*", nullptr, ACCESS_PUBLIC, nullptr);
    ctor.iidParmList = b.List(DAT_PARAMETER, {TRow("int id"), TRow("double radius = 1.0")});
    // The base class and the data member share one list; the base comes first, which is also the
    // order in which C++ initializes them.
    ctor.iidInitializerOverrideList =
        b.List(DAT_BASECLASS, {TRow(base.c_str()).Args(Args(b, {"id"})), TRow("m_radius").Args(Args(b, {"radius"}))});
    Member(b, "~", nullptr, ACCESS_PUBLIC, nullptr).Virtual();
    TMemberRecord& area = Member(b, "Area", "double", ACCESS_PUBLIC, "return m_radius * m_radius * 3.0;\n");
    area.Virtual();
    // The signature has to match the base's const Area; without const it would be another
    // function, and TCircle would stay abstract.
    area.Const(1);
    return b;
}

TClassBuilder Point(ULONG32 cid, const std::string& s)
{
    TClassBuilder b(cid, ("TPoint" + s).c_str());
    b.Class().ClassType(CLASSTYPE_STRUCT);
    // ShapeUtils reads x and y directly in Distance, so both must stay public.
    b.Class().iidMemberDataList =
        b.List(DAT_MEMBERDATA, {TRow("int $x").Public().LineComment("across"), TRow("int $y").Public()});
    TMemberRecord& length = Member(b, "Length2", "int", ACCESS_PUBLIC, "return x * x + y * y;\n");
    length.Const(1);
    length.Inline(1);
    return b;
}

TClassBuilder Value(ULONG32 cid, const std::string& s)
{
    TClassBuilder b(cid, ("TValue" + s).c_str());
    b.Class().ClassType(CLASSTYPE_UNION);
    b.Class().iidMemberDataList = b.List(DAT_MEMBERDATA, {TRow("int $i").Public(), TRow("float $f").Public()});
    return b;
}

// m_top is the index of the next free slot. After pushing 5 and 6 it is 2; Pop then lowers it to 1
// and returns m_items[1], which is 6. Pop changes m_top and so is not const, unlike Size and
// operator[].
TClassBuilder Stack(ULONG32 cid, const std::string& s)
{
    TClassBuilder b(cid, ("TStack" + s).c_str());
    b.Class().iidTemplateParmList = b.List(DAT_PARAMETER, {TRow("class T"), TRow("int N = 8")});
    b.Class().iidMemberDataList =
        b.List(DAT_MEMBERDATA, {TRow("int $s_made").Public().Static(), TRow("T $m_items[N]").Private(),
                                   TRow("int $m_top").Private().Args(Args(b, {"0"}))});
    // The constructor record brings no initializer list, so the starting 0 of m_top is stated only
    // in its data row.
    Member(b, "*", nullptr, ACCESS_PUBLIC, nullptr);
    Member(b, "Push", "void", ACCESS_PUBLIC, "m_items[m_top++] = item;\n").iidParmList =
        b.List(DAT_PARAMETER, {TRow("const T& item")});
    Member(b, "Pop", "T", ACCESS_PUBLIC, "return m_items[--m_top];\n");
    TMemberRecord& size = Member(b, "Size", "int", ACCESS_PUBLIC, "return m_top;\n");
    size.Const(1);
    size.Inline(1);
    TMemberRecord& at = Member(b, "operator[]", "const T&", ACCESS_PUBLIC, "return m_items[i];\n");
    at.Const(1);
    at.iidParmList = b.List(DAT_PARAMETER, {TRow("int i")});
    return b;
}

TClassBuilder Utils(ULONG32 cid, const std::string& s)
{
    const std::string point = "TPoint" + s;
    TClassBuilder b(cid, ("ShapeUtils" + s).c_str());
    b.Class().ClassType(CLASSTYPE_FNGROUP);
    b.Class().iidHeaderIncludesList = b.List(DAT_INCLUDEFILE, {TRow((point + ".h").c_str())});
    b.Class().iidGlobalDataList =
        b.List(DAT_MEMBERDATA, {TRow("int $g_shapes"), TRow("const int $g_limit = 64"), TRow("int $s_calls").Static(),
                                   TRow("long $g_traced").Tag(kTrace)});
    TMemberRecord& distance = b.Global("Distance", "double");
    distance.iidParmList =
        b.List(DAT_PARAMETER, {TRow(("const " + point + "& a").c_str()), TRow(("const " + point + "& b").c_str())});
    // Helper squares its argument and counts the call, so points (0,0) and (3,4) give 9 + 16 = 25
    // and raise s_calls by 2.
    distance.iidCode = b.Text("return Helper(a.x - b.x) + Helper(a.y - b.y);\n");
    TMemberRecord& clamp = b.Global("Clamp", "int");
    clamp.Inline(1);
    clamp.iidParmList = b.List(DAT_PARAMETER, {TRow("int v")});
    clamp.iidCode = b.Text("return v < 0 ? 0 : v;\n");
    TMemberRecord& helper = b.Global("Helper", "double");
    helper.Static();
    helper.iidParmList = b.List(DAT_PARAMETER, {TRow("double d")});
    helper.iidCode = b.Text("++s_calls;\nreturn d * d;\n");
    TMemberRecord& report = b.Global("Report", "void");
    report.ExternC(1);
    report.iidCode = b.Text("++g_shapes;\n");
    return b;
}

}  // namespace

// Bases and used types come before the classes that need them: TShapeBase before TCircle, TPoint
// before ShapeUtils. The ids are consecutive, so a set starting at 10 takes 10 to 15 and the next
// may start at 16. A class added here must also be counted in kClasses.
std::vector<TClassBuilder> MakeSet(ULONG32 firstCid, const std::string& suffix)
{
    std::vector<TClassBuilder> set;
    set.push_back(ShapeBase(firstCid, suffix));
    set.push_back(Circle(firstCid + 1, suffix));
    set.push_back(Point(firstCid + 2, suffix));
    set.push_back(Value(firstCid + 3, suffix));
    set.push_back(Stack(firstCid + 4, suffix));
    set.push_back(Utils(firstCid + 5, suffix));
    return set;
}

}  // namespace cppfixture
