// What an installer registers for each user, done by the suite's first start
// (and again by any later start that finds it missing):
//
// - the automation library `libZrvnZAO.so` of the system directory in the
//   per-user key store (kernel/zaoregistry.h), so that the automation
//   clients (the wizard library's, zrvnbar's, zrvnaddin's) make their
//   objects without a manual step; a registration whose library still
//   exists is left as it is (`zrvnzao --register` registers again);
// - the handler of the class web's "zorvane:" links: the desktop entry
//   "zorvane-zrvnbar.desktop", which runs the system directory's zrvnbar
//   with the URL, made the default of x-scheme-handler/zorvane for the user
//   with `xdg-mime default` when it is written (appframe/filetypes/regstore.h).
//
// A part whose program or library is not in the system directory is left
// out. A failure is recorded in `status`; the start-up goes on.
#pragma once

#include "kernel/esp.h"

class TSystem;
class TUserKeyStore;

// The desktop entry of the "zorvane:" links.
inline constexpr const char* kZorvaneLinkEntry = "zorvane-zrvnbar.desktop";

// Registers the automation library at `library` when `store` has no
// registration whose library exists; 1 when there was nothing to do or the
// keys were written.
int RegisterAutomationForUser(TUserKeyStore& store, const char* library, ESP& status);
// Both registrations from `system`'s system directory (data files under
// `dataHome`, null: $XDG_DATA_HOME); 1 when each did what it had to.
int RegisterSuiteForUser(TSystem& system, ESP& status, const char* dataHome = nullptr);
