// tavrel_timed OUT_FILE COMMAND [ARGS...]: runs the command (its standard
// output to /dev/null) and writes to OUT_FILE one line "STATUS WALL USER SYS
// PEAK_KB": the exit status (128 + the signal number when killed), the wall
// time from start to end and the user and system CPU times in seconds with
// microseconds, and the peak resident memory in KB, from wait4. Exits with
// the command's status.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT_FILE COMMAND [ARGS...]\n", argv[0]);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 1);
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  rusage use{};
  if (wait4(child, &status, 0, &use) != child) return 2;
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 2;
  std::fprintf(out, "%d %.6f %.6f %.6f %ld\n", code, wall, seconds(use.ru_utime),
               seconds(use.ru_stime), long(use.ru_maxrss));
  std::fclose(out);
  return code;
}
