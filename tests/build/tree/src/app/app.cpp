/*
 * Turns the sum from repoValue() into an exit status: 0 when positive.
 */
#include "repo/repo.h"
int main()
{
    return repoValue() > 0 ? 0 : 1;
}
