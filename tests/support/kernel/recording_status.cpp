/*
 * Stands in for a status dialog by keeping counts and a list of the texts given to it, which tests
 * query afterwards by line number.
 */
#include "support/kernel/recording_status.h"

int TRecordingStatusDialog::Begin(int)
{
    ++begins;
    return ++openCount;
}

void TRecordingStatusDialog::End()
{
    ++ends;
    // A surplus End is counted in `ends` but does not take the open count below zero.
    if (openCount > 0)
        --openCount;
}

int TRecordingStatusDialog::IsCanceled() const
{
    // With `cancelAfter` at 2, questions 0 and 1 go to the base class and the third answers a
    // cancel. While it is negative, `questions` does not move.
    if (cancelAfter >= 0 && questions++ >= cancelAfter)
        return 1;
    return TStatusDialog::IsCanceled();
}

void TRecordingStatusDialog::Status(const char* text, int line)
{
    // Null is ruled out first, and a string id is recorded by its number instead of being read as
    // text.
    std::string shown = text == nullptr    ? std::string("(null)")
                        : IsStringId(text) ? "#" + std::to_string(StringId(text))
                                           : std::string(text);
    lines.push_back({line, shown});
}

std::string TRecordingStatusDialog::Text(int line) const
{
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->line == line)
            return it->text;
    return "";
}

std::vector<std::string> TRecordingStatusDialog::Texts(int line) const
{
    std::vector<std::string> texts;
    for (const Line& l : lines)
        if (l.line == line)
            texts.push_back(l.text);
    return texts;
}
