/*
 * Defines its constant 3 inline, so users need the header and no library.
 */
#pragma once
inline int toolkitValue()
{
    return 3;
}
