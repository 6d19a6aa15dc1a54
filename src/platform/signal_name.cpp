/*
 * Turns a signal number into the name kill -l prints, using the table for 1 to 31,
 * SIGRTMIN/SIGRTMAX offsets for 34 to 64, and a plain "signal N" otherwise.
 */
#include "platform/signal_name.h"

#include <iterator>

std::string signalName(int number) {
    static const char* const names[] = {
        nullptr,     "SIGHUP",  "SIGINT",    "SIGQUIT", "SIGILL",   "SIGTRAP", "SIGABRT", "SIGBUS",
        "SIGFPE",    "SIGKILL", "SIGUSR1",   "SIGSEGV", "SIGUSR2",  "SIGPIPE", "SIGALRM", "SIGTERM",
        "SIGSTKFLT", "SIGCHLD", "SIGCONT",   "SIGSTOP", "SIGTSTP",  "SIGTTIN", "SIGTTOU", "SIGURG",
        "SIGXCPU",   "SIGXFSZ", "SIGVTALRM", "SIGPROF", "SIGWINCH", "SIGIO",   "SIGPWR",  "SIGSYS"};
    // The table is indexed by number, with 0 left out. 32 falls past its end, matches neither
    // range and becomes "signal 32".
    if (number > 0 && number < static_cast<int>(std::size(names))) {
        return names[number];
    }
    // The real-time signals as kill -l names them: 32 and 33 are the C
    // library's own, so SIGRTMIN is 34 and SIGRTMAX 64.
    constexpr int realTimeFirst = 34;
    constexpr int realTimeLast = 64;
    // The midpoint is 49. Numbers up to it count up from SIGRTMIN, so 40 gives "SIGRTMIN+6".
    // Numbers above it count down from SIGRTMAX, so 50 gives "SIGRTMAX-14".
    constexpr int realTimeMiddle = (realTimeFirst + realTimeLast) / 2;
    if (number >= realTimeFirst && number <= realTimeMiddle) {
        return number == realTimeFirst ? "SIGRTMIN"
                                       : "SIGRTMIN+" + std::to_string(number - realTimeFirst);
    }
    if (number > realTimeMiddle && number <= realTimeLast) {
        return number == realTimeLast ? "SIGRTMAX"
                                      : "SIGRTMAX-" + std::to_string(realTimeLast - number);
    }
    // This also covers 0 and negative numbers.
    return "signal " + std::to_string(number);
}
