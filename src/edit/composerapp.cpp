#include "edit/composerapp.h"

#include "edit/editorframe.h"
#include "kernel/uiimages.h"

TClassComposerApp::TClassComposerApp()
{
    appId = ZRVNAPP_COMPOSER;
    forwardCmdLine = 1;
    loadBuildTags = 1;
    startFlags |= StartRepository;
    m_pszAppName = "Zorvane Class Composer";
}

BOOL TClassComposerApp::InitInstance()
{
    // The display's colours are known once the toolkit runs.
    SetSplashBitmap1(IdbSplash, IdbSplashColours);
    SetSplashBitmap2(IDB_SPLASH_COMPOSER, IDB_SPLASH_COMPOSER_COLOURS);
    return TZorvaneApp::InitInstance();
}

int TClassComposerApp::CreateMainWindow()
{
    frame = new TEditorFrame(this);
    return frame->StartAsMainWindow();
}
