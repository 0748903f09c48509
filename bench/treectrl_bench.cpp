// The tree control scrolling its rows, offscreen: 1,000 and 32,767 rows with
// a bitmap and three columns each, one row per frame (a WM_VSCROLL line down
// with its synchronous repaint), beside Qt's QTreeWidget holding the same
// 32,767 rows and scrolled the same way in the same run. A frame must cost
// about the same at both sizes (painting touches only the rows it uncovers)
// and fit a 16 ms budget. Each widget's row count and the row at its top
// after the run are printed: every one must have moved down one row a
// frame, or the figures compare nothing.
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "treectrl/nodectrlapi.h"
#include "treectrl/treewindow.h"
#include "ui/qt/wndqt.h"

namespace {

// Frames per round; the rounds of the three widgets alternate and each keeps
// its fastest round, so a busy machine weighs on all of them alike.
constexpr int kFrames = 100;
constexpr int kRounds = 6;
constexpr int kWidth = 480;
constexpr int kHeight = 600;

class TOwner : public CWnd {
public:
    TOwner()
    {
        auto* widget = new QWidget;
        widget->resize(kWidth, kHeight);
        AfxAttachWidget(this, widget, nullptr);
        widget->show();
    }
};

TBitmap Square()
{
    TBitmap bitmap;
    bitmap.width = bitmap.height = 14;
    bitmap.bitCount = 4;
    bitmap.colours = {0xFFFFFF, 0x3070C0};
    bitmap.indexes.assign(14 * 14, 1);
    return bitmap;
}

std::string RowText(int i)
{
    return "Class" + std::to_string(i) + "\t" + std::to_string(i % 97) + "\tmember function";
}

// A control of `rows` rows with a bitmap and three columns each, below
// `owner`; `texts` keeps the texts the rows use as they stand.
HWND MakeControl(TOwner& owner, int rows, const TBitmap& bitmap, std::vector<std::string>& texts)
{
    HWND tree = NDT_CreateTree(nullptr, owner.m_hWnd, 0, 0, kWidth, kHeight, 0, 0, 1);
    NDC_BitmapDefSetBitmap(tree, -1, 1, const_cast<TBitmap*>(&bitmap), nullptr, 1);
    NDC_SetBitmapSpace(tree, 0, 16, 16, 1);
    int edges[] = {160, 220, 400};
    NDC_SetNodeVariableColumns(tree, nullptr, 3, '\t', edges, 4, 0);
    texts.reserve(static_cast<std::size_t>(rows));
    TreeNodeDefTag* defs = NDC_NodeDefAlloc(tree, 512);
    for (int done = 0; done < rows;) {
        int count = std::min(512, rows - done);
        NDC_NodeDefZeroAll(tree, defs);
        for (int i = 0; i < count; ++i) {
            texts.push_back(RowText(done + i));
            NDC_NodeDefSetText(tree, defs, i, -static_cast<int>(texts.back().size()), texts.back().c_str(), 1);
            NDC_NodeDefSetBitmap(tree, defs, i, 0, 0, 0);
        }
        NDT_AddChildren(tree, nullptr, count, defs);
        done += count;
    }
    NDC_NodeDefFree(tree, defs);
    QApplication::processEvents();
    return tree;
}

// Milliseconds per frame of `kFrames` frames of `frame`.
template <class Frame> double Round(Frame frame)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kFrames; ++i)
        frame();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6 / kFrames;
}

void FillQt(QTreeWidget& widget, int rows)
{
    widget.resize(kWidth, kHeight);
    widget.setColumnCount(3);
    widget.header()->hide();
    widget.setUniformRowHeights(true);
    QImage image(14, 14, QImage::Format_ARGB32);
    image.fill(QColor(0x30, 0x70, 0xC0));
    QIcon icon(QPixmap::fromImage(image));
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < rows; ++i) {
        auto* item = new QTreeWidgetItem(
            QStringList{QString("Class%1").arg(i), QString::number(i % 97), QStringLiteral("member function")});
        item->setIcon(0, icon);
        items.append(item);
    }
    widget.addTopLevelItems(items);
    widget.show();
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TBitmap bitmap = Square();
    TOwner smallOwner, largeOwner;
    std::vector<std::string> smallTexts, largeTexts;
    HWND smallTree = MakeControl(smallOwner, 1000, bitmap, smallTexts);
    HWND largeTree = MakeControl(largeOwner, kTreeMaxRows, bitmap, largeTexts);
    QTreeWidget qtTree;
    FillQt(qtTree, kTreeMaxRows);
    double small = 1e9, large = 1e9, qt = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        small = std::min(small, Round([&] { platform::SendMessage(smallTree, WM_VSCROLL, SB_LINEDOWN, 0); }));
        large = std::min(large, Round([&] { platform::SendMessage(largeTree, WM_VSCROLL, SB_LINEDOWN, 0); }));
        qt = std::min(qt, Round([&] {
            qtTree.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            qtTree.viewport()->repaint();
        }));
    }
    // Where each stands after the run: one row down per frame.
    const int frames = kRounds * kFrames;
    const int tops[] = {NDC_GetTopIndex(smallTree), NDC_GetTopIndex(largeTree), qtTree.verticalScrollBar()->value()};
    const int counts[] = {NDC_GetCount(smallTree), NDC_GetCount(largeTree), qtTree.topLevelItemCount()};
    const double times[] = {small, large, qt};
    const char* names[] = {"tree control", "tree control", "QTreeWidget"};
    bool moved = true;
    for (int i = 0; i < 3; ++i) {
        std::printf("%-12s %5d rows: %8.3f ms per frame, top row %d after %d frames\n", names[i], counts[i], times[i],
            tops[i], frames);
        moved = moved && tops[i] == frames;
    }
    std::printf("ratio 32767 / 1000 rows:   %8.2f (at most 1.5)\n", large / small);
    std::printf("ratio control / QTreeWidget: %6.2f\n", large / qt);
    if (!moved || counts[0] != 1000 || counts[1] != kTreeMaxRows || counts[2] != kTreeMaxRows) {
        std::printf("a widget did not hold its rows or scroll one row a frame: the figures compare nothing\n");
        return 1;
    }
    bool ok = large / small <= 1.5 && large <= 16.0;
    std::printf("%s\n", ok ? "within the budget" : "OVER the budget");
    return ok ? 0 : 1;
}
