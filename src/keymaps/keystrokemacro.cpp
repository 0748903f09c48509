// The keystroke macro commands of the keymap modules (keymaps/keystrokemacro.h).
#include "keymaps/keystrokemacro.h"

namespace {

// Whether an existing macro may go: its answer's letter is one of the first
// two of `answers` (yes) or of the last two (no, which clears the message
// line); any other answer, or none, is a cancel.
bool MayReplace(TKitApi& kit, const TKeystrokeMacroTexts& texts)
{
    std::string answer;
    const std::string& answers = texts.overwriteAnswers;
    const bool answered = kit.MsgPrompt(texts.overwriteQuestion.c_str(), "", answer) != 0 && answer.size() == 1;
    const std::size_t at = answered ? answers.find(answer[0]) : std::string::npos;
    if (at != std::string::npos && at < 2)
        return true;
    if (at != std::string::npos && at < 4) {
        kit.MsgMessage("");
        return false;
    }
    kit.MsgMessage(texts.cancelled.c_str());
    return false;
}

}  // namespace

int KeystrokeRemember(TKitApi& kit, const TKeystrokeMacroTexts& texts)
{
    if (kit.KeyQRecording()) {
        kit.MsgMessage(texts.defined.c_str());
        kit.KeyRecord(false);
        return 1;
    }
    if (kit.KeyQRecordLength() > 0 && !MayReplace(kit, texts))
        return 0;
    kit.MsgMessage(texts.defining.c_str());
    kit.KeyRecord(true);
    return 1;
}

int KeystrokePlayback(TKitApi& kit, const TKeystrokeMacroTexts& texts)
{
    if (kit.KeyQRecording()) {
        kit.MsgMessage(texts.whileRecording.c_str());
        return 0;
    }
    if (kit.KeyQRecordLength() == 0) {
        kit.MsgMessage(texts.nothingToPlay.c_str());
        return 0;
    }
    kit.MsgMessage(texts.playing.c_str());
    // A playback key inside the macro plays nothing: the kit refuses a
    // second playback while one runs.
    if (!kit.KeyPlayback())
        return 0;
    kit.MsgMessage(texts.played.c_str());
    return 1;
}
