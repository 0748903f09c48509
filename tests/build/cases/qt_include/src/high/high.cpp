/*
 * Adds 10 to lowValue(); the QWidget header is included but unused.
 */
#include <QWidget>

#include "high/high.h"
#include "low/low.h"
int highValue()
{
    return lowValue() + 10;
}
