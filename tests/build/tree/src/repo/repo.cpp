/*
 * Sums highValue(), 2 from daoValue() and 3 from the toolkit.
 */
#include "repo/repo.h"
#include "high/high.h"
#include "low/dao/dao.h"
#include "repo/repokit.h"
int repoValue()
{
    return highValue() + daoValue() + repoKitValue();
}
