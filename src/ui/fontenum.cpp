// The installed font families (ui/fontenum.h), from Qt's font database.
#include "ui/fontenum.h"

#include <QFontDatabase>
#include <QStringList>

int EnumFontFamiliesEx(FONTENUMPROC proc, LPARAM lParam)
{
    int answer = 1;
    for (const QString& family : QFontDatabase::families()) {
        // A fresh entry for each call: a procedure that keeps a family must copy it, not the
        // pointer.
        TEnumFontFamily entry;
        entry.faceName = family.toStdString();
        entry.fixedPitch = QFontDatabase::isFixedPitch(family) ? TRUE : FALSE;
        answer = proc(&entry, lParam);
        // Leaves 0 in the answer, so a stopped enumeration returns 0.
        if (answer == 0)
            break;
    }
    return answer;
}
