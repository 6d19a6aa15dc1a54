#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Another program run beside the demo (the video encoder): started in a
// process group of its own with its standard input on a pipe, fed, watched
// and stopped. Windows has programOnPath only: its capture starts no program.

// Whether program can be started from one of PATH's folders (on Windows,
// program.exe).
bool programOnPath(const std::string& program);

// A started program: its process id, which is also the id of its process
// group, and the write end of the pipe on its standard input. That end does
// not block, and is not inherited by programs started later.
struct ChildProcess {
    int id = -1;
    int input = -1;
};

// Starts arguments[0], looked up on PATH, with the arguments (program name
// first) in a process group of its own, so that a Ctrl-C at the terminal
// reaches the demo only and the whole group can be stopped. False with error
// set to the system's reason when no pipe could be made or nothing started.
bool startChildProcess(std::vector<std::string> arguments, ChildProcess& child, std::string& error);

// How a child ended.
struct ChildEnd {
    bool seen = false;    // reaped; without it the rest says nothing
    bool exited = false;  // it exited, with status
    int status = 0;
    int signal = 0;  // the signal that killed it
    // That signal came from the child's own write past the file-size limit
    // (ulimit -f).
    bool overFileSizeLimit = false;
};

// Without waiting: false while the child runs, true once it has ended (and
// is reaped, end then says how) or can no longer be waited for.
bool childEnded(int id, ChildEnd& end);

// Waits until the child has ended and reaps it.
void waitForChild(int id);

// Kills every process of the group, the children a program left behind too.
void killProcessGroup(int group);

// Writes what the pipe takes now of data: the number of bytes taken, 0 when
// it takes none now (it is full, or a signal came), -1 when it failed (the
// reader went away).
long writeToPipe(int pipe, const uint8_t* data, size_t size);

// Returns once the pipe takes more, or after step.
void waitUntilWritable(int pipe, std::chrono::milliseconds step);

void closePipe(int pipe);

// The CPU time, in clock ticks, of the live processes of a process group and
// of the children they have reaped.
uint64_t processGroupCpuTicks(int processGroup);
