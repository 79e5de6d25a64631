// A small WASI program for the page's WASI shim (web/wasi.js): it reads, lists, writes, renames
// and removes files in the folders the shim serves, the way the engine's file functions do, and
// prints what it found. Built by the test with clang-19 for wasm32-wasi.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::printf("args %d %s\n", argc, argc > 1 ? argv[1] : "-");
    const char* env = std::getenv("PROBE");
    std::printf("env %s\n", env ? env : "(none)");
    if (FILE* f = std::fopen("/gunroom/assets/a.txt", "rb")) {
        char buf[64] = {};
        size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fseek(f, 1, SEEK_SET);
        int second = std::fgetc(f);
        std::fclose(f);
        std::printf("read %zu [%s] second %c\n", n, buf, second);
    } else {
        std::printf("read failed\n");
    }
    // A file fetched when read whose first bytes the shim knows: its header read alone, then
    // the rest of it.
    if (FILE* f = std::fopen("/gunroom/assets/lazy.png", "rb")) {
        char head[4] = {}, tail[4] = {};
        const size_t n = std::fread(head, 1, 3, f);
        std::printf("head %zu [%s]\n", n, head);
        std::fflush(stdout);
        std::fseek(f, 8, SEEK_SET);
        const size_t m = std::fread(tail, 1, 3, f);
        std::fclose(f);
        std::printf("tail %zu [%s]\n", m, tail);
    }
    struct stat st {};
    std::printf("stat %d size %lld dir %d\n", stat("/gunroom/assets/a.txt", &st),
                static_cast<long long>(st.st_size), S_ISDIR(st.st_mode) ? 1 : 0);
    std::printf("stat dir %d\n", stat("/gunroom/assets/sub", &st) == 0 && S_ISDIR(st.st_mode));
    std::printf("missing %d\n", std::fopen("/gunroom/assets/none.txt", "rb") == nullptr);
    std::printf("escape %d\n", std::fopen("/gunroom/../etc/passwd", "rb") == nullptr);
    std::printf("readonly %d\n", std::fopen("/gunroom/assets/new.txt", "wb") == nullptr);
    std::vector<std::string> names;
    if (DIR* d = opendir("/gunroom/assets/sub")) {
        while (dirent* e = readdir(d)) names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    std::printf("list");
    for (auto& n : names) std::printf(" %s", n.c_str());
    std::printf("\n");
    if (FILE* f = std::fopen("/data/out.txt", "wb")) {
        std::fputs("written", f);
        std::fclose(f);
    }
    if (FILE* f = std::fopen("/data/out.txt", "ab")) {
        std::fputs(" twice", f);
        std::fclose(f);
    }
    std::printf("rename %d\n", std::rename("/data/out.txt", "/data/kept.txt"));
    mkdir("/data/cache", 0700);
    if (FILE* f = std::fopen("/data/cache/gone.txt", "wb")) std::fclose(f);
    std::printf("unlink %d rmdir %d\n", unlink("/data/cache/gone.txt"), rmdir("/data/cache"));
    std::fprintf(stderr, "to stderr ");
    std::fprintf(stderr, "in two writes\n");
    std::printf("ünïcode ✓\n");
    std::fflush(stdout);
    return 3;
}
