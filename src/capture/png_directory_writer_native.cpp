#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "base/scene_time.h"
#include "capture/frame_list.h"
#include "capture/frame_writer.h"
#include "media/png_file.h"
#include "platform/file_opening.h"
#include "platform/output_files.h"

namespace fs = std::filesystem;

namespace {

// Our own frame names (see frameFileName): six digits, a time within the
// demo, and ".png". Any other name is a user's file and never touched.
bool isFrameFileName(const std::string& name) {
    constexpr size_t digits = 6;
    if (name.size() != digits + 4 || !name.ends_with(".png") ||
        !std::all_of(name.begin(), name.begin() + digits,
                     [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    return std::stoul(name.substr(0, digits)) <= demoEndTime;
}

// The directories that making `directory` would create, deepest first.
std::vector<fs::path> missingDirectories(const fs::path& directory) {
    std::vector<fs::path> missing;
    std::error_code ignored;
    for (fs::path at = directory.lexically_normal(); !at.empty() && at != at.parent_path();
         at = at.parent_path()) {
        if (at.filename().empty()) {
            continue;  // the trailing separator's empty name
        }
        if (fs::exists(fs::symlink_status(at, ignored))) {
            break;
        }
        missing.push_back(at);
    }
    return missing;
}

// The frame files in directory. False with error when it cannot be listed:
// an unreadable directory is not an empty one.
bool listFrames(const std::string& directory, std::set<std::string>& frames, std::string& error) {
    std::error_code code;
    fs::directory_iterator entry(pathFromUtf8(directory), code);
    for (; !code && entry != fs::directory_iterator(); entry.increment(code)) {
        const std::string name = utf8FromPath(entry->path().filename());
        if (isFrameFileName(name)) {
            frames.insert(name);
        }
    }
    if (code) {
        error = "cannot list " + directory + ": " + code.message();
        return false;
    }
    return true;
}

// Writes the frames into a temporary directory inside the target and moves
// them into the target at the end, so an earlier capture's frames are only
// touched once this one is done. The target is locked for the whole run.
class PngDirectoryWriter : public FrameWriter {
public:
    // The directory is UTF-8 text; every file-system call gets it as a path
    // made from UTF-8, which on Windows is not what a plain string gives.
    PngDirectoryWriter(const CaptureOptions& options)
        : directory(options.output),
          directoryPath(pathFromUtf8(options.output)),
          width(options.width),
          height(options.height),
          force(options.force),
          fps(options.fps),
          listed(options.shots.empty()) {}

    ~PngDirectoryWriter() override { discard(); }

    bool open(std::string& error) override {
        std::error_code code;
        const fs::file_status link = fs::symlink_status(directoryPath, code);
        if (fs::is_symlink(link) && !fs::exists(fs::status(directoryPath, code))) {
            error = "cannot create the capture directory " + directory +
                    ": it is a symbolic link to " +
                    utf8FromPath(fs::read_symlink(directoryPath, code)) + ", which does not exist";
            return false;
        }
        made = missingDirectories(directoryPath);
        fs::create_directories(directoryPath, code);
        if (code || !fs::is_directory(directoryPath)) {
            error = "cannot create the capture directory " + directory +
                    (code ? ": " + code.message() : "");
            removeMadeDirectories();
            return false;
        }
        if (!lock.take(directory, error) || !listFrames(directory, earlier, error)) {
            lock.release();
            removeMadeDirectories();
            return false;
        }
        // Frames of an earlier capture would mix with the new ones, and its
        // list would name frames that are gone.
        const bool earlierList =
            fs::exists(fs::symlink_status(directoryPath / frameListName, code));
        if ((!earlier.empty() || earlierList) && !force) {
            error = directory + " already holds " +
                    (earlier.empty() ? std::string(frameListName)
                                     : std::to_string(earlier.size()) + " frame(s)") +
                    " of an earlier capture; add --force to replace " +
                    (earlier.empty() ? "it" : "them");
            return false;
        }
        staging = createTemporaryDirectory(directory, "frames", error);
        if (staging.empty()) {
            lock.release();
            removeMadeDirectories();
            return false;
        }
        return true;
    }

    bool write(SceneTime time, const std::vector<uint8_t>& rgb, std::string& error) override {
        // The frame drawn after the end, which lets a video cover the end
        // whole, shows nothing of the demo: no picture is made of it.
        if (time > demoEndTime) {
            return true;
        }
        const std::string name = frameFileName(time);
        if (!writePng(staging + "/" + name, width, height, rgb, error)) {
            // Named as the frame will be known, not by the temporary directory.
            const size_t at = error.find(staging);
            if (at != std::string::npos) {
                error.replace(at, staging.size(), directory);
            }
            problem = error;
            return false;
        }
        written.push_back(name);
        return true;
    }

    // A finished or interrupted run puts its frames in place, with --force
    // replacing the earlier ones. A failed one (a write error, no frame at
    // all) removes everything it made, frames and directories, and leaves an
    // earlier capture as it was.
    bool finish(std::string& error) override {
        const std::string cause = problem.empty() ? "" : problem + "; ";
        if (written.empty() || !problem.empty()) {
            discard();
            lock.release();
            const bool madeHere = !made.empty();
            removeMadeDirectories();
            error =
                cause + (written.empty() ? "no frame was written; " : "") +
                (madeHere ? "no " + directory + " was made" : directory + " was left as it was");
            return false;
        }
        if (!moveFramesInPlace(error)) {
            return false;
        }
        const std::set<std::string> ours(written.begin(), written.end());
        std::error_code ignored;
        for (const std::string& name : earlier) {
            if (!ours.contains(name)) {
                fs::remove(directoryPath / name, ignored);
            }
        }
        const bool listPlaced = placeList(error);
        fs::remove_all(pathFromUtf8(staging), ignored);
        staging.clear();
        lock.release();
        return listPlaced;
    }

private:
    // A run of frames gets its list, written beside them in one step once
    // they are all in place; shots are stills and get none, and the list of
    // an earlier run they replace goes with its frames.
    bool placeList(std::string& error) {
        const std::string target = directory + "/" + frameListName;
        if (!listed) {
            std::error_code ignored;
            fs::remove(pathFromUtf8(target), ignored);
            return true;
        }
        const std::string staged = staging + "/" + frameListName;
        const std::string text = frameListText(written, fps);
        std::FILE* file = openFileForWriting(staged);
        const bool wrote =
            file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
        if (file == nullptr || std::fclose(file) != 0 || !wrote) {
            error = "cannot write " + target + ": " + std::strerror(errno);
            return false;
        }
        const Placed placed = putInPlace(staged, target, force, error);
        if (placed == Placed::NameTaken) {
            error = target + " appeared while this capture ran; it was left alone";
        }
        return placed == Placed::Done;
    }

    bool moveFramesInPlace(std::string& error) {
        for (const std::string& name : written) {
            const Placed placed =
                putInPlace(staging + "/" + name, directory + "/" + name, force, error);
            if (placed != Placed::Done) {
                if (placed == Placed::NameTaken) {
                    error = directory + "/" + name + " appeared while this capture ran";
                }
                error += "; the frames not yet moved stay in " + staging;
                staging.clear();
                return false;
            }
        }
        return true;
    }

    // Removes the directories this run created, deepest first, each only
    // while it is empty: whatever someone else put there meanwhile stays.
    void removeMadeDirectories() {
        std::error_code ignored;
        for (const fs::path& path : made) {
            fs::remove(path, ignored);
        }
        made.clear();
    }

    void discard() {
        if (!staging.empty()) {
            std::error_code ignored;
            fs::remove_all(pathFromUtf8(staging), ignored);
            staging.clear();
        }
    }

    std::string directory;
    fs::path directoryPath;
    int width;
    int height;
    bool force;
    int fps;
    bool listed;                 // a run of frames, not shots: written with its list
    std::vector<fs::path> made;  // the directories this run created, deepest first
    DirectoryLock lock;
    std::set<std::string> earlier;
    std::string staging;  // the temporary directory the frames go to first
    std::vector<std::string> written;
    std::string problem;  // the failed write, for the final message
};

}  // namespace

std::unique_ptr<FrameWriter> makePngDirectoryWriter(const CaptureOptions& options) {
    return std::make_unique<PngDirectoryWriter>(options);
}
