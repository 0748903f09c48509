// The project file of the class foundry: its items, and the rules applied to
// what is read from it.
#include "foundry/projectfile.h"

#include "kernel/dbalias.h"
#include "kernel/fmtbuf.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "model/classref.h"
#include "platform/ascii.h"
#include "platform/profileapi.h"

namespace {

// A user-interface string of the system, or `fallback` without one.
String UiText(TSystem* system, int id, const char* fallback)
{
    // Two cases lead to the fallback: no system at all, and a system whose answer is a null
    // string.
    String text = system != nullptr ? system->UIStringOr(id, fallback) : String(fallback);
    return text.IsNull() ? String(fallback) : text;
}

}  // namespace

// Without a system the profile's map and fallback file are left as they were and only the path
// changes.
void TProjectFile::Attach(TSystem* system, const char* newPath)
{
    if (system != nullptr) {
        profile.SetMap(system->GetProfileMap());
        profile.DefIniFile(system->GetUserProfile(0));
    }
    SetPath(newPath);
}

void TProjectFile::SetPath(const char* newPath)
{
    path = newPath != nullptr ? newPath : "";
    // An untitled project has no file; its profile is never written.
    profile.Path(path.c_str());
}

int TProjectFile::ReadClassList(TClassRefList& list)
{
    // Section and count item are set on each call, here and in `WriteClassList`, so both
    // directions use the same place whatever the list held before.
    list.nSection = TClassRefList::DefaultSection;
    list.nCountItem = TClassRefList::DefaultCountItem;
    // Drops the status of an earlier operation, so that an error found afterwards belongs to this
    // read.
    profile.ClearError();
    return list.Load(&profile);
}

int TProjectFile::ReadCompatibleDatabase(String& identity)
{
    char text[IdentityRoom + 1] = "";
    profile.ClearError();
    int ok = profile.GetString(ItemCompatibleDatabase, text, sizeof text, "");
    identity = text;
    // A zero answer from the read without an error still counts as success, so a project with no
    // stored identity is not a failure.
    return ok || !profile.Error();
}

int TProjectFile::StoredColumnCount()
{
    char text[ColumnWidthsRoom + 1] = "";
    profile.ClearError();
    profile.GetString(ItemColumnWidths, text, sizeof text, "");
    // A failed read counts as no stored widths, and its status is dropped so that later callers do
    // not take it for their own.
    profile.ClearError();
    if (text[0] == '\0')
        return 0;
    // Fields are one more than the commas: "20,5,8" gives 3, and "20," gives 2 because an empty
    // field counts too.
    int count = 1;
    for (const char* p = text; *p != '\0'; ++p)
        count += *p == ',';
    return count;
}

int TProjectFile::WriteClassList(TClassRefList& list)
{
    list.nSection = TClassRefList::DefaultSection;
    list.nCountItem = TClassRefList::DefaultCountItem;
    profile.ClearError();
    return list.Save(&profile);
}

int TProjectFile::WriteCompatibleDatabase(const char* identity)
{
    profile.ClearError();
    // A null identity is stored as empty text, which `CheckProjectIdentity` answers with
    // `TakeOver` once a database is active.
    return profile.WriteString(ItemCompatibleDatabase, identity != nullptr ? identity : "");
}

int TProjectFile::Flush()
{
    // Three nulls are the Windows profile convention for flushing; the qualified name calls the
    // base class's version directly.
    return profile.TIniFile::WriteString(nullptr, nullptr, nullptr);
}

int TProjectFile::Save(TClassRefList& list, const char* identity, const std::function<int(TProfile&)>& view)
{
    profile.ClearError();
    const String file = profile.ProfilePath(1);
    TProfileBatch whole;
    if (!whole.Begin(file.c_str()))
        return profile.Fail(ESP_WRITE_ERROR, file.c_str());
    // The first step that answers 0 skips the rest, and an empty `view` is passed over. No `Fail`
    // is needed here because the failing step reports through the profile itself, unlike `Begin`
    // and `Commit`.
    if (!WriteClassList(list) || (view && !view(profile)) || !WriteCompatibleDatabase(identity))
        return 0;  // the batch ends unwritten: the old file stays
    if (!whole.Commit())
        return profile.Fail(ESP_WRITE_ERROR, file.c_str());
    return 1;
}

int TProjectFile::IsReadOnly() const
{
    if (path.IsNull())
        return 0;
    // The mode bits decide, as for every file of the suite (root may write
    // any file, so asking for access would never answer read-only).
    TPathname file(path.c_str());
    // A file that does not exist yet answers 0, so a new path does not count as read-only.
    return file.Exists() && file.IsReadOnly() == 1;
}

String ProjectDatabaseIdentity(const TDbAlias& alias)
{
    // Alias "Sales" with directory "C:\DATA" gives "Sales(C:\DATA)", without one just "Sales".
    // Changing this form would make identities already stored in projects compare as
    // `Incompatible`.
    String identity = alias.strName;
    if (!alias.strDatabaseDir.IsNull()) {
        identity += "(";
        identity += alias.strDatabaseDir;
        identity += ")";
    }
    return identity;
}

TIdentityCheck CheckProjectIdentity(const char* stored, const char* active)
{
    const char* a = stored != nullptr ? stored : "";
    const char* b = active != nullptr ? active : "";
    // Tested first, so two empty identities are `Same`; a stored "A" against an empty active one
    // is `Incompatible`.
    if (SceAsciiCompareNoCase(a, b) == 0)
        return TIdentityCheck::Same;
    return *a != '\0' ? TIdentityCheck::Incompatible : TIdentityCheck::TakeOver;
}

String IncompatibleDatabaseText(TSystem* system, const char* stored, const char* active)
{
    String format = UiText(system, IDS_ACTIVE_DATABASE, "{%s;%s}Compatible Database='%0'\r\nActive Database='%1'");
    TFmtBuf text;
    // A replacement string must accept the same two texts in this order, the stored identity
    // first.
    text.Printf(format.c_str(), stored != nullptr ? stored : "", active != nullptr ? active : "");
    return String(text.Str());
}

String FailedItemsText(int failed)
{
    TFmtBuf text;
    // Zero is not treated specially, so the caller decides whether there is anything to show.
    text.Printf("%d item(s) could not be loaded from the database and have been deleted from the project.", failed);
    return String(text.Str());
}

String ProjectFileTitle(const char* path)
{
    TPathname name(path);
    return String(name.File());
}

String WithProjectExtension(TSystem* system, const char* path)
{
    TPathname name(path);
    String ext = UiText(system, IDS_ZPJ, ".zpj");
    name.DefExt(ext.c_str());
    return String(name.Path());
}
