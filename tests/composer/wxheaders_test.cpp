// Classes of real headers nobody here wrote, wxWidgets 3.2's, captured into a
// repository on SQLite by the capture engine (with the library's export
// words in the project dictionary), then each opened in the composer with
// every branch filled and saved without an edit: once as loaded, and once
// with every item marked changed, so that every list is rewritten row by
// row through its list tool and every function through the update engine.
// Each time the class's rows stay as they were, but for the modification
// time and the lock columns that every save sets.
//
// CTest takes a few headers. ZRVN_WX_HEADERS=all takes every header under
// wx/ (not its sub-folders) and prints the figures; ZRVN_WX_EXPORT names a
// DX file that receives the classes as saved, for a comparison with what
// Universal Ctags lists for the same headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "composer/classroot.h"
#include "composer/functionnodes.h"
#include "composer/listnodes.h"
#include "daorepo/daodatabase.h"
#include "kernel/dbalias.h"
#include "kernel/esp.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "support/capture/source_roundtrip.h"
#include "support/codegen/generator_fixture.h"
#include "support/kernel/esp_failure.h"
#include "support/model/dx_export.h"
#include "support/model/repository_rows.h"
#include "support/platform/file_text.h"

namespace fs = std::filesystem;

namespace {

const char* const kTree = "/usr/include/wx-3.2";
const char* const kSubset[] = {"wx/geometry.h", "wx/gdicmn.h", "wx/colour.h", "wx/stc/stc.h", "wx/event.h"};
const char* const kExportWords[] = {"WXDLLIMPEXP_BASE", "WXDLLIMPEXP_CORE", "WXDLLIMPEXP_FWD_BASE",
    "WXDLLIMPEXP_FWD_CORE", "WXDLLIMPEXP_STC", "WXDLLIMPEXP_ADV", "WXDLLIMPEXP_FWD_STC"};

std::vector<std::string> Headers()
{
    const char* which = std::getenv("ZRVN_WX_HEADERS");
    if (which == nullptr || std::string(which) != "all")
        return {std::begin(kSubset), std::end(kSubset)};
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(std::string(kTree) + "/wx"))
        if (entry.is_regular_file() && entry.path().extension() == ".h")
            names.push_back("wx/" + entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The dump without what every save of a class sets: its modification time
// and versioned flag, its lock state and lock owner.
std::string Comparable(TZorvaneDatabase& db, ULONG32 cid)
{
    static const std::regex lock(R"(people ('[^']*') ('[^']*') '[^']*')");
    return std::regex_replace(WithoutUpdateMarks(DumpRows(db, cid)), lock, "people $1 $2 <lock owner>");
}

// The lines of `after` that `before` lacks and the reverse.
std::string Difference(const std::string& before, const std::string& after)
{
    auto lines = [](const std::string& text) {
        std::vector<std::string> all;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        std::sort(all.begin(), all.end());
        return all;
    };
    const std::vector<std::string> was = lines(before), is = lines(after);
    std::vector<std::string> gone, added;
    std::set_difference(was.begin(), was.end(), is.begin(), is.end(), std::back_inserter(gone));
    std::set_difference(is.begin(), is.end(), was.begin(), was.end(), std::back_inserter(added));
    std::string out;
    for (const std::string& line : gone)
        out += "- " + line + "\n";
    for (const std::string& line : added)
        out += "+ " + line + "\n";
    return out;
}

// Fills every branch under `node`; with `touch`, marks every unchanged
// item (a data row or a function) changed.
void FillAll(TAbsClassProperty* node, bool touch)
{
    node->FillChildren(0);
    if (touch && node->GetOwnStatus() == NODE_UNCHANGED &&
        (dynamic_cast<TAbsDataPropNode*>(node) != nullptr || dynamic_cast<TFunctionBasePropNode*>(node) != nullptr))
        node->SetStatus(NODE_CHANGED);
    for (TAbsClassProperty* child : node->Children())
        FillAll(child, touch);
}

class WxHeaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(std::string(kTree) + "/wx/defs.h"))
            GTEST_SKIP() << kTree << " is missing: scripts/setup.sh installs libwxgtk3.2-dev";
        const std::string folder = gen.At("repository");
        fs::create_directories(folder);
        TDbAlias alias;
        alias.strName = "Wx";
        alias.strDatabaseDir = folder.c_str();
        db = std::make_unique<TZorvaneDaoDatabase>(&gen.System());
        ASSERT_TRUE(db->AttachToAlias(alias) && db->Create() && db->Open(0, 0, nullptr)) << db->Status();
        trip = std::make_unique<TSourceRoundTrip>(gen.System(), *db, gen.Work());
        ASSERT_TRUE(trip->Prepare()) << trip->Failure();
        int key = 0;
        for (const char* word : kExportWords)
            ASSERT_TRUE(gen.System().GetUserProfile(0)->WriteString(
                "CaptureDictionary", std::to_string(key++).c_str(), (std::string(word) + ",Modifier").c_str()));
    }
    void TearDown() override
    {
        trip.reset();
        if (db)
            db->ForceClose();
    }

    // Opens the class, fills it whole (marking its items changed with
    // `touch`), saves it and closes it; the failure as text, "" when none.
    std::string OpenAndSave(const TClassRecord& cls, bool touch)
    {
        int readOnly = 0;
        TClassRootPropNode root(nullptr, db.get(), cls.cid, cls.QualifiedName(), &readOnly, nullptr);
        if (!root.Load())
            return "load: " + EspFailure(root);
        FillAll(&root, touch);
        if (readOnly)
            return "opened read-only";
        if (!root.SaveBranch())
            return "save: " + EspFailure(root);
        return "";
    }

    TGeneratorFixture gen{"zrvn-composerwx"};
    std::unique_ptr<TZorvaneDaoDatabase> db;
    std::unique_ptr<TSourceRoundTrip> trip;
};

TEST_F(WxHeaders, EveryClassOpensAndSavesWithoutChangingItsRows)
{
    std::vector<TSourceFile> files;
    for (const std::string& name : Headers()) {
        const std::string text = ReadText(std::string(kTree) + "/" + name);
        ASSERT_FALSE(text.empty()) << name;
        std::string flat = name;
        std::replace(flat.begin(), flat.end(), '/', '_');
        files.push_back({flat, text});
    }
    // A file not read whole is named by the capture; the classes read
    // before the place it stopped are stored all the same.
    const bool whole = trip->CaptureSources(files);
    const std::string captureFailures = whole ? "" : trip->Failure();
    const std::vector<TClassRecord> classes = trip->Classes();
    ASSERT_FALSE(classes.empty()) << trip->Failure();

    int rows = 0, rewritten = 0;
    for (const TClassRecord& cls : classes) {
        const std::string name(cls.QualifiedName());
        const std::string before = Comparable(*db, cls.cid);
        for (bool touch : {false, true}) {
            const std::string failure = OpenAndSave(cls, touch);
            EXPECT_EQ(failure, "") << name << (touch ? " (every item marked changed)" : "");
            const std::string after = Comparable(*db, cls.cid);
            EXPECT_EQ(Difference(before, after), "") << name << (touch ? " (every item marked changed)" : "");
            rewritten += touch && failure.empty() && after == before;
        }
        rows += static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    }
    if (const char* exportTo = std::getenv("ZRVN_WX_EXPORT")) {
        int exported = 0;
        ESP failure;
        EXPECT_EQ(ExportAllClasses(*db, exportTo, exported, failure), 1) << EspFailure(failure);
    }
    std::printf("wx headers: %zu files%s, %zu classes, %d rows, %d classes rewritten unchanged\n", files.size(),
        whole ? "" : " (some not read whole)", classes.size(), rows, rewritten);
    if (!captureFailures.empty())
        std::printf("capture: %s", captureFailures.c_str());
}

}  // namespace
