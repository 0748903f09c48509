/*
 * Answers help lookups by walking static tables up to their zero terminators, and fills a
 * library's identification record before it attaches the map.
 */
#include "resources/common/reslibrary.h"

ULONG32* THelpfileStaticImp::GetWhatsThisMap(ULONG32 dialogId)
{
    ULONG32* group = dialogId != 0 ? GetWhatsThisMapTable() : nullptr;
    if (group == nullptr)
        return nullptr;
    while (group[0] != 0) {
        ULONG32* pairs = group + 2;  // after the dialog id and its 0
        if (group[0] == dialogId)
            return pairs;
        // Both words must be 0 to end a group, so a control listed with topic 0 does not cut it
        // short.
        while (pairs[0] != 0 || pairs[1] != 0)
            pairs += 2;
        group = pairs + 2;
    }
    return nullptr;
}

ULONG32 THelpfileStaticImp::MapContext(int type, int id)
{
    const TypeTableEntry* entry = GetMap();
    while (entry != nullptr && entry->type != 0 && entry->type != type)
        ++entry;
    if (entry == nullptr || entry->type == 0 || entry->contexts == nullptr)
        return 0;
    const ContextTableEntry* context = entry->contexts;
    while (context->id != 0 && context->id != id)
        ++context;
    // For an unlisted id this is the terminator's topic, so terminators must carry 0.
    return context->topic;
}

LONG32 SceResourceSubSystemInfo(const TResStringEntry* table, _SUBSYSTEMINFO* info, THelpfile* (*map)())
{
    LONG32 answer = SceFillSubSystemInfo(table, info, nullptr);
    if (answer == SUBSYSTEMINFO_ID)
        info->helpfile = map();
    return answer;
}
