/*
 * Loads splash bitmaps and shows them in one window object, constructed on first use and shared by
 * the functions that show, destroy or query it. SplashSetBitmap frees its bitmap whether or not it
 * was shown, and destroys the window when loading or showing failed.
 */
#include "appframe/app/splash.h"

#include "ui/splash.h"
#include "ui/winapp.h"

namespace {

CSplashWnd& Splash()
{
    static CSplashWnd splash;
    return splash;
}

}  // namespace

HBITMAP SplashLoadBitmap(int id)
{
    if (id <= 0)
        return nullptr;
    auto resource = static_cast<std::uint32_t>(id);
    if (HBITMAP own = platform::LoadBitmap(AfxGetInstanceHandle(), resource))
        return own;
    HINSTANCE current = platform::GetResourceModule();
    return current != nullptr ? platform::LoadBitmap(current, resource) : nullptr;
}

int SplashSetBitmap(int id)
{
    HBITMAP bitmap = SplashLoadBitmap(id);
    int shown = bitmap != nullptr && Splash().ShowBitmap(*bitmap);
    platform::DeleteObject(bitmap);
    if (!shown)
        SplashDestroy();
    return shown;
}

void SplashDestroy()
{
    Splash().DestroyWindow();
}

int SplashIsShown()
{
    return Splash().IsWindow();
}

int SplashChooseBitmap(int displayColours, int id, int idManyColours)
{
    // With 16 colours id is chosen; with 256 or -1 it is idManyColours, unless that is 0.
    bool manyColours = displayColours < 0 || displayColours >= 255;
    return manyColours && idManyColours != 0 ? idManyColours : id;
}
