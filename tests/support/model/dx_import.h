// Importing DX files into a repository in tests, as the programs do: a
// `TReader` over the file, a `TUpdateEngine` over the repository and a
// `TImportEngine` between them.
//
//     ESP failure;
//     ASSERT_EQ(ImportDxFile(sys.System(), db, path, failure), 1) << failure.Status();
#pragma once

#include <string>

class ESP;
class TSystem;
class TZorvaneDatabase;

// 1 when the whole file was applied; else 0 with the importer's failure in
// `failure`.
int ImportDxFile(TSystem& system, TZorvaneDatabase& db, const std::string& path, ESP& failure);
// The same for a DX text, written to `path` first.
int ImportDxText(TSystem& system, TZorvaneDatabase& db, const std::string& text, const std::string& path, ESP& failure);
