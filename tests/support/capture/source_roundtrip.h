// Hand-written C++ files taken round the whole trip, as a team does when it
// brings existing code under the suite: captured into a repository as new
// classes (parse, DX export, import), generated again by the C++ generator,
// checked by g++, and captured back from the generated files by the capture
// engine.
//
// The trip works on a system, a repository and a working folder that the
// test owns (a generator fixture's, or a repository on SQLite) and that is
// the current directory: files are written there and captured under the
// names the test gives them, so the captured header and source names are the
// names the generator writes again. Both captures read the capture
// dictionaries of the system (the shipped system dictionary, and what the
// test writes into the user profile).
//
//     TGeneratorFixture gen("zrvn-trip");
//     TSourceRoundTrip trip(gen.System(), gen.Db(), gen.Work());
//     ASSERT_TRUE(trip.Prepare()) << trip.Failure();
//     ASSERT_TRUE(trip.CaptureSources({{"range.h", "class Range { ... };\n"}})) << trip.Failure();
//     ASSERT_EQ(trip.Generate(), 0) << trip.Failure();
//     ASSERT_EQ(trip.SyntaxErrors(), "");
//     const std::string first = trip.Rows();
//     ASSERT_EQ(trip.Recapture(), 0) << trip.Failure();
#pragma once

#include <string>
#include <vector>

#include "codegen/cppoptions.h"
#include "codegen/tooloptions.h"
#include "model/classrecord.h"

class TSystem;
class TZorvaneDatabase;

struct TSourceFile {
    std::string name;  // relative to the working folder
    std::string text;
};

class TSourceRoundTrip {
public:
    TSourceRoundTrip(TSystem& system, TZorvaneDatabase& db, const std::string& work);
    TSourceRoundTrip(const TSourceRoundTrip&) = delete;
    TSourceRoundTrip& operator=(const TSourceRoundTrip&) = delete;

    // The settings of both captures and of the generator, saved where the
    // capture engine reads them (see capture_run.h); false with the reason
    // in `Failure`.
    bool Prepare();

    TCppOptions& Cpp() { return cpp; }
    TCaptureOptions& Capture() { return capture; }

    // Writes the files (when `write`) and captures them into the repository:
    // each is parsed (a header when its extension starts with 'h' or 'H'),
    // every class read is exported as DX and the DX imported. False when a
    // file was not read whole or the import failed, with the files not read
    // and the import's failure in `Failure`; the classes of the files read
    // are stored all the same.
    bool CaptureSources(const std::vector<TSourceFile>& files, bool write = true);
    // The capture log of the last `CaptureSources`.
    const std::string& CaptureLog() const { return captureLog; }

    // The class rows of the repository, in key order.
    std::vector<TClassRecord> Classes() const;
    // Generates the classes (all stored ones by default) at the generator
    // tests' fixed time: the engine's status, 0 on success (else the failure
    // in `Failure`).
    int Generate(const std::vector<TClassRecord>& which = {});
    // The generated header of every stored class, each checked alone by
    // "g++ -fsyntax-only" with the stub headers and the extra options: one
    // paragraph per header that g++ refuses, "" when it takes them all.
    // `checked` and `accepted` count the headers.
    std::string SyntaxErrors(
        const std::vector<std::string>& options = {}, int* checked = nullptr, int* accepted = nullptr) const;
    // Captures the generated files of the classes (all stored ones by
    // default) with the capture engine: its status, 0 on success (else the
    // failure in `Failure`).
    int Recapture(const std::vector<TClassRecord>& which = {});

    // The repository's rows without what every class update sets.
    std::string Rows() const;
    const std::string& Failure() const { return failure; }

    // The generated file of `kind` of the class.
    std::string FileOf(const TClassRecord& cls, GENFILETYPE kind) const;

private:
    TSystem& system;
    TZorvaneDatabase& db;
    std::string work;
    TCppOptions cpp;
    TCaptureOptions capture;
    std::string captureLog;
    std::string failure;
};
