/*
 * Carries out the file operations with POSIX calls and holds the pointer that selects the file
 * system in use. Each failed call is turned into an error_code from errno, which callers can
 * compare with std::errc values. The selecting pointer starts at the disk object and has no lock,
 * so Use must not run while another thread calls Current.
 */
#include "engine/save/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine::save {
namespace {

// Must be called straight after the failing call, since a later one, close included, may overwrite
// errno.
std::error_code LastError() {
    return {errno, std::generic_category()};
}

// write may accept only part of the data, so the loop drops what was taken and goes on: if 4096 of
// 10000 bytes are taken, 5904 remain. A call interrupted by a signal is repeated.
std::error_code WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

class DiskFileSystem final : public FileSystem {
public:
    std::error_code WriteSynced(const std::filesystem::path& file, std::string_view contents) override {
        // O_TRUNC discards the old contents at once, so a failure after this point leaves the file
        // empty or partly written.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return LastError();
        std::error_code error = WriteAll(fd, contents);
        // The sync is skipped after a failed write so that the first error is the one reported.
        if (!error && ::fsync(fd) != 0) error = LastError();
        // A failed close can be the first report of a failed write, so it counts too.
        if (::close(fd) != 0 && !error) error = LastError();
        return error;
    }

    std::error_code Read(const std::filesystem::path& file, std::string& contents) override {
        contents.clear();
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return LastError();
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                // Saved before close can change errno; the partial contents are then cleared, so a
                // failed read hands back an empty string.
                const std::error_code error = LastError();
                ::close(fd);
                contents.clear();
                return error;
            }
            // Zero bytes means the end of the file; a short read does not, so reading goes on
            // until then.
            if (n == 0) break;
            contents.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return {};
    }

    std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : LastError();
    }

    std::error_code Link(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return ::link(from.c_str(), to.c_str()) == 0 ? std::error_code() : LastError();
    }

    std::error_code Remove(const std::filesystem::path& file) override {
        return ::unlink(file.c_str()) == 0 ? std::error_code() : LastError();
    }

    std::error_code SyncFolder(const std::filesystem::path& folder) override {
        // A folder is opened read-only just to get a descriptor for fsync; O_DIRECTORY makes the
        // open fail on anything else.
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return LastError();
        const std::error_code error = ::fsync(fd) == 0 ? std::error_code() : LastError();
        ::close(fd);
        return error;
    }

    std::error_code CreateFolders(const std::filesystem::path& folder) override {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        return error;
    }

    Entry EntryAt(const std::filesystem::path& path) override {
        struct stat status {};
        // stat follows symbolic links, so a link to a regular file counts as a file.
        if (::stat(path.c_str(), &status) == 0) return S_ISREG(status.st_mode) ? Entry::File : Entry::Other;
        // ENOTDIR means that part of the path is a file, so nothing can exist below it. Other
        // errors, such as denied access, do not prove absence and give Other.
        return errno == ENOENT || errno == ENOTDIR ? Entry::Missing : Entry::Other;
    }
};

// A function-local static is set up on first use, so Current works even during the start-up of
// other static objects.
FileSystem*& InUse() {
    static FileSystem* inUse = &FileSystem::Disk();
    return inUse;
}

}  // namespace

FileSystem& FileSystem::Disk() {
    static DiskFileSystem disk;
    return disk;
}

FileSystem& FileSystem::Current() {
    return *InUse();
}

void FileSystem::Use(FileSystem* fileSystem) {
    InUse() = fileSystem ? fileSystem : &Disk();
}

}  // namespace engine::save
