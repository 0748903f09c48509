/*
 * Prints a failure and passes its code through, for direct `return`.
 */
#include "utilities/zrvnss/ssexit.h"

#include <iostream>

int SsReport(int code, const std::string& text)
{
    std::cerr << "zrvnss: " << text << std::endl;
    return code;
}
