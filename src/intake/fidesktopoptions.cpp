// The fleet intake program's desktop settings (see the header).
#include "intake/fidesktopoptions.h"

TFIDesktopOptions::TFIDesktopOptions()
{
    section = Section;
    // In a constructor this call reaches this class's own Reset and no override of a derived
    // class, so the flags are 1, 1 and 0 until a profile is loaded.
    Reset();
}

TFIDesktopOptions::~TFIDesktopOptions() = default;

void TFIDesktopOptions::Reset()
{
    RestoreDesktop = 1;
    SaveDesktop = 1;
    BypassCommandOptions = 0;
}

std::vector<TOptionItem> TFIDesktopOptions::Items()
{
    return {
        TOptionItem::EnumItem(KeyRestoreDesktop, ENUMLIST_FLAG, RestoreDesktop),
        TOptionItem::EnumItem(KeySaveDesktop, ENUMLIST_FLAG, SaveDesktop),
        TOptionItem::EnumItem(KeyBypassCommandOptions, ENUMLIST_FLAG, BypassCommandOptions),
    };
}
