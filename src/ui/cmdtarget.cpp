/*
 * Finds the handler for a command or message in a chain of static tables and calls it through the
 * union member that the entry's signature names. Commands enter by OnCmdMsg, other messages by
 * DispatchMessage, and both search from the most derived class's map down to its bases. DoUpdate
 * goes through OnCmdMsg too, first for an update handler and then, if needed, to ask whether the
 * command has a handler.
 */
#include "ui/cmdtarget.h"

namespace {

const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* map, UINT message, int code, UINT id)
{
    for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != AfxSig_end; ++entry)
            if (entry->nMessage == message && entry->nCode == code && entry->nID <= id && id <= entry->nLastID)
                return entry;
    return nullptr;
}

}  // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, {nullptr}}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra)
{
    const AFX_MSGMAP_ENTRY* entry = FindEntry(GetMessageMap(), WM_COMMAND, code, id);
    if (entry == nullptr)
        return FALSE;
    if (code == CN_UPDATE_COMMAND_UI) {
        auto* ui = static_cast<CCmdUI*>(extra);
        // Cleared before the call, so only this handler's ContinueRouting makes the result FALSE
        // and lets a caller try another target.
        ui->m_bContinueRouting = FALSE;
        (this->*entry->pfn.cmdui)(ui);
        return !ui->m_bContinueRouting;
    }
    if (extra != nullptr) {
        static_cast<AFX_CMDHANDLERINFO*>(extra)->pTarget = this;
        return TRUE;
    }
    if (entry->nSig == AfxSig_vw)
        (this->*entry->pfn.vw)(id);
    else
        (this->*entry->pfn.vv)();
    return TRUE;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, int code, UINT id) const
{
    return FindEntry(GetMessageMap(), message, code, id);
}

BOOL CCmdTarget::DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // CN_COMMAND is 0, so the look-up below would otherwise match a command entry whose range
    // holds id 0.
    if (message == WM_COMMAND)
        return FALSE;
    const AFX_MSGMAP_ENTRY* entry = FindEntry(GetMessageMap(), message, 0, 0);
    if (entry == nullptr)
        return FALSE;
    if (entry->nSig == AfxSig_vv) {
        (this->*entry->pfn.vv)();
        *result = 0;
    } else if (entry->nSig == AfxSig_bD) {
        *result = (this->*entry->pfn.bD)(reinterpret_cast<CDC*>(wParam));
    } else if (entry->nSig == AfxSig_lwl) {
        *result = (this->*entry->pfn.lwl)(wParam, lParam);
    } else {
        // A cracked entry of a window (ui/wnd.h): the window runs it.
        return FALSE;
    }
    return TRUE;
}

BOOL CCmdTarget::HandlesMessage(UINT message) const
{
    // Cracked entries count here too, although DispatchMessage returns FALSE for them.
    return message != WM_COMMAND && FindEntry(GetMessageMap(), message, 0, 0) != nullptr;
}

void CCmdUI::Enable(BOOL)
{
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int) {}

void CCmdUI::SetText(const char*) {}

void CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    m_bEnableChanged = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this);
    // A handler may call Enable and then ContinueRouting: the result is FALSE, but its choice must
    // stand.
    if (!handled && disableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        // Passing `info` keeps this query from running the command.
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, &info));
    }
}

void CTestCmdUI::Enable(BOOL on)
{
    m_bEnabled = on;
    m_bEnableChanged = TRUE;
}
