// The preferences file: values survive a restart, a damaged file is kept aside, a folder that
// cannot be written costs nothing but the warning.
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/files/FilePreferences.h"
#include "engine/api/Preferences.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so comparing the result with non-empty
// text also proves that the file is there.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Counts line ends, not messages: a warning without its final newline would count as 0, so the
// checks for 1 also ask for a finished line.
int Lines(const std::string& log) { return static_cast<int>(std::count(log.begin(), log.end(), '\n')); }

class FilePreferencesTest : public ::testing::Test {
protected:
    // mkdtemp fills in the X characters in place, so the pattern has to be a writable string and
    // the folder is taken from it only afterwards. If the assertion fails, gtest skips the test
    // body but still runs TearDown.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tapway-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / FilePreferences::FILE_NAME;
    }
    void TearDown() override {
        std::error_code ec;
        // Entries can be deleted only from a folder that may be written, and a test may have left
        // this one read-only, so the permissions come back first. The error_code forms keep a
        // folder that is already gone from throwing.
        fs::permissions(folder, fs::perms::owner_all, ec);
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    fs::path file;
};

TEST_F(FilePreferencesTest, ValuesSurviveARestartOfTheStore) {
    // The values take both ends of int. The odd key holds '=' and a newline, which separate
    // entries in a file of key=integer lines, and "%41", which would come back as "A" if it were
    // percent-decoded without having been encoded. The empty key counts as a key too.
    const std::map<std::string, int> values = {
        {"LevelsCompleted", 4}, {"ScoreLevel_3", 3790}, {"lowest", INT_MIN}, {"highest", INT_MAX},
        {"a key=with\nodd %41 characters", -7}, {"", 1},
    };
    {
        // This store goes out of scope before the next one opens the folder, so whatever the
        // second one knows can only have come from the file.
        FilePreferences prefs(folder.string());
        for (const auto& [k, v] : values) EXPECT_TRUE(prefs.Set(k, v));
        // Overwrites the 3790 saved by the loop; the check after the restart therefore expects
        // 4000 for this key and the map's value for the others.
        EXPECT_TRUE(prefs.Set("ScoreLevel_3", 4000));
        prefs.Set("gone", 1);
        prefs.Delete("gone");
    }
    FilePreferences again(folder.string());
    EXPECT_TRUE(again.setAsidePath().empty());
    for (const auto& [k, v] : values) {
        int read = 0;
        EXPECT_TRUE(again.Get(k, read)) << k;
        EXPECT_EQ(read, k == "ScoreLevel_3" ? 4000 : v) << k;
    }
    int ignored = 0;
    EXPECT_FALSE(again.Get("gone", ignored));
    EXPECT_FALSE(fs::exists(folder / "prefs.txt.tmp"));
}

TEST_F(FilePreferencesTest, TheGameCallsStoreThroughTheEngine) {
    {
        // The Preferences calls name no store: they reach the one handed to the engine. This
        // engine and its store are destroyed before the second pair is built, so the later reads
        // prove that the value went through the file.
        Engine engine{EngineConfig{}};
        engine.SetPreferences(std::make_unique<FilePreferences>(folder.string()));
        EXPECT_EQ(Preferences::Read("LevelsCompleted"), 0);
        // The fallback of 9 is only returned, not stored: Contains must still say no on the next
        // line.
        EXPECT_EQ(Preferences::Read("LevelsCompleted", 9), 9);
        EXPECT_FALSE(Preferences::Contains("LevelsCompleted"));
        Preferences::Write("LevelsCompleted", 1);
        Preferences::Write("ScoreLevel_1", 500);
        Preferences::Erase("ScoreLevel_1");
    }
    Engine engine{EngineConfig{}};
    engine.SetPreferences(std::make_unique<FilePreferences>(folder.string()));
    EXPECT_TRUE(Preferences::Contains("LevelsCompleted"));
    EXPECT_EQ(Preferences::Read("LevelsCompleted"), 1);
    EXPECT_FALSE(Preferences::Contains("ScoreLevel_1"));
}

// Puts a header with the right CRC-32 in front of any body, so that a case gets past the checksum
// and fails on the fault it is about. The count is the caller's and may contradict the body:
// "LevelsCompleted=3\n" with count 2 announces one entry more than it has.
std::string WithChecksum(const std::string& body, int count, int format = FilePreferences::FORMAT_VERSION) {
    const unsigned long crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    // Two ints of up to 11 characters, the 8 hex digits and the fixed text come to 47 bytes with
    // the terminating zero, so the header is never cut.
    char header[64];
    std::snprintf(header, sizeof header, "tapway-prefs %d %d %08lx\n", format, count, crc);
    return header + body;
}

TEST_F(FilePreferencesTest, ADamagedFileIsKeptAsideWithOneLineAndTheStoreStartsEmpty) {
    const std::string good = FilePreferences::Serialize({{"LevelsCompleted", 12}, {"ScoreLevel_1", 3000}});
    std::string digitChanged = good;
    // The first "12" becomes "92". Length and layout stay valid, so nothing but the checksum can
    // give the change away.
    digitChanged[digitChanged.find("12")] = '9';
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "is empty"},
        {"binary junk", std::string("\x00\x01\xff junk", 8), "bad first line"},
        {"cut short", good.substr(0, good.size() - 5), "checksum"},
        {"a digit changed", digitChanged, "checksum"},
        {"fewer entries than announced", WithChecksum("LevelsCompleted=3\n", 2), "announces"},
        {"a line that is not key=integer", WithChecksum("LevelsCompleted=three\n", 1), "line 2"},
        {"a value out of range", WithChecksum("LevelsCompleted=99999999999\n", 1), "line 2"},
        {"a newer format", WithChecksum("", 0, 2), "format 2"},
        {"a header count past any long", "tapway-prefs 1 99999999999999999999 00000000\n", "bad first line"},
        {"a negative header count", "tapway-prefs 1 -1 00000000\n", "bad first line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a new folder keeps the number of the copy at 1 in each case.
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteAll(file, c.text);

        // Loading, moving the file aside and warning all happen in the constructor, so the capture
        // has to start before it.
        testing::internal::CaptureStderr();
        FilePreferences prefs(folder.string());
        const std::string log = testing::internal::GetCapturedStderr();

        int value = 0;
        EXPECT_FALSE(prefs.Get("LevelsCompleted", value));
        EXPECT_EQ(prefs.setAsidePath(), (folder / "prefs.txt.corrupt-1").string());
        EXPECT_EQ(ReadAll(prefs.setAsidePath()), c.text);
        EXPECT_EQ(Lines(log), 1) << log;
        EXPECT_NE(log.find(file.string()), std::string::npos) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
        // The store works from defaults, and the damaged file is never overwritten.
        EXPECT_TRUE(prefs.Set("LevelsCompleted", 1));
        // Compared again after the save above, which has written a new prefs.txt under the damaged
        // file's old name.
        EXPECT_EQ(ReadAll(prefs.setAsidePath()), c.text);
        FilePreferences reread(folder.string());
        EXPECT_TRUE(reread.Get("LevelsCompleted", value));
        EXPECT_EQ(value, 1);
    }
}

TEST_F(FilePreferencesTest, AnUnreadableFileIsMovedAsideAndEarlierCopiesAreKept) {
    WriteAll(folder / "prefs.txt.corrupt-1", "an older damaged file");
    fs::create_directory(file);  // a folder where the file should be: open works, reading fails
    testing::internal::CaptureStderr();
    FilePreferences prefs(folder.string());
    const std::string log = testing::internal::GetCapturedStderr();
    // Number 1 is taken by the older copy, so this one gets 2 and the older text stays untouched.
    EXPECT_EQ(prefs.setAsidePath(), (folder / "prefs.txt.corrupt-2").string());
    EXPECT_TRUE(fs::is_directory(prefs.setAsidePath()));
    EXPECT_EQ(ReadAll(folder / "prefs.txt.corrupt-1"), "an older damaged file");
    EXPECT_NE(log.find("cannot be read"), std::string::npos) << log;
    EXPECT_EQ(Lines(log), 1) << log;
    // The folder has been moved out of the way, so the name is free again and saving works in the
    // same run.
    EXPECT_TRUE(prefs.Set("LevelsCompleted", 2));
}

// With every name up to .corrupt-1000 taken, the damaged file used to stay where it was and be
// overwritten by the next save.
TEST_F(FilePreferencesTest, ADamagedFileIsKeptWhateverCopiesThereAreAndOnlyTheNewestFiveStay) {
    // The new copy must be numbered one past the highest, 1001. Each file holds its own number, so
    // the last check can tell that the survivors were not renamed.
    for (int n = 1; n <= 1000; ++n) WriteAll(folder / ("prefs.txt.corrupt-" + std::to_string(n)), "old " + std::to_string(n));
    // It shares the prefix but has no number after it, so it must neither affect the numbering nor
    // be deleted as an old copy.
    WriteAll(folder / "prefs.txt.corrupt-notes", "not one of ours");
    WriteAll(file, "damaged");
    testing::internal::CaptureStderr();
    FilePreferences prefs(folder.string());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(log), 1) << log;
    EXPECT_EQ(prefs.setAsidePath(), (folder / "prefs.txt.corrupt-1001").string());
    EXPECT_TRUE(prefs.Set("LevelsCompleted", 2));
    EXPECT_EQ(ReadAll(folder / "prefs.txt.corrupt-1001"), "damaged");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    // A directory is listed in no particular order. Sorting by characters, not by number, puts
    // 1000 and 1001 before 997, and "notes" after the digits; the expected list follows that
    // order.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"prefs.txt", "prefs.txt.corrupt-1000", "prefs.txt.corrupt-1001",
                                              "prefs.txt.corrupt-997",
                                              "prefs.txt.corrupt-998", "prefs.txt.corrupt-999",
                                              "prefs.txt.corrupt-notes"}))
        << "the newest five copies and files that are not copies stay";
    EXPECT_EQ(ReadAll(folder / "prefs.txt.corrupt-997"), "old 997");
}

// A damaged file that cannot be moved (here the copy's name would pass the longest path the
// system takes, while the store's own names still fit) stays as it is: saving stops for the run.
TEST_F(FilePreferencesTest, ADamagedFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    fs::path deep = folder;
    // Counts the whole path with the file name, since the system's limit applies to the path and
    // not to the folder alone.
    const std::size_t length = (deep / FilePreferences::FILE_NAME).string().size();
    constexpr std::size_t PATH_LIMIT = 4095;  // PATH_MAX less its terminating zero
    // 4095 - 4 leaves 4091 characters for the path of prefs.txt. Adding ".corrupt-1" makes 4101,
    // which is past the limit, so the store can write its own files but cannot name a copy.
    const std::size_t wanted = PATH_LIMIT - std::string(".tmp").size();  // prefs.txt.tmp just fits
    ASSERT_LT(length + 2, wanted);
    std::size_t left = wanted - length;
    while (left > 0) {
        // Each turn adds a name and its separator. With 450 characters to fill, the names are 200,
        // 200 and 47 long, and 201 + 201 + 48 = 450. The cap of 200 stays under the 255 bytes
        // Linux file systems commonly allow for one name.
        const std::size_t part = std::min<std::size_t>(left - 1, 200);
        deep /= std::string(std::max<std::size_t>(part, 1), 'd');
        left -= std::max<std::size_t>(part, 1) + 1;
    }
    fs::create_directories(deep);
    const fs::path damaged = deep / FilePreferences::FILE_NAME;
    ASSERT_EQ(damaged.string().size() + std::string(".tmp").size(), PATH_LIMIT);
    WriteAll(damaged, "damaged");

    testing::internal::CaptureStderr();
    FilePreferences prefs(deep.string());
    // The capture spans loading and this refused save, so the single line expected below means
    // that the save adds no second warning.
    EXPECT_FALSE(prefs.Set("LevelsCompleted", 2));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(log), 1) << log;
    EXPECT_NE(log.find("could not be moved aside (File name too long)"), std::string::npos) << log;
    EXPECT_EQ(prefs.setAsidePath(), "");
    EXPECT_EQ(ReadAll(damaged), "damaged");
    int value = 0;
    EXPECT_TRUE(prefs.Get("LevelsCompleted", value)) << "the run keeps its progress in memory";
    EXPECT_EQ(value, 2);
}

TEST_F(FilePreferencesTest, SetAllWritesEveryValueInOneWrite) {
    FilePreferences prefs(folder.string());
    ASSERT_TRUE(prefs.Set("ScoreLevel_1", 10));
    // An empty set of values succeeds and must leave the earlier entry alone.
    EXPECT_TRUE(prefs.SetAll({}));
    EXPECT_TRUE(prefs.SetAll({{"LevelsCompleted", 4}, {"ScoreLevel_3", 3790}}));
    std::map<std::string, int> saved;
    std::string error;
    // Parses the file's text directly, so the check sees what was written and not what the store
    // holds in memory. ScoreLevel_1 comes from the earlier Set: SetAll merges into the saved
    // values and does not replace them.
    ASSERT_TRUE(FilePreferences::Parse(ReadAll(file), saved, error)) << error;
    EXPECT_EQ(saved, (std::map<std::string, int>{{"LevelsCompleted", 4}, {"ScoreLevel_1", 10}, {"ScoreLevel_3", 3790}}));
}

TEST_F(FilePreferencesTest, AReadOnlyStoreLoadsWhatIsSavedAndTouchesNoFile) {
    { FilePreferences(folder.string()).Set("LevelsCompleted", 5); }
    const std::string saved = ReadAll(file);
    // A store that may write removes such a leftover while loading; a read-only one must not, as
    // the file may be in use.
    WriteAll(folder / "prefs.txt.tmp", "another game's write in flight");
    testing::internal::CaptureStderr();
    FilePreferences prefs(folder.string(), FilePreferences::ReadOnly{});
    int value = 0;
    EXPECT_TRUE(prefs.Get("LevelsCompleted", value));
    EXPECT_EQ(value, 5);
    // False means that nothing was saved, not that the value was refused: the next Get already
    // returns 6.
    EXPECT_FALSE(prefs.Set("LevelsCompleted", 6));
    EXPECT_FALSE(prefs.SetAll({{"ScoreLevel_1", 100}}));
    EXPECT_TRUE(prefs.Get("LevelsCompleted", value));
    EXPECT_EQ(value, 6) << "kept in memory for the rest of the run";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the folder's lock already said why";
    EXPECT_EQ(ReadAll(file), saved);
    EXPECT_EQ(ReadAll(folder / "prefs.txt.tmp"), "another game's write in flight");
    // Nor is a damaged file moved: it belongs to the game that holds the folder.
    WriteAll(file, "damaged");
    FilePreferences damaged(folder.string(), FilePreferences::ReadOnly{});
    EXPECT_FALSE(damaged.Get("LevelsCompleted", value));
    EXPECT_EQ(ReadAll(file), "damaged");
    EXPECT_TRUE(damaged.setAsidePath().empty());
}

TEST_F(FilePreferencesTest, ALeftoverTemporaryFileFromACrashIsIgnoredAndRemoved) {
    { FilePreferences(folder.string()).Set("LevelsCompleted", 5); }
    WriteAll(folder / "prefs.txt.tmp", "tapway-prefs 1 1 0000");  // a write cut off by a crash
    // No value is set after this, so it is loading that removes the temporary file, not a later
    // save replacing it.
    FilePreferences prefs(folder.string());
    int value = 0;
    EXPECT_TRUE(prefs.Get("LevelsCompleted", value));
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(prefs.setAsidePath().empty());
    EXPECT_FALSE(fs::exists(folder / "prefs.txt.tmp"));
}

// Root writes everywhere; a thread whose file-system identity is "nobody" does not (Linux keeps
// that identity per thread), so the read-only case means the same for any user running the tests.
void AsUnprivilegedUser(const std::function<void()>& body) {
    // An ordinary user is already bound by the permission bits, so the body runs on the calling
    // thread.
    if (geteuid() != 0) {
        body();
        return;
    }
    std::thread worker([&body] {
        // Going from 0 to another file-system identity also makes Linux drop the thread's
        // file-system capabilities, without which root's override of the permission bits is gone.
        // The identity ends with the thread, so nothing has to be put back.
        setfsuid(65534);
        body();
    });
    // The body works on the caller's variables by reference; joining makes its results complete
    // before they are read.
    worker.join();
}

TEST_F(FilePreferencesTest, AFolderThatCannotBeWrittenFailsTheWriteWithOneWarningAndKeepsTheValue) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> breakFolder;
        bool unprivileged;
    };
    // Only the first case needs the unprivileged thread, because root ignores the permission bits.
    // A folder in place of the temporary file, or no folder at all, stops root as well. The case
    // that removes the folder has to stay last: the next turn would start with fs::permissions,
    // which throws on a missing path.
    const Case cases[] = {
        {"read-only folder", [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read | fs::perms::owner_exec); },
         true},
        {"the temporary name is taken by a folder", [](const fs::path& f) { fs::create_directory(f / "prefs.txt.tmp"); },
         false},
        {"the folder was removed", [](const fs::path& f) { fs::remove_all(f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the read-only case before the folder is deleted and built anew.
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The store is opened and saves once while the folder is still sound, so the failures
        // below come from saving and not from loading.
        FilePreferences prefs(folder.string());
        ASSERT_TRUE(prefs.Set("LevelsCompleted", 3));
        const std::string before = ReadAll(file);
        c.breakFolder(folder);

        testing::internal::CaptureStderr();
        // Both start as true, so the expected false can only come from the attempt.
        bool first = true;
        bool second = true;
        auto attempt = [&] {
            first = prefs.Set("LevelsCompleted", 4);
            second = prefs.Set("ScoreLevel_1", 100);
        };
        if (c.unprivileged) {
            AsUnprivilegedUser(attempt);
        } else {
            attempt();
        }
        const std::string log = testing::internal::GetCapturedStderr();

        EXPECT_FALSE(first);
        EXPECT_FALSE(second);
        // Two saves failed, yet there is one line: the second failure is silent.
        EXPECT_EQ(Lines(log), 1) << log;
        EXPECT_NE(log.find("cannot save " + file.string()), std::string::npos) << log;
        int value = 0;
        EXPECT_TRUE(prefs.Get("LevelsCompleted", value));
        EXPECT_EQ(value, 4);
        // Where the folder survives, the file must still hold the value 3 saved before the
        // failure: a failed save leaves the last good file whole. In the removed-folder case there
        // is nothing to compare.
        if (fs::exists(folder)) {
            EXPECT_EQ(ReadAll(file), before);
        }
    }
}

TEST_F(FilePreferencesTest, NoFolderMeansMemoryOnly) {
    testing::internal::CaptureStderr();
    // The warning comes at construction, before any value is set. Set then reports false each time
    // it cannot save, while Get still finds the value.
    FilePreferences prefs("");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(log), 1) << log;
    EXPECT_FALSE(prefs.Set("LevelsCompleted", 2));
    int value = 0;
    EXPECT_TRUE(prefs.Get("LevelsCompleted", value));
    EXPECT_EQ(value, 2);
}

}  // namespace
}  // namespace tw
