#include "repo/repo.h"
#include "high/high.h"
#include "low/dao/dao.h"
int repoValue()
{
    return highValue() + daoValue();
}
