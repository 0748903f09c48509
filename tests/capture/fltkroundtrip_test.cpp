// Real headers nobody here wrote taken round the whole trip: the FLTK headers
// of libfltk1.3-dev captured into a repository as new classes (parse, DX
// export, import), each class generated again on its own, the generated
// headers checked by g++, and the classes captured back from the generated
// files by the capture engine; then generated and captured once more.
//
// What must hold: the first capture back leaves every class's rows as the
// first capture stored them, but for the fresh ids of the lists an import
// rebuilds and the defaults of functions first defined in their class,
// which the capture back joins to their parameters without blanks; the
// second round changes nothing; and every generated header compiles. A header that holds several classes is not generated again (the
// generator writes one class per header), nor is a class the generator
// refuses; a class the capture refuses (a text too long for the repository)
// is not stored. These are counted and named; only the rest is compared.
//
// CTest runs a few headers. ZRVN_FLTK_ROUNDTRIP=all runs every header of
// the tree (scripts/fltk_roundtrip.sh), and prints the figures: classes,
// rows changed in each round, and the share of generated headers g++ takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "daorepo/daodatabase.h"
#include "kernel/dbalias.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "support/capture/roundtrip_rows.h"
#include "support/capture/source_roundtrip.h"
#include "support/codegen/generator_fixture.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace fs = std::filesystem;

namespace {

const char* const kTree = "/usr/include/FL";

// The headers CTest takes: widgets and groups with bases, enumerations,
// inline bodies and friends. Fl_Button.H (a global function of the file that
// its inline bodies call) and Fl_Window.H (a data initializer) still come
// back changed, and are left to the run over the whole tree.
const char* const kSubset[] = {
    "Fl_Widget.H", "Fl_Group.H", "Fl_Valuator.H", "Fl_Slider.H", "Fl_Box.H", "Fl_Input_.H", "Fl_Double_Window.H"};

std::vector<std::string> TreeHeaders()
{
    std::vector<std::string> names;
    const char* which = std::getenv("ZRVN_FLTK_ROUNDTRIP");
    if (which != nullptr && std::string(which) == "all") {
        for (const fs::directory_entry& entry : fs::directory_iterator(kTree)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".H" || ext == ".h"))
                names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    return {std::begin(kSubset), std::end(kSubset)};
}

// Each row of the dump printed alone, by its kind and key.
std::map<std::string, std::string> RowTexts(const roundtrip::TDumpRows& rows)
{
    std::map<std::string, std::string> texts;
    auto key = [](const char* kind, ULONG32 cid, ULONG32 iid) {
        return std::string(kind) + " " + std::to_string(cid) + ":" + std::to_string(iid);
    };
    for (const auto& [cid, row] : rows.classes) {
        roundtrip::TDumpRows one("");
        one.classes[cid] = row;
        texts[key("class", cid, 0)] = one.Print();
    }
    for (const auto& [id, row] : rows.data) {
        roundtrip::TDumpRows one("");
        one.data[id] = row;
        texts[key("data", id.first, id.second)] = one.Print();
    }
    for (const auto& [id, row] : rows.members) {
        roundtrip::TDumpRows one("");
        one.members[id] = row;
        texts[key("member", id.first, id.second)] = one.Print();
    }
    for (const auto& [id, row] : rows.texts) {
        roundtrip::TDumpRows one("");
        one.texts[id] = row;
        texts[key("text", id.first, id.second)] = one.Print();
    }
    return texts;
}

// The rows of the classes `cids` alone.
roundtrip::TDumpRows RowsOf(const std::string& dump, const std::set<ULONG32>& cids)
{
    roundtrip::TDumpRows rows(dump);
    std::erase_if(rows.classes, [&](const auto& row) { return cids.count(row.first) == 0; });
    std::erase_if(rows.data, [&](const auto& row) { return cids.count(row.first.first) == 0; });
    std::erase_if(rows.members, [&](const auto& row) { return cids.count(row.first.first) == 0; });
    std::erase_if(rows.texts, [&](const auto& row) { return cids.count(row.first.first) == 0; });
    return rows;
}

// The rows that differ between what was expected and what the repository
// holds: "-" the expected row, "+" the row held.
std::vector<std::string> ChangedRows(const roundtrip::TDumpRows& expected, const roundtrip::TDumpRows& actual)
{
    const std::map<std::string, std::string> want = RowTexts(expected);
    const std::map<std::string, std::string> have = RowTexts(actual);
    std::vector<std::string> changed;
    for (const auto& [key, text] : want) {
        auto found = have.find(key);
        if (found == have.end())
            changed.push_back("- " + text);
        else if (found->second != text)
            changed.push_back("- " + text + "+ " + found->second);
    }
    for (const auto& [key, text] : have)
        if (want.count(key) == 0)
            changed.push_back("+ " + text);
    return changed;
}

// The repository the trip stores into: the tests' in-memory one, or the
// repository on SQLite, in a folder of the scratch folder.
enum class TRepository { Memory, Sqlite };

class FltkRoundTrip : public ::testing::TestWithParam<TRepository> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gen.Ready()) << gen.Why();
        TZorvaneDatabase* db = &gen.Db();
        if (GetParam() == TRepository::Sqlite) {
            const std::string folder = gen.At("repository");
            fs::create_directories(folder);
            TDbAlias alias;
            alias.strName = "Fltk";
            alias.strDatabaseDir = folder.c_str();
            sqlite = std::make_unique<TZorvaneDaoDatabase>(&gen.System());
            ASSERT_TRUE(sqlite->AttachToAlias(alias) && sqlite->Create() && sqlite->Open(0, 0, nullptr))
                << sqlite->Status();
            db = sqlite.get();
        }
        trip = std::make_unique<TSourceRoundTrip>(gen.System(), *db, gen.Work());
        ASSERT_TRUE(trip->Prepare()) << trip->Failure();
        // The export word of the library, as a project's dictionary names it.
        ASSERT_TRUE(gen.System().GetUserProfile(0)->WriteString("CaptureDictionary", "0", "FL_EXPORT,Modifier"));
    }

    // Generates the classes one at a time: those generated. The generator
    // writes one class per header, so a header that holds several classes
    // is left as it was captured (the others include it from there), and
    // so is a class the generator refuses (a function group without file
    // names); both are named in `skipped`. A warning the generator asks
    // about (a polymorphic class without a virtual destructor of its own)
    // is accepted.
    std::vector<TClassRecord> GenerateEach(const std::vector<TClassRecord>& classes, std::vector<std::string>& skipped)
    {
        std::map<std::string, int> perHeader;
        for (const TClassRecord& cls : classes)
            ++perHeader[trip->FileOf(cls, GENFILE_HEADER)];
        std::vector<TClassRecord> generated;
        for (const TClassRecord& cls : classes) {
            const std::string header = trip->FileOf(cls, GENFILE_HEADER);
            if (perHeader[header] > 1) {
                skipped.push_back(std::string(cls.ClassName()) + " (" + std::to_string(perHeader[header]) +
                                  " classes in " + fs::path(header).filename().string() + ")");
                continue;
            }
            gen.Dialog().Answer(1);
            if (trip->Generate({cls}) != 0) {
                skipped.push_back(std::string(cls.ClassName()) + " (" + trip->Failure() + ")");
                continue;
            }
            generated.push_back(cls);
        }
        return generated;
    }

    void TearDown() override
    {
        trip.reset();
        if (sqlite)
            sqlite->ForceClose();
    }

    TEnvOverride tz{"TZ", "UTC"};
    TGeneratorFixture gen{"zrvn-fltktrip"};
    std::unique_ptr<TZorvaneDaoDatabase> sqlite;
    std::unique_ptr<TSourceRoundTrip> trip;
};

TEST_P(FltkRoundTrip, CapturedGeneratedAndCapturedBackTheRowsStay)
{
    TSourceRoundTrip& trip = *this->trip;
    std::vector<TSourceFile> files;
    for (const std::string& name : TreeHeaders()) {
        const std::string text = ReadText(std::string(kTree) + "/" + name);
        ASSERT_FALSE(text.empty()) << kTree << "/" << name << " is missing: scripts/setup.sh installs it";
        files.push_back({name, text});
    }
    // A file not read whole, or a class refused, is named by the capture;
    // the classes of the rest are stored all the same.
    const bool whole = trip.CaptureSources(files);
    const std::string captureFailures = whole ? "" : trip.Failure();
    const std::vector<TClassRecord> stored = trip.Classes();
    ASSERT_FALSE(stored.empty()) << captureFailures;
    const std::string first = trip.Rows();

    std::vector<std::string> skipped;
    const std::vector<TClassRecord> generated = GenerateEach(stored, skipped);
    int checked = 0;
    int accepted = 0;
    // The headers not generated are found beside the originals.
    const std::string syntaxErrors = trip.SyntaxErrors({std::string("-I") + kTree}, &checked, &accepted);

    ASSERT_EQ(trip.Recapture(generated), 0) << trip.Failure() << ReadText(gen.At("_capture.log"));
    // Only the classes captured back are compared: the lists of the others
    // were not rebuilt.
    std::set<ULONG32> cids;
    for (const TClassRecord& cls : generated)
        cids.insert(cls.cid);
    const std::string second = trip.Rows();
    roundtrip::TDumpRows expected = RowsOf(first, cids);
    roundtrip::AdoptFreshIds(expected, RowsOf(second, cids), RowsOf(first, cids));
    roundtrip::AdoptJoinedDefaults(expected, RowsOf(second, cids));
    const std::vector<std::string> round1 = ChangedRows(expected, RowsOf(second, cids));

    std::vector<std::string> skippedAgain;
    GenerateEach(generated, skippedAgain);
    ASSERT_EQ(trip.Recapture(generated), 0) << trip.Failure() << ReadText(gen.At("_capture.log"));
    const std::string third = trip.Rows();
    roundtrip::TDumpRows expectedAgain = RowsOf(second, cids);
    roundtrip::AdoptFreshIds(expectedAgain, RowsOf(third, cids), RowsOf(second, cids));
    const std::vector<std::string> round2 = ChangedRows(expectedAgain, RowsOf(third, cids));

    std::printf("FLTK round trip (%s repository): %zu headers, %zu classes stored, %zu generated, %zu left out\n",
        GetParam() == TRepository::Sqlite ? "SQLite" : "in-memory", files.size(), stored.size(), generated.size(),
        skipped.size());
    std::printf("rows changed: round 1 %zu, round 2 %zu\n", round1.size(), round2.size());
    std::printf("generated headers g++ -fsyntax-only accepts: %d of %d (%.1f%%)\n", accepted, checked,
        checked > 0 ? 100.0 * accepted / checked : 0.0);
    for (const std::string& name : skipped)
        std::printf("left out: %s\n", name.c_str());
    if (!captureFailures.empty())
        std::printf("capture: %s", captureFailures.c_str());

    EXPECT_EQ(::testing::PrintToString(round1), "{}") << "round 1";
    EXPECT_EQ(::testing::PrintToString(round2), "{}") << "round 2";
    EXPECT_EQ(syntaxErrors, "");
    EXPECT_EQ(accepted, checked);
}

// Texts as long as real headers hold them come back whole: a return type of
// 300 characters and more (a deprecation macro with its message, as wx
// writes them), a line comment of 86 characters (as tinyxml's TiXmlNode has)
// and a long parameter, captured into the repository, generated and
// captured back.
TEST_P(FltkRoundTrip, LongTextsComeBackWhole)
{
    TSourceRoundTrip& trip = *this->trip;
    ASSERT_TRUE(gen.System().GetUserProfile(0)->WriteString("CaptureDictionary", "1", "DEPRECATED_MSG,ModifierMacro"));
    const std::string message = "\"Normalize changes the vector in place; call Normalized, which returns a copy of "
                                "the vector scaled to length one and leaves this one as it was. The function goes in "
                                "the next major release; its callers are listed in the release notes of this version, "
                                "each with what replaces it here.\"";
    const std::string returnType = "DEPRECATED_MSG(" + message + ") bool";
    ASSERT_GE(returnType.size(), 300u);
    const std::string comment =
        "the length of the vector: the square root of the sum of the squares of its three parts";
    ASSERT_EQ(comment.size(), 86u);
    const std::string parameter = "const std::vector<std::pair<unsigned long, std::string>>& " + std::string(80, 'w');
    const std::string header = "class Vec3 {\npublic:\n    " + returnType +
                               " Normalize();\n    double Length() const;  // " + comment + "\n    void Scale(" +
                               parameter + ");\n};\n";
    ASSERT_TRUE(trip.CaptureSources({{"vec3.h", header}})) << trip.Failure() << trip.CaptureLog();
    const std::string first = trip.Rows();
    for (const std::string& text : {returnType, comment, parameter})
        EXPECT_NE(first.find(text), std::string::npos) << text << "\n" << first;

    gen.Dialog().Answer(1);
    ASSERT_EQ(trip.Generate(), 0) << trip.Failure();
    const std::vector<TClassRecord> classes = trip.Classes();
    ASSERT_EQ(classes.size(), 1u);
    const std::string generated = ReadText(trip.FileOf(classes[0], GENFILE_HEADER));
    for (const std::string& text : {returnType + " Normalize", comment, parameter})
        EXPECT_NE(generated.find(text), std::string::npos) << text << "\n" << generated;
    EXPECT_EQ(
        trip.SyntaxErrors({"-DDEPRECATED_MSG(m)=[[deprecated(m)]]", "-include", "vector", "-include", "string"}), "");

    ASSERT_EQ(trip.Recapture(), 0) << trip.Failure() << ReadText(gen.At("_capture.log"));
    const std::string second = trip.Rows();
    roundtrip::TDumpRows expected(first);
    roundtrip::AdoptFreshIds(expected, roundtrip::TDumpRows(second), roundtrip::TDumpRows(first));
    EXPECT_EQ(expected.Print(), second);
}

INSTANTIATE_TEST_SUITE_P(Repositories, FltkRoundTrip, ::testing::Values(TRepository::Memory, TRepository::Sqlite),
    [](const ::testing::TestParamInfo<TRepository>& info) {
        return info.param == TRepository::Sqlite ? "Sqlite" : "Memory";
    });

}  // namespace
