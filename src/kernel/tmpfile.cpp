#include "kernel/tmpfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int SceCreateTmpReadWrite(TPathname& path)
{
    int fd = -1;
    if (!path.CreateTmp(nullptr, nullptr, &fd) || fd < 0)
        return -1;
    if ((fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR)
        return fd;
    // The descriptor was opened for writing only. Reopening it through
    // /proc/self/fd reaches the same open file, never a file that another
    // process may have put under the name since.
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    int rw = open(self, O_RDWR | O_CLOEXEC);
    close(fd);
    if (rw < 0) {
        path.Delete();
        path.Fail(ESP_CANT_OPEN_FILE, path.Path());  // "Can't open file"
        return -1;
    }
    return rw;
}
