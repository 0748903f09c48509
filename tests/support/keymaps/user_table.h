// A user's own copy of a keymap table file, for the tests of the keymap
// modules: a scratch configuration folder stands for the user's while the
// object lives, with the table written in its per-user folder.
//
//     TUserKeymapTable mine("CUAKeys.ini", "[Common]\n<up> = Mine\n");
//     cua();  // reads mine.Path()
#pragma once

#include <filesystem>
#include <string>

#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

class TUserKeymapTable {
public:
    TUserKeymapTable(const std::string& fileName, const std::string& text)
        : path(scratch.Path() + "/zorvane/" + fileName)
    {
        std::filesystem::create_directories(scratch.Path() + "/zorvane");
        WriteText(path, text);
    }
    const std::string& Path() const { return path; }

private:
    TScratchDir scratch{"zrvn-keymap-user"};
    TEnvOverride config{"XDG_CONFIG_HOME", scratch.Path()};
    std::string path;
};
