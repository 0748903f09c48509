// Declared here, defined in the system library, which a resource library
// does not link.
int lowValue();
int resCallsDown()
{
    return lowValue();
}
