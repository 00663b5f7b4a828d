// Kills a process in the middle of saving, many times over, and checks that every entry it was writing
// still loads as a whole record: the one before the interrupted save or the one it was writing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/save/SaveStore.h"

namespace engine::save {
namespace {

constexpr int KEYS = 4;
constexpr int TRIALS = 200;
constexpr int MAX_ACKS = 3 * KEYS;
// Must stay above CHILD_ITERATIONS so that trials use separate ranges: trial 3 writes 3,000,000 to
// 3,099,999 at most, and trial 4 starts at 4,000,000.
constexpr long GENERATIONS_PER_TRIAL = 1'000'000;
constexpr long CHILD_ITERATIONS = 100'000;

std::string KeyName(int key) {
    return "Record" + std::to_string(key);
}

// Records alternate between small and large so that a kill often lands inside a long write.
nlohmann::json RecordFor(int key, long generation) {
    // Length and letter follow from key and generation alone, so the check can rebuild the whole
    // record from the gen it loaded. Key 2 gets 18 bytes in even generations and 48,194 in odd
    // ones.
    const std::size_t length = generation % 2 == 0 ? 16 + key : 48'000 + 97 * key;
    return {{"key", KeyName(key)},
            {"gen", generation},
            {"payload", std::string(length, static_cast<char>('a' + generation % 26))}};
}

// Runs in the forked child and leaves only through _exit, which runs no destructors; a normal
// return would let the child's copy of TempFolder delete the folder under test.
[[noreturn]] void RunWriter(const std::filesystem::path& folder, int ackFd, long firstGeneration) {
    const SaveStore store(folder);
    for (long i = 0; i < CHILD_ITERATIONS; ++i) {
        for (int key = 0; key < KEYS; ++key) {
            if (!store.Save(KeyName(key), RecordFor(key, firstGeneration + i))) ::_exit(2);
            // The byte goes out only after Save has returned true, so a byte the parent reads
            // stands for a finished save.
            const char ack = 1;
            if (::write(ackFd, &ack, 1) != 1) ::_exit(3);
        }
    }
    ::_exit(0);
}

// With count 0 it returns true at once, so the kill may land before the first save.
bool ReadAcks(int fd, int count) {
    char buffer[MAX_ACKS];
    int got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, buffer, static_cast<std::size_t>(count - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<int>(n);
    }
    return true;
}

TEST(SaveStoreCrashTest, EveryEntrySurvivesAKillAsTheOldOrTheNewRecord) {
    test::TempFolder folder;
    const SaveStore store(folder.path());
    LogCapture log;
    std::mt19937 random(20240611u);
    std::array<long, KEYS> lastSeen;
    lastSeen.fill(-1);

    for (int trial = 0; trial < TRIALS; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const long base = trial * GENERATIONS_PER_TRIAL;
        const int acks = std::uniform_int_distribution<int>(0, MAX_ACKS - 1)(random);

        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            RunWriter(folder.path(), pipeFds[1], base);
        }
        ::close(pipeFds[1]);
        // With the parent's own write end closed, a child that dies early shows up here as end of
        // file instead of a read that blocks forever.
        const bool acked = ReadAcks(pipeFds[0], acks);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeFds[0]);
        ASSERT_TRUE(acked) << "the writer stopped early";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer exited with " << WEXITSTATUS(status);

        for (int key = 0; key < KEYS; ++key) {
            SCOPED_TRACE(KeyName(key));
            // Saves are acknowledged in the order i * KEYS + key, so the last acknowledged one is known.
            long minimum = lastSeen[key];
            // With 6 acks, keys 0 and 1 were saved twice, (6 - 1 - 0) / 4 = 1, giving base + 1;
            // keys 2 and 3 once, (6 - 1 - 2) / 4 = 0, giving base.
            if (acks > key) minimum = base + (acks - 1 - key) / KEYS;
            // Negative only while no save of this key has been acknowledged or seen; the entry may
            // then be absent, but if present it must load whole.
            if (minimum < 0) {
                if (!store.Exists(KeyName(key))) continue;
            }
            const std::optional<nlohmann::json> loaded = store.Load(KeyName(key));
            ASSERT_TRUE(loaded.has_value()) << "entry missing or unreadable";
            const long generation = loaded->at("gen").get<long>();
            EXPECT_GE(generation, minimum) << "an acknowledged save was lost";
            EXPECT_LE(generation, base + CHILD_ITERATIONS);
            ASSERT_EQ(*loaded, RecordFor(key, generation)) << "the record is not one that was written";
            lastSeen[key] = generation;
        }
    }
    // A .corrupt file would mean that a load had met a half-written entry and set it aside.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << entry.path();
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace engine::save
