// The typed control variables of a wizard run.
//
// A wizard keeps its answers in named variables of named types. A type
// (`CZWizControlVarType`) is a string (one line), a text (several lines) or
// an enumeration with its list of values; each type has an initial value. A
// variable (`CZWizControlVar`) has a type, an initial value and flags
// (persistent, formula, configuration). The variable does not hold its
// value: the current value lives in the host's generation dictionary,
// reached through the add-in context (kernel/addin_iface.h), where the
// wizard's DX template reads it as a `$(Name)` reference.
//
// `CZWizControlContext` ties the types and variables to one run of one
// wizard: it starts with the twelve standard types, takes the wizard's
// declaration tables (`TYPEINFO`, `VARINFO`), exchanges values with the
// controls of the wizard's pages (`DDX_Var`, dispatching on each control's
// window class and button style in its dialog template) and keeps the
// persistent values between runs in the per-user key store
// (kernel/keystore.h) under "Software\Zorvane\AddIns\<add-in>\Wizards\<wizard>".
//
// `SetVarValue` compares the copy it would store and stores that same copy:
// for a formula variable read with expansion, the expanded text. So a
// formula typed into a control is kept as its expansion once the page is
// left, and a value equal to the current one is never written again.
//
// The types, variables, values and persistence are in controlvars.cpp; the
// data exchange with dialog controls is in controlvars_ddx.cpp.
//
// Texts are `std::string`, the layer's string. Types and variables are
// ordered and compared by the byte order of their names (case matters).
#pragma once

#include <map>
#include <string>
#include <vector>

class CDataExchange;
class CWnd;
class CZrvnAddInContext;
class CZrvnWizard;

// The fundamental types of a variable type.
enum FUNDAMENTAL_TYPE : int {
    ZWIZ_FT_NONE = 0,    // only a default-constructed type
    ZWIZ_FT_STRING = 1,  // one line
    ZWIZ_FT_ENUM = 2,    // one of a list of values
    ZWIZ_FT_TEXT = 3,    // several lines
};

// The flags of a variable.
enum : int {
    ZWIZ_VAR_PERSISTENT = 0x1,  // kept in the key store between runs
    ZWIZ_VAR_FORMULA = 0x2,     // holds dictionary references, expanded when read
    ZWIZ_VAR_CONFIG = 0x4,      // listed on the configuration page
};

// A wizard's declaration of a type. The records hold native pointers and
// ints: four 32-bit fields cannot hold a pointer on this platform.
struct TYPEINFO {
    int fundamentalType;
    const char* name;
    const char* initialValue;  // null: none (an enumeration's first value)
    const char* valueList;     // comma-separated; null: none
};

// A wizard's declaration of a variable.
struct VARINFO {
    const char* typeName;  // null: "STRING"
    const char* name;
    const char* initialValue;  // null: the type's
    int flags;
};

class CZWizControlVarType {
public:
    CZWizControlVarType() = default;
    CZWizControlVarType(int fundamental, const char* name, const char* initial = nullptr, const char* list = nullptr)
    {
        Construct(fundamental, name, initial, list);
    }
    // Stores the type and name, splits the value list and takes the initial
    // value (an enumeration without one starts with its first value).
    void Construct(int fundamental, const char* name, const char* initial = nullptr, const char* list = nullptr);

    const std::string& GetName() const { return name; }
    const std::string& GetInitialValue() const { return initial; }
    int GetFundamentalType() const { return fundamental; }
    int GetEnumSize() const { return static_cast<int>(values.size()); }
    // The value at `index`; empty outside the list.
    std::string GetEnumValue(int index) const;
    // The position of the first value equal to `value` (case matters), or -1.
    int GetEnumValueIndex(const char* value) const;

    operator const std::string&() const { return name; }
    operator const char*() const { return name.c_str(); }
    auto operator<=>(const CZWizControlVarType& other) const { return name <=> other.name; }
    bool operator==(const CZWizControlVarType& other) const { return name == other.name; }

    // Adds each comma-ended piece of `list`, and a last non-empty one.
    void AddEnumValueList(const char* list);
    // Adds the value trimmed of white space at both ends.
    void AddEnumValue(const std::string& value);

private:
    int fundamental = ZWIZ_FT_NONE;
    std::string name;
    std::string initial;
    std::vector<std::string> values;
};

class CZWizControlVarTypes {
public:
    // 0 when a type of that name exists, else adds a copy and answers 1.
    int AddType(const CZWizControlVarType& type);
    int AddType(int fundamental, const char* name, const char* initial = nullptr, const char* list = nullptr);
    int AddStringType(const char* name, const char* initial = nullptr);
    int AddTextType(const char* name, const char* initial = nullptr);
    int AddEnumType(const char* name, const char* list, const char* initial = nullptr);
    // The type of exactly that name, or null.
    const CZWizControlVarType* Find(const char* name) const;
    int GetCount() const { return static_cast<int>(types.size()); }

private:
    // A map keeps its elements in place, so variables may point at them.
    std::map<std::string, CZWizControlVarType> types;
};

class CZWizControlVar {
public:
    CZWizControlVar() = default;
    CZWizControlVar(const char* name, const CZWizControlVarType* type, const char* initial = nullptr, int flags = 0)
    {
        Construct(name, type, initial, flags);
    }
    // The initial value is the declared one, else the type's.
    void Construct(const char* name, const CZWizControlVarType* type, const char* initial = nullptr, int flags = 0);

    const std::string& GetName() const { return name; }
    const CZWizControlVarType* GetType() const { return type; }
    const std::string& GetInitialValue() const { return initial; }
    int GetFlags() const { return flags; }
    int IsPersistent() const { return (flags & ZWIZ_VAR_PERSISTENT) != 0; }
    int IsFormula() const { return (flags & ZWIZ_VAR_FORMULA) != 0; }
    int IsConfig() const { return (flags & ZWIZ_VAR_CONFIG) != 0; }
    void SetPersistent(int on) { SetFlag(ZWIZ_VAR_PERSISTENT, on); }
    void SetFormula(int on) { SetFlag(ZWIZ_VAR_FORMULA, on); }
    void SetConfig(int on) { SetFlag(ZWIZ_VAR_CONFIG, on); }

    auto operator<=>(const CZWizControlVar& other) const { return name <=> other.name; }
    bool operator==(const CZWizControlVar& other) const { return name == other.name; }

private:
    void SetFlag(int flag, int on) { flags = on ? flags | flag : flags & ~flag; }

    const CZWizControlVarType* type = nullptr;  // not owned
    std::string name;
    std::string initial;
    int flags = 0;
};

class CZWizControlVars {
public:
    // 0 when a variable of that name exists, else adds a copy and answers 1.
    int AddVar(const CZWizControlVar& var);
    int AddVar(const char* name, const CZWizControlVarType* type, const char* initial = nullptr, int flags = 0);
    // The variable of exactly that name, or null.
    CZWizControlVar* Find(const char* name);
    int GetCount() const { return static_cast<int>(vars.size()); }
    // Walk the variables in name order; null at the end.
    CZWizControlVar* FindFirst();
    CZWizControlVar* FindNext();
    CZWizControlVar* FindCurrent();

private:
    std::map<std::string, CZWizControlVar> vars;
    std::map<std::string, CZWizControlVar>::iterator cursor = vars.end();
};

class CZWizControlContext {
public:
    // A context without host or wizard, and without the standard types.
    CZWizControlContext() = default;
    // A context on the host's context and the wizard, with the standard
    // types.
    CZWizControlContext(CZrvnAddInContext* context, CZrvnWizard* wizard);
    virtual ~CZWizControlContext() = default;
    CZWizControlContext(const CZWizControlContext&) = delete;
    CZWizControlContext& operator=(const CZWizControlContext&) = delete;

    void AttachAddInContext(CZrvnAddInContext* context) { host = context; }
    void DetachAddInContext() { host = nullptr; }
    void AttachWizard(CZrvnWizard* newWizard) { wizard = newWizard; }
    void DetachWizard() { wizard = nullptr; }
    CZrvnAddInContext* GetAddInContext() const { return host; }
    CZrvnWizard* GetWizard() const { return wizard; }
    CZWizControlVars& GetControlVars() { return vars; }
    CZWizControlVarTypes& GetControlVarTypes() { return types; }

    // Adds STRING, TEXT and the ten standard enumerations.
    void AddStandardTypes();
    int AddStringType(const char* name, const char* initial = nullptr);
    int AddTextType(const char* name, const char* initial = nullptr);
    int AddEnumType(const char* name, const char* list, const char* initial = nullptr);
    // Adds the records in order; 0 at the first duplicate name.
    int AddTypes(const TYPEINFO* table, int count);
    // Adds the variable (a null type name means "STRING") and writes its
    // starting value to the host: the host's own value when it has one, else
    // the initial value. 0 for an unknown type or a duplicate name.
    int AddVar(const char* typeName, const char* name, const char* initial = nullptr, int flags = 0);
    // Remembers the table for `ResetVars` and adds its records in order; 0
    // at the first failure.
    int AddVars(const VARINFO* table, int count);
    // Writes the initial value of each remembered variable whose flags share
    // a bit with `mask` (every one for 0) to the host, adding it when
    // missing.
    void ResetVars(int mask);

    // The host's value, else the variable's initial value; expanded through
    // the host for a formula variable when `expand` is set.
    std::string GetVarValue(const char* name, int expand);
    // Stores the value (null: empty; expanded first for a formula variable
    // when `expand` is set) unless it equals the current value; 1 when it
    // was written.
    int SetVarValue(const char* name, const char* value, int expand);
    const CZWizControlVarType* GetVarType(const char* name);

    // Exchanges the variable with control `controlId` of the exchange's
    // dialog by the control's class: BUTTON, COMBOBOX, EDIT, LISTBOX,
    // STATIC (see the source for what each does). With `required`, a blank
    // value fails the exchange after telling the user.
    void DDX_Var(CDataExchange* pDX, int controlId, const char* name, int required = 0);
    // While saving and with the switch on: a blank value tells the user and
    // fails the exchange on the last control. The message names the field
    // by `label` (the page's label of the control), or by the variable's
    // name when the control has none.
    void DDV_Required(CDataExchange* pDX, const char* name, const std::string& label = {});
    void SetEnableDDV(int on) { enableDDV = on; }
    int GetEnableDDV() const { return enableDDV; }

    void DDX_Var_Button(CDataExchange* pDX, int controlId, const char* name);
    void DDX_Var_Combobox(CDataExchange* pDX, int controlId, const char* name);
    void DDX_Var_Edit(CDataExchange* pDX, int controlId, const char* name);
    void DDX_Var_Listbox(CDataExchange* pDX, int controlId, const char* name);
    void DDX_Var_Static(CDataExchange* pDX, int controlId, const char* name);
    // `text` for an edit control: every line feed becomes CR LF, and the
    // input's carriage returns are dropped.
    static void FmtTextForEditCtrl(const std::string& text, std::string& out);
    // The lines of a multi-line edit as a text variable keeps them: each
    // line trimmed at its end and ended by a line feed, a run of empty lines
    // before a line kept as one, empty lines at the end dropped.
    static std::string JoinEditLines(const std::vector<std::string>& lines);

    // Replaces the starting values by the persistent values saved for this
    // add-in and wizard; string values of at most 8191 bytes only.
    int LoadVars(const char* addInName, const char* wizardName, int = 0);
    // Saves every persistent variable; 0 when any write failed (all are
    // tried).
    int SaveVars(const char* addInName, const char* wizardName, int = 0);
    // "Software\Zorvane\AddIns\<add-in>\Wizards\<wizard>".
    static std::string FmtSubKey(const char* addInName, const char* wizardName);

    // The size of the buffer a stored value is read into.
    static constexpr int kValueBufferSize = 8192;

protected:
    // Sets the string value `valueName` (null: the default value) of the
    // current user's key `subkey`; 1 on success.
    int SetRegKey(const char* subkey, const char* value, const char* valueName);

private:
    void ExchangeRadioGroup(CDataExchange* pDX, int controlId, const char* name, const CZWizControlVarType& type);
    void ExchangeCheckBox(CDataExchange* pDX, int controlId, const char* name, const CZWizControlVarType& type);

    CZrvnAddInContext* host = nullptr;
    CZrvnWizard* wizard = nullptr;
    CZWizControlVars vars;
    CZWizControlVarTypes types;
    const VARINFO* varInfo = nullptr;
    int varInfoCount = 0;
    int enableDDV = 1;
};
