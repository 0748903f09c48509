// The kinds of repository an alias names, and moving a repository between
// them.
//
// An alias's database folder is either a folder (the repository on SQLite,
// the file "Zorvane.db" in it) or a server: a libpq connection string, as a
// URI ("postgresql://host/db", "postgres://...") or as key=value settings
// ("service=zorvane-team", "host=db.example dbname=zorvane"). The settings
// name no password: libpq takes credentials from its password file
// (~/.pgpass) and its service file (~/.pg_service.conf), or the user's
// login.
#pragma once

#include <memory>

class TDbAlias;
class TSystem;
class TZorvaneDatabase;

// Whether `databaseDir` names a server rather than a folder: a URI of the
// schemes above, or a text whose first word is a key=value setting (a word
// of letters and '_' before '=').
bool ZrvnIsServerConnect(const char* databaseDir);
bool ZrvnIsServerAlias(const TDbAlias& alias);
// A new repository object of the alias's kind, attached to nothing.
std::unique_ptr<TZorvaneDatabase> ZrvnNewRepository(TSystem* system, const TDbAlias& alias);
// Makes the repository of `to` (of either kind; 1022 when it exists) and
// copies every row and text of `from` (open) into it in one transaction; a
// failed copy leaves no repository there. The failure is `from`'s.
int ZrvnCopyRepository(TZorvaneDatabase& from, TDbAlias& to);
