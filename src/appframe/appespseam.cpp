// Start-up's seam for the message dialog: the message dialog's own unit
// replaces this body with the construction of `TZorvaneESPDialog`. Until
// then no dialog is registered and messages are not shown.
#include "appframe/appmodule.h"

TESPDialog* CreateZorvaneESPDialog(TSystem*)
{
    return nullptr;
}
