// The wizard gallery: where the user picks a wizard of the add-ins and runs
// it.
//
// `TZrvnAddInGallery` is a property sheet ("Zorvane Wizard Gallery") with one
// tab per category of the system's add-in list (kernel/addins.h) that holds
// at least one wizard able to run in the host's context. Each tab
// (`TZrvnGalleryPage`, dialog 700) lists the category's wizards with their
// icons, names and add-ins, shows the focused wizard's description, and
// offers four view buttons (the commands ID_VIEW_LARGEICON to
// ID_VIEW_DETAILS). The view mode is one for the whole process: chosen on one
// tab, it is the mode of every tab and of the next gallery.
//
// OK runs the focused wizard of the active tab against the host's context;
// the gallery is moved off the screen meanwhile. A wizard that answers
// ID_WIZBACK (its Back on its first page) brings the gallery back where it
// was, still open; any other answer ends the gallery with it, after a failure
// the wizard left in the context's status was shown (when it canceled).
//
// A module that throws from a call of the gallery (CanRun, GetDescription,
// Run) is refused (kernel/addins.h): the failure naming it is shown once,
// its wizards leave the gallery, and the gallery stays open.
#pragma once

#include <string>

#include "appframe/sheets/optionsheet.h"
#include "appframe/views/listview.h"
#include "kernel/addin_iface.h"
#include "ui/controlbars.h"
#include "ui/imagelist.h"

class TSystem;
class TZrvnAddInList;
class TZrvnWizardInfo;

class TZrvnAddInGallery : public TPropertySheet {
public:
    TZrvnAddInGallery(CWnd* parent, TSystem* system, CZrvnAddInContext* context);

    CZrvnAddInContext* GetAddInContext() const { return context; }
    // The system's add-in list; null after showing why it could not be had.
    TZrvnAddInList* GetAddInList();
    void SetInitialCategory(int category) { initialCategory = category; }
    int GetInitialCategory() const { return initialCategory; }
    // What `DoModal` answers when the sheet ends with OK.
    void SetModalResult(int result);
    // Gives `list` the gallery's large images as its normal list and the
    // small ones as its small list.
    void SetImageLists(CListCtrl& list);

    // The result of the wizard that ran, or IDCANCEL.
    int DoModal() override;
    BOOL OnInitDialog() override;

    // The view mode of every gallery list of the process.
    static LISTVIEWMODE GetViewMode();
    static void SetViewMode(LISTVIEWMODE mode);

private:
    int HasRunnableWizard(TZrvnAddInList& list, int category);

    int initialCategory = -1;
    CImageList largeImages;
    CImageList smallImages;
    CZrvnAddInContext* context;
    int modalResult = IDCANCEL;
    int modalResultSet = 0;
};

class TZrvnGalleryPage : public TPropertyPage {
public:
    enum { IdList = 100, IdButtons = 110, IdPicture = 111, IdDescription = 112, IdViewBar = 150 };
    enum { PictureBitmap = 820, ViewButtons = 220 };

    TZrvnGalleryPage(TZrvnAddInGallery* gallery, int category, unsigned dialogId = 700);

    // The category's name.
    std::string GetCaption() const override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Runs the focused wizard when this is the active page (see the header).
    BOOL OnApply() override;

    int GetCategory() const { return category; }
    TListCtrl& GetList() { return list; }
    CToolBarCtrl& GetViewBar() { return viewBar; }

protected:
    LRESULT OnNotifyMessage(WPARAM id, LPARAM lParam);
    LRESULT OnListDoubleClick(WPARAM, LPARAM);
    void OnViewMode(UINT command);
    DECLARE_MESSAGE_MAP()

private:
    CRect TakePlaceOf(int id);
    void CreateList();
    void CreateViewBar();
    void ShowPicture();
    void AddItems();
    void ApplyViewMode();
    void UpdateDescription();
    // Whether the wizard's module was refused (it threw or handed out a null
    // slot); such wizards are left out of the page.
    static int IsRefused(TZrvnWizardInfo* info);
    void DropRefused();
    void RefuseModule(TZrvnWizardInfo& info);
    void ReleaseAndRefuse(TZrvnWizardInfo& info);
    void EnableOK(int enable);
    void ShowFailure(ESP& failure);
    int RunWizard(int item);

    TListCtrl list;
    CToolBarCtrl viewBar;
    TZrvnAddInGallery* gallery;
    int category;
    int lastFocus = -1;
    int applyAllowed = 1;
};
