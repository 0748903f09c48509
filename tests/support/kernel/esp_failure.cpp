/*
 * Joins status, location and diagnostic into one text, leaving out a null part together with its
 * separator.
 */
#include "support/kernel/esp_failure.h"

#include "kernel/esp.h"

std::string EspFailure(const TAbsESP& esp)
{
    const char* location = esp.LocMsg();
    const char* diagnostic = esp.DiagMsg();
    return "status " + std::to_string(esp.Status()) + (location ? std::string(" at ") + location : "") +
           (diagnostic ? std::string(": ") + diagnostic : "");
}
