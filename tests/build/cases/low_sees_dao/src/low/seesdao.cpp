/*
 * Returns daoValue(), naming its header by the full low/dao path.
 */
#include "low/dao/dao.h"
int seesDao()
{
    return daoValue();
}
