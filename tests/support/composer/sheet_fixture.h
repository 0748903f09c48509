// The fixture of the composer's property-sheet tests: a class stored in a
// repository on SQLite, opened under a test tree host with the
// user-interface library loaded, message boxes answered and written down,
// and helpers that run a sheet modally and act from inside its loop.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "composer/classroot.h"
#include "composer/fixedcategories.h"
#include "composer/functionnodes.h"
#include "composer/listnodes.h"
#include "composer/pageids.h"
#include "composer/propdialogs.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/appframe/sheet_driver.h"
#include "support/composer/test_nodes.h"
#include "support/daorepo/repo_fixture.h"
#include "support/kernel/esp_failure.h"
#include "support/model/repository_rows.h"
#include "support/qt/ui_assets.h"
#include "ui/msgbox.h"

inline constexpr ULONG32 kSheetClassId = 7;

// Runs a sheet modally; `inside` acts from inside its loop and must end it.
inline int RunSheet(TAbsClassPropertyDialog& sheet, const std::function<void(TAbsClassPropertyDialog&)>& inside)
{
    UINT hookId = sheet.GetPage(0)->GetTemplateId();
    AfxSetDialogHook(hookId, [&sheet, inside](CDialog&) { inside(sheet); });
    int result = sheet.DoModal();
    AfxSetDialogHook(hookId, {});
    return result;
}

inline CDialog& Page(TAbsClassPropertyDialog& sheet, int index)
{
    sheet.SetActivePage(index);
    return *sheet.GetPage(index);
}

inline bool Enabled(const CDialog& page, int id)
{
    QWidget* widget = ControlWidget(page, id);
    return widget != nullptr && widget->isEnabled();
}

inline std::string History(TSystem& system, const char* name)
{
    TArgv* history = system.GetHistory(name);
    std::string text;
    for (int i = 0; history != nullptr && i < history->Argc(); ++i)
        text += std::string(i ? "|" : "") + (*history)[i];
    return text;
}

class TClassSheetTest : public TRepoFixture {
protected:
    void SetUp() override
    {
        TRepoFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(assets.Module(), nullptr);
        user = std::string(sys.System().GetCurrentUser());
        ASSERT_TRUE(AddClassRow(*db, kSheetClassId, "CShape", user.c_str())) << EspFailure(*db->GetClassTable());
        host = std::make_unique<TTestTreeHost>(&sys.System());
        boxes.clear();
        previousScript = SetMessageBoxScript([this](const char* text, const char*, UINT type) {
            boxes.push_back({text ? text : "", type});
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetMessageBoxScript(previousScript);
        root.reset();
        host.reset();
        TRepoFixture::TearDown();
    }
    void Open()
    {
        root = std::make_unique<TClassRootPropNode>(host.get(), db.get(), kSheetClassId, "CShape", &readOnly, nullptr);
        ASSERT_TRUE(root->Load()) << EspFailure(*root);
    }
    TClassRecord& Record() { return *root->GetClassRecord(0); }
    // Changes the stored class row before the class is opened.
    void Store(const std::function<void(TClassRecord&)>& change)
    {
        TZorvaneDatabaseTable* table = db->GetClassTable();
        ASSERT_TRUE(table->Seek(kSheetClassId, 0) && table->GetRecord()) << EspFailure(*table);
        change(*db->GetClassRecord());
        ASSERT_TRUE(table->UpdateRecord()) << EspFailure(*table);
    }
    // The child of `parent` of type `typeId`, filling the parent first.
    TAbsClassProperty* Child(TAbsClassProperty* parent, int typeId)
    {
        parent->FillChildren(0);
        for (TAbsClassProperty* child : parent->Children())
            if (child->GetTypeId() == typeId)
                return child;
        return nullptr;
    }

    // The category of `typeId` under the root, added when the class has none
    // yet (a class shows only the categories it has items in).
    TAbsClassProperty* Category(int typeId)
    {
        if (TAbsClassProperty* found = Child(root.get(), typeId))
            return found;
        TAbsClassProperty* made = nullptr;
        switch (typeId) {
        case NODETYPE_GENERAL_INFORMATION:
            made = new TGeneralCategoryPropNode;
            break;
        case NODETYPE_INCLUDE_FILES:
            made = new TIncludeFileCategoryPropNode;
            break;
        case NODETYPE_CUSTOM_CODE:
            made = new TCustomCodeCategoryPropNode;
            break;
        case NODETYPE_BASE_CLASSES:
            made = new TBaseClassCategoryPropNode;
            break;
        case NODETYPE_MEMBER_DATA_ITEMS:
            made = new TMemberDataCategoryPropNode(0);
            break;
        case NODETYPE_FRIENDS:
            made = new TFriendCategoryPropNode;
            break;
        default:
            made = new TFunctionCategoryBasePropNode(typeId);
            break;
        }
        return root->AddChildNode(made) ? made : nullptr;
    }

    struct TBox {
        std::string text;
        UINT type;
    };
    TUiAssetsModule assets;
    std::string user;
    int readOnly = 0;
    std::unique_ptr<TTestTreeHost> host;
    std::unique_ptr<TClassRootPropNode> root;
    std::vector<TBox> boxes;
    TMessageBoxScript previousScript;
};
