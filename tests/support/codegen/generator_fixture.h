// A repository and a working folder for the tests of the generating engines
// (C++ code, file lists, opening sources in the editor).
//
// The fixture holds a system over the build (`TSystemFixture`), an in-memory
// repository on a name in its scratch folder, and makes the folder "work" the
// current directory, so that the relative file names of classes land there.
// Lock waits do not sleep. Classes are added with their file names and a
// fixed modification time:
//
//     TGeneratorFixture gen;
//     ASSERT_TRUE(gen.Ready()) << gen.Why();
//     gen.AddClass(7, "geo::TPoint", "*.h", "*.cpp");
//     TClassRefList list;
//     list.Add("+geo::TPoint@7");
#pragma once

#include <memory>
#include <string>

#include "kernel/types.h"
#include "support/kernel/system_fixture.h"
#include "support/model/memory_repository.h"
#include "support/platform/scratch.h"

struct TClassRecord;

class TGeneratorFixture {
public:
    // The modification time of the classes that `AddClass` makes.
    static constexpr LONG32 kClassTime = 1000000000;

    explicit TGeneratorFixture(const char* prefix = "zrvn-gen");
    ~TGeneratorFixture();
    TGeneratorFixture(const TGeneratorFixture&) = delete;
    TGeneratorFixture& operator=(const TGeneratorFixture&) = delete;

    bool Ready() const { return ready; }
    std::string Why() const;

    TSystemFixture& Sys() { return sys; }
    TSystem& System() { return sys.System(); }
    TScriptedDialog& Dialog() { return sys.Dialog(); }
    TMemoryDatabase& Db() { return *db; }
    // The working folder (the current directory) and a path below it.
    std::string Work() const { return sys.At("work"); }
    std::string At(const std::string& relative) const { return Work() + "/" + relative; }

    // Adds a class row with the header and source file names given; answers
    // the row as stored (its `cid` is 0 when the repository refused it).
    TClassRecord AddClass(ULONG32 cid, const char* name, const char* header, const char* source);
    // Rewrites the stored row of `cls.cid` with `cls`.
    bool UpdateClass(const TClassRecord& cls);
    // Makes an active alias whose shared folder is "shared" below the
    // scratch folder's "db" folder.
    bool MakeActiveAlias();

    // Writes a file below the working folder (folders made as needed).
    void WriteFile(const std::string& relative, const std::string& text) const;
    std::string ReadFile(const std::string& relative) const;
    // Sets a setting of the user profile by its INI names.
    bool SetUserSetting(const char* section, const char* key, const char* value);

private:
    TSystemFixture sys;
    std::unique_ptr<TMemoryDatabase> db;
    std::unique_ptr<TCwdOverride> cwd;
    bool ready = false;
};
