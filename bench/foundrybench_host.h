// What both class foundry benchmarks stand on: a scratch system with the
// standard repository on SQLite, the foundry's frame over it offscreen, and
// every message box answered and counted (a failure of a run would have been
// shown in one). The caller makes the QApplication first.
#pragma once

#include <sys/resource.h>

#include <string>

#include "appframe/app/appmodule.h"
#include "foundry/foundryframe.h"
#include "model/database.h"
#include "support/kernel/system_fixture.h"
#include "support/qt/ui_assets.h"

// The processor time (user and system) this process has used so far.
inline double ProcessorSeconds()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

class TFoundryBenchHost {
public:
    // `program` names the scratch folder and prefixes every complaint.
    explicit TFoundryBenchHost(const char* program);
    ~TFoundryBenchHost();
    TFoundryBenchHost(const TFoundryBenchHost&) = delete;
    TFoundryBenchHost& operator=(const TFoundryBenchHost&) = delete;

    // Makes the system, the alias of the standard repository and the frame
    // with its repository open; false, with the reason printed, on failure.
    bool Start();
    // Destroys the frame and gives back what the application holds; the
    // destructor does it when the caller has not.
    void Close();

    TFoundryFrame& Frame() { return *m_frame; }
    TZorvaneDatabase& Database() { return *m_db; }
    TSystem& System() { return m_sys.System(); }
    std::string At(const char* name) { return m_sys.At(name); }
    int Boxes() const { return m_boxes; }

private:
    class TBenchApp : public TZorvaneApp {
    public:
        TBenchApp() { m_pszAppName = "Zorvane Class Foundry"; }
        int CreateMainWindow() override { return 1; }
    };

    std::string m_program;
    TSystemFixture m_sys;
    TUiAssetsModule m_assets;
    TBenchApp m_app;
    TFoundryFrame* m_frame = nullptr;
    TZorvaneDatabase* m_db = nullptr;
    int m_boxes = 0;
    bool m_open = false;
};
