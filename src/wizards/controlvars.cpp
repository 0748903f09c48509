/*
 * Keeps the declared types and variables of a wizard and moves their values between the host, the
 * declarations and the user's key store. Types come first, because adding a variable looks its
 * type up by name and keeps a pointer to it. Reading asks the host and falls back on the declared
 * initial value, and writing goes to the host only when the value differs. LoadVars and SaveVars
 * walk the declared variables, so the tables must be added before either is called.
 */
#include "wizards/controlvars.h"

#include "kernel/addin_iface.h"
#include "kernel/keystore.h"

namespace {

// A plain comparison does not depend on the locale and is defined for negative char values, which
// the library's isspace is not.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Building a std::string from a null pointer is undefined, so null names and values become empty
// text here.
std::string Text(const char* text)
{
    return text != nullptr ? text : "";
}

// The standard types of every context, in the order they are added.
constexpr TYPEINFO kStandardTypes[] = {
    {ZWIZ_FT_STRING, "STRING", nullptr, nullptr},
    {ZWIZ_FT_TEXT, "TEXT", nullptr, nullptr},
    {ZWIZ_FT_ENUM, "ACCESS", nullptr, "Public,Protected,Private"},
    {ZWIZ_FT_ENUM, "ACCESS_PRIV", "Private", "Public,Protected,Private"},
    {ZWIZ_FT_ENUM, "BOOL", nullptr, "0,1"},
    {ZWIZ_FT_ENUM, "BOOL_1", "1", "0,1"},
    {ZWIZ_FT_ENUM, "CLSTYPE", nullptr, "Class,Struct,Union,FnGroup"},
    {ZWIZ_FT_ENUM, "FNTYPE", nullptr, "Normal,Virtual,PureVirtual,Static"},
    {ZWIZ_FT_ENUM, "FNTYPE_S", nullptr, "Normal,Static"},
    {ZWIZ_FT_ENUM, "FNTYPE_V", nullptr, "Normal,Virtual,PureVirtual"},
    {ZWIZ_FT_ENUM, "NY", nullptr, "No,Yes"},
    {ZWIZ_FT_ENUM, "NY_YES", "Yes", "No,Yes"},
};

// Must name an entry of the table above. A context built without the standard types refuses a null
// type name until a type called STRING is added.
constexpr const char* kDefaultTypeName = "STRING";

}  // namespace

// ---- Types

void CZWizControlVarType::Construct(
    int fundamentalType, const char* typeName, const char* initialValue, const char* list)
{
    fundamental = fundamentalType;
    name = Text(typeName);
    values.clear();
    // The list is split before the initial value is chosen, because an enumeration without one
    // takes its first entry: BOOL starts as "0". An empty initial text is not null and is kept as
    // given.
    if (list != nullptr)
        AddEnumValueList(list);
    if (fundamental == ZWIZ_FT_ENUM && initialValue == nullptr)
        initial = GetEnumValue(0);
    else
        initial = Text(initialValue);
}

// An empty piece before a comma counts as a value but an empty end does not: "a,,b" gives three
// values and "a,b," gives two.
void CZWizControlVarType::AddEnumValueList(const char* list)
{
    std::string piece;
    for (const char* p = list; *p != '\0'; ++p) {
        if (*p == ',') {
            AddEnumValue(piece);
            piece.clear();
        } else {
            piece += *p;
        }
    }
    if (!piece.empty())
        AddEnumValue(piece);
}

void CZWizControlVarType::AddEnumValue(const std::string& value)
{
    std::size_t begin = 0, end = value.size();
    while (begin < end && IsSpace(value[begin]))
        ++begin;
    while (end > begin && IsSpace(value[end - 1]))
        --end;
    values.push_back(value.substr(begin, end - begin));
}

std::string CZWizControlVarType::GetEnumValue(int index) const
{
    return index >= 0 && index < GetEnumSize() ? values[static_cast<std::size_t>(index)] : std::string();
}

// A null value is compared as empty text, so it can match an empty entry.
int CZWizControlVarType::GetEnumValueIndex(const char* value) const
{
    for (int i = 0; i < GetEnumSize(); ++i)
        if (values[static_cast<std::size_t>(i)] == Text(value))
            return i;
    return -1;
}

int CZWizControlVarTypes::AddType(const CZWizControlVarType& type)
{
    // emplace leaves an existing entry untouched, so the first type of a name wins and pointers to
    // it stay valid.
    return types.emplace(type.GetName(), type).second ? 1 : 0;
}

int CZWizControlVarTypes::AddType(int fundamental, const char* name, const char* initial, const char* list)
{
    return AddType(CZWizControlVarType(fundamental, name, initial, list));
}

int CZWizControlVarTypes::AddStringType(const char* name, const char* initial)
{
    return AddType(ZWIZ_FT_STRING, name, initial);
}

int CZWizControlVarTypes::AddTextType(const char* name, const char* initial)
{
    return AddType(ZWIZ_FT_TEXT, name, initial);
}

int CZWizControlVarTypes::AddEnumType(const char* name, const char* list, const char* initial)
{
    // The list and the initial value change places between the two calls. Both are plain character
    // pointers, so the compiler would not notice a mix-up.
    return AddType(ZWIZ_FT_ENUM, name, initial, list);
}

const CZWizControlVarType* CZWizControlVarTypes::Find(const char* name) const
{
    auto found = types.find(Text(name));
    return found != types.end() ? &found->second : nullptr;
}

// ---- Variables

void CZWizControlVar::Construct(
    const char* varName, const CZWizControlVarType* varType, const char* initialValue, int varFlags)
{
    name = Text(varName);
    type = varType;
    // A declared value comes first, even an empty one, then the type's; a variable without a type
    // starts empty.
    initial = initialValue != nullptr ? initialValue : type != nullptr ? type->GetInitialValue() : std::string();
    flags = varFlags;
}

int CZWizControlVars::AddVar(const CZWizControlVar& var)
{
    return vars.emplace(var.GetName(), var).second ? 1 : 0;
}

int CZWizControlVars::AddVar(const char* name, const CZWizControlVarType* type, const char* initial, int flags)
{
    return AddVar(CZWizControlVar(name, type, initial, flags));
}

CZWizControlVar* CZWizControlVars::Find(const char* name)
{
    auto found = vars.find(Text(name));
    return found != vars.end() ? &found->second : nullptr;
}

// The walk's position is kept in the collection itself, so a second walk started inside a loop
// would move the first. Find and AddVar leave it alone.
CZWizControlVar* CZWizControlVars::FindFirst()
{
    cursor = vars.begin();
    return FindCurrent();
}

CZWizControlVar* CZWizControlVars::FindNext()
{
    // The end is never passed, so further calls keep answering null.
    if (cursor != vars.end())
        ++cursor;
    return FindCurrent();
}

CZWizControlVar* CZWizControlVars::FindCurrent()
{
    return cursor != vars.end() ? &cursor->second : nullptr;
}

// ---- The context: set-up

CZWizControlContext::CZWizControlContext(CZrvnAddInContext* context, CZrvnWizard* runWizard)
    : host(context), wizard(runWizard)
{
    AddStandardTypes();
}

void CZWizControlContext::AddStandardTypes()
{
    AddTypes(kStandardTypes, static_cast<int>(std::size(kStandardTypes)));
}

int CZWizControlContext::AddStringType(const char* name, const char* initial)
{
    return types.AddStringType(name, initial);
}

int CZWizControlContext::AddTextType(const char* name, const char* initial)
{
    return types.AddTextType(name, initial);
}

int CZWizControlContext::AddEnumType(const char* name, const char* list, const char* initial)
{
    return types.AddEnumType(name, list, initial);
}

// Records added before a refused one stay in place.
int CZWizControlContext::AddTypes(const TYPEINFO* table, int count)
{
    for (int i = 0; i < count; ++i)
        if (!types.AddType(table[i].fundamentalType, table[i].name, table[i].initialValue, table[i].valueList))
            return 0;
    return 1;
}

int CZWizControlContext::AddVar(const char* typeName, const char* name, const char* initial, int flags)
{
    const CZWizControlVarType* type = types.Find(typeName != nullptr ? typeName : kDefaultTypeName);
    if (type == nullptr || !vars.AddVar(name, type, initial, flags))
        return 0;
    // Read after the variable is added, so that its initial value can be found when the host has
    // none. It is read without expansion, so a formula reaches the host with its references
    // intact.
    std::string value = GetVarValue(name, 0);
    if (host != nullptr)
        host->AddValue(name, value.c_str());
    return 1;
}

int CZWizControlContext::AddVars(const VARINFO* table, int count)
{
    // Only the pointer is kept, so the table must live as long as ResetVars may be called. A later
    // call replaces it, and ResetVars then sees the new table alone.
    varInfo = table;
    varInfoCount = count;
    for (int i = 0; i < count; ++i)
        if (!AddVar(table[i].typeName, table[i].name, table[i].initialValue, table[i].flags))
            return 0;
    return 1;
}

void CZWizControlContext::ResetVars(int mask)
{
    for (int i = 0; i < varInfoCount; ++i) {
        const VARINFO& info = varInfo[i];
        // The flags come from the table, not from the variable, so changes made by SetPersistent
        // and the like do not count. A mask of 5 picks records that are persistent or
        // configuration.
        if (mask != 0 && (info.flags & mask) == 0)
            continue;
        if (CZWizControlVar* var = vars.Find(info.name)) {
            if (host != nullptr)
                host->AddValue(info.name, var->GetInitialValue().c_str());
        } else {
            AddVar(info.typeName, info.name, info.initialValue, info.flags);
        }
    }
}

// ---- Values

std::string CZWizControlContext::GetVarValue(const char* name, int expand)
{
    std::string value;
    CZWizControlVar* var = vars.Find(name);
    // Without a host the initial value answers. A name that was never declared can still be read
    // from the host.
    if ((host == nullptr || !host->LookupValue(name, value)) && var != nullptr)
        value = var->GetInitialValue();
    if (expand && var != nullptr && var->IsFormula() && host != nullptr)
        host->ExpandTextInPlace(value);
    return value;
}

int CZWizControlContext::SetVarValue(const char* name, const char* value, int expand)
{
    std::string copy = Text(value);
    CZWizControlVar* var = vars.Find(name);
    // Expanded before the comparison, so that both sides are in the same form when the current
    // value is read with the same `expand`.
    if (expand && var != nullptr && var->IsFormula() && host != nullptr)
        host->ExpandTextInPlace(copy);
    if (copy == GetVarValue(name, expand))
        return 0;
    // The copy that was compared is the one stored: for a formula read
    // with expansion that is the expanded text.
    if (host != nullptr)
        host->AddValue(name, copy.c_str());
    return 1;
}

// Null means either an unknown variable or one without a type.
const CZWizControlVarType* CZWizControlContext::GetVarType(const char* name)
{
    CZWizControlVar* var = vars.Find(name);
    return var != nullptr ? var->GetType() : nullptr;
}

// ---- Persistence

std::string CZWizControlContext::FmtSubKey(const char* addInName, const char* wizardName)
{
    return "Software\\Zorvane\\AddIns\\" + Text(addInName) + "\\Wizards\\" + Text(wizardName);
}

int CZWizControlContext::LoadVars(const char* addInName, const char* wizardName, int)
{
    TUserKeyStore store;
    std::string subkey = FmtSubKey(addInName, wizardName);
    // No key means nothing has been saved yet, which counts as success and leaves the starting
    // values alone.
    if (!store.KeyExists(subkey.c_str()))
        return 1;
    // SetVarValue looks variables up without touching the walk's position, so it may be called
    // inside this loop. A value that is missing or unsuitable leaves the present one in place.
    for (CZWizControlVar* var = vars.FindFirst(); var != nullptr; var = vars.FindNext()) {
        std::string value;
        TKeyValueKind kind = TKeyValueKind::String;
        if (!var->IsPersistent() || !store.QueryValue(subkey.c_str(), var->GetName().c_str(), value, kind))
            continue;
        // Only plain strings that fit the read buffer with their terminator.
        if (kind == TKeyValueKind::String && value.size() < static_cast<std::size_t>(kValueBufferSize))
            SetVarValue(var->GetName().c_str(), value.c_str(), 0);
    }
    return 1;
}

int CZWizControlContext::SaveVars(const char* addInName, const char* wizardName, int)
{
    std::string subkey = FmtSubKey(addInName, wizardName);
    int result = 1;
    for (CZWizControlVar* var = vars.FindFirst(); var != nullptr; var = vars.FindNext()) {
        if (!var->IsPersistent())
            continue;
        // Read with expansion, so a formula is saved as its expanded text and LoadVars brings back
        // that text, not the references.
        std::string value = GetVarValue(var->GetName().c_str(), 1);
        // The value comes before its name in this call. A failed write is remembered, but the loop
        // goes on to the remaining variables.
        if (!SetRegKey(subkey.c_str(), value.c_str(), var->GetName().c_str()))
            result = 0;
    }
    return result;
}

int CZWizControlContext::SetRegKey(const char* subkey, const char* value, const char* valueName)
{
    TUserKeyStore store;
    return store.SetValue(subkey, value, valueName);
}
