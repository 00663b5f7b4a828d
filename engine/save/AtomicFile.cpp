#include "engine/save/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::save {
namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& file, std::string_view contents) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Cannot write {}: {}", temp.string(), ErrnoText());
        return false;
    }
    const bool written = WriteAll(fd, contents) && ::fsync(fd) == 0;
    const std::string writeError = written ? std::string() : ErrnoText();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        Log::Error("Cannot write {}: {}", temp.string(), written ? ErrnoText() : writeError);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        Log::Error("Cannot replace {}: {}", file.string(), ErrnoText());
        ::unlink(temp.c_str());
        return false;
    }
    // Without this the rename itself may be lost on power failure, bringing the old record back.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (!SyncFolder(folder)) {
        Log::Error("Cannot sync folder {}: {}", folder.string(), ErrnoText());
        return false;
    }
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) Log::Error("Cannot read {}: {}", file.string(), ErrnoText());
        return std::nullopt;
    }
    std::string contents;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error("Cannot read {}: {}", file.string(), ErrnoText());
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return contents;
}

std::optional<std::filesystem::path> AtomicFile::SetAside(const std::filesystem::path& file) {
    for (int n = 1; n < 100000; ++n) {
        std::filesystem::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        std::error_code error;
        if (std::filesystem::exists(aside, error) || error) continue;
        // link + unlink rather than rename, so that an aside file that appeared meanwhile is never
        // overwritten; folders without hard links fall back to rename.
        if (::link(file.c_str(), aside.c_str()) == 0) {
            ::unlink(file.c_str());
        } else if (errno == EEXIST) {
            continue;
        } else if (::rename(file.c_str(), aside.c_str()) != 0) {
            Log::Error("Cannot keep {} aside: {}", file.string(), ErrnoText());
            return std::nullopt;
        }
        SyncFolder(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
        return aside;
    }
    Log::Error("Cannot keep {} aside: too many kept files", file.string());
    return std::nullopt;
}

}  // namespace engine::save
