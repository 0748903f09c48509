// The screenshot handshake of the demo programs (scripts/screenshot.sh):
// waits until the window is exposed and drawn, prints "ready" on standard
// output, then keeps the window up until standard input reaches its end, so
// the script takes its picture between the two without guessing at times.
#pragma once

#include <unistd.h>

#include <cstdio>

#include <QApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>

inline void ShowUntilInputEnds(QWidget* widget)
{
    while (widget && !(widget->windowHandle() && widget->windowHandle()->isExposed()))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    std::printf("ready\n");
    std::fflush(stdout);
    QEventLoop wait;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &wait, [&]() {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            wait.quit();
        }
    });
    wait.exec();
}
