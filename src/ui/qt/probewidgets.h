// What the user-interface probe (ui/uiprobe.h) reads from the widgets, as the
// records of its answers (uiprobewidgets.cpp). Only reads: nothing here
// changes a widget, and no native window is made for one that has none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/uiprobe.h"

class QRegularExpression;
class QWidget;

namespace ui {

// The visible top-level widgets that have their X window.
std::vector<QWidget*> ProbeTopLevels();
// The one of them whose X window is `xid`; null for none.
QWidget* ProbeTopLevel(std::uint32_t xid);
// The first of them that is exposed and whose title matches; null for none.
QWidget* ProbeWindowTitled(const QRegularExpression& title);
// The top of the modal windows, when it is exposed and is not the top-level
// `xid`; null otherwise.
QWidget* ProbeModalOver(std::uint32_t xid);

TProbeRecord ProbeWindowRecord(QWidget* top);
// The `control` records of the top-level's widgets, and the `item` records
// of their entries (of the widget named by `owner` only, when it is given).
std::vector<TProbeRecord> ProbeControlRecords(QWidget* top);
std::vector<TProbeRecord> ProbeItemRecords(QWidget* top, const std::string& owner);
TProbeRecord ProbeFocusRecord();

// Notes that a frame whose widget is `frame` takes the command `id` to run,
// for the probe's `commands` record (uiprobe.cpp); nothing while the probe
// does not run.
void ProbeNoteFrameCommand(unsigned id, const QWidget* frame);

}  // namespace ui
