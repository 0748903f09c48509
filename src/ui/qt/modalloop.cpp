#include "ui/qt/modalloop.h"

#include <QDialog>
#include <QObject>
#include <QWidget>

#include "ui/qt/wndqt.h"
#include "ui/winapp.h"
#include "ui/wnd.h"

TModalOwner::TModalOwner(CWnd* owner, const CWnd* self)
{
    if (owner == nullptr)
        owner = AfxGetMainWnd();
    if (owner != nullptr && owner != self)
        handle = owner->GetSafeHwnd();
}

TModalOwner::~TModalOwner()
{
    Enable();
}

CWnd* TModalOwner::Window() const
{
    return platform::IsWindow(handle) ? CWnd::FromHandle(handle) : nullptr;
}

QWidget* TModalOwner::Widget() const
{
    CWnd* window = Window();
    return window != nullptr ? AfxWidgetOf(window) : nullptr;
}

void TModalOwner::Disable()
{
    if (disabled || !platform::IsWindowEnabled(handle))
        return;
    platform::EnableWindow(handle, 0);
    disabled = true;
}

void TModalOwner::Enable()
{
    if (!disabled)
        return;
    disabled = false;
    platform::EnableWindow(handle, 1);
}

void TModalOwner::WhenGone(QObject* context, std::function<void()> gone) const
{
    QWidget* widget = Widget();
    if (widget == nullptr)
        return;
    QObject::connect(widget, &QObject::destroyed, context, [gone = std::move(gone)]() { gone(); });
}

QWidget* AfxOwnerWidget(CWnd* owner)
{
    return TModalOwner(owner).Widget();
}

TQtModal::TQtModal(QDialog* dialog) : dialog(dialog) {}

TQtModal::~TQtModal()
{
    delete dialog.data();
}

QDialog* TQtModal::Get() const
{
    return static_cast<QDialog*>(dialog.data());
}

std::optional<int> TQtModal::Exec()
{
    if (dialog.isNull())
        return std::nullopt;
    // exec's own loop ends when the dialog is deleted with its owner.
    int result = Get()->exec();
    if (dialog.isNull())
        return std::nullopt;
    return result;
}
