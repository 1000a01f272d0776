// Runs one job per item in up to `jobs` child processes and gathers each job's text answer in
// item order. Processes, not threads: a game run uses process-wide singletons, so each level is
// checked in a process of its own. With jobs <= 1 everything runs here, in order.
#pragma once

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tools {

/// The number of processors this process may run on (taskset and cgroups respected).
inline int AvailableCores() {
  long n = sysconf(_SC_NPROCESSORS_ONLN);
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) n = CPU_COUNT(&set);
#endif
  return n > 0 ? static_cast<int>(n) : 1;
}

/// answers[i] = job(i). A child that dies without answering gives `failed(i)`. `done(i)` is called
/// in this process as each answer arrives (for progress).
inline std::vector<std::string> ParallelMap(size_t count, int jobs,
                                            const std::function<std::string(size_t)>& job,
                                            const std::function<std::string(size_t)>& failed,
                                            const std::function<void(size_t)>& done = {}) {
  std::vector<std::string> answers(count);
  if (jobs <= 1 || count <= 1) {
    for (size_t i = 0; i < count; ++i) {
      answers[i] = job(i);
      if (done) done(i);
    }
    return answers;
  }
  struct Child {
    size_t item;
    int fd;
  };
  std::map<pid_t, Child> running;
  size_t next = 0;
  std::fflush(nullptr);  // nothing buffered is written twice by the children
  auto start = [&](size_t i) {
    int fds[2];
    if (pipe(fds) != 0) {
      answers[i] = failed(i);
      return;
    }
    pid_t pid = fork();
    if (pid < 0) {
      close(fds[0]);
      close(fds[1]);
      answers[i] = job(i);  // no child to be had: do it here
      return;
    }
    if (pid == 0) {
      close(fds[0]);
      std::string text = job(i);
      const char* p = text.data();
      size_t left = text.size();
      while (left > 0) {
        ssize_t n = write(fds[1], p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        p += n;
        left -= static_cast<size_t>(n);
      }
      close(fds[1]);
      std::fflush(nullptr);
      _exit(0);
    }
    close(fds[1]);
    running[pid] = {i, fds[0]};
  };
  std::map<pid_t, std::string> texts;
  while (next < count || !running.empty()) {
    while (next < count && static_cast<int>(running.size()) < jobs) start(next++);
    if (running.empty()) continue;
    // Read whatever any child has written; a child whose pipe ends has answered and is reaped.
    std::vector<pollfd> fds;
    std::vector<pid_t> pids;
    for (const auto& [pid, c] : running) {
      fds.push_back({c.fd, POLLIN, 0});
      pids.push_back(pid);
    }
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t k = 0; k < fds.size(); ++k) {
      if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      ssize_t n = read(fds[k].fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        texts[pids[k]].append(buf, static_cast<size_t>(n));
        continue;
      }
      close(fds[k].fd);
      int status = 0;
      waitpid(pids[k], &status, 0);
      const size_t item = running[pids[k]].item;
      std::string& text = texts[pids[k]];
      answers[item] = (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !text.empty()) ? text : failed(item);
      texts.erase(pids[k]);
      running.erase(pids[k]);
      if (done) done(item);
    }
  }
  return answers;
}

}  // namespace tools
