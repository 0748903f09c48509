// Drives the suite's option sheets in tests: runs a sheet modally with a
// function that acts from inside its loop, clicks and types into the
// controls of its pages, and keeps a profile over a scratch INI file that
// the sheets are given (flag 0x08) so that their writes can be compared
// byte for byte.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include "appframe/sheets/optionsheet.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "support/platform/file_text.h"
#include "ui/dialog.h"
#include "ui/qt/wndqt.h"

// Runs `sheet` modally; `inside` runs once per run of its loop (a failed
// save runs it again) and ends it, a sheet left open ends with -1.
inline int RunSheet(TAbsOptionsPropertySheet& sheet, std::function<void(TAbsOptionsPropertySheet&)> inside)
{
    UINT hookId = sheet.GetPage(0)->GetTemplateId();
    AfxSetDialogHook(hookId, [&sheet, inside](CDialog&) { inside(sheet); });
    int result = sheet.DoModal();
    AfxSetDialogHook(hookId, {});
    return result;
}

inline void PressOK(CPropertySheet& sheet)
{
    sheet.PressButton(PSBTN_OK);
}

inline void PressCancel(CPropertySheet& sheet)
{
    sheet.PressButton(PSBTN_CANCEL);
}

// Makes every page once, so that each exchanges its controls both ways.
inline void VisitAllPages(CPropertySheet& sheet)
{
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        sheet.SetActivePage(i);
    sheet.SetActivePage(0);
}

inline QWidget* ControlWidget(const CDialog& dialog, int id)
{
    CWnd* control = dialog.GetDlgItem(id);
    return control != nullptr ? AfxWidgetOf(control) : nullptr;
}

inline void Click(const CDialog& dialog, int id)
{
    if (auto* button = qobject_cast<QAbstractButton*>(ControlWidget(dialog, id)))
        button->click();
}

// Types `text` into an edit or the edit part of a combo box.
inline void Type(const CDialog& dialog, int id, const char* text)
{
    QWidget* widget = ControlWidget(dialog, id);
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo != nullptr && combo->isEditable())
        combo->setEditText(QString::fromUtf8(text));
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(QString::fromUtf8(text));
}

// Chooses another entry of a drop-down list.
inline void ChooseOther(const CDialog& dialog, int id)
{
    if (auto* combo = qobject_cast<QComboBox*>(ControlWidget(dialog, id)); combo != nullptr && combo->count() > 1)
        combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
}

// A profile over a scratch INI file, mapped as the system's profiles are.
class TSheetProfile {
public:
    TSheetProfile(TSystem& system, const std::string& path) : path(path), profile(path.c_str())
    {
        profile.SetMap(system.GetUserProfile()->GetMap());
    }
    TProfile* Get() { return &profile; }
    std::string Text() const { return ReadText(path); }
    const std::string& Path() const { return path; }

private:
    std::string path;
    TProfile profile;
};

// The lines of two texts that differ, when both have as many lines.
inline std::vector<std::string> ChangedLines(const std::string& before, const std::string& after)
{
    std::vector<std::string> a = TextLines(before);
    std::vector<std::string> b = TextLines(after);
    std::vector<std::string> changed;
    if (a.size() != b.size())
        return {"line count " + std::to_string(a.size()) + " -> " + std::to_string(b.size())};
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            changed.push_back(b[i]);
    return changed;
}
