// The add-in of the standard wizard module and its two entries: the first
// request registers the twelve wizards in gallery order.
#include "wizards/stdwiz/stdwizards.h"

CZrvnWizAddIn::CZrvnWizAddIn()
{
    RegisterWizard(new CNewObjectWizard(this));
    RegisterWizard(new CEmptyClassWizard(this));
    RegisterWizard(new CCastOpWizard(this));
    RegisterWizard(new CComparisonOpsWizard(this));
    RegisterWizard(new CConcreteMethodsAndOpsWizard(this));
    RegisterWizard(new CGetSetWizard(this));
    RegisterWizard(new CGlobalFnWizard(this));
    RegisterWizard(new CMemberFunctionWizard(this));
    RegisterWizard(new CSingletonWizard(this, 0));
    RegisterWizard(new CSingletonWizard(this, 1));
    RegisterWizard(new CPrototypeWizard(this));
    RegisterWizard(new COwnedObjectWizard(this));
}

ZRVN_STD_ADDIN_ENTRIES(CZrvnWizAddIn)
