/*
 * Copies a control's font record with only the weight changed; the first control's face and size
 * serve every later one.
 */
#include "appframe/dialogs/dialogfonts.h"

#include "platform/gdi.h"

void ShowInBold(CWnd* control, CFont& bold)
{
    CFont* shown = control != nullptr ? control->GetFont() : nullptr;
    if (shown == nullptr)
        return;
    if (!bold.IsCreated()) {
        TFont record;
        shown->GetLogFont(&record);
        record.weight = FW_BOLD;
        bold.CreateFontIndirect(&record);
    }
    control->SetFont(&bold);
}
