// The part of repo built on its private toolkit: compiled alone with it.
#pragma once
#include "toolkit.h"
inline int repoKitValue()
{
    return toolkitValue();
}
