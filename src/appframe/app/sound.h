// Sounds of the resource modules, played by an outside player.
//
// A module carries its sounds as whole WAVE files (platform/restables.h).
// `TSoundPlayer` writes the sound to a temporary file (mode 0600) and starts
// the first player installed on PATH (pw-play, paplay, aplay) on it, without
// waiting: the program goes on while it plays. Without the sound or without a
// player nothing plays and nothing is reported, as a missing sound is no
// fault. `Stop` ends a player that still runs and removes the file; the
// destructor stops.
#pragma once

#include <sys/types.h>

#include <string>

#include "kernel/pathname.h"
#include "platform/resmodule.h"

class TSoundPlayer {
public:
    TSoundPlayer() = default;
    ~TSoundPlayer();
    TSoundPlayer(const TSoundPlayer&) = delete;
    TSoundPlayer& operator=(const TSoundPlayer&) = delete;

    // Plays sound `name` of `module` (null: the current resource module),
    // stopping one that plays. 1 when a player started.
    int Play(HINSTANCE module, const char* name);
    void Stop();
    // Waits until the player ends: its exit code, or -1 when none runs.
    int Wait();
    // The player's process while one was started and not stopped, else 0.
    pid_t GetProcess() const { return process; }

    // The first player on PATH, with the arguments it needs before the file
    // name; false when none is installed.
    static bool FindPlayer(std::string& path, const char*& option);

private:
    void RemoveFile();

    pid_t process = 0;
    TPathname file;
};
