// The add-in list: wizard add-in modules and their wizards.
//
// Wizard add-ins are shared libraries with the extension ".zwz" (see
// kernel/addin_iface.h for what they export). The kernel keeps one list of
// them per process. `LoadAddInDir` finds the modules of a folder, loads each
// one to read its wizards (name, category, icons) and, with `freeLibrary`,
// unloads it again. When a wizard is used, its module is loaded again on
// demand and its interfaces are counted; a module whose interfaces were all
// released is unloaded by the idle check once it has been idle for its
// inactive interval (5 seconds unless the add-in gives another; 0 and -1
// never).
//
// Where modules may come from: a module is code run inside the suite, so the
// list loads one only from a folder it was told to trust (`AllowDirectory`; the
// system object allows the system directory, its "AddIns" folder and the
// per-user folder, see `AllowStandardDirectories`). An add-in used on its own,
// outside a list, trusts the folders its caller names with its own
// `AllowDirectory`. Neither ever loads a module from a folder
// that other users can write or a file that they own or can write. A folder is
// safe when it is owned by the user or by root and has no group or other write
// bit, or has the sticky bit (then only owners can replace files, and the
// module file itself must be the user's or root's). The test is made on the
// real path (links resolved) before every load, also on a reload, so a module
// cannot be swapped in later. A refused module fails as a module that cannot be
// loaded: status ESP_CANT_LOAD_LIBRARY with "(system error = 13 dec)"
// (permission denied) and the module path as location.
//
// A module is foreign code, and the list keeps running whatever it does at
// its boundary: every call into a module (its entries and every slot of its
// interfaces) goes through `SceCallAddIn`, which catches what the module
// throws, and every interface a module hands out is checked for null slots
// before its first call (`SceHasAllSlots`). A module that throws or hands
// out a null slot is refused: status ESP_SUBSYSTEM_DENIED with the call as
// diagnostic and the module path as location; while loading, its wizards are
// left out of the list; afterwards the add-in is marked refused
// (`TZrvnAddIn::Refuse`) and gives no interface again, so its wizards are
// left out of every gallery. `LoadAddInDir` loads the other modules of the
// folder and then fails once, naming every module it refused.
//
// Icons in the list are copies made by the kernel, independent of the
// modules. Failures follow the ESP protocol and travel upwards by being taken
// over: library -> add-in -> wizard info or list. All classes are used on the
// user-interface thread only.
#pragma once

#include <exception>
#include <vector>

#include "kernel/addin_iface.h"
#include "kernel/clock.h"
#include "kernel/esp.h"
#include "kernel/parsersupport.h"
#include "kernel/string.h"
#include "kernel/subsystem.h"

// Adds the real path of `directory` (links resolved) to `allowed` unless it is
// there; 0 when it is no existing folder. Whether the folder is safe is tested
// at each load, not here.
int SceAllowDirectory(std::vector<String>& allowed, const char* directory);
// Checks that `path` is a module file the suite may load: a regular file
// owned by the user or root without group or other write bits, in a folder
// that is safe as described above, and in one
// of the folders of `allowed` (real paths; an empty list allows nothing). On
// refusal records status ESP_CANT_LOAD_LIBRARY in `status` and
// returns 0.
int SceCheckAddInModule(const char* path, const std::vector<String>& allowed, ESP& status);
// 1 when `directory` (links resolved) is owned by the user or root and
// cannot be written by others except under the sticky bit.
int SceIsSafeDirectory(const char* directory);

// Records in `status` that the module `module` threw from `call` (`what`,
// may be null, is the exception's text); answers 0.
int SceAddInThrew(ESP& status, const char* module, const char* call, const char* what);
// Runs `body`, a call into the module `module`; 1 when it returned, 0 with
// the refusal recorded in `status` when it threw.
template <class Body> int SceCallAddIn(ESP& status, const char* module, const char* call, Body&& body)
{
    try {
        body();
        return 1;
    } catch (const std::exception& thrown) {
        return SceAddInThrew(status, module, call, thrown.what());
    } catch (...) {
        return SceAddInThrew(status, module, call, nullptr);
    }
}
// 1 when `object`, an interface a module handed out, is there and the first
// `slots` entries of its table of virtual operations are all there.
int SceHasAllSlots(const void* object, int slots);
// Checks `object` with `SceHasAllSlots`; 0 with the refusal ("<kind> has a
// null slot") recorded in `status` when it fails.
int SceCheckSlots(ESP& status, const char* module, const char* kind, const void* object, int slots);

// The slot counts of the interfaces, as kernel/addin_iface.h declares them.
inline constexpr int kAddInSlots = 3;
inline constexpr int kWizardSlots = 11;

// One add-in module with its load state and interface count.
class TZrvnAddIn : public virtual ESP {
public:
    TZrvnAddIn() = default;
    explicit TZrvnAddIn(const char* name) { SetName(name); }
    // Frees the module if it is loaded (its release entry is not called).
    virtual ~TZrvnAddIn();
    TZrvnAddIn(const TZrvnAddIn&) = delete;
    TZrvnAddIn& operator=(const TZrvnAddIn&) = delete;

    // The full path of the module file.
    const char* GetName() const { return name; }
    // Only while nothing is loaded: the full path of `name` becomes the name.
    void SetName(const char* name);

    int IsLoaded() const { return library.HInstance() != nullptr; }
    HINSTANCE HInstance() const { return library.HInstance(); }

    LONG32 GetInactiveInterval() const { return inactiveInterval; }
    // -2 sets the default 5; any other value is stored (0 and -1: never
    // unload).
    void SetInactiveInterval(LONG32 seconds) { inactiveInterval = seconds == -2 ? 5 : seconds; }
    // Whether the interval keeps the module loaded. The add-in interface
    // says 0 means never; -1 is kept as never too, which modules written to
    // the list's earlier rule rely on. (The list used to unload a module with
    // the interval 0 at the next idle check.)
    int NeverUnloads() const { return inactiveInterval == 0 || inactiveInterval == -1; }
    // When the interface was last released; 0 for never.
    LONG32 GetReleaseTime() const { return releaseTime; }
    LONG32 GetInterfaceRefCount() const { return interfaceRefCount; }

    // Acquires the add-in interface, loading the module when needed; null on
    // failure.
    CZrvnAddIn* GetInterface();
    // Releases one use; the last one calls the module's release entry and,
    // with `freeLibrary`, frees the module.
    int ReleaseInterface(int freeLibrary);
    // 1 when released, no longer held, not "never", and idle for longer than
    // the inactive interval.
    int IsInactive() const;
    // Frees the module when it is loaded and inactive.
    void OnIdleTime();

    // A module that threw or handed out a null slot: it gives no interface
    // any more (the refusal stays this add-in's failure) and its wizards
    // are left out. Frees the module when nothing holds its interface.
    void Refuse();
    int IsRefused() const { return refused; }

    // The folders (real paths) the module may be loaded from; nothing is
    // loaded while this is empty. The list sets them for its add-ins; an
    // add-in used on its own trusts the folders its caller allows (links
    // resolved; 0 when `directory` is no existing folder). The ownership and
    // write-bit rules hold for them as for the list's folders.
    void SetAllowedDirectories(const std::vector<String>& dirs) { allowed = dirs; }
    int AllowDirectory(const char* directory) { return SceAllowDirectory(allowed, directory); }
    void SetClock(TTimeSource source) { clock = source ? std::move(source) : TTimeSource(SceCurrentTime); }

private:
    String name;
    TLibrary library;
    LONG32 inactiveInterval = 5;
    LONG32 releaseTime = 0;
    LONG32 interfaceRefCount = 0;
    CZrvnAddIn* interface = nullptr;
    std::vector<String> allowed;
    TTimeSource clock = SceCurrentTime;
    int refused = 0;
};

// One wizard of an add-in.
class TZrvnWizardInfo : public virtual ESP {
public:
    TZrvnWizardInfo(const char* name, TZrvnAddIn* addIn, int categoryIndex, int wizardIndex, int imageIndex)
        : name(name), addIn(addIn), categoryIndex(categoryIndex), imageIndex(imageIndex), wizardIndex(wizardIndex)
    {}
    virtual ~TZrvnWizardInfo() = default;
    TZrvnWizardInfo(const TZrvnWizardInfo&) = delete;
    TZrvnWizardInfo& operator=(const TZrvnWizardInfo&) = delete;

    const char* GetName() const { return name; }
    TZrvnAddIn* GetAddIn() const { return addIn; }
    const char* GetAddInName() const { return addIn ? addIn->GetName() : nullptr; }
    int GetCategoryIndex() const { return categoryIndex; }
    int GetImageIndex() const { return imageIndex; }
    int GetWizardIndex() const { return wizardIndex; }
    LONG32 GetInterfaceRefCount() const { return interfaceRefCount; }

    // The wizard's interface, acquiring its add-in's on first use; null on
    // failure.
    CZrvnWizard* GetInterface();
    // Releases one use; the last one releases the add-in.
    int ReleaseInterface(int freeLibrary);

private:
    TStr name;
    TZrvnAddIn* addIn;
    int categoryIndex;
    int imageIndex;
    int wizardIndex;
    LONG32 interfaceRefCount = 0;
    CZrvnWizard* interface = nullptr;
};

// All add-ins and wizards, the category names and the icon pairs.
class TZrvnAddInList : public virtual ESP {
public:
    struct IMAGEPAIR {
        HICON large;  // shown at 32 by 32 pixels
        HICON small;  // shown at 16 by 16 pixels
    };

    // The icon resources of the process's resource module that stand in for
    // a wizard without icons.
    enum { DefaultLargeIcon = 60, DefaultSmallIcon = 61 };

    // Empty, with the categories "Objects", "Members" and "Patterns";
    // trusts the standard folders (`AllowStandardDirectories(nullptr)`).
    TZrvnAddInList();
    // Flush().
    virtual ~TZrvnAddInList();
    TZrvnAddInList(const TZrvnAddInList&) = delete;
    TZrvnAddInList& operator=(const TZrvnAddInList&) = delete;

    // Deletes every add-in, wizard info and icon and empties all vectors,
    // the category names included.
    void Flush();

    // Trusts a folder for modules (links resolved; it must exist).
    int AllowDirectory(const char* directory);
    // Trusts the system directory (null: the folder of the kernel library),
    // its "AddIns" folder and the per-user folder, those that exist.
    void AllowStandardDirectories(const char* systemDir);
    const std::vector<String>& GetAllowedDirectories() const { return allowed; }

    // Loads every "*.zwz" module of the folder (name order, skipping hidden
    // files and folders); when some fail, the others are loaded all the
    // same and the answer is 0 with one failure that names every module
    // refused, one per line, with its reason.
    int LoadAddInDir(const char* directory, int freeLibrary);
    // Loads one module and reads its wizards; 0 with the failure taken over
    // (then none of its wizards is listed).
    int LoadAddIn(const char* path, int freeLibrary);

    // The index of the category `name` (case matters), appended when new.
    int AddCategoryName(const char* name);

    int GetNumAddIns() const { return static_cast<int>(addIns.size()); }
    int GetNumCategories() const { return static_cast<int>(categories.size()); }
    int GetNumImages() const { return static_cast<int>(images.size()); }
    int GetNumWizards() const { return static_cast<int>(wizards.size()); }

    // The element, or null outside the vector.
    TZrvnAddIn* GetAddIn(int i);
    const char* GetCategoryName(int i);
    TZrvnWizardInfo* GetWizardInfo(int i);
    HICON GetImageIcon(int i, int large);

    // The first add-in whose path matches `name` (default extension ".Zwz")
    // as a wildcard pattern, or -1.
    int FindAddInIndex(const char* name);
    // "wizard" or "addin@wizard": the first wizard of that name (case
    // matters), of that add-in when one is named; -1 when none.
    int FindWizardIndex(const char* name);

    CZrvnWizard* GetWizardInterface(int i);
    // Releases without freeing: the idle check unloads the module later.
    int ReleaseWizardInterface(int i);

    // More than 5 seconds after the last check: frees the inactive modules.
    void OnIdleTime();

    // The time source of the idle checks, handed to every add-in.
    void SetClock(TTimeSource source);

private:
    int AddImagePair(IMAGEPAIR& pair);
    static HICON LoadWizardIcon(TZrvnAddIn* addIn, CZrvnWizard* wizard, int large);
    // Reads a wizard text by the two-call convention.
    // The text of a getter, read by the two-call rule; 0 when the module
    // threw (the refusal in `status`).
    static int ReadWizardText(ESP& status, const char* module, const char* call, CZrvnWizard* wizard,
        int (CZrvnWizard::*getter)(char*, int), String& text);
    // What the list keeps of one wizard of a module being loaded.
    struct FoundWizard {
        String name;
        String category;
        IMAGEPAIR pair;
        int index;
    };
    // Reads the wizards of a loaded add-in into `found`; 0 with the failure
    // in `status` when the module threw or handed out a null slot (the icons
    // read so far are then destroyed).
    static int ReadWizards(TZrvnAddIn* addIn, CZrvnAddIn* addInInterface, std::vector<FoundWizard>& found, ESP& status);
    static void DestroyIcons(std::vector<FoundWizard>& found);

    std::vector<TZrvnAddIn*> addIns;
    std::vector<TStr> categories;
    std::vector<IMAGEPAIR> images;
    std::vector<TZrvnWizardInfo*> wizards;
    // The resource icons 60 and 61, loaded once and shared by every wizard
    // without icons (a resource icon is one shared handle, so its pair is
    // found again by AddImagePair); held in `images`, null until needed.
    IMAGEPAIR defaultPair{nullptr, nullptr};
    LONG32 lastIdleTime = 0;
    std::vector<String> allowed;
    TTimeSource clock = SceCurrentTime;
};
