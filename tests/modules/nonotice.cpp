// A resource library built as the real ones are (reslibrary.h), whose string
// table lacks the notice string 32754. It counts the map objects it made, so a
// test can see that a failed identification made none.
#include "resources/common/reslibrary.h"
#include "testlib.h"

namespace {

const TResStringEntry strings[] = {
    {IDS_SUBSYSTEM_NAME, "ESP Subsystem"},
    {IDS_SUBSYSTEM_DESCRIPTION, "A library without its notice"},
    {IDS_SUBSYSTEM_VERSION, kResourceLibraryVersion},
    {1020, "Can't find file"},
    {0, nullptr},
};

int mapsMade = 0;

class TNoNoticeHelpfile : public THelpfileStaticImp {
public:
    TNoNoticeHelpfile() : THelpfileStaticImp("NoNotice.hlp") { ++mapsMade; }

private:
    const TypeTableEntry* GetMap() override { return nullptr; }
};

THelpfile* MapObject()
{
    static TNoNoticeHelpfile map;
    return &map;
}

}  // namespace

ZRVN_STRING_TABLE(strings)

ZRVN_EXPORT LONG32 SubSystemInfo(_SUBSYSTEMINFO* info)
{
    return SceResourceSubSystemInfo(strings, info, MapObject);
}

ZRVN_EXPORT int TestMapsMade(void)
{
    return mapsMade;
}
