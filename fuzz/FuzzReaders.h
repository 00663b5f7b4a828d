#pragma once
// The two shapes of fuzz target: a save record read from the data folder, and a content file read through the
// resources. Each feeds one input and turns a broken promise of the reader into a crash libFuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "fuzz/FuzzScratch.h"

namespace clackway::fuzz {

// Stops the run with the broken promise named (libFuzzer keeps the input as a crash).
[[noreturn]] inline void Broken(std::string_view what) {
    std::fprintf(stderr, "fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

// The file's bytes, or empty when it is missing.
inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The input as the stored entry "<file>" of a record; then the record the game made of it must save, read back
// unchanged and save the same bytes again: a record the game wrote itself is never set aside on the next start.
// Record has Instance(), ResetInstanceForTests() and Save(); fileName is its file in the data folder (the same at
// every call for a Record).
template <typename Record>
int FuzzSaveRecord(std::string_view fileName, const std::uint8_t* data, std::size_t size) {
    FuzzScratch& scratch = FuzzScratch::Instance();
    static const std::filesystem::path file = scratch.dataDir() / fileName;
    scratch.ClearData();
    scratch.WriteData(file, std::string_view(reinterpret_cast<const char*>(data), size));

    Record::ResetInstanceForTests();
    (void)Record::Instance().Save();
    const std::string saved = scratch.ReadData(file);
    if (saved.empty()) Broken("the record was not saved");
    scratch.ClearData();
    scratch.WriteData(file, saved);

    Record::ResetInstanceForTests();
    (void)Record::Instance().Save();
    if (scratch.AnySetAside()) Broken("a record the game saved was set aside when read back");
    if (scratch.ReadData(file) != saved) Broken("a record the game saved changed when read back and saved again");
    Record::ResetInstanceForTests();
    return 0;
}

// The input as the content file of a resource path, read by load(resources) over freshly cleared caches. Loaders
// answer or throw ContentError naming the file; any other exception escapes and is reported as a crash.
template <typename Load>
int FuzzContentFile(std::string_view path, const std::uint8_t* data, std::size_t size, Load&& load) {
    FuzzScratch::Instance();
    engine::resources::Resources& resources = engine::resources::Resources::Instance();
    FuzzScratch::Write(resources.Resolve(path), data, size);
    resources.ClearCache();
    try {
        load(resources);
    } catch (const engine::resources::ContentError& error) {
        if (error.file().empty()) Broken(std::string("a content error names no file: ") + error.what());
    }
    resources.ClearCache();
    return 0;
}

}  // namespace clackway::fuzz
