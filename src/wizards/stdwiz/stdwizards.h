// The twelve wizards of the standard module, in their registration order:
// New Object and Empty Class (Objects); the six member wizards (Members);
// the two singletons, Prototype and Owned Object (Patterns). Each declares
// its variables and builds its sheet; the member wizards are in
// memberwizards.cpp, the others in objectwizards.cpp.
#pragma once

#include "wizards/stdwiz/stdwizbase.h"

// The module's add-in: it registers the twelve wizards when made.
class CZrvnWizAddIn : public CZrvnStdAddIn {
public:
    CZrvnWizAddIn();
    const char* GetAddInName() override { return "ZrvnWiz.zwz"; }
};

class CNewObjectWizard : public CStdWizardBase {
public:
    explicit CNewObjectWizard(CZrvnStdAddIn* addIn);
    // The new class holds no data yet: its concrete methods and comparison
    // operators get the bodies of a class without data members.
    int Run(CZrvnAddInContext* context) override;

protected:
    int DoWizardSheet(CZWizControlContext* controls) override;
};

// No sheet and no template: the host opens a new, empty class.
class CEmptyClassWizard : public CStdWizardBase {
public:
    explicit CEmptyClassWizard(CZrvnStdAddIn* addIn);
    int Run(CZrvnAddInContext*) override { return 0; }

protected:
    unsigned CategoryIconId() const override;
    int DoWizardSheet(CZWizControlContext*) override { return 0; }
};

class CCastOpWizard : public CStdMemberWizardBase {
public:
    explicit CCastOpWizard(CZrvnStdAddIn* addIn);

protected:
    int DoWizardSheet(CZWizControlContext* controls) override;
};

class CComparisonOpsWizard : public CStdMemberWizardBase {
public:
    explicit CComparisonOpsWizard(CZrvnStdAddIn* addIn);

protected:
    int DoWizardSheet(CZWizControlContext* controls) override;
};

class CConcreteMethodsAndOpsWizard : public CStdMemberWizardBase {
public:
    explicit CConcreteMethodsAndOpsWizard(CZrvnStdAddIn* addIn);

protected:
    int DoWizardSheet(CZWizControlContext* controls) override;
};

class CGetSetWizard : public CStdMemberWizardBase {
public:
    explicit CGetSetWizard(CZrvnStdAddIn* addIn);

protected:
    int DoWizardSheet(CZWizControlContext* controls) override;
};

class CGlobalFnWizard : public CStdMemberWizardBase {
public:
    explicit CGlobalFnWizard(CZrvnStdAddIn* addIn);

protected:
    int DoWizardSheet(CZWizControlContext* controls) override;
};

class CMemberFunctionWizard : public CStdMemberWizardBase {
public:
    explicit CMemberFunctionWizard(CZrvnStdAddIn* addIn);

protected:
    int DoWizardSheet(CZWizControlContext* controls) override;
};

// Both singletons: variant 0 the GoF singleton, 1 the enhanced one.
class CSingletonWizard : public CStdWizardBase {
public:
    CSingletonWizard(CZrvnStdAddIn* addIn, int variant);

protected:
    int DoWizardSheet(CZWizControlContext* controls) override;

private:
    int variant;
};

class CPrototypeWizard : public CStdMemberWizardBase {
public:
    explicit CPrototypeWizard(CZrvnStdAddIn* addIn);

protected:
    int DoWizardSheet(CZWizControlContext* controls) override;
};

class COwnedObjectWizard : public CStdMemberWizardBase {
public:
    explicit COwnedObjectWizard(CZrvnStdAddIn* addIn);

protected:
    int DoWizardSheet(CZWizControlContext* controls) override;
};
