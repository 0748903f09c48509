// A receiver of the update protocol for the fuzz targets that apply DX text:
// it keeps the protocol's states, so that a directive out of its place (a
// member outside its class) fails, and takes build tags as texts unless told
// otherwise. A target that wants to see or refuse the moves overrides
// `Answer`, through which every state move passes.
#pragma once

#include "model/updateprotocol.h"

class TStateReceiver : public TAbsUpdateEngine {
public:
    explicit TStateReceiver(int textTags = 1) { SetStyle(textTags ? StyleBuildTagText : 0); }

    int Class(const char* r, EXISTACTION e, NOEXISTACTION n) override
    {
        return Move(StateClass, TAbsUpdateEngine::Class(r, e, n));
    }
    int Function(ULONG32 id, EXISTACTION e, NOEXISTACTION n) override
    {
        return Move(StateFunction, TAbsUpdateEngine::Function(id, e, n));
    }
    int Data(ULONG32 id, int g, EXISTACTION e, NOEXISTACTION n) override
    {
        return Move(StateData, TAbsUpdateEngine::Data(id, g, e, n));
    }
    int EndClass(TClassRecord* r) override { return Move(StateIdle, TAbsUpdateEngine::EndClass(r)); }
    int EndData(TDataRecord* r) override { return Move(StateClass, TAbsUpdateEngine::EndData(r)); }
    int EndFunction(TMemberRecord* r) override { return Move(StateClass, TAbsUpdateEngine::EndFunction(r)); }

protected:
    // The answer to a call, given the protocol's: it as is here.
    virtual int Answer(int answer) { return answer; }

private:
    int Move(STATE to, int answer)
    {
        answer = Answer(answer);
        if (answer)
            SetState(to);
        return answer;
    }
};
