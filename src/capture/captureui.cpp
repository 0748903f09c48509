/*
 * Routes a capture's question and results through one unowned process-wide pointer; whoever
 * installs an object must keep it alive until another, or null, replaces it.
 */
#include "capture/captureui.h"

namespace {

TCaptureUI* installed = nullptr;

}  // namespace

TCaptureUI* TCaptureUI::SetInstance(TCaptureUI* ui)
{
    TCaptureUI* previous = installed;
    installed = ui;
    return previous;
}

TCaptureUI* TCaptureUI::GetInstance()
{
    return installed;
}

int TCaptureUI::Ask(const char* text)
{
    return installed != nullptr ? installed->AskYesNoCancel(text) : AnswerNo;
}

int TCaptureUI::Show(const TCaptureResults& results)
{
    return installed != nullptr ? installed->ShowResults(results) : AnswerOk;
}
