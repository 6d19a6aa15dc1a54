#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/output_files.h"

namespace {

std::string temporaryPattern(const std::string& directory, const std::string& stem) {
    return (directory.empty() ? std::string(".") : directory) + "/.velmorra-" + stem + "-XXXXXX";
}

std::string failure(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

std::string createTemporaryFile(const std::string& directory, const std::string& stem,
                                const std::string& suffix, std::string& error) {
    std::string pattern = temporaryPattern(directory, stem) + suffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int file = mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (file < 0) {
        error = failure("cannot create a temporary file in", directory.empty() ? "." : directory);
        return "";
    }
    // mkstemp makes the file private; the output gets the mode any new file
    // would get.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(file, 0666 & ~mask);
    close(file);
    return name.data();
}

std::string createTemporaryDirectory(const std::string& directory, const std::string& stem,
                                     std::string& error) {
    std::string pattern = temporaryPattern(directory, stem);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        error =
            failure("cannot create a temporary directory in", directory.empty() ? "." : directory);
        return "";
    }
    return name.data();
}

Placed putInPlace(const std::string& from, const std::string& to, bool replace,
                  std::string& error) {
    if (replace) {
        if (rename(from.c_str(), to.c_str()) == 0) {
            return Placed::Done;
        }
        error = failure("cannot replace", to);
        return Placed::Failed;
    }
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return Placed::Done;
    }
    // A file system without RENAME_NOREPLACE: link() refuses an existing
    // name just the same, and the temporary name is then dropped.
    if (errno == EINVAL || errno == ENOSYS) {
        if (link(from.c_str(), to.c_str()) == 0) {
            unlink(from.c_str());
            return Placed::Done;
        }
    }
    if (errno == EEXIST) {
        return Placed::NameTaken;
    }
    error = failure("cannot write", to);
    return Placed::Failed;
}

namespace {

// What a lock file of this program holds: a file of that name with anything
// else in it is a user's, and is never taken over or removed.
constexpr char lockMark[] = "velmorra capture lock\n";
constexpr ssize_t lockMarkLength = sizeof lockMark - 1;

bool holdsLockMark(int file) {
    char content[sizeof lockMark] = {};
    return pread(file, content, sizeof content, 0) == lockMarkLength &&
           std::memcmp(content, lockMark, lockMarkLength) == 0;
}

bool sameFile(int file, const std::string& name) {
    struct stat opened {};
    struct stat named {};
    return fstat(file, &opened) == 0 && lstat(name.c_str(), &named) == 0 &&
           opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
}

// Makes a new lock file at name, already marked and locked: written under a
// temporary name and linked to name in one step, so that no other run ever
// sees it empty or unlocked, and an existing name (a symbolic link too) is
// never followed or replaced. -1 with errno set (EEXIST: name exists).
int createLockFile(const std::string& directory, const std::string& name) {
    std::string pattern = directory + "/.velmorra-lock-XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    int file = mkostemp(temporary.data(), O_CLOEXEC);
    if (file < 0) {
        return -1;
    }
    const bool marked = write(file, lockMark, lockMarkLength) == lockMarkLength &&
                        flock(file, LOCK_EX | LOCK_NB) == 0;
    const int linked = marked ? link(temporary.data(), name.c_str()) : -1;
    const int linkError = errno;
    unlink(temporary.data());
    if (linked == 0) {
        return file;
    }
    close(file);
    if (!marked || (linkError != EPERM && linkError != EOPNOTSUPP && linkError != EMLINK)) {
        errno = marked ? linkError : EIO;
        return -1;
    }
    // A file system without hard links: created in place, a moment unmarked.
    file = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file >= 0 && (flock(file, LOCK_EX | LOCK_NB) != 0 ||
                      write(file, lockMark, lockMarkLength) != lockMarkLength)) {
        unlink(name.c_str());
        close(file);
        errno = EIO;
        return -1;
    }
    return file;
}

}  // namespace

bool DirectoryLock::take(const std::string& directory, std::string& error) {
    release();
    const std::string name = directory + "/.velmorra.lock";
    // A lock file that is at the name but no longer ours to lock (its holder
    // removed it while letting go) is worthless: then try again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        int file = createLockFile(directory, name);
        if (file >= 0) {
            descriptor = file;
            path = name;
            return true;
        }
        if (errno != EEXIST) {
            error = failure("cannot lock", directory);
            return false;
        }
        file = open(name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (file < 0 && errno == ENOENT) {
            continue;
        }
        struct stat status {};
        if (file < 0 || fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
            const bool foreign = file >= 0 || errno == ELOOP;
            error = foreign ? name + " is not a lock of this program; it was left alone"
                            : failure("cannot lock", directory);
            if (file >= 0) {
                close(file);
            }
            return false;
        }
        if (flock(file, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            error = held ? directory + " is in use by another capture, which holds " + name
                         : failure("cannot lock", directory);
            close(file);
            return false;
        }
        if (!holdsLockMark(file)) {
            close(file);
            error = name + " is not a lock of this program; it was left alone";
            return false;
        }
        // Left by a run that was killed before it let go: ours now.
        if (sameFile(file, name)) {
            descriptor = file;
            path = name;
            return true;
        }
        close(file);
    }
    error = "cannot lock " + directory + ": its lock file keeps changing";
    return false;
}

void DirectoryLock::release() {
    if (descriptor >= 0) {
        if (sameFile(descriptor, path)) {
            unlink(path.c_str());
        }
        close(descriptor);
        descriptor = -1;
    }
}
