// The Qt side of the editor kit (editkit/kit.h), for the kit itself, the
// framework while it still uses Qt, and the tests: keys as the key maps name
// them, and the hand-over of a key event to the kit's queue.
#pragma once

#include <QKeyCombination>

#include "editkit/kit.h"

class QEvent;
class QKeyEvent;
class QObject;

// A key of a key map: a Qt key with its Qt modifiers.
inline TKitKey KitKey(Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    return QKeyCombination(modifiers, key).toCombined();
}
// The kit's record of a key press.
TKitKeyPress KitKeyPressOf(const QKeyEvent* event);
// Queues a key press meant for a kit window (the window of `target`) and
// answers 1, else 0 (`TEditKit::ProcessKey`).
int KitProcessMessage(QObject* target, QEvent* event);
