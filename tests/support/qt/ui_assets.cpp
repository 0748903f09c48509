#include "support/qt/ui_assets.h"

#include <string>

TUiAssetsModule::TUiAssetsModule()
{
    module = platform::LoadLibrary((std::string(ZRVN_SYSTEM_DIR) + "/libuiassets.so").c_str());
    if (module != nullptr)
        platform::PushResourceModule(module);
}

TUiAssetsModule::~TUiAssetsModule()
{
    // The library stays loaded: widgets made from its tables may still show
    // its texts.
    if (module != nullptr)
        platform::PopResourceModule();
}
