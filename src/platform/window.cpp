// The registry of live windows and the user-interface hooks.
#include "platform/window.h"

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace platform {
namespace {

// A `parent` of 0 marks a top-level window. Another value may outlive the entry it names, so
// GetParent checks it against the map.
struct TWindowEntry {
    TWindowTarget* target;
    std::uintptr_t parent;
};

// Handles count up from 1 and are never handed out twice, so a stale handle
// can never reach a window registered later.
struct TWindowRegistry {
    std::mutex lock;
    std::uintptr_t lastHandle = 0;
    std::map<std::uintptr_t, TWindowEntry> windows;
};

TWindowRegistry& Registry()
{
    static TWindowRegistry registry;
    return registry;
}

std::uintptr_t Key(HWND window)
{
    return reinterpret_cast<std::uintptr_t>(window);
}
HWND Handle(std::uintptr_t key)
{
    return reinterpret_cast<HWND>(key);
}

// The target of a live window, or null. The target is used after the lock is
// released: a window is only unregistered on the user-interface thread, the
// same thread that sends to it.
TWindowTarget* Find(HWND window)
{
    TWindowRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.windows.find(Key(window));
    return it == r.windows.end() ? nullptr : it->second.target;
}

// Appends each child just before its own descendants, and siblings in ascending handle order
// because the map is sorted: with 2 and 4 below 1, and 3 below 2, the call for 1 gives 2, 3, 4.
// The caller holds the registry lock throughout, as the recursion takes none.
void CollectBelow(const TWindowRegistry& r, std::uintptr_t parent, std::vector<HWND>& out)
{
    for (const auto& [key, entry] : r.windows) {
        if (entry.parent == parent) {
            out.push_back(Handle(key));
            CollectBelow(r, key, out);
        }
    }
}

struct THooks {
    std::mutex lock;
    TKeyStateHook keyState;
    TMessagePumpHook messagePump;
    // Whether `messagePump` is set: a program without one (a batch run that
    // asks for messages before every line it reads) pays no lock per call.
    std::atomic<bool> hasMessagePump{false};
};

THooks& Hooks()
{
    static THooks hooks;
    return hooks;
}

}  // namespace

HWND RegisterWindow(TWindowTarget* target, HWND parent)
{
    if (!target)
        return nullptr;
    TWindowRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // Incrementing first makes the first handle 1, so key 0 never enters the map and can stand for
    // the null handle.
    std::uintptr_t key = ++r.lastHandle;
    r.windows[key] = TWindowEntry{target, Key(parent)};
    return Handle(key);
}

void UnregisterWindow(HWND window)
{
    TWindowRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.windows.erase(Key(window));
}

int SetWindowTarget(HWND window, TWindowTarget* target)
{
    TWindowRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.windows.find(Key(window));
    if (it == r.windows.end() || target == nullptr)
        return 0;
    it->second.target = target;
    return 1;
}

int IsWindow(HWND window)
{
    return window && Find(window) ? 1 : 0;
}

HWND GetParent(HWND window)
{
    TWindowRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.windows.find(Key(window));
    // The recorded parent may have been unregistered since, and a top-level window records 0,
    // which is never a key. The lookup turns both cases into null.
    if (it == r.windows.end() || !r.windows.count(it->second.parent))
        return nullptr;
    return Handle(it->second.parent);
}

HWND SetParent(HWND window, HWND parent)
{
    // GetParent takes the registry lock itself and std::mutex is not recursive, so this call has
    // to come before the guard below.
    HWND previous = GetParent(window);
    TWindowRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.windows.find(Key(window));
    if (it == r.windows.end())
        return nullptr;
    it->second.parent = Key(parent);
    return previous;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TWindowTarget* target = window ? Find(window) : nullptr;
    return target ? target->SendMessage(message, wParam, lParam) : 0;
}

int PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TWindowTarget* target = window ? Find(window) : nullptr;
    return target ? target->PostMessage(message, wParam, lParam) : 0;
}

int EnableWindow(HWND window, int enable)
{
    TWindowTarget* target = window ? Find(window) : nullptr;
    if (!target)
        return 0;
    // Read before Enable changes the state. A window that was disabled gives 1 whatever `enable`
    // asks for.
    int wasDisabled = target->IsEnabled() ? 0 : 1;
    target->Enable(enable ? 1 : 0);
    return wasDisabled;
}

int IsWindowEnabled(HWND window)
{
    TWindowTarget* target = window ? Find(window) : nullptr;
    return target && target->IsEnabled() ? 1 : 0;
}

int EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data)
{
    std::vector<HWND> below;
    {
        TWindowRegistry& r = Registry();
        std::lock_guard<std::mutex> guard(r.lock);
        if (!parent || !r.windows.count(Key(parent)))
            return 0;
        // The handles are copied out and the lock ends with this scope, because `proc` may call
        // RegisterWindow or SendMessage, which lock the same mutex. Windows registered while the
        // calls below run are not visited.
        CollectBelow(r, Key(parent), below);
    }
    for (HWND child : below) {
        if (!IsWindow(child))
            continue;  // unregistered by an earlier call of proc
        // Stopping early still returns 1; 0 is kept for a null or unknown parent.
        if (!proc(child, data))
            break;
    }
    return 1;
}

TKeyStateHook SetKeyStateHook(TKeyStateHook hook)
{
    THooks& h = Hooks();
    std::lock_guard<std::mutex> guard(h.lock);
    TKeyStateHook previous = std::move(h.keyState);
    h.keyState = std::move(hook);
    return previous;
}

TMessagePumpHook SetMessagePumpHook(TMessagePumpHook hook)
{
    THooks& h = Hooks();
    std::lock_guard<std::mutex> guard(h.lock);
    TMessagePumpHook previous = std::move(h.messagePump);
    h.messagePump = std::move(hook);
    // Taken from the stored hook while the lock is held, so two setters cannot leave flag and hook
    // disagreeing. An empty hook brings back the early return in PumpMessages.
    h.hasMessagePump.store(static_cast<bool>(h.messagePump), std::memory_order_release);
    return previous;
}

int IsKeyDown(int virtualKey)
{
    TKeyStateHook hook;
    {
        THooks& h = Hooks();
        std::lock_guard<std::mutex> guard(h.lock);
        // The hook is copied and then run unlocked, so it may itself call SetKeyStateHook without
        // blocking on this mutex.
        hook = h.keyState;
    }
    return hook && hook(virtualKey) ? 1 : 0;
}

void PumpMessages(HWND window)
{
    THooks& h = Hooks();
    if (!h.hasMessagePump.load(std::memory_order_acquire))
        return;
    TMessagePumpHook hook;
    {
        std::lock_guard<std::mutex> guard(h.lock);
        hook = h.messagePump;
    }
    // Tested again because the hook may have been emptied between the flag check and the lock, and
    // calling an empty std::function throws.
    if (hook)
        hook(window);
}

}  // namespace platform
