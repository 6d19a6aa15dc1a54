/*
 * Feeds frames to a non-blocking pipe through a three-buffer ring shared by the caller and one
 * writer thread: push fills the slot after the queued ones, run writes the oldest with the lock
 * released, and close drains and joins. One mutex guards the ring and the flags, and one condition
 * variable signals every change.
 */
#include "capture/pipe_feeder.h"

#include <algorithm>

#include "platform/interrupt.h"
#include "platform/process.h"

using SteadyClock = std::chrono::steady_clock;

// thread is declared last, so every member that run reads is set before it starts.
PipeFeeder::PipeFeeder(int pipe, std::chrono::milliseconds watchdog, SignalCount signalCount,
                       std::function<bool()> working)
    : pipeEnd(pipe),
      watchdog(watchdog),
      signalCount(signalCount),
      working(std::move(working)),
      thread([this] { run(); }) {}

// giveUp stops the writer at its next check, and close(-1) then only joins.
PipeFeeder::~PipeFeeder() {
    giveUp();
    close();
}

PipeFeeder::Push PipeFeeder::push(const std::vector<uint8_t>& frame) {
    std::unique_lock lock(mutex);
    // Signals do not wake the condition variable, so a full ring rechecks the count every
    // pollStep.
    while (!failed && !stalled && queued == buffers.size()) {
        if (signalCount() != 0) {
            return Push::Interrupted;
        }
        changed.wait_for(lock, pollStep);
    }
    if (stalled) {
        return Push::Stalled;
    }
    if (failed) {
        return Push::Failed;
    }
    buffers[(first + queued) % buffers.size()].assign(frame.begin(), frame.end());
    ++queued;
    changed.notify_all();
    return Push::Queued;
}

PipeFeeder::Push PipeFeeder::close(int signalsSeen) {
    {
        std::unique_lock lock(mutex);
        closing = true;
        changed.notify_all();
        // A signal beyond signalsSeen abandons the queue, which makes the writer stop too.
        while (signalsSeen >= 0 && queued > 0 && !failed && !stalled) {
            if (signalCount() > signalsSeen) {
                abandoned = true;
                break;
            }
            changed.wait_for(lock, pollStep);
        }
    }
    if (thread.joinable()) {
        thread.join();
    }
    if (stalled) {
        return Push::Stalled;
    }
    if (abandoned) {
        return Push::Interrupted;
    }
    return failed ? Push::Failed : Push::Queued;
}

void PipeFeeder::giveUp() {
    std::lock_guard lock(mutex);
    abandoned = true;
    changed.notify_all();
}

// Writes one frame whole. False on a write error, a stall or when told to
// give up. A wait that lasts is judged by `working` over the watchdog's span:
// asked once early in the wait, so that its answer at the end covers that span.
bool PipeFeeder::writeFrame(const std::vector<uint8_t>& frame) {
    // A quarter of the watchdog, capped at one second: a 4 s watchdog asks after 1 s.
    const std::chrono::milliseconds settle =
        std::min(watchdog / 4, std::chrono::milliseconds(1000));
    size_t done = 0;
    SteadyClock::time_point progress = SteadyClock::now();
    bool asked = false;
    while (done < frame.size()) {
        if (abandonedNow()) {
            return false;
        }
        const long wrote = writeToPipe(pipeEnd, frame.data() + done, frame.size() - done);
        if (wrote > 0) {
            done += static_cast<size_t>(wrote);
            progress = SteadyClock::now();
            asked = false;
            continue;
        }
        if (wrote < 0) {
            return false;
        }
        const SteadyClock::duration waited = SteadyClock::now() - progress;
        if (working && !asked && waited > settle) {
            working();
            asked = true;
        }
        if (waited > watchdog) {
            if (working && working()) {
                // This answer counts as the early query for the next span, so the wait restarts
                // settle ago and asked stays set.
                progress = SteadyClock::now() - settle;
                continue;
            }
            std::lock_guard lock(mutex);
            stalled = true;
            return false;
        }
        // Nothing went in: wait for room at most pollStep, then recheck give-up and the watchdog.
        waitUntilWritable(pipeEnd, pollStep);
    }
    return true;
}

bool PipeFeeder::abandonedNow() {
    std::lock_guard lock(mutex);
    return abandoned;
}

void PipeFeeder::run() {
    // A reader that goes away is a write error here, not an end of the demo.
    keepBrokenPipesInThisThread();
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [&] { return closing || abandoned || queued > 0; });
        // While closing, queued frames are still written; only an empty queue or a give-up ends
        // the thread.
        if (queued == 0 || abandoned) {
            return;
        }
        const std::vector<uint8_t>& frame = buffers[first];
        lock.unlock();
        const bool written = writeFrame(frame);
        lock.lock();
        --queued;
        first = (first + 1) % buffers.size();
        // failed never clears, so push and close report Failed from now on.
        failed = failed || !written;
        changed.notify_all();
        if (failed) {
            return;
        }
    }
}
