// The Qt application of the targets whose readers need widgets: one per
// process, on Qt's offscreen platform, made by the target's
// `LLVMFuzzerInitialize` through `FuzzStartQt`. A target includes this in
// its one source only.
#pragma once

#include <cstdlib>

#include <QApplication>

// Fontconfig keeps what it reads when it rescans its configuration (which it
// does now and then while the fonts are looked up) for the life of the
// process; the leak checker would count that against the input at hand.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// The application, which lives as long as the process.
inline QApplication* theFuzzApplication = nullptr;

inline void FuzzStartQt(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    theFuzzApplication = new QApplication(*argc, *argv);
}
