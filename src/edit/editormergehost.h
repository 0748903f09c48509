// The composer's frame as the host of a wizard's merge
// (composer/editorupdate.h): its class windows are the open classes, the
// frame opens a class by its reference, and a merged class is shown with
// the first node the wizard added selected and its branch open.
//
// `RunComposerWizardGallery` is the composer's Wizard Gallery: one host
// context (composer/addincontext.h) for as long as the gallery is open, the
// context's failure shown after the wizard ended. With `newClass` set (the
// New Class command) no wizard may insert into the current class. It answers
// the gallery's result (0: the wizard made nothing itself, so the caller
// opens a new, empty class). The class a wizard merged into is the active
// window afterwards.
#pragma once

#include "composer/editorupdate.h"

class TClassTreeWindow;
class TEditorFrame;

class TEditorFrameMergeHost : public TEditorMergeHost {
public:
    explicit TEditorFrameMergeHost(TEditorFrame* frame) : frame(frame) {}

    TClassRootPropNode* GetActiveClass() override;
    std::vector<TClassRootPropNode*> GetOpenClasses() override;
    TClassRootPropNode* OpenClass(const char* reference) override;
    int IsReadOnly(TClassRootPropNode* root) override;
    void ActivateClass(TClassRootPropNode* root) override;
    void ShowMerged(TClassRootPropNode* root, TAbsClassProperty* first) override;

    // The window that shows `root`, or null.
    TClassTreeWindow* WindowOf(TClassRootPropNode* root) const;
    // The class the last merge went into, made active once more: the end of
    // a modal wizard gives the activation back to the window active before.
    void ActivateMerged();

private:
    TEditorFrame* frame;
    TClassRootPropNode* merged = nullptr;  // compared, never read: it may be gone
};

int RunComposerWizardGallery(TEditorFrame* frame, int newClass);
