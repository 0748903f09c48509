// The kinds of repository an alias names, and moving a repository between
// them.
//
// An alias's database folder is either a folder (the repository on SQLite,
// the file "Zorvane.db" in it) or a server, by a libpq connection string
// (`TDbAlias::NamesServer`). The settings name no password: libpq takes
// credentials from its password file (~/.pgpass) and its service file
// (~/.pg_service.conf), or the user's login.
#pragma once

#include <memory>

class ESP;
class TDbAlias;
class TSystem;
class TZorvaneDatabase;

// A new repository object of the alias's kind, attached to nothing.
std::unique_ptr<TZorvaneDatabase> ZrvnNewRepository(TSystem* system, const TDbAlias& alias);
// Copies every row and text of `from` into the repository of `to` (of
// either kind), made when it is not there and replaced when it is, in one
// transaction; `from` is opened read-only for it when it is closed. A failed
// copy leaves no new repository there and an old one as it was (a row that
// another user holds for editing fails it). The failure is `from`'s.
int ZrvnCopyRepository(TZorvaneDatabase& from, TDbAlias& to);
// Checks the connection string of a server alias as libpq reads it: 0 with
// ESP_INVALID_INPUT in `status` when libpq cannot read it or when it holds a
// password (which belongs in libpq's password file, not in an alias).
int ZrvnCheckServerConnect(const char* connect, ESP& status);
