#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

#include "platform/interrupt.h"

namespace {

std::atomic<int> firstSignal{0};
std::atomic<int> signalCount{0};
// The last signal counted and when, in CLOCK_MONOTONIC nanoseconds.
std::atomic<int> lastCounted{0};
std::atomic<int64_t> lastCountedAt{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<int64_t>::is_always_lock_free,
              "the handler may only touch lock-free atomics");

// A supervisor often sends one signal twice a moment apart (to the process
// and to its group, as coreutils timeout does): such a copy is the same
// request, not a further one that would cut short the finishing of a file.
constexpr int64_t copyGapNanoseconds = 1'000'000'000;

int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe
    return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void onEndingSignal(int number, siginfo_t* info, void*) {
    // A write past the file-size limit (ulimit -f) raises SIGXFSZ in the
    // writer itself; ignored, the write fails with EFBIG, which the writer
    // reports as the write error it is. Sent by another process, the signal
    // ends the demo as any other.
    if (number == SIGXFSZ && info != nullptr && info->si_pid == getpid()) {
        return;
    }
    const int64_t now = monotonicNanoseconds();
    const bool copy =
        lastCounted.load() == number && now - lastCountedAt.load() < copyGapNanoseconds;
    if (copy) {
        return;
    }
    lastCounted.store(number);
    lastCountedAt.store(now);
    int none = 0;
    firstSignal.compare_exchange_strong(none, number);
    signalCount.fetch_add(1);
}

// The signals whose default action ends the process, apart from faults;
// SIGKILL and SIGSTOP cannot be caught at all. SIGPIPE is among them: with
// stderr into `head -1`, the demo must still give the display back.
constexpr int endingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGPIPE,   SIGUSR1,
                                 SIGUSR2, SIGALRM,   SIGTERM, SIGSTKFLT, SIGXCPU,
                                 SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,     SIGPWR};

// Catches one signal unless whoever started the demo chose to ignore it.
void catchUnlessIgnored(int number, const struct sigaction& action) {
    struct sigaction before {};
    if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) {
        return;
    }
    sigaction(number, &action, nullptr);
}

}  // namespace

void catchEndingSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_sigaction = onEndingSignal;
    // One handler at a time: the copy test reads and writes two atomics.
    sigfillset(&action.sa_mask);
    // Interrupted system calls resume: the waits that must end poll the flag.
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    for (int number : endingSignals) {
        catchUnlessIgnored(number, action);
    }
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) {
        catchUnlessIgnored(number, action);
    }
}

void keepBrokenPipesInThisThread() {
    // SIGPIPE from a write is sent to the writing thread; blocked there it
    // stays pending and is dropped when the thread ends, and write() reports
    // EPIPE.
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, nullptr);
}

int caughtSignal() {
    return firstSignal.load();
}

int caughtSignalCount() {
    return signalCount.load();
}
