// The resource ids of the standard wizard module: its page dialogs, the
// controls on them, its pictures and its icons. The tables themselves are
// in stdwizres.cpp.
#pragma once

// Icons, one 32 by 32 image each: by category, and Empty Class's own.
enum : unsigned {
    IDI_STDWIZ_MEMBERS = 135,
    IDI_STDWIZ_OBJECTS = 143,
    IDI_STDWIZ_PATTERNS = 144,
    IDI_STDWIZ_EMPTYCLASS = 145,
};

// Pictures of the pages' column.
enum : unsigned {
    IDB_STDWIZ_BANNER = 152,
    IDB_STDWIZ_COMPARISON = 153,
    IDB_STDWIZ_CONCRETE = 154,
    IDB_STDWIZ_CAST = 155,
    IDB_STDWIZ_MEMBERFN = 157,
    IDB_STDWIZ_NEWOBJECT = 158,
    IDB_STDWIZ_OWNEDOBJECT = 160,
    IDB_STDWIZ_PROPERTY = 161,
    IDB_STDWIZ_PROTOTYPE = 162,
    IDB_STDWIZ_SINGLETON = 164,
    IDB_STDWIZ_SINGLETONEX = 165,
    IDB_STDWIZ_MEMBERS = 167,
    IDB_STDWIZ_OBJECTS = 168,
    IDB_STDWIZ_PATTERNS = 169,
    IDB_STDWIZ_FINISH = 172,
    IDB_STDWIZ_GLOBALFN = 175,
};

// Page dialogs.
enum : unsigned {
    IDD_STDWIZ_PROPERTY = 100,
    IDD_STDWIZ_PROPERTY_DATA = 101,
    IDD_STDWIZ_PROPERTY_GET = 102,
    IDD_STDWIZ_PROPERTY_SET = 103,
    IDD_STDWIZ_FINISH = 104,
    IDD_STDWIZ_CONFIG = 105,
};

// Controls.
enum : int {
    IDC_STDWIZ_SUMMARY = 1037,
    IDC_STDWIZ_CONFIG_VALUE = 1041,
    IDC_STDWIZ_CONFIG_LIST = 1043,
    IDC_STDWIZ_CONFIG_RESET = 1044,
};
