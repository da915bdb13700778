// Saved progress survives the process being killed in the middle of a save (a level's unlock
// never without its best score), and a disk that is full costs one warning line while the game
// keeps its values in memory.
#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "BrokenFolders.h"
#include "ChildProcess.h"
#include "TempFolder.h"
#include "engine/core/Engine.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FilePreferences.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/SavedProgress.h"
#include "engine/api/Log.h"
#include "engine/api/Preferences.h"

namespace tw::reliability {
namespace {

namespace fs = std::filesystem;

// TAPWAY_KILL_ROUNDS=300 (or more) for a longer run by hand.
constexpr int DEFAULT_KILL_ROUNDS = 200;
constexpr std::uint32_t KILL_SEED = 20240611;
constexpr long long MAX_KILL_DELAY_NS = 3'000'000;  // several writes' worth on a local disk
constexpr int FILLER_KEYS = 64;  // about two stages of other values: a file of ~1.3 kB to start
constexpr const char* PROGRESS = GameDataManager::PREF_LEVELS_COMPLETED;
constexpr std::size_t MAX_PREFS_BYTES = 1 << 20;
// Levels without end, so that every save unlocks one more.
constexpr int ENDLESS_LEVELS = 1 << 30;

std::string FillerKey(int i) { return "Setting_" + std::to_string(i); }
int FillerValue(int i) { return 1000 + 37 * i; }
std::string ScoreKey(int level) { return GameDataManager::PREF_SCORE_LEVEL + std::to_string(level); }
int ScoreOf(int level) { return 100 + level; }

int KillRounds() {
    const char* text = std::getenv("TAPWAY_KILL_ROUNDS");
    const int rounds = text ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : DEFAULT_KILL_ROUNDS;
}

bool ReadInt(int fd, int& value) {
    char* p = reinterpret_cast<char*>(&value);
    std::size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = ::read(fd, p + got, sizeof value - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

void WriteInt(int fd, int value) {
    if (::write(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) ::_exit(3);
}

/// SIGKILL `delayNs` from now, from a kernel timer: the moment is on the child's own clock, so
/// it falls anywhere in a save however the scheduler places the two processes.
bool KillSelfAfter(long long delayNs) {
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGKILL;
    timer_t timer;
    if (::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) return false;
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(delayNs / 1'000'000'000);
    when.it_value.tv_nsec = static_cast<long>(delayNs % 1'000'000'000);
    return ::timer_settime(timer, 0, &when, nullptr) == 0;
}

/// The child: the game's own save of a level result at the score panel, one level after another
/// as fast as it goes. It reports the unlocked count it found at start, then the count after every
/// save that has returned, until the kill.
[[noreturn]] void SaveProgressUntilKilled(const std::string& folder, long long killDelayNs, int reportFd) {
    SetLogQuiet(true);
    Engine engine{EngineConfig{}};
    engine.SetPreferences(std::make_unique<FilePreferences>(folder));
    int unlocked = SavedProgress::LevelsCompleted(ENDLESS_LEVELS);
    WriteInt(reportFd, unlocked);
    if (!KillSelfAfter(killDelayNs)) ::_exit(4);
    for (;; ++unlocked) {
        SavedProgress::SaveLevelResult(unlocked, ScoreOf(unlocked), unlocked + 1, ENDLESS_LEVELS, true);
        WriteInt(reportFd, unlocked + 1);
    }
}

struct Writer {
    pid_t pid = -1;
    int reports = -1;
};

Writer StartWriter(const std::string& folder, long long killDelayNs) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        SaveProgressUntilKilled(folder, killDelayNs, fds[1]);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

bool ReadStore(const fs::path& file, std::map<std::string, int>& values, std::string& error) {
    std::string text;
    return AtomicFile::Read(file.string(), MAX_PREFS_BYTES, text, error) && FilePreferences::Parse(text, values, error);
}

bool HasSetAsideFiles(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

TEST(SafeSave, ProgressSurvivesKillsAtRandomMomentsAndNoClearedLevelLosesItsBest) {
    TempFolder folder("tapway-kill");
    const fs::path file = folder.path() / FilePreferences::FILE_NAME;
    std::map<std::string, int> start;
    for (int i = 0; i < FILLER_KEYS; ++i) start[FillerKey(i)] = FillerValue(i);
    start[PROGRESS] = 1;
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(file.string(), FilePreferences::Serialize(start), error)) << error;

    const int rounds = KillRounds();
    std::mt19937 random(KILL_SEED);
    std::uniform_int_distribution<long long> killDelay(1, MAX_KILL_DELAY_NS);
    int onDisk = 1;
    int killsMidWrite = 0;
    int killsAfterUnreportedWrite = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + " (seed " + std::to_string(KILL_SEED) + ")");
        const Writer writer = StartWriter(folder.path().string(), killDelay(random));
        ASSERT_GT(writer.pid, 0);
        int status = 0;
        ::waitpid(writer.pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own";
        int found = -1;
        ASSERT_TRUE(ReadInt(writer.reports, found)) << "the writer died before it started";
        EXPECT_EQ(found, onDisk) << "a restarted game reads the last progress on disk";
        int completed = found;
        for (int late = 0; ReadInt(writer.reports, late);) completed = late;
        ::close(writer.reports);

        if (fs::exists(AtomicFile::TempPathFor(file.string()))) ++killsMidWrite;
        std::map<std::string, int> values;
        ASSERT_TRUE(ReadStore(file, values, error)) << error;
        ASSERT_EQ(values.count(PROGRESS), 1u);
        onDisk = values[PROGRESS];
        // Never older than the last completed write; at most the one in flight is newer.
        ASSERT_GE(onDisk, completed);
        ASSERT_LE(onDisk, completed + 1);
        if (onDisk == completed + 1) ++killsAfterUnreportedWrite;
        for (int i = 0; i < FILLER_KEYS; ++i) ASSERT_EQ(values[FillerKey(i)], FillerValue(i)) << FillerKey(i);
        // Every level before the unlocked one was cleared, so each has its best score.
        for (int level = 1; level < onDisk; ++level)
            ASSERT_EQ(values[ScoreKey(level)], ScoreOf(level)) << "level " << level << " is cleared without its best";
        ASSERT_EQ(values.count(ScoreKey(onDisk)), 0u) << "a best score without its unlock";
        ASSERT_FALSE(HasSetAsideFiles(folder.path())) << "a good file was taken for a damaged one";
    }
    std::printf("%d kills: %d left a half-written temporary file, %d came after a write that landed but was not "
                "yet reported; %d level results in all\n",
                rounds, killsMidWrite, killsAfterUnreportedWrite, onDisk - 1);
    // The kills must reach inside a save, and saves must complete, or this proves nothing.
    EXPECT_GT(killsMidWrite, 0);
    EXPECT_GT(onDisk, 1) << "no level result was saved, so none was checked";
}

// ---------------------------------------------------------------- a full disk

/// Without a tiny disk, the temporary file is made the kernel's always-full device.
void MakeTempFileFull(const fs::path& prefsFile) {
    std::error_code ec;
    fs::create_symlink("/dev/full", AtomicFile::TempPathFor(prefsFile.string()), ec);
}

#define CHILD_CHECK(cond)                                      \
    do {                                                       \
        if (!(cond)) std::printf("FAILED: %s\n", #cond);      \
    } while (0)

/// The child's part: saves, a disk that fills up, then frees up. Prints FAILED lines.
void SaveOnAFullDisk(const fs::path& folder, bool tinyDisk) {
    const fs::path file = folder / FilePreferences::FILE_NAME;
    std::printf("disk: %s\n", tinyDisk ? "tmpfs" : "/dev/full");
    FilePreferences prefs(folder.string());
    CHILD_CHECK(prefs.Set("LevelsCompleted", 2));
    CHILD_CHECK(prefs.Set("ScoreLevel_1", 700));
    std::string before;
    std::string error;
    CHILD_CHECK(AtomicFile::Read(file.string(), MAX_PREFS_BYTES, before, error));

    if (tinyDisk) FillDisk(folder);
    for (const auto& [key, value] : {std::pair<const char*, int>{"LevelsCompleted", 3}, {"ScoreLevel_2", 900}}) {
        if (!tinyDisk) MakeTempFileFull(file);
        CHILD_CHECK(!prefs.Set(key, value));
        int kept = 0;
        CHILD_CHECK(prefs.Get(key, kept) && kept == value);
    }
    std::string after;
    CHILD_CHECK(AtomicFile::Read(file.string(), MAX_PREFS_BYTES, after, error) && after == before);

    std::error_code ec;
    fs::remove(folder / "filler", ec);
    CHILD_CHECK(prefs.Set("ScoreLevel_3", 50));
    std::map<std::string, int> saved;
    CHILD_CHECK(ReadStore(file, saved, error));
    const std::map<std::string, int> expected = {
        {"LevelsCompleted", 3}, {"ScoreLevel_1", 700}, {"ScoreLevel_2", 900}, {"ScoreLevel_3", 50}};
    CHILD_CHECK(saved == expected);
    CHILD_CHECK(!fs::exists(AtomicFile::TempPathFor(file.string())));
    std::fflush(stdout);
}

TEST(SafeSave, AFullDiskCostsOneLineAndNothingIsLostOnceThereIsRoomAgain) {
    TempFolder folder("tapway-full");
    const fs::path file = folder.path() / FilePreferences::FILE_NAME;
    const ChildResult r = RunChild([&] {
        SaveOnAFullDisk(folder.path(), MountTinyDisk(folder.path()));
        ::_exit(0);
    });
    ASSERT_TRUE(r.exited && r.code == 0) << r.describe();
    std::printf("%s", r.out.substr(0, r.out.find('\n') + 1).c_str());
    EXPECT_EQ(r.out.find("FAILED"), std::string::npos) << r.out;
    const auto lines = r.errLines();
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_NE(lines[0].find("cannot save " + file.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("No space left on device"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace tw::reliability
