/*
 * Keeps the process's one viewer in a function-local static, built on first use and empty until
 * set.
 */
#include "kernel/docviewer.h"

#include <utility>

namespace {

TDocumentViewer& Viewer()
{
    static TDocumentViewer viewer;
    return viewer;
}

}  // namespace

TDocumentViewer SetDocumentViewer(TDocumentViewer viewer)
{
    return std::exchange(Viewer(), std::move(viewer));
}

const TDocumentViewer& GetDocumentViewer()
{
    return Viewer();
}
