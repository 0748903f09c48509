// Generate Code over every class of a DX file, for bench/generated_headers.sh:
// the file is imported into a new repository on SQLite in a scratch folder,
// and the C++ generator runs over every class the import stored, into the
// output folder, with every warning accepted and listed as a run in quiet
// mode goes on (an overwrite of another class's file replaces it).
//
//   dxgenerate input.dx output-folder
//
// It prints one line per class stored ("class<TAB>id<TAB>name<TAB>header
// file") and one per warning ("warning<TAB>status<TAB>diagnostic<TAB>
// location"), then the counts; 1 when the import or the run failed.
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "codegen/cppengine.h"
#include "codegen/cppoptions.h"
#include "daorepo/daodatabase.h"
#include "kernel/dbalias.h"
#include "kernel/linereader.h"
#include "kernel/system.h"
#include "model/buildtagdb.h"
#include "model/classref.h"
#include "model/dxreader.h"
#include "model/updateengine.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/scratch.h"

namespace {

const char* Text(const char* text)
{
    return text != nullptr ? text : "";
}

// Accepts every warning, as quiet mode logs it and goes on, and lists it.
class TAcceptingDialog : public TESPDialog {
public:
    std::map<int, int> counts;

    int ErrorMsg(ESP& status) override
    {
        std::printf("error\t%d\t%s\t%s\n", status.Status(), Text(status.DiagMsg()), Text(status.LocMsg()));
        return 0;
    }
    void InfoMsg(ESP&) override {}
    int InputString(const char*, String&, const char*) override { return 0; }
    int WarningMsg(ESP& status) override
    {
        ++counts[status.Status()];
        std::printf("warning\t%d\t%s\t%s\n", status.Status(), Text(status.DiagMsg()), Text(status.LocMsg()));
        status.ClearError();
        return 1;
    }
};

// Remembers the reference of every class the import stored.
class TListingUpdateEngine : public TUpdateEngine {
public:
    using TUpdateEngine::TUpdateEngine;
    TClassRefList stored;

    int EndClass(TClassRecord* record) override
    {
        const int ok = TUpdateEngine::EndClass(record);
        if (ok) {
            TClassRecord& cls = ClassRecord();
            String entry("+");
            entry << cls.QualifiedName() << '@' << static_cast<unsigned long>(cls.cid);
            stored.Add(entry);
            std::printf("class\t%lu\t%s\t%s\n", static_cast<unsigned long>(cls.cid),
                static_cast<const char*>(cls.QualifiedName()), cls.szHeaderFile);
        }
        return ok;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: dxgenerate input.dx output-folder\n");
        return 2;
    }
    TSystemFixture sys("zrvn-dxgenerate");
    if (!sys.Ready()) {
        std::fprintf(stderr, "dxgenerate: %s\n", sys.Why().c_str());
        return 1;
    }
    TAcceptingDialog dialog;
    TESPDialog* before = sys.System().SetESPDialog(&dialog);
    ::mkdir(sys.At("db").c_str(), 0700);
    TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&sys.System()), 1);
    TDbAlias alias;
    alias.strName = "Generated";
    alias.strDatabaseDir = sys.At("db").c_str();
    int result = 1;
    {
        TZorvaneDaoDatabase db(&sys.System());
        if (!db.AttachToAlias(alias) || !db.Create() || !db.Open(0, 0, nullptr)) {
            std::fprintf(stderr, "dxgenerate: the repository could not be made (%d)\n", db.Status());
        } else {
            TReader reader(argv[1], nullptr);
            TListingUpdateEngine updater(&db);
            TImportEngine importer(&sys.System(), &reader, &updater, nullptr, 0);
            // The reader opens its file when it first reads.
            const int imported = !reader.Error() && importer.Run();
            ::mkdir(argv[2], 0755);
            TCwdOverride cwd(argv[2]);
            if (!imported) {
                std::fprintf(stderr, "dxgenerate: the import of %s failed (%d)\n", argv[1], importer.Status());
            } else if (!cwd.Changed()) {
                std::fprintf(stderr, "dxgenerate: no output folder %s\n", argv[2]);
            } else {
                TCppOptions options;
                options.CreateOutputDir = Yes;
                options.OverwriteModified = Yes;
                TCppEngine engine(&db, &options, nullptr, 0);
                const int ran = engine.Run(&updater.stored);
                std::printf("classes\t%d\n", updater.stored.Argc());
                for (const auto& [status, count] : dialog.counts)
                    std::printf("warnings\t%d\t%d\n", status, count);
                if (!ran || engine.Error())
                    std::fprintf(stderr, "dxgenerate: the run failed with %d\n", engine.Status());
                else
                    result = 0;
            }
        }
    }
    TBuildTagDatabase::SetInstance(nullptr, 1);
    sys.System().SetESPDialog(before);
    return result;
}
