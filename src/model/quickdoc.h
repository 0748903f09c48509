// The quick documentation of a class: the help file of one class that the
// documentation generator makes on demand and keeps beside the class's DX
// archive file, in the shared work folder of the active repository alias.
//
// This unit holds what the class model needs of it: the paths of the files
// and their deletion, which every tool that changes or removes a class calls
// so that no stale help file is shown afterwards. Making the file belongs to
// the documentation generator, which defines `GenerateDoc`
// (docgen/quickdocgen.cpp); nothing of the class model calls it.
//
// Without a help compiler the class's RTF document at the base path takes
// the help file's place as the cached Quick Doc, so `DeleteDoc` removes it
// too.
//
// `TQuickDoc` is a `TDatabaseUser` over the repository it is given (not
// owned); the system object is always the repository's. Constructing it
// opens and writes nothing. Failures are taken over into its own status.
#pragma once

#include "kernel/types.h"
#include "model/dbuser.h"

class TPathname;
class TStatusDialog;
class TSystem;
class TZorvaneDatabase;

class TQuickDoc : public TDatabaseUser {
public:
    TQuickDoc(TZorvaneDatabase* database, ULONG32 classId);
    TQuickDoc();
    ~TQuickDoc() override = default;

    ULONG32 GetClassId() const { return classId; }
    void SetClassId(ULONG32 cid) { classId = cid; }

    // The class's Quick Doc path without its extension: its archive's base
    // name in the working folder; 0 with the system's failure taken over
    // when there is no active alias.
    int GetBasePath(TPathname& path, TSystem* system);
    // The help file: the base path with the help-file extension.
    int GetHlpPath(TPathname& path, TSystem* system);
    // The help project and the RTF document: the base path with their
    // extensions.
    int GetHpjPath(TPathname& path, TSystem* system);
    int GetRtfPath(TPathname& path, TSystem* system);

    // Deletes the help file and its companions (".fts", ".gid", ".ph") of the
    // same base name, and the RTF document; files that are missing or cannot
    // be deleted are passed over. 0 only when the path cannot be built.
    int DeleteDoc();
    // The help file of class `classId` beside `helpFile`, another class's
    // help file (a run over many classes finds the folder once).
    static int HlpPathBeside(const TPathname& helpFile, ULONG32 classId, TPathname& path);
    // Deletes the help file `path`, its companions and the class's RTF
    // document beside it, passing over those that are missing or cannot be
    // deleted.
    static void DeleteFiles(const TPathname& path);

    // Brings the class's Quick Doc up to date and, with `show`, shows it: the
    // help file in the help viewer, or without a help compiler the RTF
    // document in the word processor. 1 on success, also when the user
    // declines to see a stale document that cannot be replaced; 0 with the
    // failure in this object's status.
    int GenerateDoc(TStatusDialog* statusDialog, int show);

private:
    // The base path with the extension of user-interface string `stringId`
    // (`fallback` when the library gives none).
    int GetPathWithExt(TPathname& path, TSystem* system, int stringId, const char* fallback);

    ULONG32 classId;
};
