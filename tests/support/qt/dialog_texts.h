// The texts a dialog cannot show whole: each static text, check box, radio
// button, push button and group box of a dialog built from its template is
// measured at the dialog's font against the room its control leaves for the
// text, on one line, or wrapped where the control wraps (a static text or a
// button of several lines, RESDLG_MULTILINE). Hidden controls (a page's
// carriers) are left out.
#pragma once

#include <string>
#include <vector>

#include "platform/restables.h"

class CDialog;

// One line per cut text of the built dialog: its control and text, and the
// room it needs beside the room it has.
std::vector<std::string> CutTexts(const CDialog& dialog);

// The same for `dialogTemplate` built offscreen as a dialog of its own; one
// line naming the template when it does not build. `shown` replaces the
// texts of some controls before they are measured, as the dialog's code
// does (a name put in for a "*"): the control id and its text.
struct TShownText {
    int id;
    std::string text;
};
std::vector<std::string> CutTexts(const TResDialog* dialogTemplate, const std::vector<TShownText>& shown = {});
