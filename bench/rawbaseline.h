// The baseline of the repository's benchmark: the rows of a repository
// inserted into a new SQLite file with the same tables by plain prepared
// INSERTs in one transaction, the fastest way SQLite stores them.
#pragma once

#include <string>
#include <vector>

#include "model/classrecord.h"
#include "model/itemrecords.h"

class TZorvaneDatabase;

// Every row of a repository, the text items with their texts.
struct TRepositoryRows {
    std::vector<TClassRecord> classes;
    std::vector<TDataRecord> data;
    std::vector<TMemberRecord> members;
    std::vector<std::pair<TTextRecord, std::string>> texts;

    std::size_t Count() const { return classes.size() + data.size() + members.size() + texts.size(); }
};

// Reads every row of the open repository in key order; false when a table
// fails (its status in the repository).
bool ReadAllRows(TZorvaneDatabase& db, TRepositoryRows& rows);

// Creates `file` with the tables and indexes of the repository file `schemaFrom` and
// inserts the rows in one transaction; the SQLite error text on failure.
bool RawInsert(const std::string& schemaFrom, const std::string& file, const TRepositoryRows& rows, std::string& error);

// Reads every row of the four tables of the SQLite file `file` by plain
// SELECTs in key order and writes each row as a line of its values to
// `output`; the SQLite or file error text on failure.
bool RawSelect(const std::string& file, const std::string& output, std::string& error);
