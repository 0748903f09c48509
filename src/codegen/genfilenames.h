// The names of a class's generated files for the model (model/genfiles.h),
// given by the C++ generator's options.
//
// `TCppFileNames` answers the model's `TGeneratedFileNames` over a
// `TCppOptions` of its own. The code generator registers it as the factory of
// `TGeneratedFileNames` while its library is loaded, so that the model's
// tools (the version-control engine deleting a class's files) reach the
// names without including the generator.
#pragma once

#include "codegen/cppoptions.h"
#include "model/genfiles.h"

class TCppFileNames : public TGeneratedFileNames {
public:
    int Load(TProfile* profile) override { return options.Load(profile); }
    int GetFileName(TPathname& out, const TClassRecord& cls, GENFILETYPE type, ULONG32 item) override
    {
        return options.GetFileName(out, cls, type, item);
    }
    int MarksReadOnly() const override { return options.MarkReadOnly ? 1 : 0; }

private:
    TCppOptions options;
};
