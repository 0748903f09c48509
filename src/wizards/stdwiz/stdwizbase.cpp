// The shared bases of the standard wizards: icons by category, the sheet's
// pictures and gradient, and the Finish page's summary.
#include "wizards/stdwiz/stdwizbase.h"

#include <cstring>
#include <sstream>

#include "kernel/addin_iface.h"
#include "wizards/gradientprogress.h"
#include "wizards/stdwiz/stdwizres.h"

CStdWizardBase::CStdWizardBase(CZrvnStdAddIn* addIn, const char* category, const char* name, const char* description,
    const char* dxTemplate, unsigned largeIconId, unsigned smallIconId, HBITMAP splash)
    : CZrvnStdWizard(addIn, category, name, description, dxTemplate, nullptr, nullptr, splash),
      categoryName(category != nullptr ? category : "")
{
    SetImageIcon(LoadIcon(largeIconId), 1);
    SetImageIcon(LoadIcon(smallIconId), 0);
}

HICON CStdWizardBase::GetImageIcon(int large)
{
    HICON icon = CZrvnStdWizard::GetImageIcon(large);
    if (icon != nullptr)
        return icon;
    icon = LoadIcon(CategoryIconId());
    SetImageIcon(icon, 1);
    return icon;
}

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

// ---- Sheet and pages

CStdWizardSheet::CStdWizardSheet(CZWizControlContext* controls, unsigned picture1, unsigned picture2)
    : CZWizPropertySheet(controls, ""), pictures{IDB_STDWIZ_BANNER, picture1, picture2}
{}

void CStdWizardSheet::CreateProgressCtrl()
{
    CZWizPropertySheet::CreateProgressCtrl();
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
    CStdWizardSheet sheet(controls, picture1, picture2);
    if (addPages)
        addPages(sheet);
    sheet.RegisterPage(new CStdFinishPage(&sheet));
    return static_cast<int>(sheet.DoModal());
}
