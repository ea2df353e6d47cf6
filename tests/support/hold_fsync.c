/* Holds the process in the middle of writing an output file while
 * QUORVANE_HOLD_FSYNC_MARKER names a marker file: the marker is created and
 * the call waits. Every other call is the real one.
 *
 * - In fsync (the default) of a file whose name ends in ".tmp", waiting for
 *   a signal for ever.
 * - With QUORVANE_HOLD_IN=rename, in rename of a ".tmp" file, waiting until
 *   a file named as the marker with ".go" appended exists (the stop signals
 *   may be held back there, so no signal could end the wait); then the real
 *   rename is made.
 *
 * With QUORVANE_HOLD_NAME set, only a temporary file whose path contains
 * that text is held. See CMakeLists.txt beside this file. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int IsHeldTemporary(const char* path, const char* in)
{
    const char* marker = getenv("QUORVANE_HOLD_FSYNC_MARKER");
    const char* where = getenv("QUORVANE_HOLD_IN");
    const char* name = getenv("QUORVANE_HOLD_NAME");
    const size_t n = strlen(path);
    if (marker == NULL || n < 4 || strcmp(path + n - 4, ".tmp") != 0)
        return 0;
    if (strcmp(where != NULL ? where : "fsync", in) != 0)
        return 0;
    return name == NULL || strstr(path, name) != NULL;
}

static void CreateMarker(void)
{
    const int m = open(getenv("QUORVANE_HOLD_FSYNC_MARKER"), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (m >= 0)
        close(m);
}

int fsync(int fd)
{
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    path[n > 0 ? n : 0] = '\0';
    if (IsHeldTemporary(path, "fsync")) {
        CreateMarker();
        for (;;)
            pause();
    }
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    return real != NULL ? real(fd) : -1;
}

int rename(const char* from, const char* to)
{
    if (IsHeldTemporary(from, "rename")) {
        char go[4096];
        snprintf(go, sizeof go, "%s.go", getenv("QUORVANE_HOLD_FSYNC_MARKER"));
        CreateMarker();
        while (access(go, F_OK) != 0)
            usleep(10000);
    }
    int (*real)(const char*, const char*) =
        (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    return real != NULL ? real(from, to) : -1;
}
