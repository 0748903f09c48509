// The names of a class's generated files for the model (model/genfiles.h),
// given by the C++ generator's options.
#include "codegen/cppoptions.h"
#include "kernel/pathname.h"
#include "model/classrecord.h"
#include "model/genfiles.h"

namespace {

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

TGeneratedFileNames* MakeFileNames()
{
    return new TCppFileNames;
}

struct TFileNamesRegistrar {
    TFileNamesRegistrar() { TGeneratedFileNames::SetFactory(&MakeFileNames); }
    ~TFileNamesRegistrar() { TGeneratedFileNames::SetFactory(nullptr); }
} registrar;

}  // namespace
