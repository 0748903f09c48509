/*
 * Implements the base on which wizard modules build: an add-in that owns a list of wizards, and a
 * wizard whose run is a dialog followed by code generation. Run asks CanRun first; RunWizardDialog
 * then declares the wizard's types and variables, loads their saved values, shows the derived
 * class's sheet and saves the values after OK or Finish. Only after that does Run call the
 * generator. Texts enter through SetStr, which resolves string ids at once, and leave through
 * SetBuf, which puts a default in place of an empty text.
 */
#include "wizards/stdaddin.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstring>

#include "platform/uiids.h"
#include "ui/msgbox.h"

namespace {

constexpr const char* kDefaultCategory = "Custom";
constexpr const char* kDefaultName = "Custom Zorvane Wizard";
constexpr const char* kDefaultDescription = "Custom (user-defined) Zorvane Wizard.  No specific description provided.";

// How many wizards an add-in has room for before it grows.
constexpr std::size_t kReservedWizards = 10;

}  // namespace

HINSTANCE ZrvnModuleOfAddress(const void* address)
{
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return nullptr;
    return platform::GetModuleHandle(info.dli_fname);
}

// ---- The add-in

CZrvnStdAddIn::CZrvnStdAddIn()
{
    wizards.reserve(kReservedWizards);
}

CZrvnStdAddIn::~CZrvnStdAddIn()
{
    for (CZrvnStdWizard* wizard : wizards)
        delete wizard;
}

CZrvnWizard* CZrvnStdAddIn::GetWizard(int index)
{
    // GetNumWizards is virtual, so a derived add-in may report a count that differs from the
    // vector's size; the last test keeps the access inside the vector.
    if (index < 0 || index >= GetNumWizards() || static_cast<std::size_t>(index) >= wizards.size())
        return nullptr;
    return wizards[static_cast<std::size_t>(index)];
}

// ---- The wizard

CZrvnStdWizard::CZrvnStdWizard(CZrvnStdAddIn* owner) : addIn(owner) {}

CZrvnStdWizard::CZrvnStdWizard(CZrvnStdAddIn* owner, const char* categoryText, const char* nameText,
    const char* descriptionText, const char* templateName, HICON large, HICON small, HBITMAP splash)
    : largeIcon(large), smallIcon(small), splashBitmap(splash), addIn(owner)
{
    SetCategory(categoryText);
    SetName(nameText);
    SetDescription(descriptionText);
    SetDXTemplate(templateName);
}

CZrvnStdWizard::CZrvnStdWizard(CZrvnStdAddIn* owner, unsigned categoryId, unsigned nameId, unsigned descriptionId,
    const char* templateName, HICON large, HICON small, HBITMAP splash)
    : CZrvnStdWizard(owner, MAKEINTRESOURCE(categoryId), MAKEINTRESOURCE(nameId), MAKEINTRESOURCE(descriptionId),
          templateName, large, small, splash)
{}

void CZrvnStdWizard::SetStr(std::string& field, const char* text)
{
    // Null has to be tested first: IS_INTRESOURCE also holds for a null pointer, which would
    // otherwise be looked up as string id 0.
    if (text == nullptr) {
        field.clear();
    } else if (IS_INTRESOURCE(text)) {
        // The lookup uses the resources current at this moment, so ids passed to a constructor
        // need the module's scope to be open already; ZRVN_STD_ADDIN_ENTRIES opens it before it
        // makes the add-in.
        const char* loaded =
            platform::FindString(nullptr, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text)));
        field = loaded != nullptr ? loaded : "";
    } else {
        field = text;
    }
}

int CZrvnStdWizard::SetBuf(const char* text, char* buffer, int size, const char* defaultText)
{
    if (text == nullptr || *text == '\0')
        text = defaultText != nullptr ? defaultText : "";
    int length = static_cast<int>(std::strlen(text));
    if (buffer != nullptr && size > 0) {
        // One byte is kept for the terminator: "Custom" with size 4 stores "Cus" and returns 7, so
        // a result above size tells the caller that the text was cut.
        int n = length < size - 1 ? length : size - 1;
        std::memcpy(buffer, text, static_cast<std::size_t>(n));
        buffer[n] = '\0';
    }
    return length + 1;
}

int CZrvnStdWizard::CanRun(CZrvnAddInContext*)
{
    return 1;
}

int CZrvnStdWizard::GetCategory(char* buffer, int size)
{
    return SetBuf(category.c_str(), buffer, size, kDefaultCategory);
}

int CZrvnStdWizard::GetDescription(char* buffer, int size)
{
    return SetBuf(description.c_str(), buffer, size, kDefaultDescription);
}

int CZrvnStdWizard::GetName(char* buffer, int size)
{
    return SetBuf(name.c_str(), buffer, size, kDefaultName);
}

std::string CZrvnStdWizard::NameText()
{
    return name.empty() ? kDefaultName : name;
}

void CZrvnStdWizard::GetTypeInfo(const TYPEINFO*& table, int& count)
{
    table = nullptr;
    count = 0;
}

void CZrvnStdWizard::GetVarInfo(const VARINFO*& table, int& count)
{
    table = nullptr;
    count = 0;
}

int CZrvnStdWizard::Run(CZrvnAddInContext* context)
{
    if (!CanRun(context))
        return IDCANCEL;
    int result = RunWizardDialog(context);
    // RunWizardDialog has already saved the values, so a failed generation answers IDCANCEL but
    // the user's entries are kept for the next run.
    if ((result == IDOK || result == static_cast<int>(ID_WIZFINISH)) &&
        !context->RunGenerator(GetDXTemplate(), nullptr))
        result = IDCANCEL;
    return result;
}

int CZrvnStdWizard::RunWizardDialog(CZrvnAddInContext* context)
{
    CZWizControlContext controls(context, this);
    const TYPEINFO* types = nullptr;
    const VARINFO* vars = nullptr;
    int count = 0;
    GetTypeInfo(types, count);
    // Types go in before the variables, whose rows refer to them by name; if either table is
    // refused, the run ends as cancelled before a sheet is shown.
    if (!controls.AddTypes(types, count))
        return IDCANCEL;
    GetVarInfo(vars, count);
    if (!controls.AddVars(vars, count))
        return IDCANCEL;
    // Together with the add-in's name this text is the key for loading and saving, so a wizard
    // that is renamed no longer finds its earlier values.
    std::string wizardName = NameText();
    controls.LoadVars(GetAddInName(), wizardName.c_str());
    int result = 0;
    HINSTANCE module = addIn != nullptr ? addIn->GetModule() : nullptr;
    if (module != nullptr) {
        TResourceModuleScope scope(module);
        result = DoWizardSheet(&controls);
    } else {
        result = DoWizardSheet(&controls);
    }
    if (result == static_cast<int>(ID_WIZFINISH) || result == IDOK)
        controls.SaveVars(GetAddInName(), wizardName.c_str());
    return result;
}
