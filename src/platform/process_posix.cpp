/*
 * Starts, feeds, watches and stops a child program on POSIX. startChildProcess gives the caller a
 * process id that is also the group id, plus a non-blocking write end of the child's standard
 * input. The caller feeds it with writeToPipe, waiting with waitUntilWritable whenever the pipe
 * takes 0 bytes, and ends the input with closePipe. It then reaps the child through childEnded or
 * waitForChild, or stops the whole group with killProcessGroup. processGroupCpuTicks scans /proc
 * on its own and shares no state with the rest.
 */
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/process.h"

// Handed to posix_spawnp, so the child gets the demo's environment.
extern char** environ;

namespace {

// The group and the CPU ticks from one /proc/PID/stat line. The command name
// in parentheses may hold spaces, so the fields are counted after its end.
bool readStat(const char* pid, int& group, uint64_t& ticks) {
    std::ifstream file(std::string("/proc/") + pid + "/stat");
    std::string line;
    if (!std::getline(file, line)) {
        return false;
    }
    // rfind finds the last ')', so a ')' inside the command name does not cut the line early.
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) {
        return false;
    }
    // Fields from the state (3rd) on: state ppid pgrp ... utime(14) stime
    // cutime cstime (17).
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string value;
    uint64_t sum = 0;
    // Counting starts at 3 because the substring begins after the name. Field 5 is the group, and
    // fields 14 to 17 add up the own and reaped children's user and system ticks.
    for (int field = 3; field <= 17 && fields >> value; ++field) {
        if (field == 5) {
            group = std::atoi(value.c_str());
        } else if (field >= 14) {
            sum += std::strtoull(value.c_str(), nullptr, 10);
        }
    }
    ticks = sum;
    // Fails only when the line ran out before field 17.
    return !fields.fail();
}

}  // namespace

bool programOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // Without a PATH, only these two folders are searched.
    std::string list = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The '<=' also tries the entry after the last ':'. An empty entry stands for the current
    // folder: "a::b" tries "a", "." and "b".
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) {
            end = list.size();
        }
        std::string candidate = list.substr(start, end - start);
        candidate = (candidate.empty() ? "." : candidate) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

bool startChildProcess(std::vector<std::string> arguments, ChildProcess& child,
                       std::string& error) {
    int pipeEnds[2];
    // O_CLOEXEC keeps both ends out of every later child. The dup2 onto standard input makes a
    // copy without that flag.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        // arguments is a local copy, so these pointers stay valid through the spawn.
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    // A group of its own: a Ctrl-C at the terminal reaches the demo only,
    // which then lets the program finish; and killProcessGroup can stop
    // every process of it, a wrapper script's children too.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child lead a new group whose id is its own pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t id = -1;
    const int failed = posix_spawnp(&id, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    if (failed != 0) {
        ::close(pipeEnds[1]);
        error = std::strerror(failed);
        return false;
    }
    child.id = id;
    child.input = pipeEnds[1];
    // Only the demo's end is made non-blocking. The child's standard input is a separate open file
    // and stays blocking.
    fcntl(child.input, F_SETFL, fcntl(child.input, F_GETFL) | O_NONBLOCK);
    return true;
}

bool childEnded(int id, ChildEnd& end) {
    int status = 0;
    const pid_t done = waitpid(id, &status, WNOHANG);
    // 0 means the child still runs, and EINTR means try again later. Any other failure, such as an
    // already reaped id, counts as ended but unseen.
    if (done != id && (done >= 0 || errno == EINTR)) {
        return false;
    }
    end = {};
    end.seen = done > 0;
    if (!end.seen) {
        return true;
    }
    end.exited = WIFEXITED(status);
    if (end.exited) {
        end.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
        end.overFileSizeLimit = end.signal == SIGXFSZ;
    }
    return true;
}

void waitForChild(int id) {
    int status = 0;
    // Only EINTR retries. Any other error returns at once.
    while (waitpid(id, &status, 0) < 0 && errno == EINTR) {
    }
}

void killProcessGroup(int group) {
    // A negative id addresses the whole process group.
    kill(-group, SIGKILL);
}

long writeToPipe(int pipe, const uint8_t* data, size_t size) {
    const ssize_t wrote = ::write(pipe, data, size);
    if (wrote < 0) {
        // EAGAIN means the non-blocking pipe is full. Any other error counts as a failure.
        return errno == EAGAIN || errno == EINTR ? 0 : -1;
    }
    return static_cast<long>(wrote);
}

void waitUntilWritable(int pipe, std::chrono::milliseconds step) {
    pollfd ready{pipe, POLLOUT, 0};
    // The result is ignored: the caller tries writeToPipe again either way.
    poll(&ready, 1, static_cast<int>(step.count()));
}

void closePipe(int pipe) {
    ::close(pipe);
}

uint64_t processGroupCpuTicks(int processGroup) {
    DIR* processes = opendir("/proc");
    if (processes == nullptr) {
        return 0;
    }
    uint64_t total = 0;
    while (const dirent* entry = readdir(processes)) {
        // Only entries starting with a digit from 1 to 9 are process ids; names such as "self" are
        // skipped.
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') {
            continue;
        }
        int group = 0;
        uint64_t ticks = 0;
        // A process that ended since readdir fails readStat and is skipped.
        if (readStat(entry->d_name, group, ticks) && group == processGroup) {
            total += ticks;
        }
    }
    closedir(processes);
    return total;
}
