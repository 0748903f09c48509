// Shared by the test libraries and their tests: how an entry is exported, and
// what the entries of the tools library report about their last call.
#pragma once

#include "kernel/types.h"
#include "platform/export.h"


class TZorvaneContext;

// Returned by the tools library's "TestLastCall" export.
struct TLastCall {
    char entry[40];
    TZorvaneContext* context;
    char first[256];   // first text argument, "(null)" for none
    char second[256];  // second text argument, "(null)" for none
    LONG32 number;     // flag, argument, path count or record size
    unsigned short flags;
};
using TESTLASTCALLPROC = const TLastCall* (*)();
