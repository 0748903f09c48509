/*
 * Ages a generated file by rewriting the stamp in its text and then setting its times, and reads
 * it afresh to confirm the result. The text has to be written first, because writing renews the
 * modification time.
 */
#include "support/kernel/generated_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "kernel/fileident.h"
#include "kernel/literals.h"
#include "support/platform/file_text.h"

::testing::AssertionResult BackDateGeneratedFile(const std::string& path, int seconds, TBackDatedTime time)
{
    struct stat before = {};
    TFileIdentInfo ident(path.c_str());
    if (::stat(path.c_str(), &before) != 0 || !ident.IsInfoValid() || ident.GetTimestampOffset() == 0)
        return ::testing::AssertionFailure() << path << " has no stamp";
    const LONG32 stamp = ident.GetTimestamp() - seconds;
    std::string text = ReadText(path);
    // The stamp is eight hexadecimal digits.
    text.replace(static_cast<std::size_t>(ident.GetTimestampOffset()), 8, SceFormatHex8(static_cast<ULONG32>(stamp)));
    WriteText(path, text);
    struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
    // Both the access and the modification time get the modification time noted before the
    // rewrite.
    if (time == TBackDatedTime::AsBefore)
        times[0] = times[1] = before.st_mtim;
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        return ::testing::AssertionFailure() << path << ": the time cannot be set";
    TFileIdentInfo again(path.c_str());
    // A file with its old time must now count as modified. Moving a fresh file's stamp back by 1
    // second stays within the two-second tolerance and fails here.
    if (again.GetTimestamp() != stamp || (again.IsModified() != 0) != (time == TBackDatedTime::AsBefore))
        return ::testing::AssertionFailure() << path << " does not look as asked";
    return ::testing::AssertionSuccess();
}
