// The files a folder adds to a fleet intake project.
//
// A folder's entries are read in byte order of their names, so that adding
// the same folder twice lists its files in the same order. Hidden entries
// (names beginning with ".") are skipped, and so are files that are neither
// headers, sources nor project files (".zcp", ".dsp"), silently: a folder is
// added for its code, and the user is asked about each project file. A file
// without an extension is skipped too (a make file, a read-me, a program):
// it counts as a header only when it is named by itself. With
// `recurse`, each sub-folder's files come where its name sorts, depth first;
// symbolic links to folders are not followed (a link may lead back up the
// tree).
#pragma once

#include <string>
#include <vector>

// The header, source and project files of `folder` (and, with `recurse`, of
// its sub-folders), as full paths.
std::vector<std::string> FIFolderFiles(const std::string& folder, bool recurse);
// Whether `folder` holds a sub-folder that is not hidden: only then is the
// user asked whether to add the sub-folders too.
bool FIFolderHasSubfolders(const std::string& folder);
