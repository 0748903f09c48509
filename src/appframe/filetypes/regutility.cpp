/*
 * Turns the rules of a registration file into keys of the classes store and then into desktop
 * files. Register drives the run: programs and file types first, extensions second, the export
 * last. The order matters because a type passed over for a missing program is remembered in
 * skippedTypes, and its extensions are then left out too. Keys are written and deleted through
 * SetRegKey and DelRegKey, which show a failure and answer 0; that 0 travels up through the
 * callers and ends the run. An extension that holds a foreign type goes to the question dialog
 * unless the call is forced or a mark silences it.
 */
#include "appframe/filetypes/regutility.h"

#include "kernel/childproc.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "ui/dataexchange.h"
#include "ui/msgbox.h"
#include "ui/winapp.h"

namespace {

constexpr const char* kAppNames = "App Names";
constexpr const char* kFileTypes = "File Types";
constexpr const char* kFileExtensions = "File Extensions";

// Blanks are spaces and tabs; a text of nothing else gives an empty string, so callers can test
// the result with empty().
std::string Trimmed(const std::string& text)
{
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The parts of `text` between commas, trimmed of blanks.
std::vector<std::string> CommaParts(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        // After the last comma the count is huge and substr clips it to the end of the text. Empty
        // parts are kept so that a field's position counts: "a,,b" gives "a", "" and "b". An empty
        // text gives one empty part, so parts[0] exists for every caller.
        parts.push_back(Trimmed(text.substr(start, comma - start)));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that itself contains `from` is
    // not replaced again and the loop ends.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A lone "/" stays, so the root directory does not become an empty path.
std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The key below `base` that a spec's first part names.
std::string SubKeyOf(const char* base, const std::string& part)
{
    // Backslashes are not doubled at the joint: ".zpj\" with "\ShellNew" and ".zpj" with
    // "ShellNew" both give ".zpj\ShellNew". An empty part means the base key itself.
    std::string key = base;
    while (!key.empty() && key.back() == '\\')
        key.pop_back();
    if (part.empty())
        return key;
    return key + (part[0] == '\\' ? "" : "\\") + part;
}

// Called from the constructor's initializer list, hence a free function that touches no member. A
// given path wins, then the system directory; the bare file name is the last resort.
std::string RegistrationPath(TSystem* system, const char* given)
{
    TPathname dir;
    if (given != nullptr)
        return given;
    if (system != nullptr && system->GetSystemDir(dir))
        return WithoutTrailingSlash(dir.Path()) + "/ZrvnReg.Ini";
    return "ZrvnReg.Ini";
}

}  // namespace

TZorvaneRegUtility::TZorvaneRegUtility(
    TSystem* system, const char* registrationFile, const char* storeFile, const char* dataHome)
    : system(system), regFile(RegistrationPath(system, registrationFile).c_str()),
      store(storeFile != nullptr ? storeFile : "ZrvnClasses.ini"), dataHome(dataHome != nullptr ? dataHome : "")
{}

// Takes the failure over into this object first, because ErrorMsg is handed this object and not
// the store. The answer is 0 so that callers can return it directly.
int TZorvaneRegUtility::Report(ESP& failure)
{
    TheFailure(failure);
    if (system != nullptr)
        system->ErrorMsg(*this);
    return 0;
}

int TZorvaneRegUtility::Register()
{
    // The types go first: RegisterExt consults skippedTypes, which RegisterTypeId fills. A failure
    // in either pass also leaves out the export.
    if (!RegisterFileTypes() || !RegisterFileExtensions(0))
        return 0;
    ESP exported;
    if (!ExportDesktopEntries(store, exported, dataHome.empty() ? nullptr : dataHome.c_str()))
        return Report(exported);
    return 1;
}

std::string TZorvaneRegUtility::GetString(const char* section, const char* key)
{
    // Whole: a command names a program by its path.
    std::string value;
    regFile.GetString(section, key, value);
    return value;
}

// The names end with a null pointer, as in an argv. They are copied into strings, so callers can
// go on reading the registration file while they loop over them.
std::vector<std::string> TZorvaneRegUtility::Keys(const char* section)
{
    TArgv names;
    regFile.GetSectionKeywords(section, names);
    std::vector<std::string> keys;
    for (int i = 0; names[i] != nullptr; ++i)
        keys.emplace_back(names[i]);
    return keys;
}

// Fills appNames and appPaths in step, so one index serves both. Later calls return early once a
// name is loaded. Without a system the placeholders become empty: "$(SystemDir)/tool" turns into
// "/tool".
int TZorvaneRegUtility::LoadAppInfo()
{
    if (!appNames.empty())
        return 1;
    TPathname systemDir, commonDir;
    std::string sys =
        system != nullptr && system->GetSystemDir(systemDir) ? WithoutTrailingSlash(systemDir.Path()) : "";
    std::string common =
        system != nullptr && system->GetCommonDir(commonDir) ? WithoutTrailingSlash(commonDir.Path()) : "";
    for (const std::string& name : Keys(kAppNames)) {
        std::string path = GetString(kAppNames, name.c_str());
        ReplaceAll(path, "$(SystemDir)", sys);
        ReplaceAll(path, "$(CommonDir)", common);
        appNames.push_back(name);
        appPaths.push_back(path);
    }
    return 1;
}

// The match is exact, including case, and the first of equal names wins. The pointer refers to a
// string inside appPaths, so it holds as long as that list is not changed.
const char* TZorvaneRegUtility::FindAppPath(const char* name, int report)
{
    for (std::size_t i = 0; i < appNames.size(); ++i)
        if (appNames[i] == name)
            return appPaths[i].c_str();
    if (report) {
        std::string text = "Registration Error:  Application name \"*\" not found.";
        ReplaceAll(text, "*", name);
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONWARNING);
    }
    return nullptr;
}

int TZorvaneRegUtility::SetRegKey(const char* key, const char* value, const char* valueName)
{
    return store.SetValue(key, value, valueName) ? 1 : Report(store);
}

int TZorvaneRegUtility::DelRegKey(const char* key)
{
    return store.DeleteKey(key) ? 1 : Report(store);
}

// Reads the key's default value and, unlike the two writers above, reports nothing: a missing
// value is an ordinary answer here.
int TZorvaneRegUtility::RegQueryValue(const char* key, std::string& out)
{
    return store.GetValue(key, out);
}

int TZorvaneRegUtility::RegisterFileTypes()
{
    // The program table must be filled before AppsKnown and RegisterVerb look names up. A skipped
    // type answers 1, so the types after it are still written.
    LoadAppInfo();
    for (const std::string& type : Keys(kFileTypes))
        if (!RegisterTypeId(type.c_str()))
            return 0;
    return 1;
}

int TZorvaneRegUtility::RegisterFileExtensions(int force)
{
    for (const std::string& ext : Keys(kFileExtensions))
        if (!RegisterExt(ext.c_str(), force))
            return 0;
    return 1;
}

// Every program that the type's verbs and icon name must be known before
// anything of the type is written; the first missing one is reported.
int TZorvaneRegUtility::AppsKnown(const char* type)
{
    for (const std::string& key : Keys(type)) {
        std::vector<std::string> parts = CommaParts(GetString(type, key.c_str()));
        // These two conditions must stay in line with the ones in RegisterTypeId and RegisterVerb.
        // Both build strings from FindAppPath without a null check and rely on this pass having
        // looked up the same names.
        bool icon = key[0] == '_' && key.substr(1) == "DefaultIcon" && parts.size() == 2;
        bool verb = key[0] != '+' && key[0] != '\\' && key[0] != '-' && key[0] != '_' && parts.size() <= 4;
        if ((icon || verb) && FindAppPath(parts[0].c_str()) == nullptr)
            return 0;
    }
    return 1;
}

int TZorvaneRegUtility::RegisterTypeId(const char* type)
{
    if (!AppsKnown(type)) {
        skippedTypes.insert(type);
        return 1;
    }
    if (!SetRegKey(type, GetString(kFileTypes, type).c_str()))
        return 0;
    for (const std::string& key : Keys(type)) {
        std::string value = GetString(type, key.c_str());
        // The first character selects the rule: '+' or '\' sets a value, '-' deletes keys, '_' is
        // a special entry, and anything else is the name of a shell verb.
        if (key[0] == '+' || key[0] == '\\' || key[0] == '-') {
            if (!ApplyEntries(type, key.c_str(), value))
                return 0;
        } else if (key[0] == '_') {
            std::vector<std::string> parts = CommaParts(value);
            if (key.substr(1) != "DefaultIcon" || parts.size() != 2)
                continue;
            // The value is a program name and an icon part: "Viewer, 2" becomes the program's path
            // followed by ",2".
            std::string icon = std::string(FindAppPath(parts[0].c_str())) + "," + parts[1];
            if (!SetRegKey((std::string(type) + "\\DefaultIcon").c_str(), icon.c_str()))
                return 0;
        } else if (!RegisterVerb(type, key.c_str(), value)) {
            return 0;
        }
    }
    return 1;
}

// A shell verb: program, arguments, ddeexec text and ifexec text.
int TZorvaneRegUtility::RegisterVerb(const char* type, const char* verb, const std::string& value)
{
    std::vector<std::string> parts = CommaParts(value);
    if (parts.size() > 4)
        return 1;
    // Missing fields become empty strings, so parts[1] to parts[3] can be read even when the rule
    // names just a program. The check above keeps this from cutting off a longer list.
    parts.resize(4);
    std::string command = FindAppPath(parts[0].c_str());
    if (!parts[1].empty())
        command += " " + parts[1];
    std::string base = std::string(type) + "\\shell\\" + verb;
    if (!SetRegKey((base + "\\command").c_str(), command.c_str()))
        return 0;
    // An empty field writes nothing and deletes nothing, so a value stored under this key earlier
    // remains.
    if (!parts[2].empty() && !SetRegKey((base + "\\ddeexec").c_str(), parts[2].c_str()))
        return 0;
    if (!parts[3].empty() && !SetRegKey((base + "\\ifexec").c_str(), parts[3].c_str()))
        return 0;
    return 1;
}

int TZorvaneRegUtility::ApplyEntries(const char* base, const char* key, const std::string& value)
{
    // `key + 1` drops the prefix character. Both '+' and '\' end in SetSubKey, where SubKeyOf puts
    // the separator back.
    if (key[0] == '-')
        return DelSubKey(base, key + 1, value.c_str());
    return SetSubKey(base, key + 1, value.c_str());
}

int TZorvaneRegUtility::SetSubKey(const char* base, const char* spec, const char* value)
{
    // The spec is a subkey and optionally a value name. With base ".zpj", "ShellNew,FileName" sets
    // FileName in ".zpj\ShellNew", "ShellNew" sets that key's default value, and ",FileName" sets
    // a value of ".zpj" itself. A spec with more parts is ignored without an error.
    std::vector<std::string> parts = CommaParts(spec);
    if (parts.size() > 2)
        return 1;
    return SetRegKey(SubKeyOf(base, parts[0]).c_str(), value, parts.size() == 2 ? parts[1].c_str() : nullptr);
}

int TZorvaneRegUtility::DelSubKey(const char* base, const char* spec, const char* list)
{
    // The list names subkeys, and "*" stands for the key itself: spec "shell" with "open, print"
    // deletes "shell\open" and "shell\print" below the base.
    std::string key = SubKeyOf(base, Trimmed(spec));
    for (const std::string& item : CommaParts(list)) {
        if (item.empty())
            continue;
        if (!DelRegKey(item == "*" ? key.c_str() : (key + "\\" + item).c_str()))
            return 0;
    }
    return 1;
}

std::string TZorvaneRegUtility::Description(const std::string& type)
{
    // The type id stands in when the store has no description, so the dialog has a text to show.
    std::string description;
    if (!RegQueryValue(type.c_str(), description) || description.empty())
        return type;
    return description;
}

int TZorvaneRegUtility::RegisterExt(const char* ext, int force)
{
    std::string type = GetString(kFileExtensions, ext);
    if (type.empty() || skippedTypes.count(type) != 0)
        return 1;
    std::string current;
    // No question is needed when the extension is unclaimed or already has this type. With `force`
    // the current owner is not even read.
    if (force || !RegQueryValue(ext, current) || current.empty() || current == type)
        return WriteExtension(ext, type);

    // A mark of this version silences the question, whether WriteExtension or "never again" left
    // it. A mark with a different version does not match, so the user is asked again.
    std::string mark;
    if (RegQueryValue((std::string(ext) + "\\Zorvane").c_str(), mark) && mark == kZorvaneRegVersion) {
        // Once set, promptAnyway stays set for this object, so the keys need not be held for the
        // remaining extensions.
        if (CheckCtrlKey() && CheckShiftKey())
            promptAnyway = 1;
        if (!promptAnyway)
            return 1;
    }
    return AskTakeOver(ext, type, current);
}

int TZorvaneRegUtility::AskTakeOver(const char* ext, const std::string& type, const std::string& current)
{
    TZorvaneRegUtilityDialog dialog(
        AfxGetMainWnd(), system, ext, Description(current).c_str(), Description(type).c_str());
    dialog.DoModal();
    switch (dialog.GetAction()) {
    case TZorvaneRegUtilityDialog::Reregister:
        return WriteExtension(ext, type);
    // Writes the same version mark as WriteExtension, but with owner "Unknown", and leaves the
    // extension's own value alone.
    case TZorvaneRegUtilityDialog::NeverAgain: {
        std::string key = std::string(ext) + "\\Zorvane";
        return SetRegKey(key.c_str(), kZorvaneRegVersion) && SetRegKey(key.c_str(), "Unknown", "Owner");
    }
    default:
        return 1;
    }
}

int TZorvaneRegUtility::WriteExtension(const char* ext, const std::string& type)
{
    std::string mark = std::string(ext) + "\\Zorvane";
    if (!SetRegKey(ext, type.c_str()) || !SetRegKey(mark.c_str(), kZorvaneRegVersion) ||
        !SetRegKey(mark.c_str(), "Zorvane", "Owner"))
        return 0;
    // Entries without one of the three prefixes are skipped, as an extension has no verbs of its
    // own.
    for (const std::string& key : Keys(ext)) {
        if (key[0] != '+' && key[0] != '\\' && key[0] != '-')
            continue;
        if (!ApplyEntries(ext, key.c_str(), GetString(ext, key.c_str())))
            return 0;
    }
    return 1;
}

// The texts are kept as strings because AskTakeOver passes pointers into temporaries that are gone
// before DoModal runs.
TZorvaneRegUtilityDialog::TZorvaneRegUtilityDialog(
    CWnd* parent, TSystem* system, const char* extension, const char* currentType, const char* recommendedType)
    : TZorvaneDialog(parent, system, 310), extension(extension), currentType(currentType),
      recommendedType(recommendedType)
{}

BOOL TZorvaneRegUtilityDialog::OnInitDialog()
{
    TZorvaneDialog::OnInitDialog();
    std::string text = GetDlgItemText(100).substr(0, 256);
    // The control's own text is the template; each "*" in it becomes the extension.
    ReplaceAll(text, "*", extension);
    SetDlgItemText(100, text.c_str());
    SetDlgItemText(101, extension.c_str());
    SetDlgItemText(102, currentType.c_str());
    SetDlgItemText(103, recommendedType.c_str());
    CWnd* window = GetTopLevelParent();
    // With the top-level window hidden, the dialog could open behind other windows. The flags make
    // the zeros meaningless, so just the stacking order changes.
    if (window != nullptr && !window->IsWindowVisible())
        window->SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

void TZorvaneRegUtilityDialog::OnCancel()
{
    // Cancelling does not fetch the controls by itself, so the radio choice is read into `action`
    // before the base class closes the dialog.
    UpdateData(TRUE);
    TZorvaneDialog::OnCancel();
}

void TZorvaneRegUtilityDialog::DoDataExchange(CDataExchange* pDX)
{
    // The index within the group starting at control 110 is stored as is, so the buttons must keep
    // the order of the ACTION values.
    DDX_Radio(pDX, 110, action);
}
