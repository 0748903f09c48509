/*
 * Uses the std::filesystem calls that take an error code, so a failed step shows in a member or a
 * return value, not as an exception. An empty folder path means that there is nothing to list or
 * remove. The overrides record the earlier state before they change it and write it back at their
 * end; as that state belongs to the whole process, nested overrides must end in reverse order.
 */
#include "support/platform/scratch.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Gives the owner full rights on `dir` and on every real folder below it, so
// that their contents can be listed and removed. Symbolic links are not
// followed: a link out of the folder must not change anything outside it.
void MakeRemovable(const fs::path& dir)
{
    std::error_code ec;
    // Comes before the listing, because a folder its owner may not read or search could not be
    // walked.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->symlink_status(typeError).type() == fs::file_type::directory)
            MakeRemovable(it->path());
    }
}

}  // namespace

TScratchDir::TScratchDir(const char* prefix)
{
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return;
    std::error_code ec;
    fs::path canonical = fs::canonical(pattern, ec);
    path = ec ? pattern : canonical.string();
}

TScratchDir::~TScratchDir()
{
    Remove();
}

std::vector<std::string> TScratchDir::Files() const
{
    std::vector<std::string> names;
    std::error_code ec;
    if (path.empty())
        return names;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool TScratchDir::Remove()
{
    if (path.empty())
        return true;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec)))
        return true;
    MakeRemovable(path);
    fs::remove_all(path, ec);
    return !ec && !fs::exists(fs::symlink_status(path, ec));
}

TEnvOverride::TEnvOverride(const char* name) : name(name)
{
    if (const char* value = ::getenv(name))
        old = value;
}

TEnvOverride::TEnvOverride(const char* name, const char* value) : TEnvOverride(name)
{
    Set(value);
}

void TEnvOverride::Set(const char* value)
{
    if (value)
        ::setenv(name.c_str(), value, 1);
    else
        ::unsetenv(name.c_str());
}

void TEnvOverride::Restore()
{
    // A variable that was absent leaves `old` without a value, and the null unsets it again
    // instead of leaving an empty text.
    Set(old ? old->c_str() : nullptr);
}

TCwdOverride::TCwdOverride(const std::string& dir)
{
    std::error_code ec;
    previous = fs::current_path(ec).string();
    if (ec)
        return;
    fs::current_path(dir, ec);
    changed = !ec;
}

TCwdOverride::~TCwdOverride()
{
    // Without a change there is nothing to undo, and `previous` may be empty.
    if (!changed)
        return;
    std::error_code ec;
    fs::current_path(previous, ec);
}
