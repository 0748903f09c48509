// A message-text library for tests: answers the handshake as "ESP Subsystem"
// the way the real resource libraries do (from its own string table), hands out
// a help-file object, and holds the message texts the tests print.
#include "kernel/helpfile.h"
#include "kernel/status.h"
#include "kernel/subsystem.h"
#include "platform/resmodule.h"
#include "testlib.h"

namespace {

const TResStringEntry strings[] = {
    {IDS_SUBSYSTEM_NAME, "ESP Subsystem"},
    {IDS_SUBSYSTEM_DESCRIPTION, "Message texts for tests"},
    {IDS_SUBSYSTEM_NOTICE, "Built for the test suite only"},
    {IDS_SUBSYSTEM_VERSION, "1.0.7"},
    {ESP_CANT_LOAD_LIBRARY, "Can't load library file"},
    {ESP_CANT_FIND_PROCEDURE, "Can't find procedure address"},
    {ESP_SUBSYSTEM_NO_INFO_EXPORT, "Subsystem error; SubSystemInfo() function not exported"},
    {ESP_SUBSYSTEM_BAD_INFO, "Subsystem error; bad info"},
    {ESP_SUBSYSTEM_WRONG_NAME, "Subsystem error; wrong subsystem name"},
    {ESP_SUBSYSTEM_NOT_EXPORTED, "Subsystem error; called API is not exported"},
    {ESP_SUBSYSTEM_DENIED, "Subsystem error; request denied"},
    {ESP_CANT_FIND_FILE, "Can't find file"},
    {ESP_CANCELED, "Operation canceled by user"},
    {ESP_VCS_RETURN_CODE, "Non-zero return code from VCS"},
    // Texts that exercise the printing rules.
    {5001, "Still working..."},
    {5002, "  \tPadded text. \n"},
    {5003, "Value %s%n of %d"},
    {5004, ""},
    // Strings above a string base of 20000.
    {20007, "Seventh string above the base"},
    {0, nullptr},
};

ULONG32 whatsThis[] = {1001, 5001, 1002, 5002, 0};

class TTestHelpfile : public THelpfile {
public:
    const char* GetHelpfileName() override { return "msgtexts.hlp"; }
    ULONG32* GetWhatsThisMap(ULONG32 dialogId) override { return dialogId == 300 ? whatsThis : nullptr; }
    ULONG32 MapContext(int type, int id) override { return type == 1 && id == 42 ? 4200 : 0; }
};

THelpfile* helpfile = nullptr;

__attribute__((destructor)) void DeleteHelpfile()
{
    delete helpfile;
    helpfile = nullptr;
}

}  // namespace

ZRVN_STRING_TABLE(strings)

ZRVN_EXPORT LONG32 SubSystemInfo(_SUBSYSTEMINFO* info)
{
    if (helpfile == nullptr)
        helpfile = new TTestHelpfile;
    return SceFillSubSystemInfo(strings, info, helpfile);
}
