// The automation library's module and the objects' common base.
//
// The first object made in a process starts the suite there (`InitZorvane`
// of a `TZaoModule`, application id 6: the system, its libraries and
// profiles, no main frame, and no search for a running copy, since every
// client process starts its own); releasing the last object frees it again
// (`FreeZorvane`) and deletes the module, so the next object starts afresh.
//
// The suite is single-threaded: the thread that made the first object is the
// objects' thread until the last one goes. A call, a creation or a release
// from any other thread fails with `TZaoStatus::WrongThread` and changes
// nothing.
//
// Every object answers its methods by name and by dispatch id from one table
// (`TZaoMethod`): the argument count and kinds are checked against it before
// anything runs.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include "appframe/app/appmodule.h"
#include "kernel/zaodispatch.h"
#include "ui/winapp.h"

class TZaoModule : public TZorvaneModule {
public:
    TZaoModule();
};

// Makes the module the next start-up uses (null: a plain `TZaoModule`); a
// program or a test places the suite's programs elsewhere through its own
// `GetAppPath`.
using TZaoModuleMaker = TZaoModule* (*)();
void ZaoSetModuleMaker(TZaoModuleMaker maker);
// The module of the running start-up; null while no object lives.
TZaoModule* ZaoModule();
// How many times the suite was started in this process.
int ZaoStartCount();
// How many objects live.
int ZaoLiveObjects();

// One method: its dispatch id, name, the kinds of its arguments, what runs
// it and whether it shows a window of its own (refused at once with
// `TZaoStatus::NoDisplay` in a run without a display, ui/winapp.h).
template <class Object> struct TZaoMethod {
    int dispId;
    const char* name;
    std::vector<TZaoValue::Kind> parameters;
    TZaoValue (Object::*run)(const TZaoArgs& args);
    bool window = false;
};

// The part of every object that is not its methods.
class TZaoObjectBase : public IZaoDispatch {
public:
    long AddRef() override;
    long Release() override;

    // Made through `Create`, which starts the suite first.
    template <class Object> static TZaoStatus Create(IZaoDispatch** object)
    {
        TZaoStatus status = BeginObject();
        if (status != TZaoStatus::Ok)
            return status;
        *object = new Object();
        return TZaoStatus::Ok;
    }

protected:
    TZaoObjectBase() = default;
    virtual ~TZaoObjectBase() = default;
    // Ok when called from the objects' thread.
    static TZaoStatus CheckThread();
    // A method that passes nothing on for an argument it cannot carry says so.
    void Refuse() { outcome = TZaoStatus::Refused; }
    TZaoStatus outcome = TZaoStatus::Ok;

private:
    // Starts the suite for a new object, or counts it in.
    static TZaoStatus BeginObject();
    static void EndObject();

    std::atomic<long> references{1};
};

// The dispatch over a method table.
template <class Object> class TZaoObject : public TZaoObjectBase {
public:
    TZaoStatus Invoke(const char* method, const TZaoArgs& args, TZaoValue& result) override
    {
        return Run(Find(method, 0), args, result);
    }
    TZaoStatus InvokeById(int dispId, const TZaoArgs& args, TZaoValue& result) override
    {
        return Run(Find(nullptr, dispId), args, result);
    }
    int GetIdOfName(const char* method) override
    {
        const TZaoMethod<Object>* found = Find(method, 0);
        return found != nullptr ? found->dispId : 0;
    }

private:
    static const TZaoMethod<Object>* Find(const char* name, int dispId)
    {
        for (const TZaoMethod<Object>& m : Object::Methods())
            if (name != nullptr ? std::string(m.name) == name : m.dispId == dispId)
                return &m;
        return nullptr;
    }
    TZaoStatus Run(const TZaoMethod<Object>* method, const TZaoArgs& args, TZaoValue& result)
    {
        result = TZaoValue();
        TZaoStatus status = CheckThread();
        if (status != TZaoStatus::Ok)
            return status;
        if (method == nullptr)
            return TZaoStatus::UnknownMethod;
        if (args.size() != method->parameters.size())
            return TZaoStatus::BadArgumentCount;
        for (size_t i = 0; i < args.size(); ++i)
            if (args[i].kind != method->parameters[i])
                return TZaoStatus::BadArgumentKind;
        if (method->window && AfxWindowsRefused())
            return TZaoStatus::NoDisplay;
        outcome = TZaoStatus::Ok;
        result = (static_cast<Object*>(this)->*method->run)(args);
        return outcome;
    }
};
