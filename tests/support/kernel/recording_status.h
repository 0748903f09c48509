// A status dialog for tests of engines: records every status line it is
// given, opens and closes like the real dialog, and can be told to report a
// cancel after a number of `IsCanceled` questions.
//
//     TRecordingStatusDialog dialog;
//     TExportEngine engine(&db, &options, &dialog, 0);
//     engine.Run(&list);
//     EXPECT_EQ(dialog.Text(1), "Ns::CShape");
#pragma once

#include <string>
#include <vector>

#include "kernel/statusdlg.h"

class TRecordingStatusDialog : public TStatusDialog {
public:
    struct Line {
        int line;
        std::string text;  // "#<id>" for a string id, "(null)" for a cleared line
    };

    int Begin(int allowCancel) override;
    void End() override;
    // Counts the question; answers a cancel once `cancelAfter` questions were
    // answered without one (-1: never), or after `CancelRequested`.
    int IsCanceled() const override;
    void Status(const char* text, int line) override;

    const std::vector<Line>& Lines() const { return lines; }
    // The last text shown on `line`, or "" when none was.
    std::string Text(int line) const;
    // Every text shown on `line`, in order.
    std::vector<std::string> Texts(int line) const;

    int begins = 0;
    int ends = 0;
    int cancelAfter = -1;
    mutable int questions = 0;

private:
    std::vector<Line> lines;
};
