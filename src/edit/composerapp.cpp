#include "edit/composerapp.h"

#include <memory>
#include <utility>

#include "edit/editorframe.h"
#include "edit/recentclasses.h"
#include "kernel/system.h"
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
    auto recent = std::make_unique<TRecentClassList>();
    TRecentClassList* classes = recent.get();
    // A list that cannot be read is shown and the program starts without it.
    if (!InstallRecentFileList(std::move(recent))) {
        if (GetSystem() != nullptr)
            GetSystem()->InfoMsg(*this);
        ClearError();
    }
    classes->DropMalformed();
    frame = new TEditorFrame(this);
    return frame->StartAsMainWindow();
}

int TClassComposerApp::Open(const char* argument)
{
    return frame != nullptr ? frame->ProcessDropFile(argument) : 0;
}
