// ESP, the error/status protocol.
//
// An object that can fail carries an `ESP` (as a virtual base, so it has exactly
// one status whatever its bases). A failing operation records a status code,
// and optionally a diagnostic text (what was involved, such as a file name) and
// a location text (where, such as a library or class name), then returns 0;
// success is a non-zero int. A caller that sees 0 handles the failure or moves
// it into its own object with `TheFailure` and returns 0 in turn, so a failure
// travels up unchanged until someone shows or logs it. The kernel never throws
// for an ordinary failure.
//
// The status record is created lazily: an object that never fails allocates
// nothing, and a null record means success. Status codes are the ids of the
// message texts, named in kernel/status.h; `ESP_NO_ERROR` (0) is success,
// `ESP_GENERAL_FAILURE` the failure of `Fail()`.
#pragma once

#include "kernel/status.h"
#include "kernel/types.h"

class String;

// The abstract status interface.
class TAbsESP {
public:
    TAbsESP() = default;
    TAbsESP(const TAbsESP&) {}
    TAbsESP& operator=(const TAbsESP&) { return *this; }
    virtual ~TAbsESP() = default;

    virtual void ClearError() = 0;
    // A heap copy of the status that the caller owns.
    virtual TAbsESP* CloneESP() const = 0;
    virtual void DiagMsg(const char* text) = 0;
    virtual const char* DiagMsg() const = 0;
    virtual int Error() const = 0;
    virtual int Fail(int status, const char* diagnostic, const char* location) = 0;
    virtual int Fail() = 0;
    virtual int Fail(int status) = 0;
    virtual int Fail(int status, const char* diagnostic) = 0;
    virtual void LocMsg(const char* text) = 0;
    virtual const char* LocMsg() const = 0;
    virtual int Status() const = 0;

    // True when a failure is recorded.
    int operator!() const { return Error(); }

protected:
    // A new, clear status record.
    static TAbsESP* CreateInstance();
};

// The status record: a status code with owned copies of its two texts.
class TStdESPRep : public TAbsESP {
public:
    TStdESPRep() = default;
    TStdESPRep(const TStdESPRep&) = delete;
    TStdESPRep& operator=(const TStdESPRep&) = delete;
    ~TStdESPRep() override;

    void ClearError() override;
    TAbsESP* CloneESP() const override;
    void DiagMsg(const char* text) override;
    const char* DiagMsg() const override { return diagnostic; }
    int Error() const override { return status != 0; }
    int Fail(int status, const char* diagnostic, const char* location) override;
    int Fail() override { return Fail(ESP_GENERAL_FAILURE); }
    int Fail(int status) override;
    int Fail(int status, const char* diagnostic) override;
    void LocMsg(const char* text) override;
    const char* LocMsg() const override { return location; }
    int Status() const override { return status; }

private:
    int status = 0;
    char* diagnostic = nullptr;
    char* location = nullptr;
};

// The status handle every failing class derives from. Copies get their own
// record; `TheFailure` moves a record from another object into this one.
class ESP : public TAbsESP {
public:
    ESP() = default;
    ESP(const ESP& other);
    ESP& operator=(const ESP& other);
    ~ESP() override;

    void ClearError() override;
    TAbsESP* CloneESP() const override;
    void DiagMsg(const char* text) override;
    const char* DiagMsg() const override { return rep ? rep->DiagMsg() : nullptr; }
    int Error() const override { return rep ? rep->Error() : 0; }
    int Fail(int status, const char* diagnostic, const char* location) override;
    int Fail() override { return Fail(ESP_GENERAL_FAILURE); }
    int Fail(int status) override;
    int Fail(int status, const char* diagnostic) override;
    void LocMsg(const char* text) override;
    const char* LocMsg() const override { return rep ? rep->LocMsg() : nullptr; }
    int Status() const override { return rep ? rep->Status() : 0; }

    // Takes over the other's record (possibly none), leaving it clear. Returns 0,
    // so a caller writes `return TheFailure(member);`.
    int TheFailure(ESP& other);

private:
    TAbsESP& Record();

    TAbsESP* rep = nullptr;
};

// The user's message dialog, implemented by the application framework (and by
// scripted dialogs in tests).
class TESPDialog {
public:
    virtual ~TESPDialog() = default;
    // Shows a failure as an error.
    virtual int ErrorMsg(ESP& status) = 0;
    // Shows a status as information.
    virtual void InfoMsg(ESP& status) = 0;
    // Asks for a text, initially `value` or offered from the history list
    // `historyName`; non-zero when the user confirmed.
    virtual int InputString(const char* prompt, String& value, const char* historyName) = 0;
    // Shows a failure as a warning; non-zero when no failure remains afterwards
    // (the user accepted and went on).
    virtual int WarningMsg(ESP& status) = 0;
};

enum SCE_CHECK_TYPE { SCE_PRECONDITION = 0, SCE_CHECK = 1, SCE_LOGIC = 2 };

// Reports a precondition, check or logic failure as "<kind> at <file>(<line>)"
// through the current check-failure handler. The text argument is not shown.
void SceCheckFailure(SCE_CHECK_TYPE type, const char* file, ULONG32 line, const char* text);

// Where check failures are shown: the user interface installs a message box;
// headless programs write the message to standard error. Returns the previous
// handler; null restores the default.
using SceCheckFailureHandler = void (*)(const char* message);
SceCheckFailureHandler SceSetCheckFailureHandler(SceCheckFailureHandler handler);
