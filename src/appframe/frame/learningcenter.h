// The learning center: the suite's tutorial help file "ZrvnCntr.hlp", whose
// pages the build writes (kernel/learninghelp.h names its contexts).
//
// Its contents open from the Help menu of every MDI frame; on the first
// start of a program its quick-tour topic opens by itself. Whether a program
// has had its tour is kept in "Zorvane.ini" of the per-user folder, section
// [Zorvane Learning Center], key "QuickTour" followed by the application id
// ("QuickTour" alone for -1): 0 or missing means not yet, 1 means shown.
// The tour is not offered while a learning-center window is already open,
// and is not recorded when its page could not be opened: the record then
// stays unset, so that the next start offers it again.
#pragma once

#include "appframe/app/appmodule.h"
#include "kernel/help.h"

class CWnd;

class TZorvaneLearningCenter : public TWinHelp {
public:
    TZorvaneLearningCenter();
    // Lets go of the viewer's window first, so that it stays open.
    ~TZorvaneLearningCenter() override;

    int ShowContents();
    void ShowQuickTour(ZRVNAPPID id, int onlyFirstTime);
    int IsFirstTime(ZRVNAPPID id);
    void SetFirstTime(ZRVNAPPID id, int firstTime);
    // The top-level window titled exactly "Zorvane Learning Center", or null.
    static CWnd* FindLearningCenterWindow();
    // The quick-tour help context of a program, 0 for none.
    static ULONG32 QuickTourContext(ZRVNAPPID id);
};
