#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/library_lines.h"

// glibc lets a program replace its stderr stream, and libraries print
// through that same variable: a cookie stream in its place sees every line
// they print, while the descriptor underneath stays the terminal.
namespace {

struct TaggedLines {
    int fd = STDERR_FILENO;
    std::string tag;
    long shown = 0;
    long seen = 0;
    std::string held;  // a line that opened with '[' until its end is known
    bool atLineStart = true;
};

TaggedLines* lines = nullptr;

void writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t done = write(fd, data, size);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            return;  // stderr is gone; nothing else can be told
        }
        data += done;
        size -= static_cast<size_t>(done);
    }
}

bool isTagged(const std::string& line, const std::string& tag) {
    const size_t close = line.find(']');
    const size_t found = line.find(tag);
    return close != std::string::npos && found != std::string::npos && found < close;
}

// Called with the stream's lock held, so one writer at a time.
ssize_t writeLines(void* cookie, const char* data, size_t size) {
    auto& state = *static_cast<TaggedLines*>(cookie);
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (state.atLineStart) {
            state.atLineStart = false;
            if (c == '[') {
                state.held.assign(1, c);
                continue;
            }
        }
        if (!state.held.empty()) {
            state.held += c;
            if (c == '\n') {
                if (!isTagged(state.held, state.tag) || ++state.seen <= state.shown) {
                    out += state.held;
                }
                state.held.clear();
                state.atLineStart = true;
            } else if (state.held.size() > 4096) {
                out += state.held;  // no tag is that long: an ordinary long line
                state.held.clear();
            }
            continue;
        }
        out += c;
        state.atLineStart = c == '\n';
    }
    writeAll(state.fd, out.data(), out.size());
    return static_cast<ssize_t>(size);
}

void reportHeldBack() {
    std::fflush(stderr);
    if (lines == nullptr || lines->seen <= lines->shown) {
        return;
    }
    char line[128];
    const int length =
        std::snprintf(line, sizeof line, "velmorra: %ld more warning(s) like these\n",
                      lines->seen - lines->shown);
    writeAll(lines->fd, line, static_cast<size_t>(length));
}

}  // namespace

void capTaggedLibraryLines(const char* tag, int shown) {
    if (lines != nullptr) {
        return;
    }
    std::fflush(stderr);
    auto* state = new TaggedLines;
    state->fd = fileno(stderr);
    state->tag = tag;
    state->shown = shown;
    FILE* stream =
        fopencookie(state, "w", cookie_io_functions_t{nullptr, writeLines, nullptr, nullptr});
    if (stream == nullptr) {
        delete state;
        return;  // the lines keep coming uncapped, as before
    }
    // Unbuffered as stderr is: a message shows when it is printed.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    lines = state;
    stderr = stream;
    std::atexit(reportHeldBack);
}
