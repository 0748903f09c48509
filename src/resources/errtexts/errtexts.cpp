// The message library (liberrtexts.so): the text of every status code, the
// four identification strings, and the help map of the message help. The
// kernel loads it as the "ESP Subsystem" (profile item 501) and reads a
// status's text as the string whose id is the status code.
//
// Exports: "SubSystemInfo" (also as ordinal 100) and the string table.
#include "resources/errtexts/errtexts.h"

#include "kernel/subsystem.h"
#include "platform/export.h"
#include "platform/resmodule.h"

namespace {

constexpr auto BuildMessageMap()
{
    std::array<THelpfileStaticImp::ContextTableEntry, errtexts::kMessageTopicCount + 1> map{};
    int n = 0;
    for (const errtexts::TMessageText& message : errtexts::kMessageTexts)
        if (message.hasTopic)
            map[n++] = {message.status, errtexts::MessageTopic(message)};
    map[n] = {0, 0};
    return map;
}

// The identification strings, the texts, and the terminator.
constexpr int kStringCount = 4 + errtexts::kMessageTextCount + 1;

constexpr std::array<TResStringEntry, kStringCount> BuildStringTable()
{
    std::array<TResStringEntry, kStringCount> table{};
    table[0] = {IDS_SUBSYSTEM_NAME, "ESP Subsystem"};
    table[1] = {IDS_SUBSYSTEM_DESCRIPTION, "Error/Status Protocol Messages (U.S.)"};
    table[2] = {IDS_SUBSYSTEM_NOTICE, kResourceLibraryNotice};
    table[3] = {IDS_SUBSYSTEM_VERSION, kResourceLibraryVersion};
    int n = 4;
    for (const errtexts::TMessageText& message : errtexts::kMessageTexts)
        table[n++] = {static_cast<std::uint32_t>(message.status), message.text};
    table[n] = {0, nullptr};
    return table;
}

constexpr std::array<TResStringEntry, kStringCount> kStringTable = BuildStringTable();

THelpfile* MapObject()
{
    static THelpfile_ERRTEXTS map;
    return &map;
}

}  // namespace

const THelpfileStaticImp::TypeTableEntry THelpfile_ERRTEXTS::Map[] = {
    {HELPMAP_MESSAGE, THelpfile_ERRTEXTS::MessageMap.data()},
    {0, nullptr},
};

const std::array<THelpfileStaticImp::ContextTableEntry, errtexts::kMessageTopicCount + 1>
    THelpfile_ERRTEXTS::MessageMap = BuildMessageMap();

ZRVN_STRING_TABLE(kStringTable.data())

ZRVN_EXPORT LONG32 SubSystemInfo(_SUBSYSTEMINFO* info)
{
    return SceResourceSubSystemInfo(kStringTable.data(), info, MapObject);
}

// ELF has no ordinals: the loader asks for ordinal 100 under this name.
ZRVN_EXPORT LONG32 ZrvnOrdinal100(_SUBSYSTEMINFO* info)
{
    return SubSystemInfo(info);
}
