// The class composer's class picker: the Open Class command's dialog over the
// repository ("Open Classes", 122) and the single-class form of the pages
// that choose one class ("Select Class", 123).
//
// `TClassOpenDialog` lists the classes that pass the open-class filter
// (`TClassOpenFilter`, filter section 24) and collects the chosen ones, in
// list order, as class reference texts ("+Point@1", or "-Point@1" with
// "&Read only" ticked) that `TClassRef` parses and the frame's `Open` takes.
#pragma once

#include <memory>

#include "appframe/views/classpicker.h"

class TArgv;

class TClassOpenDialog : public TAbsClassOpenDialog {
public:
    enum { IdOpenClasses = 122, IdSelectClass = 123 };

    // `dialogId` 0 means 122; `captionId` 0 keeps the template's caption.
    // Without `readOnlyBox` the read-only check box is hidden; without
    // `multiple` one class at most can be chosen.
    TClassOpenDialog(
        CWnd* parent, TZorvaneDatabase* database, int dialogId, int captionId, int readOnlyBox, int multiple);
    ~TClassOpenDialog() override;

    TClassFilterBase* CreateFilter() override;
    void DeleteFilter(TClassFilterBase* filter) override;
    int AddSelection(const char* classRef) override;

    // The chosen classes after OK, in list order.
    TArgv& GetSelection() { return *selection; }

    BOOL OnInitDialog() override;

private:
    int readOnlyBox;
    int multiple;
    std::unique_ptr<TArgv> selection;
};
