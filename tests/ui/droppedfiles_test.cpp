// The files another program's drag carries, as the layer takes them into a
// drop: only full paths of this machine, in the drag's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QByteArray>
#include <QMimeData>

#include "ui/qt/wndqt.h"

TEST(DroppedFiles, OnlyFullPathsOfThisMachineAreTaken)
{
    struct TCase {
        const char* uriList;
        std::vector<std::string> files;
    };
    const TCase cases[] = {
        {"file:///home/u/a%20b.h\r\nfile:///tmp/c.h\r\n", {"/home/u/a b.h", "/tmp/c.h"}},
        {"# a comment\r\nhttp://example.com/x.h\r\nfile://localhost/tmp/d.h\r\n", {"/tmp/d.h"}},
        // Another host's file, one without a full path, and one whose name
        // would end at its NUL name no file here.
        {"file://fileserver/share/a.h\r\nfile:b.h\r\nfile:///tmp/n%00ul.h\r\n", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.uriList);
        QMimeData data;
        data.setData(QStringLiteral("text/uri-list"), QByteArray(c.uriList));
        EXPECT_EQ(AfxDroppedFiles(&data), c.files);
    }
}
