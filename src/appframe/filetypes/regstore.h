// The store of the suite's file-type registrations, and its export to the
// desktop.
//
// There is no system registry: the keys that the registration writes live in
// a key store of the kernel (kernel/keystore.h) in its own file of the
// per-user folder, "ZrvnClasses.ini". A key path (".zpj\Zorvane",
// "Zorvane.Project\shell\open\command") is a section; its values are keys
// of the section, the default value under the name "@".
//
// `ExportDesktopEntries` turns what the store holds into the freedesktop
// form under $XDG_DATA_HOME (else ~/.local/share): one desktop entry per file
// type with a shell command ("applications/zorvane-<type>.desktop"), the MIME
// types with the globs of the extensions that the suite owns
// ("mime/packages/zorvane.xml"), and the types' default applications in
// "applications/mimeapps.list". A key that carries the value "URL Protocol"
// (as "zorvane" does) is a URL scheme: its entry handles
// "x-scheme-handler/<key>" with the URL as its argument (%u), and it is that
// scheme's default; it has no MIME package entry. Writes replace each file atomically; a file
// that already holds what the store says is not written again, so a start
// with nothing new changes no file. When the MIME package changed (or the
// MIME cache is missing), update-mime-database rebuilds the user's MIME
// database, so that a file manager knows a ".zpj" file at once. A failure is
// recorded in the caller's status.
#pragma once

#include <string>
#include <vector>

#include "kernel/esp.h"
#include "kernel/keystore.h"

// The classes store is a key store of the kernel in its own file.
class TZorvaneClassesStore : public TUserKeyStore {
public:
    // The store in `file` (a bare name lies in the per-user folder).
    explicit TZorvaneClassesStore(const char* file = "ZrvnClasses.ini") : TUserKeyStore(file) {}
};

// The MIME type under which a file type id is exported.
std::string DesktopMimeType(const char* typeId);
// The desktop file name of a file type id ("zorvane-<id>.desktop").
std::string DesktopFileName(const char* typeId);
// The desktop command of a registered shell command, each of its words one
// argument of the desktop's command line: quoted when it needs it (an empty
// word as ""), "%1" (and "%L", "%l") as "%f", also inside a word, and any
// other '%' doubled. False when a word holds the file argument and needs
// quotes, which the desktop's rules do not allow together.
bool DesktopExec(const char* command, std::string& exec);

// Writes the desktop form of `store` under `dataHome` (null: $XDG_DATA_HOME,
// else ~/.local/share). 0 with the failure in `status` when a file could not
// be written.
int ExportDesktopEntries(TZorvaneClassesStore& store, ESP& status, const char* dataHome = nullptr);

// The handler of a URL scheme for the user, as an installer writes it: the
// desktop entry `entryName` under `dataHome`/applications (null:
// $XDG_DATA_HOME, else ~/.local/share) that runs `program` with the URL
// (%u) and handles x-scheme-handler/<scheme>; when the entry is new or
// changed it is made the scheme's default with `xdg-mime default` (without
// xdg-mime, written into $XDG_CONFIG_HOME/mimeapps.list as xdg-mime would).
// An entry that already says the same is left as it is, and so is the
// user's choice of default since. 0 with the failure in `status` when a file
// could not be written, a value cannot be held or xdg-mime failed.
struct TSchemeHandler {
    const char* scheme;     // "zorvane"
    const char* entryName;  // "zorvane-zrvnbar.desktop"
    const char* name;
    const char* comment;
    std::string program;  // the full path of the handler
};
int RegisterSchemeHandler(const TSchemeHandler& handler, ESP& status, const char* dataHome = nullptr);
