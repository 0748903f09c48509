/*
 * Lets a wizard's merge work on the classes open in the composer's frame. Windows are looked up in
 * the frame on each call and not kept; the one thing remembered between calls is the root last
 * given to ActivateClass, which ActivateMerged needs once the gallery's modal loop has ended.
 */
#include "edit/editormergehost.h"

#include <vector>

#include "appframe/views/wizgallery.h"
#include "composer/addincontext.h"
#include "composer/classroot.h"
#include "edit/classwindow.h"
#include "edit/editorframe.h"
#include "kernel/system.h"

TClassTreeWindow* TEditorFrameMergeHost::WindowOf(TClassRootPropNode* root) const
{
    for (TClassTreeWindow* window : frame->GetClassWindows())
        if (window->GetRoot() == root)
            return window;
    return nullptr;
}

TClassRootPropNode* TEditorFrameMergeHost::GetActiveClass()
{
    const std::vector<TClassTreeWindow*>& windows = frame->GetClassWindows();
    return windows.empty() ? nullptr : windows.front()->GetRoot();
}

std::vector<TClassRootPropNode*> TEditorFrameMergeHost::GetOpenClasses()
{
    std::vector<TClassRootPropNode*> roots;
    for (TClassTreeWindow* window : frame->GetClassWindows())
        if (window->GetRoot() != nullptr)
            roots.push_back(window->GetRoot());
    return roots;
}

TClassRootPropNode* TEditorFrameMergeHost::OpenClass(const char* reference)
{
    frame->Open(reference, nullptr);
    return GetActiveClass();
}

int TEditorFrameMergeHost::IsReadOnly(TClassRootPropNode* root)
{
    // A root that no class window shows counts as read-only.
    TClassTreeWindow* window = WindowOf(root);
    return window == nullptr || window->IsReadOnly();
}

void TEditorFrameMergeHost::ActivateClass(TClassRootPropNode* root)
{
    // Set even when no window shows the root: WindowOf only compares the pointer with the open
    // windows' roots, so a class closed meanwhile is not found.
    merged = root;
    if (TClassTreeWindow* window = WindowOf(root))
        window->ActivateFrame(-1);
}

void TEditorFrameMergeHost::ActivateMerged()
{
    if (merged == nullptr)
        return;
    if (TClassTreeWindow* window = WindowOf(merged))
        window->ActivateFrame(-1);
}

// The user sees what the wizard added: the first merged node selected, its
// branch open.
void TEditorFrameMergeHost::ShowMerged(TClassRootPropNode* root, TAbsClassProperty* first)
{
    TClassTreeWindow* window = WindowOf(root);
    if (window == nullptr)
        return;
    window->RepaintTree(1);
    if (first != nullptr) {
        // The node gets its row under open ancestors, the root first.
        std::vector<TAbsClassProperty*> ancestors;
        // The walk goes upward, but inserting at the front gives root, A for a node whose parent
        // is A.
        for (TAbsClassProperty* up = first->GetParent(); up != nullptr; up = up->GetParent())
            ancestors.insert(ancestors.begin(), up);
        for (TAbsClassProperty* ancestor : ancestors)
            window->ExpandOneLevel(ancestor);
        window->ExpandBranch(first, 0);
        first->SelectNode();
    }
    window->RefreshTitle();
}

int RunComposerWizardGallery(TEditorFrame* frame, int newClass)
{
    TSystem* system = frame->GetSystem();
    TEditorFrameMergeHost host(frame);
    TEditorAddInContext context(&host, frame, system);
    context.SetInsertAllowed(!newClass);
    TZrvnAddInGallery gallery(frame, system, &context);
    int result = gallery.DoModal();
    // After any other result the context's error is passed over without a message.
    if ((result == IDOK || result == ID_WIZFINISH) && context.Error() && system != nullptr)
        system->ErrorMsg(context);
    // Comes after the message box, so that the merged class is activated last.
    host.ActivateMerged();
    return result;
}
