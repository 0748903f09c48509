// Scratch folders and temporary changes of the process environment for tests.
//
// Each object undoes its change in its destructor, so a test fixture holds them
// as members (declared in the order they are made: the folder first, then the
// variables and the current directory that point into it) and never has to
// clean up by hand. None of them throws; a folder that could not be made has an
// empty Path(), which the fixture asserts on.
#pragma once

#include <optional>
#include <string>
#include <vector>

// A fresh private folder /tmp/<prefix>-XXXXXX (made by mkdtemp, mode 0700),
// named by its canonical path and removed with everything below it.
class TScratchDir {
public:
    explicit TScratchDir(const char* prefix = "zrvn");
    ~TScratchDir();
    TScratchDir(const TScratchDir&) = delete;
    TScratchDir& operator=(const TScratchDir&) = delete;

    // The folder, without a trailing slash; empty when it could not be made.
    const std::string& Path() const { return path; }
    // `relative` below the folder.
    std::string At(const std::string& relative) const { return path + "/" + relative; }

    // The names directly in the folder, sorted; for "nothing left behind" checks.
    std::vector<std::string> Files() const;
    bool IsEmpty() const { return Files().empty(); }

    // Removes the folder now. The owner's permissions are given back to it and
    // to every folder below it first, so that a test may leave read-only or
    // unsearchable folders behind. True when nothing is left.
    bool Remove();

private:
    std::string path;
};

// Sets or unsets one environment variable and puts back the value it had (or
// its absence) when restored or destroyed.
class TEnvOverride {
public:
    // Remembers the variable without changing it.
    explicit TEnvOverride(const char* name);
    // Remembers it and sets it to `value`; a null value unsets it.
    TEnvOverride(const char* name, const char* value);
    TEnvOverride(const char* name, const std::string& value) : TEnvOverride(name, value.c_str()) {}
    ~TEnvOverride() { Restore(); }
    TEnvOverride(const TEnvOverride&) = delete;
    TEnvOverride& operator=(const TEnvOverride&) = delete;

    void Set(const char* value);  // a null value unsets
    void Set(const std::string& value) { Set(value.c_str()); }
    void Unset() { Set(nullptr); }
    // Puts the old value back now; the destructor does so again.
    void Restore();

private:
    std::string name;
    std::optional<std::string> old;
};

// Makes `dir` the current directory and returns to the previous one when
// destroyed. Changed() says whether the change was made.
class TCwdOverride {
public:
    explicit TCwdOverride(const std::string& dir);
    ~TCwdOverride();
    TCwdOverride(const TCwdOverride&) = delete;
    TCwdOverride& operator=(const TCwdOverride&) = delete;

    bool Changed() const { return changed; }

private:
    std::string previous;
    bool changed = false;
};
