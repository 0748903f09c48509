// The keystroke macro commands that every keymap module offers: "remember"
// starts a recording, or ends the one running, and asks before a new
// recording replaces an existing macro; "play back" presses the macro's keys
// again. The kit does the recording and the playback (the Key family of
// editkit/kitapi.h); each module shows its own texts.
#pragma once

#include <string>

#include "editkit/kitapi.h"

// A module's texts of the two commands.
struct TKeystrokeMacroTexts {
    std::string defining;           // a recording starts
    std::string defined;            // the recording ended
    std::string overwriteQuestion;  // asked when a macro exists already
    std::string overwriteAnswers;   // "yYnN": yes twice, then no twice
    std::string cancelled;          // any other answer
    std::string playing;            // a playback starts
    std::string played;             // the playback ended
    std::string nothingToPlay;      // there is no macro
    std::string whileRecording;     // a playback asked for while recording
};

// Starts or ends the recording; 1 when it did either.
int KeystrokeRemember(TKitApi& kit, const TKeystrokeMacroTexts& texts);
// Plays the macro back; 1 when it ran.
int KeystrokePlayback(TKitApi& kit, const TKeystrokeMacroTexts& texts);
