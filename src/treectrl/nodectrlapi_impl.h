// What the sources of the C interface share: the control of a handle and
// the checks that turn a bad node or index into the function's failure.
#pragma once

#include "treectrl/treewindow.h"

inline constexpr const char* kTreeClassName = "ZorvaneTreeCtrl32";

namespace treeapi {

TTreeCtrl* Control(HWND window);

// The node when it is a row of the control, else null.
inline TreeNodeTag* ValidNode(HWND window, TreeNodeTag* node)
{
    TTreeCtrl* c = Control(window);
    return c && c->rows.Contains(node) ? node : nullptr;
}

// After a change of geometry or look: scroll bars and a full repaint.
inline void Repaint(TTreeCtrl& c)
{
    c.UpdateScrollBars();
    c.InvalidateAll();
}

inline TreeNodeTag* ItemNode(HWND window, int index)
{
    TTreeCtrl* c = Control(window);
    return c ? c->rows.Node(index) : nullptr;
}

// Runs `work(control, node)`; -9 without a control, -7 for a node that is
// not one of its rows.
template <class Work> int OnNode(HWND window, TreeNodeTag* node, Work work)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    if (!c->rows.Contains(node))
        return NDE_BADINDEX;
    return work(*c, *node);
}

// The item twin: -7 for an index out of range.
template <class Work> int OnItem(HWND window, int index, Work work)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    TreeNodeTag* node = c->rows.Node(index);
    if (node == nullptr)
        return NDE_BADINDEX;
    return work(*c, *node);
}

}  // namespace treeapi
