// The fixture of the standard wizard module's tests: a scratch system with
// a copy of ZrvnWiz.zwz in its modules folder, loaded through its entry,
// the test host over the scratch system, and the user-interface assets the
// sheets use.
#pragma once

#include <dlfcn.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "kernel/addin_iface.h"
#include "support/codegen/addin_host.h"
#include "support/kernel/system_fixture.h"
#include "support/qt/ui_assets.h"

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

    TSystemFixture sys{"zrvn-stdwiz"};
    TUiAssetsModule assets;
    TTestAddInHost host{&sys.System()};
    std::string module;
    void* handle = nullptr;
    CZrvnAddIn* addIn = nullptr;
};
