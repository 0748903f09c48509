// Exporting a whole repository to one DX file, and comparing exports, for
// the round-trip tests and the DX round-trip fuzz target (which builds this
// without the test framework).
//
//     int classes = 0;
//     ESP failure;
//     ASSERT_EQ(ExportAllClasses(db, path, classes, failure), 1) << failure.Status();
#pragma once

#include <string>

class ESP;
class TZorvaneDatabase;

// Every class of the repository, in class id order, into the DX file
// `path` (overwritten); `classes` counts them. The classes are named by
// their names (the writer names those that share a name by name and id). 1,
// or 0 with the failure in `failure`.
int ExportAllClasses(TZorvaneDatabase& db, const std::string& path, int& classes, ESP& failure);
// The DX text with the item ids of its "+Data:" lines left out: they are
// given in the order items arrive, which an input may choose otherwise than
// the writer.
std::string WithoutDataIds(const std::string& text);
