// Declared here instead of included: the include root cannot see it.
int highValue();
int lowCallsUp()
{
    return highValue();
}
