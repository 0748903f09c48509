// The dialogs that the MDI frame and the toolbox open but that are built
// elsewhere: the About box, the custom help sheet, the directory chooser,
// the capture-dictionary editor and the class information sheet. Each is a
// replaceable function, so that a program or a test puts the real dialog in
// its place; until then a stand-in answers.
//
// The stand-in: the custom help sheet answers as cancelled without showing
// anything. The About box (appframe/dialogs/aboutdialog.h), the dictionary editor
// (appframe/dialogs/dictedit.h), the class information sheet (appframe/views/classinfo.h)
// and the directory chooser (`TSelectDir`, appframe/dialogs/filedialogs.h, with the
// history list named) are the real ones.
#pragma once

#include <functional>

#include "kernel/esp.h"
#include "kernel/string.h"

class CWnd;
class THelpConfigOptions;
class TProfile;
class TZorvaneDatabase;

struct TFrameDialogs {
    // The About box over `owner` with the tab mask of its version sheet.
    std::function<void(CWnd* owner, int tabMask)> about;
    // The custom help sheet over the configuration; the dialog's answer.
    std::function<int(CWnd* owner, THelpConfigOptions* options)> customHelp;
    // Lets the user choose a directory: 1 with it in `dir`, else 0 with the
    // failure in `result` (1024 when the user cancelled).
    std::function<int(CWnd* owner, String& dir, int helpContext, const char* historyName, ESP& result)> selectDir;
    // The capture-dictionary editor for the dictionary of `profile` with the
    // caption string `captionId`, at `symbol` (may be null).
    std::function<int(CWnd* owner, TProfile* profile, int captionId, const char* symbol)> captureDict;
    // The class information sheet of a class, modal.
    std::function<void(CWnd* owner, TZorvaneDatabase* database, unsigned long classId)> classInfo;
};

// The process's dialogs (stand-ins until replaced).
TFrameDialogs& FrameDialogs();
