// A small program on the layer whose probe the probe's tests ask, offscreen
// and under Xvfb with openbox: a window of plain widgets with control ids, a
// menu bar (its File menu with a submenu), a tab bar, a list with a context menu and a modal dialog, whose
// handlers leave what they did in a label (control 1003); the Work button's
// handler pumps the events while it works.
//
//   ui_probehelper                  runs until it is quit (File, Exit) or ended
//   ui_probehelper --quit           quits as soon as its loop runs
//   ui_probehelper --record <file>  the Record button's handler, and the call
//                                   it posts, each append a line to <file>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>
#include <fstream>
#include <string>

#include "ui/qt/wndqt.h"

namespace {

// Appends a line to the file `path`, when there is one.
void Record(const std::string& path, const std::string& line)
{
    if (path.empty())
        return;
    std::ofstream out(path, std::ios::app);
    out << line << "\n";
}

template <typename TWidget> TWidget* WithId(TWidget* widget, int id)
{
    AfxSetControlId(widget, id);
    return widget;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--quit") == 0)
        QTimer::singleShot(0, &app, &QApplication::quit);
    const std::string recording = argc > 2 && std::strcmp(argv[1], "--record") == 0 ? argv[2] : "";

    QMainWindow frame;
    frame.setWindowTitle("Probe Helper");
    auto* central = new QWidget;
    auto* list = WithId(new QListWidget, 1001);
    list->addItems({"Alpha", "Beta", "Gamma", "Delta"});
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* record = WithId(new QPushButton("Record"), 1002);
    auto* said = WithId(new QLabel("nothing yet"), 1003);
    auto* edit = WithId(new QLineEdit, 1004);
    auto* option = WithId(new QCheckBox("Option"), 1005);
    auto* colour = WithId(new QComboBox, 1006);
    auto* work = WithId(new QPushButton("Work"), 1007);
    colour->addItems({"Red", "Green", "Blue"});
    auto* tabs = new QTabBar;
    tabs->addTab("&Colours");
    tabs->addTab("S&hapes");
    auto* column = new QVBoxLayout(central);
    column->addWidget(tabs);
    column->addWidget(list);
    auto* row = new QHBoxLayout;
    row->addWidget(record);
    row->addWidget(option);
    row->addWidget(colour);
    row->addWidget(work);
    column->addLayout(row);
    column->addWidget(edit);
    column->addWidget(said);
    frame.setCentralWidget(central);

    // The label tells the click in a call posted by the click's handler, so
    // that it shows only once the events posted by a handler have run.
    int clicks = 0;
    QObject::connect(record, &QPushButton::clicked, [&]() {
        ++clicks;
        Record(recording, "clicked " + std::to_string(clicks));
        QMetaObject::invokeMethod(
            said,
            [&recording, said, n = clicks]() {
                said->setText(QString("clicks: %1").arg(n));
                Record(recording, "posted " + std::to_string(n));
            },
            Qt::QueuedConnection);
    });
    // Works on while it pumps the events itself, as a progress dialog does.
    QObject::connect(work, &QPushButton::clicked, [said]() {
        said->setText("working");
        for (int i = 0; i < 100; ++i)
            QCoreApplication::processEvents();
        said->setText("worked");
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked,
        [said](QListWidgetItem* item) { said->setText("opened " + item->text()); });

    QMenu context;
    context.addAction("Rename");
    context.addAction("Delete");
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list, &QListWidget::customContextMenuRequested, [&](const QPoint& at) {
        QAction* chosen = context.exec(list->viewport()->mapToGlobal(at));
        if (chosen != nullptr)
            said->setText(chosen->text() + " " + (list->currentItem() ? list->currentItem()->text() : QString()));
    });

    QDialog dialog(&frame);
    dialog.setWindowTitle("Open Something");
    auto* name = WithId(new QLineEdit, 2001);
    auto* ok = WithId(new QPushButton("OK"), 1);
    auto* cancel = WithId(new QPushButton("Cancel"), 2);
    ok->setDefault(true);
    auto* lines = new QVBoxLayout(&dialog);
    lines->addWidget(name);
    lines->addWidget(ok);
    lines->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    QMenu* file = frame.menuBar()->addMenu("&File");
    QAction* open = file->addAction("&Open...\tCtrl+O");
    QAction* check = file->addAction("&Check me");
    check->setCheckable(true);
    check->setChecked(true);
    QMenu* recent = file->addMenu("&Recent");
    QAction* first = recent->addAction("&First Recent");
    file->addSeparator();
    file->addAction("E&xit", &app, &QApplication::quit);
    QObject::connect(first, &QAction::triggered, [said]() { said->setText("recent first"); });
    QObject::connect(open, &QAction::triggered, [&]() {
        name->setFocus();
        const int result = dialog.exec();
        said->setText(result == QDialog::Accepted ? "opened " + name->text() : QString("cancelled"));
    });

    frame.resize(480, 360);
    frame.show();
    return app.exec();
}
