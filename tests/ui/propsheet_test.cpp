// Property sheets and wizards over pages of the user-interface library: a
// page whose validation fails keeps its tab, OK runs the visited pages'
// OnOK in order, Apply and Help are there only when asked for; a wizard's
// buttons follow SetWizardButtons, OnWizardNext chooses the next page, and
// Finish and cancel-to-close work as the sheet says.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabBar>
#include <QtTest/QTest>

#include "support/qt/ui_assets.h"
#include "ui/dataexchange.h"
#include "ui/propsheet.h"
#include "ui/qt/wndqt.h"

namespace {

// Writes its activations and OKs to a log that the test owns and all pages of a sheet share, so
// one vector shows the order of calls across pages. The log is held by reference and has to
// outlive the page.
class TLoggingPage : public CPropertyPage {
public:
    TLoggingPage(UINT id, std::vector<std::string>& log) : CPropertyPage(id), log(log) {}

    // Apply reaches this handler too, so an "ok" entry alone does not mean that the sheet was
    // closed with OK.
    void OnOK() override { log.push_back("ok " + std::to_string(GetTemplateId())); }
    BOOL OnSetActive() override
    {
        log.push_back("active " + std::to_string(GetTemplateId()));
        return CPropertyPage::OnSetActive();
    }

protected:
    std::vector<std::string>& log;
};

// Page "Style" (117): edit 102 holds a number.
class TStylePage : public TLoggingPage {
public:
    using TLoggingPage::TLoggingPage;
    int width = 78;

protected:
    // Runs when the page is left or confirmed; text that is no number, such as "wide", fails the
    // exchange and leaves the page active.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 102, width); }
};

class Sheets : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(assets.Module(), nullptr); }
    // The hooks capture locals of the test body by reference, so they must not outlast it. The ids
    // are those of the pages that open first in these tests.
    void TearDown() override
    {
        for (UINT id : {116u, 117u, 400u})
            AfxSetDialogHook(id, {});
        SetMessageBoxScript({});
    }

    // Null both when the sheet has no control with this id and when the control's widget is not a
    // push button.
    QPushButton* Button(CDialog& sheet, int id)
    {
        CWnd* control = sheet.GetDlgItem(id);
        return control ? qobject_cast<QPushButton*>(AfxWidgetOf(control)) : nullptr;
    }

    TUiAssetsModule assets;
    std::vector<std::string> log;
};

TEST_F(Sheets, AFailingPageKeepsItsTabAndOkRunsTheVisitedPagesInOrder)
{
    // Answers message boxes at once, so that one raised by the failed exchange cannot wait for a
    // user.
    SetMessageBoxScript([](const char*, const char*, UINT) { return IDOK; });
    TStylePage style(117, log);
    TLoggingPage general(116, log);
    TLoggingPage files(119, log);
    CPropertySheet sheet("Code Generation");
    sheet.AddPage(&style);
    sheet.AddPage(&general);
    sheet.AddPage(&files);
    bool keptTab = false;
    // DoModal blocks until the sheet closes, so the steps run in the hook of the first page, and
    // its last step has to close the sheet.
    AfxSetDialogHook(117, [&](CDialog&) {
        auto* tabs = qobject_cast<QTabBar*>(AfxWidgetOf(sheet.GetDlgItem(AFX_IDC_TAB_CONTROL)));
        EXPECT_EQ(tabs->tabText(1), "General");
        style.SetDlgItemText(102, "wide");
        tabs->setCurrentIndex(2);
        // Both are checked because the tab bar has already moved to 2 by itself and must be set
        // back to match the sheet.
        keptTab = sheet.GetActiveIndex() == 0 && tabs->currentIndex() == 0;
        style.SetDlgItemText(102, "100");
        tabs->setCurrentIndex(2);
        EXPECT_EQ(sheet.GetActivePage(), &files);
        EXPECT_FALSE(general.IsCreated()) << "a page is made when first shown";
        QTest::mouseClick(Button(sheet, IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(keptTab);
    EXPECT_EQ(style.width, 100);
    // The refused change leaves no entry, so 119 is activated once, and page 116, never shown,
    // gets no "ok".
    EXPECT_EQ(log, (std::vector<std::string>{"active 117", "active 119", "ok 117", "ok 119"}));
}

TEST_F(Sheets, ApplyAndHelpAreThereOnlyWhenAskedFor)
{
    TLoggingPage general(116, log);
    // With 0 the sheet has Apply but no Help; the second value turns both around. One page object
    // serves both sheets, one after the other.
    for (std::uint32_t flags : {0u, PSH_NOAPPLYNOW | PSH_HASHELP}) {
        SCOPED_TRACE(flags);
        CPropertySheet sheet("Sheet");
        sheet.m_psh.dwFlags = flags;
        sheet.AddPage(&general);
        bool hasApply = false;
        bool hasHelp = false;
        bool applyEnabledWhenModified = false;
        AfxSetDialogHook(116, [&](CDialog&) {
            hasApply = sheet.GetDlgItem(ID_APPLY_NOW) != nullptr;
            hasHelp = sheet.GetDlgItem(IDHELP) != nullptr;
            if (hasApply) {
                EXPECT_FALSE(Button(sheet, ID_APPLY_NOW)->isEnabled());
                general.SetModified();
                applyEnabledWhenModified = Button(sheet, ID_APPLY_NOW)->isEnabled();
                QTest::mouseClick(Button(sheet, ID_APPLY_NOW), Qt::LeftButton);
                EXPECT_FALSE(Button(sheet, ID_APPLY_NOW)->isEnabled());
                EXPECT_TRUE(sheet.IsModalRunning()) << "Apply does not close the sheet";
            }
            // Ends both passes, and DoModal returns IDCANCEL even after an Apply.
            QTest::mouseClick(Button(sheet, IDCANCEL), Qt::LeftButton);
        });
        log.clear();
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        EXPECT_EQ(hasApply, flags == 0);
        EXPECT_EQ(hasHelp, flags != 0);
        if (flags == 0) {
            EXPECT_TRUE(applyEnabledWhenModified);
            // The sheet was cancelled, so "ok 116" can only come from Apply.
            EXPECT_EQ(log, (std::vector<std::string>{"active 116", "ok 116"}));
        }
    }
}

// A wizard page that sets its buttons when it becomes active and goes where
// the test says on Next.
class TStepPage : public TLoggingPage {
public:
    TStepPage(UINT id, std::vector<std::string>& log, std::uint32_t buttons) : TLoggingPage(id, log), buttons(buttons)
    {}

    BOOL OnSetActive() override
    {
        // Each activation replaces the buttons the previous page left, so they follow the active
        // page in either direction.
        GetSheet()->SetWizardButtons(buttons);
        return TLoggingPage::OnSetActive();
    }
    LRESULT OnWizardNext() override { return next; }
    BOOL OnWizardFinish() override
    {
        log.push_back("finish");
        return TRUE;
    }

    std::uint32_t buttons;
    // What Next does: 0 goes to the following page, -1 stays, and another value is the template id
    // of the page to show.
    LRESULT next = 0;
};

TEST_F(Sheets, AWizardFollowsItsButtonsAndItsPagesChoices)
{
    TStepPage targets(400, log, PSWIZB_NEXT);
    TStepPage advanced(401, log, PSWIZB_BACK | PSWIZB_NEXT);
    TStepPage choose(402, log, PSWIZB_BACK | PSWIZB_NEXT);
    TStepPage generate(404, log, PSWIZB_BACK | PSWIZB_FINISH);
    CPropertySheet wizard("Auxiliary File Generator");
    for (CPropertyPage* page : {&targets, &advanced, &choose, &generate})
        wizard.AddPage(page);
    wizard.SetWizardMode();
    AfxSetDialogHook(400, [&](CDialog&) {
        EXPECT_EQ(wizard.GetDlgItem(AFX_IDC_TAB_CONTROL), nullptr);
        EXPECT_EQ(wizard.GetDlgItem(IDOK), nullptr);
        EXPECT_FALSE(Button(wizard, ID_WIZBACK)->isEnabled());
        EXPECT_TRUE(Button(wizard, ID_WIZNEXT)->isEnabled());
        EXPECT_TRUE(Button(wizard, ID_WIZFINISH)->isHidden());
        targets.next = 402;  // skip the advanced options
        QTest::mouseClick(Button(wizard, ID_WIZNEXT), Qt::LeftButton);
        EXPECT_EQ(wizard.GetActivePage(), &choose);
        EXPECT_TRUE(Button(wizard, ID_WIZBACK)->isEnabled());
        choose.next = -1;  // stays
        QTest::mouseClick(Button(wizard, ID_WIZNEXT), Qt::LeftButton);
        EXPECT_EQ(wizard.GetActivePage(), &choose);
        // Back goes by the order in which pages were added, not by the path taken: from 402 it
        // reaches 401, which Next had skipped.
        QTest::mouseClick(Button(wizard, ID_WIZBACK), Qt::LeftButton);
        EXPECT_EQ(wizard.GetActivePage(), &advanced) << "Back by default goes to the page before";
        wizard.PressButton(PSBTN_NEXT);
        // Still -1 from the step above, which would hold the wizard on this page at the next
        // press.
        choose.next = 0;
        wizard.PressButton(PSBTN_NEXT);
        EXPECT_EQ(wizard.GetActivePage(), &generate);
        EXPECT_TRUE(Button(wizard, ID_WIZNEXT)->isHidden());
        EXPECT_FALSE(Button(wizard, ID_WIZFINISH)->isHidden());
        // The message does the work of SetWizardButtons, with the flags in its last argument; here
        // Finish stays but is disabled.
        wizard.SendMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_DISABLEDFINISH);
        EXPECT_FALSE(Button(wizard, ID_WIZFINISH)->isEnabled());
        wizard.PressButton(PSBTN_FINISH);
        EXPECT_TRUE(wizard.IsModalRunning()) << "a disabled Finish does nothing";
        generate.CancelToClose();
        EXPECT_EQ(Button(wizard, IDCANCEL)->text(), "Close");
        // Finish has to be enabled again, or the click would not end the wizard and DoModal would
        // not return.
        wizard.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        QTest::mouseClick(Button(wizard, ID_WIZFINISH), Qt::LeftButton);
    });
    EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
    // The refused Next adds no entry, 402 appears twice because it is entered again after Back,
    // and Finish calls OnWizardFinish without logging an "ok".
    EXPECT_EQ(log,
        (std::vector<std::string>{"active 400", "active 402", "active 401", "active 402", "active 404", "finish"}));
}

TEST_F(Sheets, CancelAsksTheActivePageFirst)
{
    // Refuses to be cancelled until `allow` is set, and logs when the cancel goes through.
    class TStubbornPage : public TLoggingPage {
    public:
        using TLoggingPage::TLoggingPage;
        BOOL OnQueryCancel() override { return allow; }
        void OnCancel() override { log.push_back("cancel " + std::to_string(GetTemplateId())); }
        BOOL allow = FALSE;
    };
    TStubbornPage page(116, log);
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&page);
    AfxSetDialogHook(116, [&](CDialog&) {
        // Escape takes the same way as the Cancel button; the page's FALSE keeps the sheet
        // running.
        QTest::keyClick(AfxWidgetOf(&sheet), Qt::Key_Escape);
        EXPECT_TRUE(sheet.IsModalRunning());
        page.allow = TRUE;
        QTest::keyClick(AfxWidgetOf(&sheet), Qt::Key_Escape);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // A single "cancel" shows that OnCancel is not called for the refused attempt.
    EXPECT_EQ(log, (std::vector<std::string>{"active 116", "cancel 116"}));
}

}  // namespace
