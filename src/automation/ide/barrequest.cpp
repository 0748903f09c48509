// zrvnbar's requests to the suite.
#include "automation/ide/barrequest.h"

#include "ui/msgbox.h"
#include "wizards/zaoclients.h"

// Carries out one request that was already read from a URL, through a toolbox object that lives
// only for the call.
const char* const kBarCannotOpen = "Can not open class in Zorvane!";

bool BarRequest(const TBarRequest& request)
{
    if (request.cid == 0)
        return true;
    CZrvnStandardToolbox toolbox;
    if (!toolbox.CreateZaoInterface())
        return false;
    switch (request.verb) {
    case TBarVerb::EditClass:
        // A result of 0 means the class was not opened. The other two verbs' results are not
        // looked at, so they count as made.
        if (toolbox.EditClass(request.cid, 0) == 0) {
            AfxMessageBox(kBarCannotOpen, MB_OK | MB_ICONERROR);
            return false;
        }
        break;
    case TBarVerb::ClassInfo:
        toolbox.ShowClassInfo(request.cid);
        break;
    case TBarVerb::QuickDoc:
        toolbox.ShowQuickDoc(request.cid);
        break;
    }
    return true;
}
