// Built into a copy of the profile-map library: appends "optnames" to the file
// named by $ZRVN_PROBE_LOG when the library is unloaded.
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((destructor)) void LogUnload()
{
    const char* log = std::getenv("ZRVN_PROBE_LOG");
    if (log == nullptr || *log == '\0')
        return;
    if (FILE* f = std::fopen(log, "a")) {
        std::fputs("optnames\n", f);
        std::fclose(f);
    }
}

}  // namespace
