// Finds the outside memory-checking tool (MemCheck) and starts its control
// panel, for the code generator's MemCheck page.
//
// The tool is found through the MCWDIR value of section [MemCheck] of the
// INI file "memcheck.ini" (a bare name: the per-user folder). There is no
// registry here, so the 5.0 kind (5) is never found; the older kind (4)
// runs "mcw.exe" of the tool's "bin" folder. A tool that is not installed is
// no failure: the kind is 0 and `ExecControlPanel` answers 0 without status.
#pragma once

#include "kernel/esp.h"
#include "kernel/pathname.h"
#include "kernel/string.h"

class TMemCheckUtility : public virtual ESP {
public:
    enum { NotInstalled = 0, IniInstalled = 4, RegistryInstalled = 5 };

    TMemCheckUtility();
    TMemCheckUtility(const TMemCheckUtility& other);
    TMemCheckUtility& operator=(const TMemCheckUtility& other);
    ~TMemCheckUtility() override;

    // Looks for the tool again; non-zero when it was found.
    int FindMemCheck();
    // Starts the tool's control panel; non-zero on success.
    int ExecControlPanel();
    const String& GetMemCheckDir() const { return directory; }
    int Kind() const { return kind; }
    // The path of `program` in the tool's "bin" folder; 0, with the
    // failure in `path`, when no path can be made of it (one too long).
    int ProgramPath(const char* program, TPathname& path) const;

private:
    // Starts `program` of the tool's "bin" folder with `arguments` (split at
    // blanks) after it.
    int Exec(const char* program, const char* arguments);

    int kind = NotInstalled;
    String directory;
};
