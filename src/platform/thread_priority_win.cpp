#include <windows.h>

#include "platform/thread_priority.h"

// SDL already runs its audio thread at THREAD_PRIORITY_TIME_CRITICAL, the top
// of the ordinary range, where it still shares the processor with every other
// program's time-critical threads. The multimedia class scheduler's "Audio"
// task lifts it into the lower half of the real-time range (its "Medium"
// category) for as long as it runs, below the "Pro Audio" threads of
// low-latency sound software; avrt.dll is looked up at run time so that the
// program imports nothing more. Wine's avrt accepts the task and changes
// nothing (nor does Wine 8 give THREAD_PRIORITY_TIME_CRITICAL any effect).
bool raiseThreadToRealTime() {
    const HMODULE avrt = LoadLibraryW(L"avrt.dll");
    if (avrt == nullptr) {
        return false;
    }
    using SetTask = HANDLE(WINAPI*)(LPCWSTR, LPDWORD);
    // Through void*: FARPROC has no parameters, which GCC would flag.
    const auto setTask = reinterpret_cast<SetTask>(
        reinterpret_cast<void*>(GetProcAddress(avrt, "AvSetMmThreadCharacteristicsW")));
    DWORD taskIndex = 0;
    // The library stays loaded: the task lasts as long as the thread.
    return setTask != nullptr && setTask(L"Audio", &taskIndex) != nullptr;
}
