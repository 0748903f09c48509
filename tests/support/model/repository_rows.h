// Rows for repository tests: small helpers that write classes, items and
// texts through the abstract repository (model/database.h), so that every
// test and every repository kind fills a repository the same way.
//
// Each helper answers the repository's result (1 success, 0 failure with the
// table's status recorded).
#pragma once

#include <string>

#include "model/database.h"

// A class row made by `SetDefaults` with creator and owner `owner`.
int AddClassRow(TZorvaneDatabase& db, ULONG32 cid, const char* name, const char* owner = "ann");
// A Data row of the class with `next` as the following row of its list.
int AddDataRow(TZorvaneDatabase& db, ULONG32 cid, ULONG32 iid, const char* name, ULONG32 next = 0);
// A Member row made by `SetDefaults`, global when `global` is set.
int AddMemberRow(TZorvaneDatabase& db, ULONG32 cid, ULONG32 iid, const char* name, int global = 0);
// A Text row holding `text`: added, then written by appending.
int AddTextRow(TZorvaneDatabase& db, ULONG32 cid, ULONG32 iid, const std::string& text, int structured = 0);
// The whole text of a Text row read line by line, the lines joined by '\n'
// (a last line without a line end is kept); "<...>" on failure.
std::string ReadTextRow(TZorvaneDatabase& db, ULONG32 cid, ULONG32 iid, unsigned lineSize = 4096);
// Every row of the four tables (of one class, or of all with cid 0) as text,
// one line per row with every field and a text row's text, in key order:
// two dumps are equal exactly when the rows are.
std::string DumpRows(TZorvaneDatabase& db, ULONG32 cid = 0);
// The dump without what every class update sets: the class row's
// modification time (shown as "<modified>") and its versioned flag.
std::string WithoutUpdateMarks(const std::string& dump);
