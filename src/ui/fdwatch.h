// Watching a descriptor from the event loop: a callback runs on the
// user-interface thread whenever the descriptor has something to read.
//
// The inter-program channel uses it for its listening socket, so that a
// request from another program is served between two events like any window
// message. The watch ends with the object; the descriptor stays the caller's.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

class CDescriptorWatch {
public:
    // Calls `onReadable` whenever `fd` can be read. Needs the QApplication.
    CDescriptorWatch(int fd, std::function<void()> onReadable);
    ~CDescriptorWatch();
    CDescriptorWatch(const CDescriptorWatch&) = delete;
    CDescriptorWatch& operator=(const CDescriptorWatch&) = delete;

private:
    std::unique_ptr<QSocketNotifier> notifier;
};
