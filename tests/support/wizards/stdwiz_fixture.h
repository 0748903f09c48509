// The fixture of the standard wizard module's tests: a scratch system with
// a copy of ZrvnWiz.zwz in its modules folder, loaded through its entry,
// the test host over the scratch system, describing the class Widget (one
// data member, m_size), and the user-interface assets the sheets use.
#pragma once

#include <dlfcn.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "kernel/addin_iface.h"
#include "support/codegen/addin_host.h"
#include "support/kernel/system_fixture.h"
#include "support/qt/ui_assets.h"
#include "ui/dialog.h"
#include "ui/propsheet.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/wndqt.h"

#include <QListWidget>
#include <QtTest/QTest>

class StdWizModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        module = sys.At("modules/ZrvnWiz.zwz");
        fs::create_directories(sys.At("modules"));
        ::chmod(sys.At("modules").c_str(), 0700);
        fs::copy_file(ZRVN_STDWIZ_MODULE, module);
        ::chmod(module.c_str(), 0700);
        Load();
        DescribeClass();
    }
    // The host describes its open class as the class composer does: the
    // member wizards refuse a host that does not.
    void DescribeClass()
    {
        host.AddValue("ClassName", "Widget");
        host.AddValue("ClassDataMembers", "m_size");
        host.AddValue("ClassDataTypes", "int");
        host.AddValue("ClassReference", "Widget");
    }
    void TearDown() override { Unload(); }

    void Load()
    {
        handle = dlopen(module.c_str(), RTLD_NOW);
        ASSERT_NE(handle, nullptr) << dlerror();
        auto get = reinterpret_cast<ZRVNADDINGETINTERFACEPROC>(dlsym(handle, ZRVN_ADDIN_GET_INTERFACE));
        ASSERT_NE(get, nullptr);
        ASSERT_EQ(get(&addIn), 1);
        ASSERT_NE(addIn, nullptr);
    }
    void Unload()
    {
        if (handle != nullptr)
            dlclose(handle);
        handle = nullptr;
        addIn = nullptr;
    }

    CZrvnWizard* Wizard(int index) { return addIn->GetWizard(index); }
    static std::string Text(CZrvnWizard* wizard, int (CZrvnWizard::*getter)(char*, int))
    {
        int size = (wizard->*getter)(nullptr, 0);
        std::string text(static_cast<std::size_t>(size), '\0');
        (wizard->*getter)(text.data(), size);
        text.resize(static_cast<std::size_t>(size - 1));
        return text;
    }

    // Runs wizard `index`, whose sheet opens on `firstPage`, with `drive`
    // inside the sheet's loop; the sheet is cancelled unless `drive` ended it.
    int RunDriven(int index, UINT firstPage, const std::function<void(CPropertySheet&)>& drive)
    {
        AfxSetDialogHook(firstPage, [&](CDialog& dialog) {
            auto& sheet = static_cast<CPropertySheet&>(dialog);
            current = &sheet;
            ended = false;
            drive(sheet);
            if (!ended)
                sheet.PressButton(PSBTN_CANCEL);
            current = nullptr;
        });
        int result = Wizard(index)->Run(&host);
        AfxSetDialogHook(firstPage, {});
        return result;
    }
    // The active page's template and its controls, while a sheet is driven.
    UINT PageId() { return current->GetActivePage()->GetTemplateId(); }
    QWidget* Item(int id)
    {
        CWnd* control = current->GetActivePage()->GetDlgItem(id);
        return control != nullptr ? AfxWidgetOf(control) : nullptr;
    }
    std::string TextOf(int id) { return AfxGetControlText(Item(id)); }
    void Type(int id, const char* text) { AfxSetControlText(Item(id), text); }
    void Click(int id) { QTest::mouseClick(Item(id), Qt::LeftButton, {}, QPoint(5, Item(id)->height() / 2)); }
    bool Ticked(int id) { return current->GetActivePage()->IsDlgButtonChecked(id) == 1; }
    bool Enabled(int id) { return Item(id)->isEnabled(); }
    void Next() { current->PressButton(PSBTN_NEXT); }
    void Back() { current->PressButton(PSBTN_BACK); }
    void Finish()
    {
        ended = true;
        current->PressButton(PSBTN_FINISH);
    }

    TSystemFixture sys{"zrvn-stdwiz"};
    CPropertySheet* current = nullptr;
    bool ended = false;
    TUiAssetsModule assets;
    TTestAddInHost host{&sys.System()};
    std::string module;
    void* handle = nullptr;
    CZrvnAddIn* addIn = nullptr;
};
