// The bases that the twelve wizards of the standard module share: the
// wizard (`CStdWizardBase`), its sheet (`CStdWizardSheet`) with the column
// of three pictures and the module's gradient, the page base
// (`CStdWizardPage`) that shows those pictures, and the Finish page that
// every sheet ends with.
//
// A wizard declares its own types and variables as tables (`SetTables`) and
// builds its sheet in `DoWizardSheet`; the foundation library runs the sheet
// with the module's resources current and keeps the answers between runs.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "wizards/stdaddin.h"
#include "wizards/wizsheet.h"

// The category names of the gallery.
inline constexpr const char* kStdWizObjects = "Objects";
inline constexpr const char* kStdWizMembers = "Members";
inline constexpr const char* kStdWizPatterns = "Patterns";

// The size of the Finish page's summary, in characters.
inline constexpr std::size_t kStdWizSummarySize = 16384;

class CStdWizardBase : public CZrvnStdWizard {
public:
    // The icon ids become icon index handles of the module (0: none).
    CStdWizardBase(CZrvnStdAddIn* addIn, const char* category, const char* name, const char* description,
        const char* dxTemplate, unsigned largeIconId = 0, unsigned smallIconId = 0, HBITMAP splash = nullptr);

    // Without an icon of that size, the category's icon (Objects 143,
    // Members 135, Patterns 144), kept as the large icon.
    HICON GetImageIcon(int large) override;

protected:
    // The icon of the category, or 0.
    virtual unsigned CategoryIconId() const;
    void SetTables(std::span<const TYPEINFO> ownTypes, std::span<const VARINFO> ownVars)
    {
        types = ownTypes;
        vars = ownVars;
    }
    void GetTypeInfo(const TYPEINFO*& table, int& count) override;
    void GetVarInfo(const VARINFO*& table, int& count) override;

private:
    std::string categoryName;
    std::span<const TYPEINFO> types;
    std::span<const VARINFO> vars;
};

// A wizard that answers the host's `CanUpdateClass`: it adds members to the
// open class. It runs only when the host describes that class in
// `ClassName` and `ClassDataMembers`; otherwise it says so and ends (2)
// without a sheet, so that no template writes a class it does not know.
// Before the sheet it puts the bodies over the class's data members into the
// host's dictionary (`StdWizAddMemberCode`).
class CStdMemberWizardBase : public CStdWizardBase {
public:
    using CStdWizardBase::CStdWizardBase;
    int CanRun(CZrvnAddInContext* context) override;
    int Run(CZrvnAddInContext* context) override;
};

// The bodies that the comparison and concrete templates write, over the data
// members named in `members` (one per line), added to the host's
// dictionary: `EqualsBody` (operator==: every member equal), `LessBody` and
// `GreaterBody` (operator< and operator>: the members in order, the first
// that differs decides), `CopyBody` (the copy constructor: every member
// copied), `AssignBody` (operator=: every member assigned, then *this), and
// `MemberCount`. Each body is lines of DX code text, each line begun with a
// blank. A class without data members compares equal to every other and
// copies nothing. `types` holds the members' types line for line (it may be
// shorter): a member held in a std::unique_ptr is copied as a new object
// made from the other's, or as null.
void StdWizAddMemberCode(CZrvnAddInContext* context, const std::string& members, const std::string& types);

class CStdWizardSheet : public CZWizPropertySheet {
public:
    // Pictures 1 and 2 of the column (0: none); picture 0 is the module's
    // banner.
    CStdWizardSheet(CZWizControlContext* controls, unsigned picture1, unsigned picture2);

    void CreateProgressCtrl() override;
    // The picture id at 0..2, else 0.
    virtual unsigned GetBitmapId(int index) const;

    using CZWizPropertySheet::RegisterPage;

private:
    unsigned pictures[3];
};

class CStdWizardPage : public CZWizPropertyPage {
public:
    CStdWizardPage(CStdWizardSheet* sheet, UINT templateId) : CZWizPropertyPage(sheet, templateId) {}
    // The sheet's pictures 0, 1 and 2, in this order.
    int SetBitmaps() override;

protected:
    CStdWizardSheet* StdSheet() const { return static_cast<CStdWizardSheet*>(GetPropertySheet()); }
    CZWizControlContext* Controls() const { return GetControlContext(); }
};

// The last page of every sheet: the summary that the wizard's template
// writes while `fSummary` is "1", made afresh each time the page is shown.
class CStdFinishPage : public CStdWizardPage {
public:
    explicit CStdFinishPage(CStdWizardSheet* sheet) : CStdWizardPage(sheet, 104) {}
    int SetBitmaps() override;
    BOOL OnSetActive() override;

    // The summary of the wizard's template over the current answers, cut
    // to kStdWizSummarySize characters; `fSummary` is "0" afterwards.
    static std::string MakeSummary(CZWizControlContext* controls);
};

// The run of a standard sheet over `controls` with its two pictures: the
// wizard's own pages (registered by `addPages`, may be empty), then the
// Finish page; answers the sheet's `DoModal`.
int RunStdWizardSheet(CZWizControlContext* controls, unsigned picture1, unsigned picture2,
    const std::function<void(CStdWizardSheet&)>& addPages);

// The flags of the variable tables, as the tables read best.
inline constexpr int kVarP = ZWIZ_VAR_PERSISTENT;
inline constexpr int kVarF = ZWIZ_VAR_FORMULA;
inline constexpr int kVarPC = ZWIZ_VAR_PERSISTENT | ZWIZ_VAR_CONFIG;
