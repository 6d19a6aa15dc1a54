// Windows' side of the process interface: the lookup on PATH, for the
// capture's refusal of a video to say what is missing.
#include <windows.h>

#include <string>

#include "platform/process.h"
#include "platform/wide_text.h"

// Only PATH's folders, unlike SearchPathW, which also looks in the program's
// and the current folder.
bool programOnPath(const std::string& program) {
    const std::wstring file = wideFromUtf8(program).value_or(L"") + L".exe";
    const DWORD length = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (length == 0) {
        return false;
    }
    std::wstring list(length, L'\0');
    list.resize(GetEnvironmentVariableW(L"PATH", list.data(), length));
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(L';', start);
        if (end == std::wstring::npos) {
            end = list.size();
        }
        std::wstring folder = list.substr(start, end - start);
        start = end + 1;
        // Entries may be quoted when they hold a ';'.
        if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"') {
            folder = folder.substr(1, folder.size() - 2);
        }
        if (folder.empty()) {
            continue;
        }
        if (folder.back() != L'\\' && folder.back() != L'/') {
            folder.push_back(L'\\');
        }
        const DWORD attributes = GetFileAttributesW((folder + file).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return true;
        }
    }
    return false;
}
