/*
 * Exits with 0 when both values add up above zero.
 */
#include "repo/repo.h"
#include "toolkit.h"
int main()
{
    return repoValue() + toolkitValue() > 0 ? 0 : 1;
}
