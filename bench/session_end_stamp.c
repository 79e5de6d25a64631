/* Preloaded into a headless run by bench/headless_open.sh: when the session script (a file
 * ending in ".session") has been read to its end, every line of it has run, so the moment is
 * written, as CLOCK_MONOTONIC seconds, to the file named by GR_SESSION_END_FILE. The script
 * compares it with the moment it started the process. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static ssize_t (*next_read)(int, void*, size_t);
static int stamped;

static int is_session_file(int fd) {
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 8) return 0;
    target[n] = 0;
    return strcmp(target + n - 8, ".session") == 0;
}

ssize_t read(int fd, void* buf, size_t count) {
    if (!next_read) {
        /* POSIX's way to take a function from dlsym without a cast ISO C forbids. */
        void* f = dlsym(RTLD_NEXT, "read");
        memcpy(&next_read, &f, sizeof f);
    }
    const ssize_t got = next_read(fd, buf, count);
    if (got == 0 && !stamped && fd > 2 && is_session_file(fd)) {
        stamped = 1;
        struct timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        const char* out = getenv("GR_SESSION_END_FILE");
        FILE* f = out ? fopen(out, "w") : NULL;
        if (f) {
            fprintf(f, "%.6f\n", (double)t.tv_sec + (double)t.tv_nsec / 1e9);
            fclose(f);
        }
    }
    return got;
}
