/*
 * Gives the generating engines a working folder, a lock wait that returns at once and an open
 * in-memory repository, and stores class rows in it. Setup stops at the first step that fails, and
 * Why asks about the steps in the same order to name the one that did. Class rows go through the
 * record buffer the repository shares with its class table, so a change is a seek, a copy into
 * that buffer and an update.
 */
#include "support/codegen/generator_fixture.h"

#include <sys/stat.h>


#include "kernel/dbalias.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "model/classrecord.h"
#include "support/kernel/esp_failure.h"
#include "support/model/repository_rows.h"
#include "support/platform/file_text.h"

TGeneratorFixture::TGeneratorFixture(const char* prefix) : sys(prefix)
{
    // Leaving here keeps `db` and `cwd` null and `ready` false, which the destructor and Why both
    // allow for.
    if (!sys.Ready())
        return;
    ::mkdir(Work().c_str(), 0700);
    cwd = std::make_unique<TCwdOverride>(Work());
    db = std::make_unique<TMemoryDatabase>(&sys.System());
    TZorvaneDatabaseTable::SetLockWaitSleep([](int) {});
    ready = cwd->Changed() && db->AttachToName(sys.At("repo").c_str()) && db->Create() && db->Open(0, 0, nullptr);
}

TGeneratorFixture::~TGeneratorFixture()
{
    TZorvaneDatabaseTable::SetLockWaitSleep(nullptr);
    if (db != nullptr)
        db->Delete();
    // Left to the members, destruction would run in reverse order of declaration and restore the
    // current directory first; the repository has to go while the working folder is still current.
    db.reset();
    cwd.reset();
}

std::string TGeneratorFixture::Why() const
{
    if (!sys.Ready())
        return sys.Why();
    if (db == nullptr || cwd == nullptr || !cwd->Changed())
        return "no working folder";
    return "repository: " + EspFailure(*db);
}

TClassRecord TGeneratorFixture::AddClass(ULONG32 cid, const char* name, const char* header, const char* source)
{
    TClassRecord cls;
    if (!AddClassRow(*db, cid, name))
        return cls;
    cls = *db->GetClassRecord();
    cls.HeaderFile(header);
    cls.PrimaryFile(source);
    cls.tsCreateTime = cls.tsModifyTime = kClassTime;
    if (!UpdateClass(cls))
        cls.cid = 0;
    return cls;
}

bool TGeneratorFixture::UpdateClass(const TClassRecord& cls)
{
    TZorvaneDatabaseTable& table = *db->GetClassTable();
    // An id that is not stored ends here, before the shared buffer is touched.
    if (!table.Seek(cls.cid, 0))
        return false;
    *db->GetClassRecord() = cls;
    return table.UpdateRecord() != 0;
}

bool TGeneratorFixture::MakeActiveAlias()
{
    TDbAlias alias;
    alias.strName = "work";
    alias.strDatabaseDir = sys.At("db").c_str();
    alias.strVcsDir = "shared";
    TProfile* user = sys.System().GetUserProfile(0);
    return alias.Save(user) && user->WriteString(TSystem::ItemActiveAlias, "work");
}

void TGeneratorFixture::WriteFile(const std::string& relative, const std::string& text) const
{
    WriteText(At(relative), text);
}

std::string TGeneratorFixture::ReadFile(const std::string& relative) const
{
    // An absolute name is read as it stands, so "a.h" is looked up below the working folder but
    // "/tmp/a.h" is not.
    return ReadText(relative.size() > 0 && relative[0] == '/' ? relative : At(relative));
}

bool TGeneratorFixture::SetUserSetting(const char* section, const char* key, const char* value)
{
    return sys.System().GetUserProfile(0)->WriteString(section, key, value) != 0;
}
