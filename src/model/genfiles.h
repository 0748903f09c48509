// The names of a class's generated files, as the model needs them.
//
// Where the C++ generator puts a class's header, source and fracture files is
// decided by its options (codegen/cppoptions.h), which the model never
// includes. Tools of the model that act on those files (the destroy of the
// version-control engine deletes them) reach the names through this
// interface: the code generator implements it over its options and registers
// a factory.
//
// An object answers for the options it loaded; failures follow the ESP
// protocol (a failed load leaves its failure in the profile, a failed name in
// the path).
#pragma once

#include "kernel/esp.h"
#include "kernel/types.h"
#include "model/enums.h"

class TPathname;
class TProfile;
struct TClassRecord;

class TGeneratedFileNames : public virtual ESP {
public:
    ~TGeneratedFileNames() override = default;

    // Loads the generator's options from `profile`; 0 with the failure left
    // in the profile.
    virtual int Load(TProfile* profile) = 0;
    // The path of the class's generated file of that kind (`item` names the
    // function or data item of a fracture file, else 0); an empty path when
    // the class has no such file. 0 with the failure in `out`.
    virtual int GetFileName(TPathname& out, const TClassRecord& cls, GENFILETYPE type, ULONG32 item) = 0;
    // The generator makes the files it writes read-only.
    virtual int MarksReadOnly() const = 0;

    // A new object (the caller deletes it) from the registered factory; null
    // when none is registered.
    static TGeneratedFileNames* Create();
    using Factory = TGeneratedFileNames* (*)();
    static void SetFactory(Factory factory);
};
