/*
 * Wraps a Qt read notifier whose signal runs the stored callback.
 */
#include "ui/fdwatch.h"

#include <QSocketNotifier>

CDescriptorWatch::CDescriptorWatch(int fd, std::function<void()> onReadable)
    : notifier(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read))
{
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
        [callback = std::move(onReadable)]() { callback(); });
}

// Defaulted here because unique_ptr needs the complete QSocketNotifier to delete it.
CDescriptorWatch::~CDescriptorWatch() = default;
