/*
 * Start builds the benchmark's surroundings in order of need: system, application, message box
 * script, alias, frame and database; Close takes them down from the frame back to the system.
 */
#include "foundrybench_host.h"

#include <cstdio>

#include <QWidget>

#include "ui/msgbox.h"
#include "ui/qt/wndqt.h"

TFoundryBenchHost::TFoundryBenchHost(const char* program) : m_program(program), m_sys(("zrvn-" + m_program).c_str()) {}

TFoundryBenchHost::~TFoundryBenchHost()
{
    Close();
}

bool TFoundryBenchHost::Start()
{
    if (!m_sys.Ready()) {
        std::fprintf(stderr, "%s: %s\n", m_program.c_str(), m_sys.Why().c_str());
        return false;
    }
    m_app.UseSystem(&m_sys.System());
    m_app.InstallRecentFileList(CreateRecentProjectList());
    // Set before the steps that can still fail, so that Close also cleans up after a Start that
    // stopped at the alias or the frame.
    m_open = true;
    SetMessageBoxScript([this](const char*, const char*, UINT) -> int { return ++m_boxes, IDOK; });
    if (!m_sys.ActivateAlias("Standard Zorvane Database", m_sys.At("repo"), "shared")) {
        std::fprintf(stderr, "%s: the repository's alias could not be made\n", m_program.c_str());
        return false;
    }
    m_frame = new TFoundryFrame(&m_app);
    m_db = m_frame->CreateFrame() ? m_frame->GetDatabase(1) : nullptr;
    if (m_db == nullptr) {
        std::fprintf(stderr, "%s: the repository could not be opened\n", m_program.c_str());
        return false;
    }
    return true;
}

void TFoundryBenchHost::Close()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_frame != nullptr)
        delete AfxWidgetOf(m_frame);
    m_frame = nullptr;
    m_db = nullptr;
    // The script captures this host, so it must not outlast it; m_boxes is kept, and Boxes can be
    // read after Close.
    SetMessageBoxScript({});
    m_app.FreeStandardToolbox();
    m_app.UseSystem(nullptr);
}
