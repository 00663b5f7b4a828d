// The in-memory file system answers as the disk does, and the save layer works the same on it.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ErrorLogged.h"
#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/FileSystem.h"
#include "engine/save/MemoryFileSystem.h"
#include "engine/save/SaveStore.h"

namespace engine::save {
namespace {

namespace fs = std::filesystem;

// One operation on a file system under a root folder, answering its error and whatever it read or saw.
struct Step {
    // Names the step in the failure output.
    const char* what;
    // The returned error and the string are both compared between the two systems. A step that
    // reads nothing leaves the string alone.
    std::function<std::error_code(FileSystem&, const fs::path&, std::string&)> run;
};

// Turns an entry kind into text so it can be compared through the same string as file contents.
// Whatever is neither File nor Other counts as missing. Looking up an entry yields no error code,
// so an empty one is returned.
std::error_code Seen(std::string& out, FileSystem::Entry entry) {
    out = entry == FileSystem::Entry::File ? "file" : entry == FileSystem::Entry::Other ? "other" : "missing";
    return {};
}

// The steps form one sequence and each works on what the earlier ones left behind, so moving or
// inserting one can change the meaning of those after it. The list holds no expected answers: the
// disk supplies them when the test runs.
const std::vector<Step>& Script() {
    using R = const fs::path&;
    using S = std::string&;
    // For example, f holds "one", then "uno", and is linked as g before "two" is renamed over it.
    // When g is later renamed to h and read, the answer shows whether memory treats the second
    // name of a replaced file as the disk does.
    static const std::vector<Step> steps = {
        {"make nested folders", [](FileSystem& f, R r, S) { return f.CreateFolders(r / "a/b"); }},
        {"make them again", [](FileSystem& f, R r, S) { return f.CreateFolders(r / "a/b/"); }},
        {"write a file", [](FileSystem& f, R r, S) { return f.WriteSynced(r / "a/b/f", "one"); }},
        {"read it", [](FileSystem& f, R r, S out) { return f.Read(r / "a/b/f", out); }},
        {"read it by a roundabout path", [](FileSystem& f, R r, S out) { return f.Read(r / "a/./b/../b/f", out); }},
        {"overwrite it", [](FileSystem& f, R r, S) { return f.WriteSynced(r / "a/b/f", "uno"); }},
        {"read a missing file", [](FileSystem& f, R r, S out) { return f.Read(r / "a/missing", out); }},
        {"write in a missing folder", [](FileSystem& f, R r, S) { return f.WriteSynced(r / "none/f", "x"); }},
        {"write under a file", [](FileSystem& f, R r, S) { return f.WriteSynced(r / "a/b/f/g", "x"); }},
        {"read under a file", [](FileSystem& f, R r, S out) { return f.Read(r / "a/b/f/g/h", out); }},
        {"write over a folder", [](FileSystem& f, R r, S) { return f.WriteSynced(r / "a/b", "x"); }},
        {"read a folder", [](FileSystem& f, R r, S out) { return f.Read(r / "a", out); }},
        {"link", [](FileSystem& f, R r, S) { return f.Link(r / "a/b/f", r / "a/b/g"); }},
        {"read the link", [](FileSystem& f, R r, S out) { return f.Read(r / "a/b/g", out); }},
        {"link onto a taken name", [](FileSystem& f, R r, S) { return f.Link(r / "a/b/f", r / "a/b/g"); }},
        {"link onto a folder", [](FileSystem& f, R r, S) { return f.Link(r / "a/b/f", r / "a"); }},
        {"link a missing file", [](FileSystem& f, R r, S) { return f.Link(r / "a/missing", r / "a/x"); }},
        {"link a folder", [](FileSystem& f, R r, S) { return f.Link(r / "a", r / "a/y"); }},
        {"link into a missing folder", [](FileSystem& f, R r, S) { return f.Link(r / "a/b/f", r / "none/g"); }},
        {"write a temp", [](FileSystem& f, R r, S) { return f.WriteSynced(r / "a/b/t", "two"); }},
        {"rename it over the file", [](FileSystem& f, R r, S) { return f.Rename(r / "a/b/t", r / "a/b/f"); }},
        {"read the file", [](FileSystem& f, R r, S out) { return f.Read(r / "a/b/f", out); }},
        {"the temp is gone", [](FileSystem& f, R r, S out) { return Seen(out, f.EntryAt(r / "a/b/t")); }},
        {"rename a missing file", [](FileSystem& f, R r, S) { return f.Rename(r / "a/b/t", r / "a/b/u"); }},
        {"rename onto a folder", [](FileSystem& f, R r, S) { return f.Rename(r / "a/b/f", r / "a"); }},
        {"rename into a missing folder", [](FileSystem& f, R r, S) { return f.Rename(r / "a/b/f", r / "none/f"); }},
        {"rename onto itself", [](FileSystem& f, R r, S) { return f.Rename(r / "a/b/f", r / "a/b/f"); }},
        {"rename to a new name", [](FileSystem& f, R r, S) { return f.Rename(r / "a/b/g", r / "a/h"); }},
        {"read the new name", [](FileSystem& f, R r, S out) { return f.Read(r / "a/h", out); }},
        {"remove", [](FileSystem& f, R r, S) { return f.Remove(r / "a/h"); }},
        {"remove again", [](FileSystem& f, R r, S) { return f.Remove(r / "a/h"); }},
        {"remove a folder", [](FileSystem& f, R r, S) { return f.Remove(r / "a/b"); }},
        {"remove under a file", [](FileSystem& f, R r, S) { return f.Remove(r / "a/b/f/x"); }},
        {"sync a folder", [](FileSystem& f, R r, S) { return f.SyncFolder(r / "a/b"); }},
        {"sync a missing folder", [](FileSystem& f, R r, S) { return f.SyncFolder(r / "none"); }},
        {"sync a file as a folder", [](FileSystem& f, R r, S) { return f.SyncFolder(r / "a/b/f"); }},
        {"make a folder under a file", [](FileSystem& f, R r, S) { return f.CreateFolders(r / "a/b/f/sub"); }},
        {"make a folder where a file is", [](FileSystem& f, R r, S) { return f.CreateFolders(r / "a/b/f"); }},
        {"see a folder", [](FileSystem& f, R r, S out) { return Seen(out, f.EntryAt(r / "a/")); }},
        {"see a file", [](FileSystem& f, R r, S out) { return Seen(out, f.EntryAt(r / "a/b/f")); }},
        {"see nothing", [](FileSystem& f, R r, S out) { return Seen(out, f.EntryAt(r / "q")); }},
        {"see under a file", [](FileSystem& f, R r, S out) { return Seen(out, f.EntryAt(r / "a/b/f/x")); }},
    };
    return steps;
}

TEST(FileSystemTest, MemoryAnswersEveryStepAsTheDiskDoes) {
    test::TempFolder disk;
    MemoryFileSystem memory;
    // Memory uses the very path of the disk folder, so both systems are asked the same questions.
    // The two never meet, as each keeps its own entries.
    const fs::path memoryRoot = disk.path();
    // An error_code converts to true when it holds an error, so ASSERT_FALSE here means that the
    // call succeeded.
    ASSERT_FALSE(memory.CreateFolders(memoryRoot));
    for (const Step& step : Script()) {
        SCOPED_TRACE(step.what);
        // Both start from the same marker text, which tells a string left alone from one that was
        // emptied. If a failed read cleared the string in one system only, the comparison would
        // show it.
        std::string onDisk = "(untouched)";
        std::string inMemory = "(untouched)";
        const std::error_code diskError = step.run(FileSystem::Disk(), disk.path(), onDisk);
        const std::error_code memoryError = step.run(memory, memoryRoot, inMemory);
        // Error codes are equal only when both number and category match, so memory has to answer
        // with the same kind of code as the disk, not just a similar message.
        EXPECT_EQ(memoryError, diskError) << memoryError.message() << " instead of " << diskError.message();
        EXPECT_EQ(inMemory, onDisk);
    }
}

// Puts a memory file system in use for one test.
class InMemory : public ::testing::Test {
protected:
    // The choice of file system is shared by the whole process. The member is already built when
    // this body runs, and the destructor body switches back before the member is destroyed, so the
    // shared pointer does not outlive its target.
    InMemory() { FileSystem::Use(&_memory); }
    ~InMemory() override { FileSystem::Use(nullptr); }

    MemoryFileSystem _memory;
};

TEST_F(InMemory, AtomicWritesLeaveOnlyTheFileAndFailuresLeaveTheOldOne) {
    LogCapture log;
    // Also creates /data, which the writes below need as their parent.
    ASSERT_FALSE(_memory.CreateFolders("/data/folder"));
    EXPECT_TRUE(AtomicFile::Write("/data/record", "old"));
    // Files lists files but not folders, so this shows that no temporary file stayed behind.
    EXPECT_EQ(_memory.Files(), std::vector<fs::path>{"/data/record"});

    // A folder where the temporary file goes fails the first step; one where the file goes fails the rename.
    ASSERT_FALSE(_memory.CreateFolders("/data/record.tmp"));
    EXPECT_FALSE(AtomicFile::Write("/data/record", "new"));
    EXPECT_TRUE(test::ErrorLogged(log, {"Cannot write /data/record.tmp", "Is a directory"}));
    // The temporary file beside the folder can be written here, so the failure comes one step
    // later, when it is to be renamed over the folder.
    EXPECT_FALSE(AtomicFile::Write("/data/folder", "new"));
    EXPECT_TRUE(test::ErrorLogged(log, {"Cannot replace /data/folder", "Is a directory"}));
    // The parent folder does not exist and Write does not create it, so the first step fails.
    EXPECT_FALSE(AtomicFile::Write("/none/record", "new"));
    EXPECT_TRUE(test::ErrorLogged(log, {"Cannot write /none/record.tmp", "No such file or directory"}));

    EXPECT_EQ(AtomicFile::Read("/data/record"), "old");
    // The failed replacement of /data/folder had already written its temporary file; its absence
    // here shows that it was removed again.
    EXPECT_EQ(_memory.Files(), std::vector<fs::path>{"/data/record"});
}

TEST_F(InMemory, TheStoreKeepsUnreadableEntriesAsideWithoutTouchingTheDisk) {
    LogCapture log;
    test::TempFolder disk;
    const fs::path folder = disk.path() / "saves";
    const SaveStore store(folder);
    // The memory system is still empty, so a successful Save means that the store creates its
    // folder and the parents itself.
    ASSERT_TRUE(store.Save("Record", nlohmann::json{{"n", 1}}));
    EXPECT_EQ(store.Load("Record"), (nlohmann::json{{"n", 1}}));

    // Takes the first name for a file set aside, so the store has to find the next free number and
    // leave this one as it is.
    ASSERT_FALSE(_memory.WriteSynced(folder / "Record.json.corrupt-1", "earlier"));
    ASSERT_FALSE(_memory.WriteSynced(store.FileOf("Record"), "{broken"));
    // Exists looks only for the entry and does not judge its content, so the broken text still
    // counts.
    EXPECT_TRUE(store.Exists("Record"));
    // Loading is what finds the text unreadable. It gives no value and moves the file to a free
    // name, here the one ending in 2, so the entry no longer exists while its text is preserved.
    EXPECT_EQ(store.Load("Record"), std::nullopt);
    EXPECT_FALSE(store.Exists("Record"));
    EXPECT_EQ(AtomicFile::Read(folder / "Record.json.corrupt-1"), "earlier");
    EXPECT_EQ(AtomicFile::Read(folder / "Record.json.corrupt-2"), "{broken");
    // The entry name is free again after the move, so saving works as for a new record. Delete
    // answers true when there was something to remove and false the second time.
    EXPECT_TRUE(store.Save("Record", nlohmann::json{{"n", 2}}));
    EXPECT_TRUE(store.Delete("Record"));
    EXPECT_FALSE(store.Delete("Record"));

    // This asks the real disk, not the memory system, and shows that nothing so far was written
    // there.
    EXPECT_FALSE(fs::exists(folder));
    FileSystem::Use(nullptr);
    EXPECT_EQ(&FileSystem::Current(), &FileSystem::Disk());
    // The same store object now writes to the disk, so it looks up the file system in use for each
    // operation and does not hold on to the one present at its construction.
    EXPECT_TRUE(store.Save("Record", nlohmann::json{{"n", 3}}));
    EXPECT_TRUE(fs::exists(folder / "Record.json"));
}

}  // namespace
}  // namespace engine::save
