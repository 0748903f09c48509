// What zrvnbar does with a URL it read (automation/ide/barurl.h): asks the
// suite through the StandardToolbox automation object to open the class for
// editing, or to show its class information or quick documentation. A class
// id of 0 asks nothing. The failures are shown in message boxes: the object
// that cannot be made ("Failed to create ZAO object: ZrvnZAO.StandardToolbox")
// and a class that the suite cannot open ("Can not open class in Zorvane!").
#pragma once

#include "automation/ide/barurl.h"

extern const char* const kBarCannotOpen;

// True when the request was made or there was nothing to ask.
bool BarRequest(const TBarRequest& request);
