// The shared bases of the standard wizards: icons by category, the sheet's
// pictures and gradient, and the Finish page's summary.
#include "wizards/stdwiz/stdwizbase.h"

#include <cstring>
#include <sstream>
#include <string_view>
#include <vector>

#include "kernel/addin_iface.h"
#include "platform/ascii.h"
#include "ui/msgbox.h"
#include "wizards/gradientprogress.h"
#include "wizards/stdwiz/stdwizres.h"

// A null category becomes an empty string, because building a `std::string` from a null pointer is
// undefined. An empty name matches no category, so the base then offers no category icon.
CStdWizardBase::CStdWizardBase(CZrvnStdAddIn* addIn, const char* category, const char* name, const char* description,
    const char* dxTemplate, unsigned largeIconId, unsigned smallIconId, HBITMAP splash)
    : CZrvnStdWizard(addIn, category, name, description, dxTemplate, nullptr, nullptr, splash),
      categoryName(category != nullptr ? category : "")
{
    // Slot 1 holds the large icon and slot 0 the small one, the same numbers that `GetImageIcon`
    // takes.
    SetImageIcon(LoadIcon(largeIconId), 1);
    SetImageIcon(LoadIcon(smallIconId), 0);
}

HICON CStdWizardBase::GetImageIcon(int large)
{
    HICON icon = CZrvnStdWizard::GetImageIcon(large);
    if (icon != nullptr)
        return icon;
    // The category icon is looked up on demand and not in the constructor: a virtual call from
    // there would not reach an override such as the one of Empty Class.
    icon = LoadIcon(CategoryIconId());
    SetImageIcon(icon, 1);
    return icon;
}

// The comparison is by content, since `categoryName` is a string of its own, so a category passed
// from another buffer matches too.
unsigned CStdWizardBase::CategoryIconId() const
{
    if (categoryName == kStdWizObjects)
        return IDI_STDWIZ_OBJECTS;
    if (categoryName == kStdWizMembers)
        return IDI_STDWIZ_MEMBERS;
    if (categoryName == kStdWizPatterns)
        return IDI_STDWIZ_PATTERNS;
    return 0;
}

void CStdWizardBase::GetTypeInfo(const TYPEINFO*& table, int& count)
{
    // The caller receives a pointer into the wizard's own table, not a copy. Without a call to
    // `SetTables` the count is 0 and the pointer must not be read.
    table = types.data();
    count = static_cast<int>(types.size());
}

void CStdWizardBase::GetVarInfo(const VARINFO*& table, int& count)
{
    table = vars.data();
    count = static_cast<int>(vars.size());
}

int CStdMemberWizardBase::CanRun(CZrvnAddInContext* context)
{
    return context != nullptr ? context->CanUpdateClass() : 0;
}

int CStdMemberWizardBase::Run(CZrvnAddInContext* context)
{
    // The check is repeated here, so a call that did not ask `CanRun` first, or one with a null
    // context, ends as cancelled before the context is used.
    if (!CanRun(context))
        return IDCANCEL;
    std::string className;
    std::string members;
    const char* missing = nullptr;
    // An empty class name counts as missing, but an empty member list does not: a class without
    // data members is valid, and only a failed lookup ends the run.
    if (!context->LookupValue("ClassName", className) || className.empty())
        missing = "ClassName";
    else if (!context->LookupValue("ClassDataMembers", members))
        missing = "ClassDataMembers";
    if (missing != nullptr) {
        const std::string text = std::string("This wizard adds to the open class, but the program it runs in does not "
                                             "describe that class (no ") +
                                 missing + ").\n\nThe wizard ends without changing the class.";
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONWARNING);
        return IDCANCEL;
    }
    // A host that does not give the members' types has every member copied
    // by assignment.
    std::string types;
    if (!context->LookupValue("ClassDataTypes", types))
        types.clear();
    // The bodies must be in the dictionary before the base run, because the Finish page generates
    // the template from inside the sheet.
    StdWizAddMemberCode(context, members, types);
    return CStdWizardBase::Run(context);
}

namespace {

// Strips carriage returns and trailing blanks and drops lines that are then empty, so "m_a
// \r\n\r\nm_b" gives m_a and m_b. Leading blanks are kept.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// The members in order, the first that differs decides: `before(a, b)`
// writes the test that the object comes first.
std::string OrderBody(const std::vector<std::string>& members, bool less)
{
    // Two objects without members are equal, so neither comes first. The early return also
    // protects `members.back()` below, which is undefined on an empty list.
    if (members.empty())
        return " (void)other;\n return false;";
    // Both operators are written with `<` alone, so a member type needs no `>`. For operator< the
    // unswapped test is "x < other.x"; for operator> it is "other.x < x", and `swap` turns either
    // round.
    auto before = [less](const std::string& member, bool swap) {
        const std::string mine = member;
        const std::string theirs = "other." + member;
        return less != swap ? mine + " < " + theirs : theirs + " < " + mine;
    };
    std::string body;
    // The last member is left to the return statement. For x and y, operator< tests "x < other.x"
    // for true, then "other.x < x" for false, and returns "y < other.y". Writing the bound as `i +
    // 1` avoids subtracting from an unsigned size.
    for (std::size_t i = 0; i + 1 < members.size(); ++i) {
        body += " if (" + before(members[i], false) + ")\n     return true;\n";
        body += " if (" + before(members[i], true) + ")\n     return false;\n";
    }
    body += " return " + before(members.back(), false) + ";";
    return body;
}

// The type that a member of `type` owns through a std::unique_ptr, or "":
// such a member cannot be copied, and a copy of its object owns a copy of
// the owned object. A pointer with a deleter of its own is not taken apart.
std::string OwnedType(const std::string& type)
{
    static const std::string kUnique = "std::unique_ptr<";
    const std::string_view text = SceAsciiTrimBlanks(type);
    // The prefix test comes first, so an empty type returns before `back()` is called on it.
    if (text.substr(0, kUnique.size()) != kUnique || text.back() != '>')
        return "";
    // For "std::unique_ptr<Engine>", 23 characters less the prefix of 16 and the closing bracket
    // leave the 6 of Engine.
    const std::string_view owned = SceAsciiTrimBlanks(text.substr(kUnique.size(), text.size() - kUnique.size() - 1));
    int depth = 0;
    for (char c : owned) {
        depth += c == '<' || c == '(' ? 1 : c == '>' || c == ')' ? -1 : 0;
        // Only a comma outside nested brackets separates a deleter: "std::map<int, Foo>" passes as
        // one type, while "Foo, Del" gives "" and so a plain assignment.
        if (c == ',' && depth == 0)
            return "";
    }
    return std::string(owned);
}

// The statement that copies `member` (of `type`) from `other`.
std::string CopyStatement(const std::string& member, const std::string& type)
{
    const std::string owned = OwnedType(type);
    if (owned.empty())
        return member + " = other." + member + ";";
    // The generated code tests the other pointer before it dereferences it. The owned type must be
    // copy constructible for that code to compile.
    return member + " = other." + member + " ? std::make_unique<" + owned + ">(*other." + member + ") : nullptr;";
}

}  // namespace

void StdWizAddMemberCode(CZrvnAddInContext* context, const std::string& memberText, const std::string& typeText)
{
    const std::vector<std::string> members = Lines(memberText);
    std::vector<std::string> types;
    std::istringstream typeLines(typeText);
    for (std::string line; std::getline(typeLines, line);)
        types.push_back(line);
    // Pads missing types with empty strings, so `types[i]` is valid for each member; an empty type
    // yields a plain assignment.
    types.resize(members.size());
    std::string equals;
    std::string copy;
    std::string assign;
    // For a and b, equality becomes "return a == other.a && b == other.b" over two lines; its
    // semicolon follows after the loop.
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::string& member = members[i];
        equals += (i == 0 ? " return " : "\n     && ") + member + " == other." + member;
        copy += (i == 0 ? " " : "\n ") + CopyStatement(member, types[i]);
        assign += " " + CopyStatement(member, types[i]) + "\n";
    }
    if (members.empty()) {
        equals = " (void)other;\n return true;";
        copy = " (void)other;";
        assign = " (void)other;\n";
    } else {
        equals += ";";
    }
    // Added for both cases, so operator= returns its object even without members.
    assign += " return *this;";
    context->AddLiteral("EqualsBody", equals.c_str());
    context->AddLiteral("LessBody", OrderBody(members, true).c_str());
    context->AddLiteral("GreaterBody", OrderBody(members, false).c_str());
    context->AddLiteral("CopyBody", copy.c_str());
    context->AddLiteral("AssignBody", assign.c_str());
    context->AddLiteral("MemberCount", std::to_string(members.size()).c_str());
}

// ---- Sheet and pages

CStdWizardSheet::CStdWizardSheet(CZWizControlContext* controls, unsigned picture1, unsigned picture2)
    : CZWizPropertySheet(controls, ""), pictures{IDB_STDWIZ_BANNER, picture1, picture2}
{}

void CStdWizardSheet::CreateProgressCtrl()
{
    CZWizPropertySheet::CreateProgressCtrl();
    // The base call above has to come first, as it makes the bar; a sheet without one is left as
    // it is.
    if (CGradientProgressCtrl* bar = GetProgressCtrl()) {
        bar->SetStartColor(RGB(115, 165, 214));
        bar->SetEndColor(RGB(255, 99, 156));
    }
}

unsigned CStdWizardSheet::GetBitmapId(int index) const
{
    return index >= 0 && index < 3 ? pictures[index] : 0;
}

int CStdWizardPage::SetBitmaps()
{
    for (int i = 0; i < 3; ++i)
        SetBitmap(static_cast<int>(StdSheet()->GetBitmapId(i)));
    return 1;
}

int CStdFinishPage::SetBitmaps()
{
    SetBitmap(IDB_STDWIZ_FINISH);
    return 1;
}

BOOL CStdFinishPage::OnSetActive()
{
    std::string shown;
    CZWizControlContext::FmtTextForEditCtrl(MakeSummary(Controls()), shown);
    SetDlgItemText(IDC_STDWIZ_SUMMARY, shown.c_str());
    return CStdWizardPage::OnSetActive();
}

std::string CStdFinishPage::MakeSummary(CZWizControlContext* controls)
{
    CZrvnAddInContext* host = controls->GetAddInContext();
    CZrvnWizard* wizard = controls->GetWizard();
    if (host == nullptr || wizard == nullptr)
        return {};
    // The template writes its summary only while this flag is "1". It is set back right after
    // generation, so that a later run of the template does not produce the summary instead of the
    // code.
    controls->SetVarValue("fSummary", "1", 1);
    std::ostringstream out;
    host->Generate(wizard->GetDXTemplate(), out);
    controls->SetVarValue("fSummary", "0", 1);
    std::string text = out.str();
    if (text.size() > kStdWizSummarySize)
        text.resize(kStdWizSummarySize);
    return text;
}

int RunStdWizardSheet(CZWizControlContext* controls, unsigned picture1, unsigned picture2,
    const std::function<void(CStdWizardSheet&)>& addPages)
{
    // The sheet is a local, and `DoModal` returns only once it is closed, so the pages may hold
    // its address while it runs. An empty `addPages` is skipped, as calling it would throw.
    CStdWizardSheet sheet(controls, picture1, picture2);
    if (addPages)
        addPages(sheet);
    // Registered after the wizard's own pages, which makes it the last one.
    sheet.RegisterPage(new CStdFinishPage(&sheet));
    return static_cast<int>(sheet.DoModal());
}
