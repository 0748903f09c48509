// The standard add-in and wizard of the foundation library, from which every
// wizard module derives its own.
//
// A wizard module derives one add-in from `CZrvnStdAddIn`, registers its
// wizards (each derived from `CZrvnStdWizard`) in the add-in's constructor,
// and exports the two entries of kernel/addin_iface.h with
// `ZRVN_STD_ADDIN_ENTRIES(AddInClass)`. The first call of
// `ZrvnAddInGetInterface` makes the module's one add-in object; it lives
// until the module is unloaded, and destroys its wizards with it.
//
// Both entries and the wizard's sheet (`DoWizardSheet`) run with the
// module's own resources current (a resource module scope of
// platform/resmodule.h): a string id given to a wizard's constructor or
// text setters, and the templates of its pages, are found in the module's
// own tables.
//
// A text setter takes a text, or a string id of the module in place of one
// (`MAKEINTRESOURCE`): a value up to 0xFFFF travels in the pointer as an id.
//
// Slot orders are part of the contract with the host: the eleven slots of
// `CZrvnWizard`, then the destructor, `GetTypeInfo`, `GetVarInfo` and
// `DoWizardSheet`; the three slots of `CZrvnAddIn`, then the destructor and
// `GetAddInName`.
#pragma once

#include <string>
#include <vector>

#include "kernel/addin_iface.h"
#include "platform/export.h"
#include "platform/resmodule.h"
#include "ui/winapp.h"
#include "wizards/controlvars.h"

class CZrvnStdWizard;

class CZrvnStdAddIn : public CZrvnAddIn {
public:
    // -2 asks for the host's default (5 seconds); 0 and -1 never unload.
    LONG32 GetInactiveInterval() override { return inactiveInterval; }
    int GetNumWizards() override { return static_cast<int>(wizards.size()); }
    // Null outside 0 .. GetNumWizards() - 1.
    CZrvnWizard* GetWizard(int index) override;
    // Destroys the registered wizards in index order.
    virtual ~CZrvnStdAddIn();
    // The module's file name, such as "ZrvnWiz.zwz".
    virtual const char* GetAddInName() = 0;

    // The module whose resources the entries and sheets use.
    HINSTANCE GetModule() const { return module; }
    void SetModule(HINSTANCE handle) { module = handle; }

protected:
    CZrvnStdAddIn();
    CZrvnStdAddIn(const CZrvnStdAddIn&) = default;
    CZrvnStdAddIn& operator=(const CZrvnStdAddIn&) = default;

    // Appends a wizard, which the add-in then owns. A null wizard keeps its
    // slot: the host skips it.
    void RegisterWizard(CZrvnStdWizard* wizard) { wizards.push_back(wizard); }
    void SetInactiveInterval(LONG32 seconds) { inactiveInterval = seconds; }

private:
    LONG32 inactiveInterval = -2;
    std::vector<CZrvnStdWizard*> wizards;
    HINSTANCE module = nullptr;
};

class CZrvnStdWizard : public CZrvnWizard {
public:
    // All texts empty, no icons, no splash bitmap.
    explicit CZrvnStdWizard(CZrvnStdAddIn* addIn);
    // Texts, or string ids of the module (MAKEINTRESOURCE).
    CZrvnStdWizard(CZrvnStdAddIn* addIn, const char* category, const char* name, const char* description,
        const char* dxTemplate, HICON largeIcon = nullptr, HICON smallIcon = nullptr, HBITMAP splash = nullptr);
    // The first three texts as string ids of the module.
    CZrvnStdWizard(CZrvnStdAddIn* addIn, unsigned categoryId, unsigned nameId, unsigned descriptionId,
        const char* dxTemplate, HICON largeIcon = nullptr, HICON smallIcon = nullptr, HBITMAP splash = nullptr);

    // 1: a standard wizard runs in every context unless it says otherwise.
    int CanRun(CZrvnAddInContext* context) override;
    // The texts, or "Custom", "Custom (user-defined) Zorvane Wizard.  No
    // specific description provided." and "Custom Zorvane Wizard" while
    // empty.
    int GetCategory(char* buffer, int size) override;
    int GetDescription(char* buffer, int size) override;
    const char* GetDXTemplate() override { return dxTemplate.c_str(); }
    HICON GetImageIcon(int large) override { return large ? largeIcon : smallIcon; }
    int GetName(char* buffer, int size) override;
    HBITMAP GetSplashBitmap() override { return splashBitmap; }
    // `CanRun` 0 cancels (IDCANCEL) at once; otherwise the sheet runs, and
    // after OK or Finish the template is generated into the class, a failure
    // of which makes the result IDCANCEL.
    int Run(CZrvnAddInContext* context) override;
    virtual ~CZrvnStdWizard() = default;

    void SetCategory(const char* text) { SetStr(category, text); }
    void SetDescription(const char* text) { SetStr(description, text); }
    void SetName(const char* text) { SetStr(name, text); }
    void SetDXTemplate(const char* text) { SetStr(dxTemplate, text); }
    void SetImageIcon(HICON icon, int large) { (large ? largeIcon : smallIcon) = icon; }
    void SetSplashBitmap(HBITMAP bitmap) { splashBitmap = bitmap; }
    const char* GetAddInName() { return addIn != nullptr ? addIn->GetAddInName() : ""; }
    CZrvnStdAddIn* GetAddIn() const { return addIn; }

    // The text-getter convention: the length plus one; with a buffer and a
    // size, the text (or `defaultText` when it is empty) cut to size - 1 and
    // terminated.
    static int SetBuf(const char* text, char* buffer, int size, const char* defaultText);
    // A null text stores "", a string id the module's string, else a copy.
    static void SetStr(std::string& field, const char* text);

protected:
    // The wizard's own types and variables; the base has none.
    virtual void GetTypeInfo(const TYPEINFO*& table, int& count);
    virtual void GetVarInfo(const VARINFO*& table, int& count);
    // Shows the wizard's sheet modally and answers its result.
    virtual int DoWizardSheet(CZWizControlContext* controls) = 0;

    // 0 for id 0, else the index handle of icon `id` of the module.
    HICON LoadIcon(unsigned id) { return id == 0 ? nullptr : MakeIconIndexHandle(id); }
    // The run of the wizard's sheet with its variables: built, loaded,
    // shown, saved after OK or Finish.
    int RunWizardDialog(CZrvnAddInContext* context);

private:
    std::string NameText();

    std::string category;
    std::string description;
    std::string name;
    std::string dxTemplate;
    HICON largeIcon = nullptr;
    HICON smallIcon = nullptr;
    HBITMAP splashBitmap = nullptr;
    CZrvnStdAddIn* addIn;  // not owned
};

// The module of the code at `address` (a function of the module), or null.
HINSTANCE ZrvnModuleOfAddress(const void* address);

// The two exports of a module whose add-in is `AddInClass`: the first makes
// the one add-in object in the module's resource scope and hands it out,
// the second has nothing to release. The object is destroyed when the
// module is unloaded.
#define ZRVN_STD_ADDIN_ENTRIES(AddInClass)                                                                             \
    ZRVN_EXPORT int ZrvnAddInGetInterface(CZrvnAddIn** out)                                                            \
    {                                                                                                                  \
        HINSTANCE module = ZrvnModuleOfAddress(reinterpret_cast<const void*>(&ZrvnAddInGetInterface));                 \
        TResourceModuleScope scope(module);                                                                            \
        static AddInClass addIn;                                                                                       \
        addIn.SetModule(module);                                                                                       \
        *out = &addIn;                                                                                                 \
        return 1;                                                                                                      \
    }                                                                                                                  \
    ZRVN_EXPORT int ZrvnAddInReleaseInterface(CZrvnAddIn*)                                                             \
    {                                                                                                                  \
        TResourceModuleScope scope(ZrvnModuleOfAddress(reinterpret_cast<const void*>(&ZrvnAddInReleaseInterface)));    \
        return 1;                                                                                                      \
    }
