// The message library's help map: the help file "ZrvnMsg.hlp" and one table,
// for the message type, that gives each status code with a help topic its
// topic (see errtexts_table.h). The library has no What's-This table.
#pragma once

#include <array>

#include "resources/common/reslibrary.h"
#include "resources/errtexts/errtexts_table.h"

class THelpfile_ERRTEXTS : public THelpfileStaticImp {
public:
    THelpfile_ERRTEXTS() : THelpfileStaticImp(errtexts::kHelpfileName) {}

    // The type table: the message type only.
    static const TypeTableEntry Map[];
    // The codes with a topic, in status order, then the terminator.
    static const std::array<ContextTableEntry, errtexts::kMessageTopicCount + 1> MessageMap;

private:
    const TypeTableEntry* GetMap() override { return Map; }
};
