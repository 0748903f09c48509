// Read-write temporary files for the kernel's spill stores (text blocks and
// registered texts).
//
// The file is made by `TPathname::CreateTmp` (exclusive, mode 0600, in $TMP,
// else $TMPDIR, else /tmp, extension "._$$") and the descriptor it opened is
// kept: the file is never opened again by its name.
#pragma once

#include "kernel/pathname.h"

// Creates a new temporary file, sets `path` to its name and returns a
// descriptor open for reading and writing, or -1 (the failure is recorded in
// `path`). The caller closes the descriptor and deletes the file.
int SceCreateTmpReadWrite(TPathname& path);
