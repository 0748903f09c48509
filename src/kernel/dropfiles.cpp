/*
 * Walks the files of one drop through a subclass's hooks, keeping the handle in a member so that
 * queries made from the hooks refer to the current drop.
 */
#include "kernel/dropfiles.h"

#include <vector>

void TAbsDropFilesHandler::ProcessDrop(HDROP newDrop, int forward)
{
    drop = newDrop;
    if (!BeforeProcessing())
        return;
    unsigned count = GetNumFiles();
    // With three files and `forward` 0 the indexes run 2, 1, 0.
    for (unsigned i = 0; i < count; ++i)
        if (!DropFile(forward ? i : count - 1 - i))
            break;
    AfterProcessing();
    platform::DragFinish(drop);
    drop = nullptr;  // finished: the handle names nothing any more
}

unsigned TAbsDropFilesHandler::GetNumFiles() const
{
    return platform::DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
}

int TAbsDropFilesHandler::QueryPoint(POINT* point) const
{
    return platform::DragQueryPoint(drop, point);
}

int TAbsDropFilesHandler::DropFile(unsigned index)
{
    // The length leaves out the terminating null, hence the extra byte below.
    unsigned length = platform::DragQueryFile(drop, index, nullptr, 0);
    std::vector<char> buffer(length + 1, '\0');
    platform::DragQueryFile(drop, index, buffer.data(), length + 1);
    String name(buffer.data());
    return ProcessFile(name);
}
