// Writes a picture of every dialog of the user-interface library, offscreen,
// for a person to look at: "<folder>/dialog-<id>.png", property pages on their
// own, and a property sheet (pages 111-115) and the Auxiliary File Generator's
// wizard (pages 400, 401, 402, 404) as "sheet-111.png" and "wizard-400.png".
// scripts/dialogs.sh runs it.
#include <cstdio>
#include <string>

#include <QApplication>
#include <QDir>
#include <QWidget>

#include "platform/restables.h"
#include "support/qt/ui_assets.h"
#include "ui/propsheet.h"
#include "ui/qt/wndqt.h"

namespace {

// Returns false when the picture cannot be written, which the callers count as a failure.
bool Save(QWidget* widget, const QString& file)
{
    // Lets pending layout and paint events run first, so the grab shows the widget in its settled
    // state.
    QApplication::processEvents();
    return widget->grab().save(file);
}

// Shows the sheet modelessly long enough to take its picture.
bool SaveSheet(CPropertySheet& sheet, const QString& file, int steps)
{
    bool saved = false;
    // The hook runs inside DoModal, so it may capture this call's locals by reference; if it never
    // runs, saved stays false.
    AfxSetDialogHook(sheet.GetPage(0)->GetTemplateId(), [&](CDialog&) {
        // With the wizard's pages 400, 401, 402 and 404, three presses lead from the first to 404;
        // zero keeps the first page.
        for (int i = 0; i < steps; ++i)
            sheet.PressButton(PSBTN_NEXT);
        saved = Save(AfxWidgetOf(&sheet), file);
        sheet.EndDialog(IDCANCEL);
    });
    sheet.DoModal();
    // An empty hook unregisters the lambda, whose references die with this call.
    AfxSetDialogHook(sheet.GetPage(0)->GetTemplateId(), {});
    return saved;
}

int SaveAll(const QString& folder)
{
    int failures = 0;
    auto table = reinterpret_cast<const TResDialog* (*)()>(
        platform::GetProcAddress(platform::GetResourceModule(), kDialogTableExport));
    // The table ends at an entry whose items are null; without a table the loop is skipped and
    // adds no failure.
    for (const TResDialog* entry = table ? table() : nullptr; entry && entry->items; ++entry) {
        CDialog dialog;
        QString file = QString("%1/dialog-%2.png").arg(folder).arg(entry->id);
        // A dialog that was not created is never grabbed; either failure counts once and the loop
        // goes on.
        if (!dialog.CreateIndirect(entry) || !Save(AfxWidgetOf(&dialog), file)) {
            std::fprintf(stderr, "dialog %u: %s\n", entry->id, dialog.GetCreateError().c_str());
            ++failures;
        }
    }
    CPropertySheet sheet("Documentation Options");
    CPropertyPage pages[] = {
        CPropertyPage(111), CPropertyPage(112), CPropertyPage(113), CPropertyPage(114), CPropertyPage(115)};
    for (CPropertyPage& page : pages)
        sheet.AddPage(&page);
    failures += !SaveSheet(sheet, folder + "/sheet-111.png", 0);
    CPropertySheet wizard("Auxiliary File Generator");
    CPropertyPage steps[] = {CPropertyPage(400), CPropertyPage(401), CPropertyPage(402), CPropertyPage(404)};
    for (CPropertyPage& page : steps)
        wizard.AddPage(&page);
    wizard.SetWizardMode();
    failures += !SaveSheet(wizard, folder + "/wizard-400.png", 0);
    failures += !SaveSheet(wizard, folder + "/wizard-404.png", 3);
    return failures;
}

}  // namespace

// Exits with 0 when every attempted picture was saved, 1 when the library did not load or a
// picture failed, and 2 on wrong usage.
int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform plugin on construction; a value already
    // set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    QDir().mkpath(argv[1]);
    TUiAssetsModule assets;
    if (assets.Module() == nullptr) {
        std::fprintf(stderr, "libuiassets.so cannot be loaded\n");
        return 1;
    }
    int failures = SaveAll(QString::fromLocal8Bit(argv[1]));
    std::printf("%d pictures could not be made\n", failures);
    return failures == 0 ? 0 : 1;
}
