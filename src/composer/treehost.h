// What a tree of property nodes needs of the class tree window that shows it:
// its tree control, the window that receives the nodes' commands, the
// frame's shared services, whether the class is open read-only, and the
// suspension of drawing while a branch is shown or hidden. The class root
// answers its window; a root made as a copy has none, and its nodes draw
// nothing. The window registers `OnTreeNodeDeleted` as the tree control's
// delete-node callback, so a row the control removes by itself lets go of
// its node (the node is not freed there: it belongs to its parent).
#pragma once

#include "treectrl/treemessages.h"

class CNodeCtrl;
class CWnd;
class TComposerServices;
class TTextPropNode;
class TTextWindowLink;

class TClassTreeHost {
public:
    virtual ~TClassTreeHost() = default;

    virtual CNodeCtrl* GetNodeCtrl() = 0;
    // The window that receives the nodes' WM_COMMAND (the inspector owner).
    virtual CWnd* GetCommandWindow() = 0;
    virtual TComposerServices* GetServices() = 0;
    virtual int IsReadOnly() = 0;
    // Nested; drawing resumes at the outermost end.
    virtual void BeginTreeUpdate() {}
    virtual void EndTreeUpdate() {}
    // A node was marked for deletion: the window checks its open text windows.
    virtual void CheckTextWindows() {}
    // Opens a text window of the class for `node` (composer/textnodes.h):
    // 1 with `window` set, 0 when it could not be made (the reason is
    // `node`'s), -1 when the host has no text windows (a tree without a
    // program around it).
    virtual int OpenTextWindow(TTextPropNode& node, TTextWindowLink*& window)
    {
        (void)node;
        window = nullptr;
        return -1;
    }

    // Installs `OnTreeNodeDeleted` on the host's tree control.
    void InstallDeleteCallback();
    static void OnTreeNodeDeleted(HWND window, TreeNodeTag* item, LPARAM user);
};
