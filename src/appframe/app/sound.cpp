/*
 * Plays one sound at a time through a child process. Play first ends the previous sound, then
 * writes the resource to a temporary file and spawns a player on it. From then on the process id
 * and the file path stay set, even when the player has finished by itself, until Wait or Stop
 * reaps the child and removes the file. An id of 0 means that no child is owned.
 */
#include "appframe/app/sound.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/fileio.h"
#include "platform/restables.h"
#include "platform/spawn.h"

namespace {

// The players tried in order, and the option that keeps each one quiet on
// its output (null: none needed).
struct TPlayer {
    const char* name;
    const char* option;
};
constexpr TPlayer kPlayers[] = {{"pw-play", nullptr}, {"paplay", nullptr}, {"aplay", "-q"}};

}  // namespace

TSoundPlayer::~TSoundPlayer()
{
    Stop();
}

bool TSoundPlayer::FindPlayer(std::string& path, const char*& option)
{
    for (const TPlayer& player : kPlayers) {
        if (platform::FindProgramOnPath(player.name, path)) {
            option = player.option;
            return true;
        }
    }
    return false;
}

int TSoundPlayer::Play(HINSTANCE module, const char* name)
{
    Stop();
    const TResSound* sound = platform::FindSound(module, name);
    std::string player;
    const char* option = nullptr;
    if (sound == nullptr || !FindPlayer(player, option))
        return 0;
    int fd = -1;
    if (!file.CreateTmp(nullptr, ".wav", &fd))
        return 0;
    bool written = SceWriteAll(fd, sound->data, sound->size);
    ::close(fd);
    if (!written) {
        RemoveFile();
        return 0;
    }
    // With an option the list reads player, option, file. Without one the file moves up a place
    // and the null after it ends the list early.
    const char* argv[] = {player.c_str(), option ? option : file.Path(), option ? file.Path() : nullptr, nullptr};
    platform::TSpawnStdio stdio;
    int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    stdio.output = stdio.error = quiet;
    pid_t pid = 0;
    int rc = platform::SpawnProcess(player.c_str(), argv, nullptr, stdio, pid);
    if (quiet >= 0)
        ::close(quiet);
    if (rc != 0) {
        RemoveFile();
        return 0;
    }
    process = pid;
    return 1;
}

int TSoundPlayer::Wait()
{
    if (process == 0)
        return -1;
    int code = platform::WaitProcess(process);
    // Forgotten as soon as it is reaped: the system may give the id to another process, which a
    // later Stop would then signal.
    process = 0;
    RemoveFile();
    return code;
}

void TSoundPlayer::Stop()
{
    if (process != 0) {
        // Not reaped yet, so the id is still this child's even if it ended.
        ::kill(process, SIGTERM);
        platform::ReapInBackground(process);
        process = 0;
    }
    RemoveFile();
}

void TSoundPlayer::RemoveFile()
{
    // An empty path means that there is no file, so repeated calls do nothing.
    if (file.Length() > 0) {
        file.Delete();
        file.Path("");
    }
}
