/*
 * Passes on repoValue() from a source placed in low/dao.
 */
#include "repo/repo.h"
int upwardValue()
{
    return repoValue();
}
