// The texts and pictures that a window of a running program shows cut, as
// a person sees them: every static text, picture, one-line edit field and
// drop-down list's choice of the window, with the text the program put
// there at run time (a wizard's description, a name filled in), read
// through the program's probe with the size it takes to be shown whole
// beside the room its control gives it. An
// edit field counts while it only shows its text (read-only or disabled):
// one that takes typing scrolls it. `editsToo` false leaves them out.
#pragma once

#include <string>
#include <vector>

#include "support/platform/uiprobe_client.h"

// One line per cut text or picture: its control (id and class), its text
// and the size it needs beside the size it has. Empty when everything is
// shown whole; one line with the probe's error when the window cannot be
// read.
std::vector<std::string> CutTextsOnScreen(TUiProbeClient& probe, const TProbeWindow& window, bool editsToo = true);
