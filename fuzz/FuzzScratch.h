#pragma once
// What every fuzz target shares: a scratch copy of the content folder and an empty data folder, made once per
// process, with the process-wide resources and data folder pointed at them and the log kept off the console.
// The content lives under $CLACKWAY_FUZZ_SCRATCH (scripts/fuzz sets it and removes it afterwards), else in a
// memory-backed folder when there is one. The data folder and everything the save layer writes stay in memory:
// syncing real files was most of a save target's time, and its checks hold the same on either.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/save/MemoryFileSystem.h"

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
    void ClearData();
    // Replaces a file of the data folder with the bytes given.
    void WriteData(const std::filesystem::path& file, std::string_view contents);
    // A file of the data folder, or empty when it is missing.
    std::string ReadData(const std::filesystem::path& file);
    // True when the save layer kept some file aside.
    bool AnySetAside() const;

    FuzzScratch(const FuzzScratch&) = delete;
    FuzzScratch& operator=(const FuzzScratch&) = delete;
    ~FuzzScratch();

private:
    FuzzScratch();

    engine::save::MemoryFileSystem _dataFiles;

    std::filesystem::path _root;
    std::filesystem::path _contentDir;
    std::filesystem::path _dataDir;
};

}  // namespace clackway::fuzz
