/* Holds the process in fsync of a file whose name ends in ".tmp" while
 * QUORVANE_HOLD_FSYNC_MARKER names a marker file: the marker is created,
 * then the call waits for a signal for ever. Every other fsync is the real
 * one. See CMakeLists.txt beside this file. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int IsTemporaryOutput(int fd)
{
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n < 4)
        return 0;
    path[n] = '\0';
    return strcmp(path + n - 4, ".tmp") == 0;
}

int fsync(int fd)
{
    const char* marker = getenv("QUORVANE_HOLD_FSYNC_MARKER");
    if (marker != NULL && IsTemporaryOutput(fd)) {
        const int m = open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (m >= 0)
            close(m);
        for (;;)
            pause();
    }
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    return real != NULL ? real(fd) : -1;
}
