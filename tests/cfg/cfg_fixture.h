// The scratch profiles and the drivers that the tests of zrvncfg share: a
// system whose user profile is the private profile, a shared profile in the
// scratch folder (never the build's system profile), message boxes answered
// from a queue, and the controls of the dialogs reached by id.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QtTest/QTest>

#include "kernel/dbaliaslist.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "support/appframe/sheet_driver.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "support/qt/ui_assets.h"
#include "ui/msgbox.h"

// A dialog left open by the test's hook ends with this result.
inline constexpr int kLeftOpen = 99;

// Runs `dialog` modally; `inside` runs from inside its loop, and a dialog it
// leaves open is ended with kLeftOpen.
template <class D> int RunDialog(D& dialog, std::function<void(D&)> inside)
{
    AfxSetDialogHook(D::IDD, [&dialog, inside](CDialog&) {
        inside(dialog);
        if (dialog.IsModalRunning())
            dialog.EndDialog(kLeftOpen);
    });
    int result = dialog.DoModal();
    AfxSetDialogHook(D::IDD, {});
    return result;
}

// Drives the next modal run of template `id` (a nested dialog) once.
inline void OnNextDialog(UINT id, std::function<void(CDialog&)> inside)
{
    AfxSetDialogHook(id, [id, inside](CDialog& dialog) {
        AfxSetDialogHook(id, {});
        inside(dialog);
        if (dialog.IsModalRunning())
            dialog.EndDialog(kLeftOpen);
    });
}

inline QComboBox* ComboOf(const CDialog& dialog, int id)
{
    return qobject_cast<QComboBox*>(ControlWidget(dialog, id));
}

inline QListWidget* ListOf(const CDialog& dialog, int id)
{
    return qobject_cast<QListWidget*>(ControlWidget(dialog, id));
}

inline bool IsEnabled(const CDialog& dialog, int id)
{
    QWidget* widget = ControlWidget(dialog, id);
    return widget && widget->isEnabled();
}

// The entries of a list box or combo box, in order.
inline std::vector<std::string> Entries(const CDialog& dialog, int id)
{
    std::vector<std::string> texts;
    if (QComboBox* combo = ComboOf(dialog, id))
        for (int i = 0; i < combo->count(); ++i)
            texts.push_back(combo->itemText(i).toStdString());
    if (QListWidget* list = ListOf(dialog, id))
        for (int i = 0; i < list->count(); ++i)
            texts.push_back(list->item(i)->text().toStdString());
    return texts;
}

// The selected entry's text, or "" without a selection.
inline std::string Selected(const CDialog& dialog, int id)
{
    if (QComboBox* combo = ComboOf(dialog, id))
        return combo->currentIndex() >= 0 ? combo->currentText().toStdString() : "";
    if (QListWidget* list = ListOf(dialog, id))
        return list->currentRow() >= 0 && list->currentItem()->isSelected() ? list->currentItem()->text().toStdString()
                                                                            : "";
    return "";
}

// Chooses the entry `text` as the user does.
inline void Choose(const CDialog& dialog, int id, const char* text)
{
    if (QComboBox* combo = ComboOf(dialog, id)) {
        int at = combo->findText(QString::fromUtf8(text), Qt::MatchExactly);
        combo->setCurrentIndex(at);
        Q_EMIT combo->activated(at);
    } else if (QListWidget* list = ListOf(dialog, id)) {
        QList<QListWidgetItem*> found = list->findItems(QString::fromUtf8(text), Qt::MatchExactly);
        if (!found.isEmpty())
            list->setCurrentItem(found.front());
    }
}

// Clicks the entry `text` of a list box with the mouse, as a person does.
inline void ClickEntry(const CDialog& dialog, int id, const char* text)
{
    QListWidget* list = ListOf(dialog, id);
    ASSERT_NE(list, nullptr);
    QList<QListWidgetItem*> found = list->findItems(QString::fromUtf8(text), Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
}

inline void DoubleClick(const CDialog& dialog, int id, const char* text)
{
    Choose(dialog, id, text);
    if (QListWidget* list = ListOf(dialog, id); list && list->currentItem())
        Q_EMIT list->itemDoubleClicked(list->currentItem());
}

// Message boxes answered in turn from a queue (none left: No, else Cancel),
// each one's text recorded.
class TMessageBoxQueue {
public:
    TMessageBoxQueue()
    {
        previous = SetMessageBoxScript([this](const char* text, const char*, UINT type) {
            texts.push_back(text ? text : "");
            if (!answers.empty()) {
                int answer = answers.front();
                answers.pop_front();
                return answer;
            }
            return (type & 0x000F) == MB_YESNO ? static_cast<int>(IDNO) : static_cast<int>(IDCANCEL);
        });
    }
    ~TMessageBoxQueue() { SetMessageBoxScript(previous); }
    TMessageBoxQueue(const TMessageBoxQueue&) = delete;
    TMessageBoxQueue& operator=(const TMessageBoxQueue&) = delete;

    void Answer(int answer) { answers.push_back(answer); }

    std::vector<std::string> texts;

private:
    std::deque<int> answers;
    TMessageBoxScript previous;
};

// The private profile is the system's user profile, the shared one a file
// of the scratch folder; both start with one alias.
class CfgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        ASSERT_NE(assets.Module(), nullptr);
        privateFile = sys.System().GetUserProfile(0)->ProfilePath(1).c_str();
        sharedFile = sys.At("shared/zrvnsys.ini");
        TIniFile(privateFile.c_str()).WriteString("Database Alias", "Main", sys.At("db/main").c_str());
        WriteText(sharedFile, "[Database Alias]\nTeam=" + sys.At("db/team") + ",work,\"the team's\"\n");
    }
    void TearDown() override
    {
        ::chmod(privateFile.c_str(), 0644);
        ::chmod(sharedFile.c_str(), 0644);
    }

    std::unique_ptr<TDbAliasList> Model()
    {
        return std::make_unique<TDbAliasList>(privateFile.c_str(), sharedFile.c_str());
    }
    // Item 1513 of one file alone, or "<none>".
    std::string ActiveIn(const std::string& file)
    {
        TProfile profile(file.c_str());
        profile.SetMap(sys.System().GetProfileMap());
        char value[256];
        profile.GetString(TSystem::ItemActiveAlias, value, sizeof value, "<none>");
        return value;
    }
    void SetActive(const char* name)
    {
        TProfile profile(privateFile.c_str());
        profile.SetMap(sys.System().GetProfileMap());
        ASSERT_TRUE(profile.WriteString(TSystem::ItemActiveAlias, name));
    }
    // The value of alias `name` in `file`, or "<none>".
    static std::string AliasIn(const std::string& file, const char* name)
    {
        char value[256];
        TIniFile(file.c_str()).GetString("Database Alias", name, value, sizeof value, "<none>");
        return value;
    }

    TSystemFixture sys{"zrvn-cfg"};
    TUiAssetsModule assets;
    TMessageBoxQueue boxes;
    std::string privateFile;
    std::string sharedFile;
};
