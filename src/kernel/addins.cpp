/*
 * Finds wizard add-in modules on disk, loads those that pass the path checks, and lists their
 * wizards, categories and icons. LoadAddIn drives a load: a TZrvnAddIn checks and loads its
 * module, ReadWizards copies out texts and icons, and the interface is released before anything
 * enters the list. Later uses go through TZrvnWizardInfo, whose first acquire takes one use of the
 * add-in and whose last release gives it back. A module without uses can be unloaded by OnIdleTime
 * and is loaded again on demand. Each add-in holds its own copy of the folder list and clock, so
 * changes must be passed on.
 */
#include "kernel/addins.h"

#include "kernel/ascii.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "kernel/pathname.h"

namespace {

// Serves both the folder scan, which compares it without regard to case, and FindAddInIndex, which
// adds it to a name given without an extension.
const char kDefaultExt[] = ".Zwz";

// A refused or missing module reads like any module that cannot be loaded.
int LoadFailure(ESP& status, int code, const char* path)
{
    String diagnostic("(system error = ");
    diagnostic << code << " dec)";
    return status.Fail(ESP_CANT_LOAD_LIBRARY, diagnostic, path);
}

// The real path of `path` (links and dots resolved), or empty.
String RealPath(const char* path)
{
    // realpath requires a caller's buffer to hold at least PATH_MAX bytes. It also fails for a
    // path that does not exist, so an empty result covers that case too.
    char buffer[PATH_MAX];
    if (path == nullptr || ::realpath(path, buffer) == nullptr)
        return String();
    return String(buffer);
}

int IsTrustedOwner(uid_t owner)
{
    // User 0 is root. The effective user is compared because its rights are the ones the process
    // opens files with.
    return owner == 0 || owner == ::geteuid();
}

// The folder part of an absolute path ("/" for a file in the root).
String FolderOf(const String& path)
{
    // For "/usr/lib/a.zwz" the last slash is at offset 8, which gives "/usr/lib". In "/a.zwz" it
    // is at offset 0, where a plain cut would leave an empty text instead of the root.
    const char* text = path;
    const char* slash = std::strrchr(text, '/');
    if (slash == nullptr)
        return String();
    if (slash == text)
        return String("/");
    return String(text, static_cast<unsigned>(slash - text));
}

// The system directory as a real path, as the folder checks compare it.
String SystemDirectory()
{
    TPathname dir;
    return SceGetSystemDir(dir) ? RealPath(dir) : String();
}

bool HasAddInExt(const char* name)
{
    // Only the part after the last dot counts: "Grid.ZWZ" passes, while "Grid.zwz.bak" and a name
    // without a dot do not.
    const char* dot = std::strrchr(name, '.');
    return dot && SceAsciiCompareNoCase(dot, kDefaultExt) == 0;
}

}  // namespace

int SceIsSafeDirectory(const char* directory)
{
    // Owner and mode are read from the resolved folder, so a link is judged by what it points to.
    // A path that cannot be resolved or is not a folder answers 0.
    String real = RealPath(directory);
    struct stat st {};
    if (real.Len() == 0 || ::stat(real, &st) != 0 || !S_ISDIR(st.st_mode))
        return 0;
    // With an accepted owner, mode 0755 passes, 0775 fails on the group write bit, and 1777 passes
    // because of the sticky bit.
    if (!IsTrustedOwner(st.st_uid))
        return 0;
    // Others may add files to a sticky folder but not replace ours; the
    // module file's own owner is checked separately.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0)
        return 0;
    return 1;
}

int SceAllowDirectory(std::vector<String>& allowed, const char* directory)
{
    // The resolved form is what gets stored, because SceCheckAddInModule compares folders as plain
    // text. Two spellings of one folder therefore make one entry, and adding it again still
    // answers 1.
    String real = RealPath(directory);
    struct stat st {};
    if (real.Len() == 0 || ::stat(real, &st) != 0 || !S_ISDIR(st.st_mode))
        return 0;
    for (const String& dir : allowed)
        if (std::strcmp(dir, real) == 0)
            return 1;
    allowed.push_back(real);
    return 1;
}

int SceCheckAddInModule(const char* path, const std::vector<String>& allowed, ESP& status)
{
    // Every test below uses the resolved path, while failures name the path the caller gave. A
    // link in an allowed folder to a module elsewhere is accepted only if the target's own folder
    // is allowed as well.
    String real = RealPath(path);
    if (real.Len() == 0)
        return LoadFailure(status, errno ? errno : ENOENT, path);
    struct stat st {};
    if (::stat(real, &st) != 0)
        return LoadFailure(status, errno, path);
    // Unlike for folders, the sticky bit excuses nothing here: it limits who may replace a file,
    // not who may write into it.
    if (!S_ISREG(st.st_mode) || !IsTrustedOwner(st.st_uid) || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return LoadFailure(status, EACCES, path);

    String folder = FolderOf(real);
    if (!SceIsSafeDirectory(folder))
        return LoadFailure(status, EACCES, path);
    // The folder must equal an entry exactly, so allowing "/opt/a" does not cover a module in
    // "/opt/a/sub".
    for (const String& dir : allowed)
        if (std::strcmp(dir, folder) == 0)
            return 1;
    return LoadFailure(status, EACCES, path);
}

int SceAddInThrew(ESP& status, const char* module, const char* call, const char* what)
{
    String diagnostic("The add-in module threw from ");
    // With the call "GetName" and the text "bad index" the diagnostic reads "The add-in module
    // threw from GetName: bad index". Without a text it ends after the call.
    diagnostic << (call != nullptr ? call : "a call");
    if (what != nullptr && *what != '\0')
        diagnostic << ": " << what;
    return status.Fail(ESP_SUBSYSTEM_DENIED, diagnostic, module);
}

int SceHasAllSlots(const void* object, int slots)
{
    if (object == nullptr)
        return 0;
    // The table of virtual operations that the object's first word points
    // to, one entry per slot in declaration order.
    const void* const* table = *static_cast<const void* const* const*>(object);
    if (table == nullptr)
        return 0;
    for (int i = 0; i < slots; ++i)
        if (table[i] == nullptr)
            return 0;
    return 1;
}

int SceCheckSlots(ESP& status, const char* module, const char* kind, const void* object, int slots)
{
    if (SceHasAllSlots(object, slots))
        return 1;
    String diagnostic(kind);
    diagnostic << " has a null slot";
    return status.Fail(ESP_SUBSYSTEM_DENIED, diagnostic, module);
}

// ---------------------------------------------------------------------------
// TZrvnAddIn

TZrvnAddIn::~TZrvnAddIn()
{
    // Frees the library whatever the use count is, so interface pointers obtained from this add-in
    // must not be used afterwards.
    library.Free();
}

void TZrvnAddIn::SetName(const char* newName)
{
    // The name is the path for the next load and the location in failures, so it has to stay fixed
    // while a module is loaded from it.
    if (IsLoaded())
        return;
    TPathname full(newName);
    full.Fullpath();
    name = full.Path();
}

void TZrvnAddIn::Refuse()
{
    refused = 1;
    // While uses remain the module stays loaded, since their holders still have pointers into it.
    // After their last release the idle check can unload it as usual.
    if (interfaceRefCount == 0) {
        interface = nullptr;
        library.Free();
    }
}

CZrvnAddIn* TZrvnAddIn::GetInterface()
{
    if (refused) {
        Fail(ESP_SUBSYSTEM_DENIED, "The add-in module was refused", name);
        return nullptr;
    }
    // An interface already held is only counted, without a call into the module. After a release
    // the interface is null, but the module may still be loaded; then the checks and the load are
    // skipped and only the entry is called again.
    if (interface == nullptr) {
        if (!IsLoaded()) {
            if (!SceCheckAddInModule(name, allowed, *this))
                return nullptr;
            if (!library.Load(name)) {
                TheFailure(library);
                return nullptr;
            }
        }
        ZRVNADDINGETINTERFACEPROC entry = nullptr;
        if (!library.GetProcAddr(ZRVN_ADDIN_GET_INTERFACE, entry)) {
            TheFailure(library);
            return nullptr;
        }
        CZrvnAddIn* got = nullptr;
        int answer = 0;
        if (!SceCallAddIn(*this, name, ZRVN_ADDIN_GET_INTERFACE, [&] { answer = entry(&got); })) {
            // No interface is held at this point, so the use count is 0 and the module is freed at
            // once. The failure recorded by the call stays in this object for the caller to take
            // over.
            Refuse();
            return nullptr;
        }
        // A module that answers yes but hands out nothing is refused as well,
        // so that no caller ever calls through a null interface.
        if (answer == 0 || got == nullptr) {
            Fail(ESP_SUBSYSTEM_DENIED, ZRVN_ADDIN_GET_INTERFACE, name);
            return nullptr;
        }
        if (!SceCheckSlots(*this, name, "The add-in interface", got, kAddInSlots)) {
            Refuse();
            return nullptr;
        }
        interface = got;
        interfaceRefCount = 0;
    }
    // A release time of 0 makes IsInactive answer 0, which takes the module out of the idle check
    // while it is in use.
    releaseTime = 0;
    ++interfaceRefCount;
    return interface;
}

int TZrvnAddIn::ReleaseInterface(int freeLibrary)
{
    // A surplus release is no error, and returning here keeps the count from going below zero.
    if (interfaceRefCount == 0)
        return 1;
    // After three acquires, two releases only lower the count to 1; the third reaches 0 and goes
    // on to the module's release entry.
    if (--interfaceRefCount > 0)
        return 1;
    ZRVNADDINRELEASEINTERFACEPROC entry = nullptr;
    if (!library.GetProcAddr(ZRVN_ADDIN_RELEASE_INTERFACE, entry))
        return TheFailure(library);
    int answer = 0;
    if (!SceCallAddIn(*this, name, ZRVN_ADDIN_RELEASE_INTERFACE, [&] { answer = entry(interface); })) {
        Refuse();
        return 0;
    }
    if (answer == 0)
        return Fail(ESP_SUBSYSTEM_DENIED, ZRVN_ADDIN_RELEASE_INTERFACE, name);
    // From here the next GetInterface asks the module for a new interface. The time stamp starts
    // the idle period, which matters only if the library stays loaded.
    interface = nullptr;
    releaseTime = clock();
    if (freeLibrary)
        library.Free();
    return 1;
}

int TZrvnAddIn::IsInactive() const
{
    // The clock here is this object's time source, not the C library function. Released at 100
    // with an interval of 5, the module is still kept at 105 and counts as inactive from 106.
    return interfaceRefCount == 0 && releaseTime != 0 && !NeverUnloads() && clock() > releaseTime + inactiveInterval;
}

void TZrvnAddIn::OnIdleTime()
{
    if (IsLoaded() && IsInactive())
        library.Free();
}

// ---------------------------------------------------------------------------
// TZrvnWizardInfo

CZrvnWizard* TZrvnWizardInfo::GetInterface()
{
    // Repeated uses raise only this wizard's count. The add-in sees one use per wizard held: two
    // wizards acquired three times each count as 2 there.
    if (interface != nullptr) {
        ++interfaceRefCount;
        return interface;
    }
    CZrvnAddIn* addInInterface = addIn->GetInterface();
    if (addInInterface == nullptr) {
        TheFailure(*addIn);
        return nullptr;
    }
    CZrvnWizard* got = nullptr;
    // A null answer passes this test, because it means the module has no such wizard and is
    // handled below without refusing the module. A throw or a null slot refuses the whole add-in.
    if (!SceCallAddIn(*this, addIn->GetName(), "GetWizard", [&] { got = addInInterface->GetWizard(wizardIndex); }) ||
        (got != nullptr && !SceCheckSlots(*this, addIn->GetName(), "The wizard interface", got, kWizardSlots))) {
        // The use taken above goes back first, so that Refuse can free the module if no other
        // wizard holds it. The error is cleared because the failure to report is the one already
        // recorded in this object.
        addIn->ReleaseInterface(0);
        addIn->ClearError();
        addIn->Refuse();
        return nullptr;
    }
    interface = got;
    if (interface == nullptr) {
        // Give the add-in back, so that it is not pinned in memory.
        addIn->ReleaseInterface(0);
        addIn->ClearError();
        String diagnostic("No interface for wizard: ");
        diagnostic << static_cast<const char*>(name ? name : "");
        Fail(ESP_SUBSYSTEM_DENIED, diagnostic, addIn->GetName());
        return nullptr;
    }
    interfaceRefCount = 1;
    return interface;
}

int TZrvnWizardInfo::ReleaseInterface(int freeLibrary)
{
    if (interfaceRefCount == 0)
        return 1;
    if (--interfaceRefCount == 0) {
        // The add-in's answer is not passed on: this wizard's use has ended even if the module's
        // release entry fails, and that failure stays in the add-in.
        addIn->ReleaseInterface(freeLibrary);
        interface = nullptr;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// TZrvnAddInList

TZrvnAddInList::TZrvnAddInList()
{
    addIns.reserve(20);
    categories.reserve(10);
    images.reserve(40);
    wizards.reserve(40);
    // These names take the indexes 0, 1 and 2, and a wizard whose category text equals one of them
    // joins it through AddCategoryName.
    categories.emplace_back("Objects");
    categories.emplace_back("Members");
    categories.emplace_back("Patterns");
    AllowStandardDirectories(nullptr);
}

TZrvnAddInList::~TZrvnAddInList()
{
    Flush();
}

void TZrvnAddInList::Flush()
{
    // The list owns its wizards and add-ins through plain pointers, so anything obtained from
    // GetWizardInfo or GetAddIn is dangling after this.
    for (TZrvnWizardInfo* wizard : wizards)
        delete wizard;
    for (TZrvnAddIn* addIn : addIns)
        delete addIn;
    // A pair may hold one icon twice (a wizard with a single icon).
    std::set<HICON> icons;
    for (const IMAGEPAIR& pair : images) {
        icons.insert(pair.large);
        icons.insert(pair.small);
    }
    for (HICON icon : icons)
        platform::DestroyIcon(icon);
    wizards.clear();
    addIns.clear();
    images.clear();
    // The three standard names are not put back, so in a list filled again the first category met
    // gets index 0.
    categories.clear();
    // The default icons were destroyed with the other images. Without this reset, the next wizard
    // without icons would be listed with dead handles.
    defaultPair = IMAGEPAIR{nullptr, nullptr};
}

int TZrvnAddInList::AllowDirectory(const char* directory)
{
    if (!SceAllowDirectory(allowed, directory))
        return 0;
    // Add-ins hold copies of the folder list, and they need the new folder when their module is
    // loaded again.
    for (TZrvnAddIn* addIn : addIns)
        addIn->SetAllowedDirectories(allowed);
    return 1;
}

void TZrvnAddInList::AllowStandardDirectories(const char* systemDir)
{
    String system = systemDir ? String(systemDir) : SystemDirectory();
    if (system.Len() > 0) {
        // The results are ignored on purpose of the rule that a folder which does not exist is
        // left out and is no failure.
        AllowDirectory(system);
        TPathname addInDir(system);
        addInDir.AddFile("AddIns");
        AllowDirectory(addInDir);
    }
    TPathname userDir;
    if (SceGetUserDir(userDir, 0))
        AllowDirectory(userDir);
}

void TZrvnAddInList::SetClock(TTimeSource source)
{
    clock = source ? std::move(source) : TTimeSource(SceCurrentTime);
    for (TZrvnAddIn* addIn : addIns)
        addIn->SetClock(clock);
}

int TZrvnAddInList::LoadAddInDir(const char* directory, int freeLibrary)
{
    TPathname dir(directory);
    // An empty name stands for the current folder. A folder that cannot be opened counts as one
    // without add-ins and answers 1.
    DIR* stream = ::opendir(dir.Len() ? dir.Path() : ".");
    if (stream == nullptr)
        return 1;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(stream)) {
        // Skipping names with a leading dot also drops the entries "." and "..".
        if (entry->d_name[0] == '.' || !HasAddInExt(entry->d_name))
            continue;
        names.emplace_back(entry->d_name);
    }
    ::closedir(stream);
    // The system reports files in no particular order; name order makes the
    // list the same on every start.
    std::sort(names.begin(), names.end());

    // A module that fails costs only its own wizards; the failure names
    // every module refused, once.
    // A module that fails costs only its own wizards. One refusal stays as
    // the module gave it; several become one failure that names each module
    // once.
    String refusals;
    ESP first;
    int refused = 0;
    for (const std::string& file : names) {
        TPathname path(dir);
        path.AddFile(file.c_str());
        struct stat st {};
        // stat follows links, so a link to a folder is skipped too. A name for which stat fails is
        // not skipped: LoadAddIn then reports why.
        if (::stat(path, &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        if (LoadAddIn(path, freeLibrary))
            continue;
        // The first failure is copied whole, because it is returned unchanged if it stays the only
        // one, and its status is used for the joint failure if there are more.
        if (refused++ == 0)
            first = *this;
        refusals << "\n" << static_cast<const char*>(path.Path()) << ": ";
        refusals << (DiagMsg() != nullptr ? DiagMsg() : "cannot be loaded");
        // The diagnostic was copied into the joint text above, so the list starts the next module
        // without an old error.
        ClearError();
    }
    if (refused == 0)
        return 1;
    if (refused == 1)
        return TheFailure(first);
    String diagnostic("These add-in modules were refused; their wizards are left out:");
    diagnostic << refusals;
    return Fail(first.Status(), diagnostic, static_cast<const char*>(dir.Path()));
}

int TZrvnAddInList::ReadWizardText(ESP& status, const char* module, const char* call, CZrvnWizard* wizard,
    int (CZrvnWizard::*getter)(char*, int), String& text)
{
    text = String();
    return SceCallAddIn(status, module, call, [&] {
        // The first call asks for the size, which includes the closing zero. For "Grid" it is 5:
        // the buffer gets 5 bytes, and the last one is set to zero even if the module wrote
        // something else there. A size below 1 leaves the text empty.
        int size = (wizard->*getter)(nullptr, 0);
        if (size < 1)
            return;
        std::string buffer(static_cast<std::size_t>(size), '\0');
        (wizard->*getter)(buffer.data(), size);
        buffer[static_cast<std::size_t>(size) - 1] = '\0';
        text = String(buffer.c_str());
    });
}

int TZrvnAddInList::ReadWizards(
    TZrvnAddIn* addIn, CZrvnAddIn* addInInterface, std::vector<FoundWizard>& found, ESP& status)
{
    const char* module = addIn->GetName();
    int count = 0;
    LONG32 interval = 0;
    int ok = SceCallAddIn(status, module, "GetInactiveInterval", [&] {
        interval = addInInterface->GetInactiveInterval();
    }) && SceCallAddIn(status, module, "GetNumWizards", [&] { count = addInInterface->GetNumWizards(); });
    // Stored before LoadAddIn releases the interface, so the module's own interval already applies
    // to its first idle period.
    if (ok)
        addIn->SetInactiveInterval(interval);
    for (int index = 0; ok && index < count; ++index) {
        CZrvnWizard* wizard = nullptr;
        if (!SceCallAddIn(status, module, "GetWizard", [&] { wizard = addInInterface->GetWizard(index); })) {
            ok = 0;
            break;
        }
        if (wizard == nullptr)
            continue;
        // The module's own index is kept because GetWizard is later called with it. If the second
        // of three wizards is null, the entries found carry the indexes 0 and 2.
        FoundWizard info{String(), String(), IMAGEPAIR{nullptr, nullptr}, index};
        ok = SceCheckSlots(status, module, "The wizard interface", wizard, kWizardSlots) &&
             ReadWizardText(status, module, "GetName", wizard, &CZrvnWizard::GetName, info.name) &&
             ReadWizardText(status, module, "GetCategory", wizard, &CZrvnWizard::GetCategory, info.category) &&
             SceCallAddIn(status, module, "GetImageIcon", [&] {
                 info.pair.large = LoadWizardIcon(addIn, wizard, 1);
                 info.pair.small = LoadWizardIcon(addIn, wizard, 0);
             });
        // Added even when a step failed: if the module throws while giving the small icon, the
        // large one is already copied, and DestroyIcons finds it only through this entry.
        found.push_back(info);
    }
    if (ok)
        return 1;
    DestroyIcons(found);
    return 0;
}

void TZrvnAddInList::DestroyIcons(std::vector<FoundWizard>& found)
{
    for (const FoundWizard& info : found) {
        if (info.pair.large != nullptr)
            platform::DestroyIcon(info.pair.large);
        // A pair may hold one handle twice, which must be destroyed once.
        if (info.pair.small != nullptr && info.pair.small != info.pair.large)
            platform::DestroyIcon(info.pair.small);
    }
    found.clear();
}

int TZrvnAddInList::LoadAddIn(const char* path, int freeLibrary)
{
    auto* addIn = new TZrvnAddIn(path);
    // Folders and clock have to be set before GetInterface, since a new add-in has an empty folder
    // list and would refuse every module.
    addIn->SetAllowedDirectories(allowed);
    addIn->SetClock(clock);
    CZrvnAddIn* addInInterface = addIn->GetInterface();
    if (addInInterface == nullptr) {
        TheFailure(*addIn);
        delete addIn;
        return 0;
    }
    std::vector<FoundWizard> found;
    ESP failure;
    if (!ReadWizards(addIn, addInInterface, found, failure)) {
        // The module is not called again: it is freed without its release
        // entry.
        TheFailure(failure);
        delete addIn;
        return 0;
    }
    // Everything needed has been copied by now. The add-in enters the list only after this release
    // succeeds, so a failure leaves no trace of it there.
    if (!addIn->ReleaseInterface(freeLibrary)) {
        DestroyIcons(found);
        TheFailure(*addIn);
        delete addIn;
        return 0;
    }
    addIns.push_back(addIn);
    for (FoundWizard& info : found) {
        int categoryIndex = AddCategoryName(info.category);
        IMAGEPAIR pair = info.pair;
        // A missing size borrows the other icon of the pair. Only a wizard with neither gets the
        // default pair, which is loaded the first time it is needed.
        if (pair.large == nullptr && pair.small == nullptr) {
            if (defaultPair.large == nullptr && defaultPair.small == nullptr) {
                defaultPair.large = platform::LoadIcon(nullptr, DefaultLargeIcon);
                defaultPair.small = platform::LoadIcon(nullptr, DefaultSmallIcon);
            }
            pair = defaultPair;
        } else if (pair.large == nullptr) {
            pair.large = pair.small;
        } else if (pair.small == nullptr) {
            pair.small = pair.large;
        }
        int imageIndex = AddImagePair(pair);
        wizards.push_back(new TZrvnWizardInfo(info.name, addIn, categoryIndex, info.index, imageIndex));
    }
    return 1;
}

HICON TZrvnAddInList::LoadWizardIcon(TZrvnAddIn* addIn, CZrvnWizard* wizard, int large)
{
    // This and the other calls on the wizard may throw, so the function has to run inside
    // SceCallAddIn, as it does in ReadWizards. The module must be loaded, because its instance is
    // used to find icon resources.
    HICON handle = wizard->GetImageIcon(large);
    if (handle == nullptr)
        return nullptr;
    if (wizard->IsIconIndexHandle(handle)) {
        HICON loaded = platform::LoadIcon(addIn->HInstance(), wizard->GetIconIndex(handle));
        if (loaded == nullptr)
            return nullptr;
        HICON copy = platform::CopyIcon(loaded);
        platform::DestroyIcon(loaded);
        return copy;
    }
    // An icon that the wizard hands out stays the wizard's: the kernel keeps
    // a copy and leaves the original to its module.
    return platform::CopyIcon(handle);
}

int TZrvnAddInList::AddCategoryName(const char* name)
{
    // A null name is treated as the empty category, both here and for the stored names.
    const char* text = name ? name : "";
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const char* have = categories[i];
        if (std::strcmp(have ? have : "", text) == 0)
            return static_cast<int>(i);
    }
    categories.emplace_back(text);
    return static_cast<int>(categories.size()) - 1;
}

int TZrvnAddInList::AddImagePair(IMAGEPAIR& pair)
{
    // Pairs match by handle, not by picture. Copied icons therefore normally get an entry of their
    // own, while wizards with the default pair share one index.
    for (std::size_t i = 0; i < images.size(); ++i)
        if (images[i].large == pair.large && images[i].small == pair.small)
            return static_cast<int>(i);
    images.push_back(pair);
    return static_cast<int>(images.size()) - 1;
}

TZrvnAddIn* TZrvnAddInList::GetAddIn(int i)
{
    return i >= 0 && i < GetNumAddIns() ? addIns[i] : nullptr;
}

const char* TZrvnAddInList::GetCategoryName(int i)
{
    return i >= 0 && i < GetNumCategories() ? static_cast<const char*>(categories[i]) : nullptr;
}

TZrvnWizardInfo* TZrvnAddInList::GetWizardInfo(int i)
{
    return i >= 0 && i < GetNumWizards() ? wizards[i] : nullptr;
}

HICON TZrvnAddInList::GetImageIcon(int i, int large)
{
    if (i < 0 || i >= GetNumImages())
        return nullptr;
    return large ? images[i].large : images[i].small;
}

int TZrvnAddInList::FindAddInIndex(const char* name)
{
    TPathname pattern(name);
    pattern.DefExt(kDefaultExt);
    for (int i = 0; i < GetNumAddIns(); ++i) {
        // The stored name is a full path, and the first match in load order wins.
        TPathname path(addIns[i]->GetName());
        if (path.Match(pattern))
            return i;
    }
    return -1;
}

int TZrvnAddInList::FindWizardIndex(const char* name)
{
    String text(name ? name : "");
    TZrvnAddIn* addIn = nullptr;
    String wizardName(text);
    int at = text.Index('@');
    if (at >= 0) {
        // For "Tools@Grid" the sign is at 5: the first 5 characters give "Tools", and the 10 - 5 -
        // 1 = 4 characters from position 6 give "Grid". An unknown add-in ends the search with -1,
        // even if another add-in has a wizard of that name.
        String addInName(text);
        addInName.Left(static_cast<unsigned>(at));
        int index = FindAddInIndex(addInName);
        if (index < 0)
            return -1;
        addIn = addIns[index];
        wizardName = text(at + 1, static_cast<unsigned>(text.Len() - at - 1));
    }
    for (int i = 0; i < GetNumWizards(); ++i) {
        const char* have = wizards[i]->GetName();
        if (std::strcmp(have ? have : "", wizardName) == 0 && (addIn == nullptr || wizards[i]->GetAddIn() == addIn))
            return i;
    }
    return -1;
}

CZrvnWizard* TZrvnAddInList::GetWizardInterface(int i)
{
    TZrvnWizardInfo* wizard = GetWizardInfo(i);
    return wizard ? wizard->GetInterface() : nullptr;
}

int TZrvnAddInList::ReleaseWizardInterface(int i)
{
    TZrvnWizardInfo* wizard = GetWizardInfo(i);
    // An index outside the list answers 0, whereas releasing a wizard that is not held answers 1.
    return wizard ? wizard->ReleaseInterface(0) : 0;
}

void TZrvnAddInList::OnIdleTime()
{
    LONG32 now = clock();
    // With the last check at 100, a call at 105 returns here and one at 106 runs. A module may
    // thus stay loaded a few seconds beyond its own interval.
    if (now - lastIdleTime <= 5)
        return;
    for (TZrvnAddIn* addIn : addIns)
        addIn->OnIdleTime();
    lastIdleTime = now;
}
