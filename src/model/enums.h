// The enumerations of the class model.
//
// These are the values through which callers see the fields packed into the
// flag words of the model records (model/classrecord.h, model/itemrecords.h)
// and the option values that the generators, the DX format and the profiles
// share. The values are fixed: they are stored in repositories, written into
// DX files and named by the enumeration lists of the profile map. How a value
// is coded inside a flag word is the record's business; several codings differ
// from these values (the lock state, the access of member rows and data rows,
// the OWL argument count).
#pragma once

#include "kernel/types.h"

// The lock state of a class, as the class record's accessors give it.
enum LOCKSTATE : int { LOCK_NONE = 0, LOCK_LOCKED = 1, LOCK_EXCLUSIVE = 2, LOCK_HOLD = 3 };

// The turnover stage of a class.
enum STAGE : int { STAGE_NEW = 0, STAGE_DEVELOPMENT = 1, STAGE_TEST = 2, STAGE_PRODUCTION = 3, STAGE_OLD = 4 };

enum CLASSTYPE : int { CLASSTYPE_CLASS = 0, CLASSTYPE_STRUCT = 1, CLASSTYPE_UNION = 2, CLASSTYPE_FNGROUP = 3 };

// The MFC kind of a class.
enum MFC_TYPE : int { MFC_BASIC = 0, MFC_DYNAMIC = 1, MFC_DYNCREATE = 2, MFC_SERIAL = 3 };

// The kind of a Data row.
enum DATTYPE : int {
    DAT_BASECLASS = 0,
    DAT_MEMBERDATA = 1,
    DAT_INCLUDEFILE = 2,
    DAT_PARAMETER = 3,
    DAT_FRIEND = 4,
    DAT_ACCESSSPEC = 5
};

enum ACCESS : int { ACCESS_PRIVATE = 0, ACCESS_PROTECTED = 1, ACCESS_PUBLIC = 2 };

// The conditional-inclusion style of an include file (and of the generators'
// include guards).
enum CONDSTYLE : int {
    COND_NONE = 0,
    COND_DEFAULT = 1,
    COND_ZORVANE = 2,
    COND_BORLAND = 3,
    COND_MICROSOFT = 4,
    COND_CUSTOM1 = 5,
    COND_CUSTOM2 = 6
};

// The MFC kind of a member-data row.
enum MFC_DATA_TYPE : int { MFCDATA_BASIC = 0, MFCDATA_DDX = 1, MFCDATA_FIELD = 2, MFCDATA_DISPATCH = 3 };

// The MFC kind of a member function.
enum MFC_MEMBER_TYPE : int {
    MFCMEMBER_BASIC = 0,
    MFCMEMBER_VIRTUAL = 1,
    MFCMEMBER_MSGMAP = 2,
    MFCMEMBER_DISPATCH = 3,
    MFCMEMBER_EVENT = 4
};

enum FNTYPE : int { FN_NORMAL = 0, FN_VIRTUAL = 1, FN_PUREVIRTUAL = 2, FN_STATIC = 3 };

// What a member function's stored name makes it.
enum FNCATEGORY : int { FNCAT_NORMAL = 0, FNCAT_CONSTRUCTOR = 1, FNCAT_DESTRUCTOR = 2, FNCAT_OPERATOR = 3 };

// How an include file's name is delimited.
enum INCDELIMSTYLE : int { DELIMSTYLE_LOCAL = 0, DELIMSTYLE_SYSTEM = 1, DELIMSTYLE_NONE = 2 };

// The delimiter wanted around an include file's name.
enum INCDELIM : int { INCDELIM_QUOTES = 0, INCDELIM_ANGLE = 1 };

// The kinds of a class's generated files (model/genfiles.h names them).
enum GENFILETYPE : LONG32 {
    GENFILE_HEADER = 0,       // the class header file
    GENFILE_SOURCE = 1,       // the class source file
    GENFILE_FNFRACTURE = 2,   // the fracture file of a member function
    GENFILE_DATAFRACTURE = 3  // the fracture file of a data item
};
