// The class composer's application object: the framework's start-up as the
// composer wants it, and the making of its main frame.
//
// `TClassComposerApp` is program 0 of the suite: one copy per user, a second
// start hands its command line to the running copy and ends; the build-tag
// database is loaded at start; a new user's first start defines the standard
// repository with its sample class (appframe/app/firstrepository.h). The
// splash shows the program's own bitmap 800 (801 on a display of many
// colours) before the system is loaded, then the user-interface library's
// 810 (811).
//
// `CreateMainWindow` installs the recent-class list (edit/recentclasses.h),
// read from the user profile with its malformed entries dropped, makes the
// `TEditorFrame`, makes it the command handler
// of the program, processes the program's own command line, restores the
// frame's placement and shows it, and answers the frame's first update.
#pragma once

#include "appframe/app/appmodule.h"
#include "appframe/frame/cwframe.h"

class TEditorFrame;

class TClassComposerApp : public TZorvaneApp, public TCwAppMixIn {
public:
    // The program's own bitmaps and string.
    enum : unsigned {
        IdbSplash = 800,         // the first splash, up to 256 colours
        IdbSplashColours = 801,  // the same for more colours
    };

    TClassComposerApp();

    BOOL InitInstance() override;
    int CreateMainWindow() override;
    // A file argument of the command line, or of one a second start sent:
    // the frame's `ProcessDropFile`.
    int Open(const char* argument) override;
    TEditorFrame* GetEditorFrame() const { return frame; }

private:
    TEditorFrame* frame = nullptr;
};
