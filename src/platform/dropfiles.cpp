/*
 * Makes, queries and frees drop records on the heap; a null drop answers 0 to the queries and is
 * harmless to finish.
 */
#include "platform/dropfiles.h"

#include "platform/textcopy.h"

namespace platform {

HDROP CreateDrop(std::vector<std::string> files, POINT point, bool inClient)
{
    return new TDrop{std::move(files), point, inClient};
}

unsigned DragQueryFile(HDROP drop, unsigned index, char* buffer, unsigned size)
{
    if (drop == nullptr)
        return 0;
    // Tested before the range check, which would otherwise refuse this value as an index.
    if (index == 0xFFFFFFFF)
        return static_cast<unsigned>(drop->files.size());
    if (index >= drop->files.size())
        return 0;
    const std::string& name = drop->files[index];
    if (buffer == nullptr)
        return static_cast<unsigned>(name.size());
    // No room even for the terminator, so nothing is written.
    if (size == 0)
        return 0;
    return static_cast<unsigned>(SceCopyCut(buffer, static_cast<int>(size), name.c_str()));
}

int DragQueryPoint(HDROP drop, POINT* point)
{
    if (drop == nullptr)
        return 0;
    if (point != nullptr)
        *point = drop->point;
    return drop->inClient ? 1 : 0;
}

void DragFinish(HDROP drop)
{
    delete drop;
}

}  // namespace platform
