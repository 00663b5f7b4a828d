#pragma once
// What every fuzz target shares: a scratch copy of the content folder and an empty scratch data folder, made once
// per process, with the process-wide resources and data folder pointed at them and the log kept off the console.
// The scratch lives under $CLACKWAY_FUZZ_SCRATCH (scripts/fuzz sets it and removes it afterwards), else in a
// memory-backed folder when there is one, since the save store syncs every write to disk.
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace clackway::fuzz {

class FuzzScratch {
public:
    // The scratch of this process, made on the first call.
    static FuzzScratch& Instance();

    const std::filesystem::path& contentDir() const { return _contentDir; }
    const std::filesystem::path& dataDir() const { return _dataDir; }

    // Replaces the file's contents with the input's bytes.
    static void Write(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);
    // Empties the data folder (an earlier input's records and the files the store set aside).
    void ClearData() const;

private:
    FuzzScratch();

    std::filesystem::path _root;
    std::filesystem::path _contentDir;
    std::filesystem::path _dataDir;
};

}  // namespace clackway::fuzz
