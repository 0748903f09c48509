// The automation library's start-up, reference counts and thread check.
#include "automation/zaomodule.h"

#include <mutex>

namespace {

// Guards the counts and the module; the suite itself runs on one thread.
std::mutex guard;
TZaoModuleMaker maker = nullptr;
TZaoModule* module = nullptr;
int startCount = 0;
int liveObjects = 0;
// Means something only while `liveObjects` is above zero; the next first object overwrites it.
std::thread::id home;

}  // namespace

TZaoModule::TZaoModule()
{
    appId = ZRVNAPP_AUTOMATION;
    // Each client process starts its own suite: no search for a running copy.
    severalInstances = 1;
    m_pszAppName = "ZrvnZAO";
}

void ZaoSetModuleMaker(TZaoModuleMaker newMaker)
{
    std::lock_guard<std::mutex> lock(guard);
    maker = newMaker;
}

TZaoModule* ZaoModule()
{
    std::lock_guard<std::mutex> lock(guard);
    return module;
}

int ZaoStartCount()
{
    std::lock_guard<std::mutex> lock(guard);
    return startCount;
}

int ZaoLiveObjects()
{
    std::lock_guard<std::mutex> lock(guard);
    return liveObjects;
}

TZaoStatus TZaoObjectBase::CheckThread()
{
    // With no live object a call from any thread passes, since `home` then names the thread of a
    // finished start-up.
    std::lock_guard<std::mutex> lock(guard);
    return liveObjects > 0 && std::this_thread::get_id() != home ? TZaoStatus::WrongThread : TZaoStatus::Ok;
}

TZaoStatus TZaoObjectBase::BeginObject()
{
    std::lock_guard<std::mutex> lock(guard);
    if (liveObjects > 0) {
        if (std::this_thread::get_id() != home)
            return TZaoStatus::WrongThread;
        ++liveObjects;
        return TZaoStatus::Ok;
    }
    TZaoModule* made = maker != nullptr ? maker() : new TZaoModule();
    ++startCount;
    // `guard` is held through the whole start, so nothing InitZorvane runs may call ZaoModule or
    // another function here that locks it. `module` is set only after success, so a failed start
    // leaves no module and a count of zero.
    if (!made->InitZorvane() || made->GetSystem() == nullptr) {
        delete made;
        return TZaoStatus::StartFailed;
    }
    module = made;
    home = std::this_thread::get_id();
    liveObjects = 1;
    return TZaoStatus::Ok;
}

void TZaoObjectBase::EndObject()
{
    std::lock_guard<std::mutex> lock(guard);
    if (--liveObjects > 0)
        return;
    // Runs under the lock too, so a creation on another thread waits until the old suite is gone.
    module->FreeZorvane();
    delete module;
    module = nullptr;
}

long TZaoObjectBase::AddRef()
{
    if (CheckThread() != TZaoStatus::Ok)
        return 0;
    return ++references;
}

long TZaoObjectBase::Release()
{
    if (CheckThread() != TZaoStatus::Ok)
        return 0;
    long left = --references;
    if (left == 0) {
        // The object goes first because its members may still use the module, as the toolbox does;
        // EndObject may free that module. EndObject is static and `left` is a local, so neither
        // touches the deleted object.
        delete this;
        EndObject();
    }
    return left;
}
