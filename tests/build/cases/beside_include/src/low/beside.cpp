/*
 * Returns daoValue(), reaching its header by a path without low/.
 */
#include "dao/dao.h"
int besideValue()
{
    return daoValue();
}
