#include "platform/console_win.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr int stderrDescriptor = 2;

// A handle that was inherited closed, or never given, is no way out.
bool leadsSomewhere(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    SetLastError(NO_ERROR);
    return GetFileType(handle) != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR;
}

std::wstring programFolder() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length < path.size() ? length : 0);
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::wstring temporaryFolder() {
    wchar_t path[MAX_PATH + 1] = L"";
    const DWORD length = GetTempPathW(MAX_PATH + 1, path);
    return length > 0 && length <= MAX_PATH ? std::wstring(path, length) : std::wstring();
}

// The file becomes the C runtime's descriptor 2 and the process's standard
// error, in text mode, so that Notepad shows its lines. Windows' C runtime
// keeps stderr on descriptor 2 when the program started without one; Wine's
// marks it as having none, so it is given 2 as well.
bool sendStderrTo(const std::wstring& file) {
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_TEXT);
    if (descriptor < 0) {
        CloseHandle(handle);
        return false;
    }
    if (descriptor != stderrDescriptor) {
        _dup2(descriptor, stderrDescriptor);
        _close(descriptor);
    }
    if (_fileno(stderr) < 0) {
        stderr->_file = stderrDescriptor;
    }
    SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(stderrDescriptor)));
    return true;
}

void writeStderrToFile() {
    for (const std::wstring& folder : {programFolder(), temporaryFolder()}) {
        if (!folder.empty() && sendStderrTo(folder + L"velmorra-stats.txt")) {
            return;
        }
    }
}

}  // namespace

void attachParentConsole(bool keepStderr) {
    const bool output = leadsSomewhere(STD_OUTPUT_HANDLE);
    const bool error = leadsSomewhere(STD_ERROR_HANDLE);
    // Redirected (to a file, a pipe, or by Wine to its terminal): keep that.
    if (output && error) {
        return;
    }
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!error && keepStderr) {
            writeStderrToFile();
        }
        return;
    }
    if (!output && std::freopen("CONOUT$", "w", stdout) != nullptr) {
        SetStdHandle(STD_OUTPUT_HANDLE,
                     CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr));
    }
    if (!error && std::freopen("CONOUT$", "w", stderr) != nullptr) {
        std::setvbuf(stderr, nullptr, _IONBF, 0);
        SetStdHandle(STD_ERROR_HANDLE,
                     CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr));
    }
}
