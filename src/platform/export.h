// The one way a library of the suite exports an entry that is looked up by
// name at run time (subsystem libraries, add-in modules, resource tables):
// C linkage, so that the name is the symbol, and default visibility, so that
// it stays visible in a library built with hidden symbols.
#pragma once

#define ZRVN_EXPORT extern "C" __attribute__((visibility("default")))
