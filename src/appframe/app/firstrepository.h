// The repository a new user finds at the first start (the embedded default).
//
// When the user profile names no active alias, `ProvideStandardRepository`
// defines the standard alias "Standard Zorvane Database" (user-interface
// string 510) in the user profile, with its database folder "db" in the
// per-user data folder ($XDG_DATA_HOME/zorvane/db, else
// ~/.local/share/zorvane/db), and makes it active. The toolbox then opens it:
// `GetDatabase(1)` creates the folder and the tables of the standard alias
// without asking. A repository made this way receives the sample classes of
// the DX file `Samples/Point.dx` of the system directory; one that existed
// already with classes in it (a folder kept from an earlier profile)
// receives nothing.
//
// The first start is over once the sample is stored and the program that
// showed it has ended as it should: then [First Start] SampleStored=Yes is
// written into the user profile (`MarkFirstStartOver`). A start that finds the standard
// alias active at its own folder without that mark finishes what a start
// killed half-way left: it removes the temporary files of the repository's
// killed creation from the folder (platform/dao/dbengine.h) and a file under
// the repository's name that holds no table, makes the repository when it
// is missing, gives it the sample when it holds no class, and shows it. A
// later start finds the mark, or another alias active, and does nothing at
// all.
//
// The work from the alias to the sample is done under a lock (the file
// "FirstStart.lock" of the per-user data folder): of two programs started
// at the same moment (the composer and the foundry both make the first
// start), one does it and the other waits, then finds it done.
//
// Nothing here stops a start-up: a failure is shown in the message dialog
// and the program goes on without a repository.
#pragma once

class ESP;
class TStandardToolbox;
class TSystem;
class TZorvaneDatabase;

// What `DefineStandardAlias` found or did.
enum class TStandardAlias {
    AlreadyActive,  // the user profile names an active alias: nothing done
    Defined,        // the standard alias is defined and active now
    Failed          // the user profile could not be written
};

// The sample DX file, relative to the system directory.
inline constexpr char kSampleClassFile[] = "Samples/Point.dx";
// The class of the sample file that a program opens after a first start.
inline constexpr char kSampleClassName[] = "Point";
// The mark of a first start that got to its end, in the user profile.
inline constexpr char kFirstStartSection[] = "First Start";
inline constexpr char kSampleStoredKey[] = "SampleStored";

// Defines the standard alias and makes it active when the user profile names
// no active alias; a failure's status goes to `failure`.
TStandardAlias DefineStandardAlias(TSystem& system, ESP& failure);
// Imports the sample DX file of the system directory into `database`
// (open); 0 with the reader's or the importer's failure in `failure`.
int ImportSampleClasses(TSystem& system, TZorvaneDatabase& database, ESP& failure);
// The whole first start, as the module's start-up runs it, or the end of
// one that was killed: 1 when the repository received the sample classes
// now, or a killed first start had stored them before it could show them;
// else 0 (nothing to do, or a failure already shown). When this start did
// the first start's work, `unfinished` is set to 1 and the caller marks the
// first start over once the program ends normally (null: marked here at
// once).
int ProvideStandardRepository(TSystem& system, TStandardToolbox& toolbox, int* unfinished = nullptr);
// Writes the mark of a first start that got to its end; a failure is shown.
void MarkFirstStartOver(TSystem& system);
