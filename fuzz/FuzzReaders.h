#pragma once
// The two shapes of fuzz target: a save record read from the data folder, and a content file read through the
// resources. Each feeds one input and turns a broken promise of the reader into a crash libFuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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

// Saved records that already passed the read-back check. Kept in storage reserved once, so that remembering one
// allocates nothing: libFuzzer runs an input again under the leak checker when it ends with more allocations than
// frees. Forgets everything when full; a forgotten record is only checked again.
class VerifiedRecords {
public:
    VerifiedRecords() : _slots(SLOTS) { _texts.reserve(TEXT_BYTES); }

    bool Contains(std::string_view saved) const {
        for (std::size_t i = Start(saved);; i = (i + 1) % SLOTS) {
            const Slot& slot = _slots[i];
            if (slot.length == 0) return false;
            if (std::string_view(_texts).substr(slot.offset, slot.length) == saved) return true;
        }
    }

    void Add(std::string_view saved) {
        if (saved.empty() || saved.size() > TEXT_BYTES) return;
        if (_used * 2 >= SLOTS || _texts.size() + saved.size() > TEXT_BYTES) {
            _slots.assign(SLOTS, Slot{});
            _texts.clear();
            _used = 0;
        }
        std::size_t i = Start(saved);
        while (_slots[i].length != 0) i = (i + 1) % SLOTS;
        _slots[i] = Slot{_texts.size(), saved.size()};
        _texts.append(saved);
        ++_used;
    }

private:
    static constexpr std::size_t SLOTS = 8192;
    static constexpr std::size_t TEXT_BYTES = 4 << 20;

    // Where a record's text lies in _texts; a length of 0 marks a free slot.
    struct Slot {
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    static std::size_t Start(std::string_view saved) { return std::hash<std::string_view>{}(saved) % SLOTS; }

    std::vector<Slot> _slots;
    std::string _texts;
    std::size_t _used = 0;
};

// The input as the stored entry "<file>" of a record; then the record the game made of it must save, read back
// unchanged and save the same bytes again: a record the game wrote itself is never set aside on the next start.
// Record has Instance(), ResetInstanceForTests() and Save(); fileName is its file in the data folder (the same at
// every call for a Record). Each input leaves the data folder empty, as it found it.
template <typename Record>
int FuzzSaveRecord(std::string_view fileName, const std::uint8_t* data, std::size_t size) {
    FuzzScratch& scratch = FuzzScratch::Instance();
    static const std::filesystem::path file = scratch.dataDir() / fileName;
    static VerifiedRecords verified;
    scratch.WriteData(file, std::string_view(reinterpret_cast<const char*>(data), size));

    Record::ResetInstanceForTests();
    (void)Record::Instance().Save();
    Record::ResetInstanceForTests();
    const std::string saved = scratch.ReadData(file);
    scratch.ClearData();
    if (saved.empty()) Broken("the record was not saved");
    // What follows depends on nothing but the saved bytes (in an empty folder, with the record reset), so bytes
    // that passed once pass again: most inputs are unreadable, and all of those save the same fresh record.
    if (verified.Contains(saved)) return 0;

    scratch.WriteData(file, saved);
    (void)Record::Instance().Save();
    Record::ResetInstanceForTests();
    const bool setAside = scratch.AnySetAside();
    const bool changed = scratch.ReadData(file) != saved;
    scratch.ClearData();
    if (setAside) Broken("a record the game saved was set aside when read back");
    if (changed) Broken("a record the game saved changed when read back and saved again");
    verified.Add(saved);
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
