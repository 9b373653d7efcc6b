// Runs a command and prints its figures on one line: wall_ms (start to exit), cpu_ms (user + system) and
// peak_rss_mib, from wait4. The kernel counts, in a process's peak, the memory it had before exec: started
// straight from a large parent (the Python of bench/compare), a small program reports the parent's size as
// its own. Started from this small one, the command's peak is its own.
//
//     lumora_run_stats COMMAND [ARGS...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: lumora_run_stats COMMAND [ARGS...]\n", stderr);
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) < 0) {
        std::perror("lumora_run_stats");
        return 2;
    }
    double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    std::printf("wall_ms=%.2f cpu_ms=%.2f peak_rss_mib=%.2f\n", wall, ms(usage.ru_utime) + ms(usage.ru_stime),
                usage.ru_maxrss / 1024.0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
