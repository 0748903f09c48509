// TCategoryBasePropNode: the rules every category shares.
#include "composer/categorybase.h"

TCategoryBasePropNode::TCategoryBasePropNode(int typeId, int openImage, int closedImage)
    : TAbsClassProperty(typeId, openImage, closedImage)
{
    labelStyle = LABEL_TYPE;
}

int TCategoryBasePropNode::Load()
{
    ResetBranch();
    int own = GetOwnStatus();
    if (own != NODE_UNCHANGED && own != NODE_NEW)
        SetStatus(NODE_UNCHANGED);
    return 1;
}
