// The user of a capture run in tests: installed as the process's
// `TCaptureUI` while it lives, it records every question and every results
// display and answers from a script.
//
//     TScriptedCaptureUI ui;
//     ui.Answer(TCaptureUI::AnswerYes);
//     ... run the capture ...
//     ASSERT_EQ(ui.Questions().size(), 1u);
//
// A question without a scripted answer answers No (nothing deleted); the
// results are accepted unless `DeclineResults` was called.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "capture/captureui.h"

class TScriptedCaptureUI : public TCaptureUI {
public:
    TScriptedCaptureUI() : previous(SetInstance(this)) {}
    ~TScriptedCaptureUI() override { SetInstance(previous); }
    TScriptedCaptureUI(const TScriptedCaptureUI&) = delete;
    TScriptedCaptureUI& operator=(const TScriptedCaptureUI&) = delete;

    // The next answer of a question.
    void Answer(int answer) { answers.push_back(answer); }
    void DeclineResults() { declineResults = true; }

    const std::vector<std::string>& Questions() const { return questions; }
    const std::vector<TCaptureResults>& Results() const { return results; }

    int AskYesNoCancel(const char* text) override
    {
        questions.emplace_back(text != nullptr ? text : "");
        if (answers.empty())
            return AnswerNo;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    int ShowResults(const TCaptureResults& shown) override
    {
        results.push_back(shown);
        return declineResults ? AnswerCancel : AnswerOk;
    }

private:
    TCaptureUI* previous;
    std::deque<int> answers;
    bool declineResults = false;
    std::vector<std::string> questions;
    std::vector<TCaptureResults> results;
};
