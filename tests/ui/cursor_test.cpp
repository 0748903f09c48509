// Cursors: the standard cursors and the cursor resources of the user-interface
// library, shown over a window and over the whole application, where
// `SetCursor`, scoped cursors and cursors pushed by others meet.
#include "ui/cursor.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <set>
#include <vector>

#include "kernel/uiimages.h"
#include "support/qt/recording_window.h"
#include "support/qt/ui_assets.h"
#include "ui/qt/gdiqt.h"
#include "ui/qt/wndqt.h"

namespace {

// The shape of the cursor that the application shows over every window, or
// BlankCursor when none is.
Qt::CursorShape AppShape()
{
    // Qt keeps override cursors on a stack and returns the top one, or null when the stack is
    // empty, so this reads the latest push and not what lies below it.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr ? cursor->shape() : Qt::BlankCursor;
}


class CursorTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use the module
    // without checking it again.
    void SetUp() override { ASSERT_NE(assets.Module(), nullptr); }
    void TearDown() override
    {
        // Override cursors belong to the application and would outlive the fixture. The cursor set
        // by `SetCursor` goes first, so whatever the next check still finds was pushed in another
        // way.
        SetCursor(nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "a test left a cursor behind";
    }

    TUiAssetsModule assets;
};

TEST_F(CursorTest, StandardCursorsShowAsTheSystemsShapes)
{
    struct Case {
        std::uint32_t id;
        Qt::CursorShape shape;
    } cases[] = {
        {IDC_ARROW, Qt::ArrowCursor},
        {IDC_IBEAM, Qt::IBeamCursor},
        {IDC_WAIT, Qt::WaitCursor},
        {IDC_CROSS, Qt::CrossCursor},
        {IDC_UPARROW, Qt::UpArrowCursor},
        {IDC_SIZENWSE, Qt::SizeFDiagCursor},
        {IDC_SIZENESW, Qt::SizeBDiagCursor},
        {IDC_SIZEWE, Qt::SizeHorCursor},
        {IDC_SIZENS, Qt::SizeVerCursor},
        {IDC_SIZEALL, Qt::SizeAllCursor},
        {IDC_NO, Qt::ForbiddenCursor},
        {IDC_HAND, Qt::PointingHandCursor},
        {IDC_APPSTARTING, Qt::BusyCursor},
        {IDC_HELP, Qt::WhatsThisCursor},
    };
    TRecordingWindow window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HCURSOR cursor = platform::LoadCursor(nullptr, c.id);
        ASSERT_NE(cursor, nullptr);
        EXPECT_TRUE(platform::IsStandardCursor(cursor));
        EXPECT_EQ(platform::LoadCursor(nullptr, c.id), cursor) << "one handle per standard cursor";
        // The same window serves every case, so each call also replaces the cursor of the case
        // before.
        AfxSetCursor(&window, cursor);
        EXPECT_EQ(AfxWidgetOf(&window)->cursor().shape(), c.shape);
    }
}

TEST_F(CursorTest, LoadingByModuleAndId)
{
    // A module given holds no standard cursor; an id that no table has gives
    // nothing.
    EXPECT_EQ(platform::LoadCursor(assets.Module(), IDC_ARROW), nullptr);
    EXPECT_EQ(platform::LoadCursor(assets.Module(), 99), nullptr);
    EXPECT_EQ(platform::LoadCursor(nullptr, 99), nullptr);
    // The drag cursors: each its own picture of 32 x 32 pixels, pointing with
    // the arrow's tip; a null module finds them in the current resource module.
    std::set<std::vector<std::uint32_t>> pictures;
    // The loop counts through the ids, so the drag cursors must keep consecutive ids between these
    // two bounds.
    for (std::uint32_t id = IDC_DRAG_NODROP; id <= IDC_DRAG_MOVEREPLACE; ++id) {
        SCOPED_TRACE(id);
        HCURSOR cursor = platform::LoadCursor(assets.Module(), id);
        ASSERT_NE(cursor, nullptr);
        EXPECT_FALSE(platform::IsStandardCursor(cursor));
        EXPECT_EQ(platform::LoadCursor(nullptr, id), cursor);
        EXPECT_EQ(cursor->width, 32);
        EXPECT_EQ(cursor->height, 32);
        EXPECT_EQ(cursor->hotX, 1);
        EXPECT_EQ(cursor->hotY, 1);
        // Pixels lie row by row, so (1, 1) is element 1 * 32 + 1 = 33. The shift leaves the alpha
        // byte, and 0xFF means fully opaque.
        EXPECT_EQ(cursor->argb[1 * 32 + 1] >> 24, 0xFFu) << "the hot spot is on the picture";
        // Copies all 1024 pixels, so the set compares the pictures themselves and not their
        // addresses.
        pictures.insert(std::vector<std::uint32_t>(cursor->argb, cursor->argb + 32 * 32));
    }
    // Equal pictures collapse into one element: if two of five ids shared a picture, the size
    // would be 4.
    EXPECT_EQ(pictures.size(), 5u);
}

TEST_F(CursorTest, AResourceCursorOverAWindowAndBackToItsDefault)
{
    TRecordingWindow window;
    QWidget* widget = AfxWidgetOf(&window);
    HCURSOR copy = platform::LoadCursor(assets.Module(), IDC_DRAG_COPY);
    ASSERT_NE(copy, nullptr);
    // `AfxSetCursor` returns the cursor that the window had before. The calls below follow that
    // chain: null, then `copy`, then `sizing`.
    EXPECT_EQ(AfxSetCursor(&window, copy), nullptr) << "nothing set before";
    EXPECT_EQ(widget->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(widget->cursor().hotSpot(), QPoint(1, 1));
    // Images of different formats never compare equal in Qt, and a pixmap may return its image in
    // another format, hence the conversion first.
    EXPECT_EQ(widget->cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32), ImageFromCursor(*copy));

    HCURSOR sizing = platform::LoadCursor(nullptr, IDC_SIZEWE);
    EXPECT_EQ(AfxSetCursor(&window, sizing), copy);
    EXPECT_EQ(widget->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_EQ(AfxSetCursor(&window, nullptr), sizing);
    EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor) << "the window shows its default again";
    // Without a window there is no previous cursor to report, so the result is null even though a
    // cursor is passed.
    EXPECT_EQ(AfxSetCursor(nullptr, sizing), nullptr);
}

TEST_F(CursorTest, SetCursorUnderScopedCursors)
{
    HCURSOR move = platform::LoadCursor(assets.Module(), IDC_DRAG_MOVE);
    HCURSOR cross = platform::LoadCursor(nullptr, IDC_CROSS);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(SetCursor(move), nullptr);
    EXPECT_EQ(GetCursor(), move);
    ASSERT_EQ(AppShape(), Qt::BitmapCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
        ImageFromCursor(*move));
    {
        CWaitCursor wait;
        EXPECT_EQ(AppShape(), Qt::WaitCursor);
        {
            CCursorScope scope(cross);
            EXPECT_EQ(AppShape(), Qt::CrossCursor);
            // Set while a scope shows: it waits below the scopes.
            EXPECT_EQ(SetCursor(platform::LoadCursor(nullptr, IDC_SIZENS)), move);
            EXPECT_EQ(AppShape(), Qt::CrossCursor);
        }
        EXPECT_EQ(AppShape(), Qt::WaitCursor);
        // Declared last, this scope ends before `wait` does. It showed nothing, so its end must
        // not take away a cursor that belongs to someone else.
        CCursorScope none(nullptr);
        EXPECT_EQ(AppShape(), Qt::WaitCursor) << "a scope without a cursor shows nothing";
    }
    // Both scopes are gone, and the cursor set while they showed appears now, in place of `move`.
    EXPECT_EQ(AppShape(), Qt::SizeVerCursor);
    SetCursor(nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(GetCursor(), nullptr);
}

TEST_F(CursorTest, ACursorPushedByOthersComesBackAfterTheScope)
{
    // Pushed straight through Qt, so neither `SetCursor` nor a scope put it there. The scope must
    // remove its own entry only.
    QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
    {
        CWaitCursor wait;
        EXPECT_EQ(AppShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(AppShape(), Qt::PointingHandCursor);
    // Each push needs its own restore. This one undoes the push at the top of the test, as
    // TearDown expects an empty stack.
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace
