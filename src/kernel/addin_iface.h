// The interfaces that cross the boundary of a wizard add-in module.
//
// A wizard add-in is a shared library with the extension ".zwz". It exports,
// extern "C" and found by name, the two entries below: the first hands out
// the module's one add-in object (`CZrvnAddIn`), the second is called when
// the host releases it. Through the add-in object the host reaches the
// module's wizards (`CZrvnWizard`). Neither interface has a virtual
// destructor: the objects belong to the module and live until it is unloaded.
//
// The slot order of the operations is part of the contract; keep it.
//
// Only inline code and declarations live here, so an add-in module includes
// this header without linking the kernel: texts cross the boundary as
// `std::string`, and modules and hosts are built with the same compiler.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "kernel/types.h"
#include "platform/gdi.h"
#include "platform/icon.h"

class CWnd;
class ESP;

// The host's context of a wizard run, handed to `CanRun` and `Run`: the
// program that runs the wizard implements it over its generation dictionary
// and the template generator. The wizard's variables live in that
// dictionary; texts are expanded and expressions evaluated by the host's
// rules (`$(Name)` references, build-tag expressions). Operations answer
// non-zero for success; a failure is recorded in the status object.
class CZrvnAddInContext {
public:
    // Adds or replaces a value that the dictionary never expands.
    virtual void AddLiteral(const char* name, const char* value) = 0;
    // Adds or replaces a value of the dictionary.
    virtual void AddValue(const char* name, const char* value) = 0;
    // True when the host has an open class that may be changed.
    virtual int CanUpdateClass() = 0;
    // The truth of a build-tag expression over the dictionary.
    virtual int EvaluateExpression(const char* expression) = 0;
    // `text` with its dictionary references expanded into `result`; 0 when
    // the text cannot be expanded.
    virtual int ExpandText(const char* text, std::string& result) = 0;
    virtual int ExpandTextInPlace(std::string& text) = 0;
    // Expands a template into `out` without changing the class (the
    // summary's preview).
    virtual int Generate(const char* dxTemplate, std::ostream& out) = 0;
    // The host's main frame: the parent of the wizard's sheet.
    virtual CWnd* GetFrame() = 0;
    // The context's status: a wizard that fails records why there, and the
    // host shows it after a canceled run.
    virtual ESP* GetStatusObject() = 0;
    // The dictionary's value of `name`; 0 when the name is not there.
    virtual int LookupValue(const char* name, std::string& value) = 0;
    virtual int ResetGenerator() = 0;
    // Expands the template into `outputFile` (a temporary file when null or
    // empty) and merges that DX file into the open class.
    virtual int RunGenerator(const char* dxTemplate, const char* outputFile) = 0;

protected:
    CZrvnAddInContext() = default;
    CZrvnAddInContext(const CZrvnAddInContext&) = default;
    CZrvnAddInContext& operator=(const CZrvnAddInContext&) = default;
    ~CZrvnAddInContext() = default;
};

class CZrvnWizard;

class CZrvnAddIn {
public:
    // Seconds that the module may stay loaded after its last release: 0
    // (and -1) never unload, -2 the host's default (5).
    virtual LONG32 GetInactiveInterval() = 0;
    virtual int GetNumWizards() = 0;
    // Null outside 0 .. GetNumWizards() - 1.
    virtual CZrvnWizard* GetWizard(int index) = 0;

protected:
    CZrvnAddIn() = default;
    CZrvnAddIn(const CZrvnAddIn&) = default;
    CZrvnAddIn& operator=(const CZrvnAddIn&) = default;
    ~CZrvnAddIn() = default;
};

// The three text getters (`GetCategory`, `GetDescription`, `GetName`) return
// the length of the text plus one; when `buffer` is not null and `size` is not
// 0 they also copy the text, cut to `size` - 1 characters and terminated. The
// host asks first with (null, 0) for the size.
class CZrvnWizard {
public:
    // Non-zero when the wizard can run in the host's context.
    virtual int CanRun(CZrvnAddInContext* context) = 0;
    virtual int GetCategory(char* buffer, int size) = 0;
    virtual int GetDescription(char* buffer, int size) = 0;
    // The file name of the wizard's DX template; null or empty for none.
    virtual const char* GetDXTemplate() = 0;
    // The icon resource number that an index handle carries (its low 16 bits).
    virtual unsigned GetIconIndex(HICON icon) { return IconIndexOf(icon); }
    // The large (non-zero) or small icon, an index handle, or null.
    virtual HICON GetImageIcon(int large) = 0;
    virtual int GetName(char* buffer, int size) = 0;
    // A picture that the wizard offers, or null.
    virtual HBITMAP GetSplashBitmap() = 0;
    // True when `icon` is an index handle: read as a 32-bit value, its top
    // bit is set and bits 16 to 30 are clear.
    virtual int IsIconIndexHandle(HICON icon) { return IsIndexHandle(icon); }
    // The index handle of icon resource `id` of the wizard's module.
    virtual HICON MakeIconIndexHandle(unsigned id) { return MakeIndexHandle(id); }
    // Runs the wizard; the dialog result.
    virtual int Run(CZrvnAddInContext* context) = 0;

    // The index-handle rule, shared by the default slots. An index handle is
    // a small number travelling in a pointer: it is never dereferenced.
    static int IsIndexHandle(HICON icon)
    {
        auto value = reinterpret_cast<std::uintptr_t>(icon);
        return value <= 0xFFFFFFFFu && (value & 0xFFFF0000u) == 0x80000000u;
    }
    static unsigned IconIndexOf(HICON icon)
    {
        return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(icon) & 0xFFFFu);
    }
    static HICON MakeIndexHandle(unsigned id)
    {
        return reinterpret_cast<HICON>(static_cast<std::uintptr_t>((id & 0xFFFFu) | 0x80000000u));
    }

protected:
    CZrvnWizard() = default;
    CZrvnWizard(const CZrvnWizard&) = default;
    CZrvnWizard& operator=(const CZrvnWizard&) = default;
    ~CZrvnWizard() = default;
};

// The two exports of every add-in module, looked up by these names.
inline constexpr const char* ZRVN_ADDIN_GET_INTERFACE = "ZrvnAddInGetInterface";
inline constexpr const char* ZRVN_ADDIN_RELEASE_INTERFACE = "ZrvnAddInReleaseInterface";

// Stores the module's add-in object (created on the first call) in `*addIn`;
// returns 1.
//     extern "C" int ZrvnAddInGetInterface(CZrvnAddIn** addIn);
using ZRVNADDINGETINTERFACEPROC = int (*)(CZrvnAddIn** addIn);
// Releases the interface; the standard module does nothing further and
// returns 1.
//     extern "C" int ZrvnAddInReleaseInterface(CZrvnAddIn* addIn);
using ZRVNADDINRELEASEINTERFACEPROC = int (*)(CZrvnAddIn* addIn);
