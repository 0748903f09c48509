// The part of repo built on its private toolkit, one of its private headers:
// compiled alone with the toolkit.
#pragma once
#include "toolkit.h"
inline int repoKitValue()
{
    return toolkitValue();
}
