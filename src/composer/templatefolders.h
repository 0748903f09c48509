// The folders in which the class composer looks for a wizard's template:
// those that the environment variables ZRVNWIZ and ZORVANE list, then the
// system directory and its AddIns folder, then the per-user folder.
//
// Each folder becomes one list of the kernel's search (kernel/pathname.h),
// which would split a folder at ';' or ':', take an empty (or blank) one for
// the current folder and one that begins with '?' for the value of another
// environment variable: such a folder is left out, so that a template is
// only ever found in a folder named here. A folder is given as the search
// reads it.
#pragma once

#include <string>
#include <vector>

// The folders in order, from the two variables' values (null: not set), the
// system directory (empty: unknown) and the per-user folder (empty: none).
// A variable's value is split at ';' and ':'.
std::vector<std::string> ZrvnTemplateFolders(
    const char* zrvnwiz, const char* zorvane, const std::string& systemDir, const std::string& userDir);
