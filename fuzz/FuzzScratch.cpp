#include "fuzz/FuzzScratch.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/save/DataFolder.h"

namespace clackway::fuzz {
namespace fs = std::filesystem;

namespace {

fs::path ScratchParent() {
    if (const char* fromEnv = std::getenv("CLACKWAY_FUZZ_SCRATCH"); fromEnv && *fromEnv) return fromEnv;
    std::error_code error;
    if (fs::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path();
}

}  // namespace

FuzzScratch::FuzzScratch() {
    _root = ScratchParent() / ("clackway-fuzz-" + std::to_string(::getpid()));
    _contentDir = _root / "content";
    // It exists only in memory, so it needs no unique name; a short path keeps the store's path work small.
    _dataDir = "/fuzz-data";
    fs::remove_all(_root);
    fs::create_directories(_root);
    // The repository's content, whatever CLACKWAY_CONTENT_DIR said, so that every run starts from the same files.
    fs::copy(CLACKWAY_CONTENT_DIR, _contentDir, fs::copy_options::recursive);

    engine::Log::SetConsoleEnabled(false);
    engine::resources::Resources::Instance().setContentDir(_contentDir);
    // Before the data folder is set, so that it is made in memory; nothing of it exists on disk.
    engine::save::FileSystem::Use(&_dataFiles);
    engine::save::DataFolder::Set(_dataDir);
}

FuzzScratch::~FuzzScratch() {
    engine::save::FileSystem::Use(nullptr);
}

FuzzScratch& FuzzScratch::Instance() {
    static FuzzScratch scratch;
    // A run that ends normally leaves nothing behind; a crashing one leaves it to scripts/fuzz.
    static const bool registered = [] {
        std::atexit([] {
            std::error_code error;
            fs::remove_all(Instance()._root, error);
        });
        return true;
    }();
    (void)registered;
    return scratch;
}

void FuzzScratch::Write(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write the fuzz input to " + file.string());
}

void FuzzScratch::ClearData() {
    _dataFiles.RemoveAllFiles();
}

void FuzzScratch::WriteData(const fs::path& file, std::string_view contents) {
    if (const std::error_code error = _dataFiles.WriteSynced(file, contents))
        throw std::runtime_error("cannot write the fuzz input to " + file.string() + ": " + error.message());
}

std::string FuzzScratch::ReadData(const fs::path& file) {
    std::string contents;
    (void)_dataFiles.Read(file, contents);
    return contents;
}

bool FuzzScratch::AnySetAside() const {
    for (const fs::path& file : _dataFiles.Files())
        if (file.filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

}  // namespace clackway::fuzz
