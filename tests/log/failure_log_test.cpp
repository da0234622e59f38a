// The failure trail: one line per place, where, what and what was done instead, on
// standard error and appended to the file QUORVANE_LOG names, opened safely; failures
// raised where nothing may be written wait for the next report.
#include "log/failure_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/log/captured_stderr.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A fresh folder for one test's files, and QUORVANE_LOG pointing into it (or unset).
class FailureLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/qv-log-test-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = name;
        ::unsetenv("QUORVANE_LOG");
    }
    void TearDown() override {
        ::unsetenv("QUORVANE_LOG");
        std::filesystem::remove_all(folder);
    }
    std::string path(const char* name) const { return folder + "/" + name; }

    std::string folder;
};

TEST_F(FailureLogTest, APlaceWritesOneLineOnceToStandardErrorAndAppendsItToTheLogFile) {
    const std::string log = path("trail.log");
    writeFile(log, "earlier line\n");
    ::setenv("QUORVANE_LOG", log.c_str(), 1);
    FailurePlace place("the disk writer");
    CapturedStderr err;
    place.report("the take was kept in memory", "disk %d full", 7);
    place.report("again", "disk %d full", 8);
    const std::string line = "Quorvane: the disk writer: disk 7 full; the take was kept in memory\n";
    EXPECT_EQ(err.text(), line);
    EXPECT_EQ(readFile(log), "earlier line\n" + line);
    EXPECT_TRUE(place.hasFailed());
}

TEST_F(FailureLogTest, ARaisedFailureIsWrittenOnlyByTheNextReportOfRaisedFailures) {
    FailurePlace place("the block loop");
    CapturedStderr err;
    std::thread audio([&] { place.raise("an exception: boom", "the block was left where it stopped"); });
    audio.join();
    EXPECT_TRUE(place.hasFailed());
    EXPECT_EQ(err.text(), "");
    reportRaisedFailures();
    const std::string line = "Quorvane: the block loop: an exception: boom; the block was left where it stopped\n";
    EXPECT_EQ(err.text(), line);
    // Written once: neither a later report nor a later raise of the place adds a line.
    reportRaisedFailures();
    place.raise("again", "again");
    place.report("again", "again");
    reportRaisedFailures();
    EXPECT_EQ(err.text(), line);
}

TEST_F(FailureLogTest, RacingFailuresOfOnePlaceLeaveExactlyOneLine) {
    for (int trial = 0; trial < 50; ++trial) {
        FailurePlace place("a racing place");
        CapturedStderr err;
        std::vector<std::thread> threads;
        for (int t = 0; t < 6; ++t) {
            threads.emplace_back([&place, t] {
                if (t % 2 == 0)
                    place.raise("raised", "went on");
                else
                    place.report("went on", "reported");
                reportRaisedFailures();
            });
        }
        for (std::thread& t : threads) t.join();
        reportRaisedFailures();
        const std::string text = err.text();
        ASSERT_TRUE(text == "Quorvane: a racing place: raised; went on\n" ||
                    text == "Quorvane: a racing place: reported; went on\n")
            << "trial " << trial << ": " << text;
    }
}

// The log file is only ever a regular file at the named path: a link is not followed, a
// pipe without reader does not hold the caller, and the line still reaches standard error.
TEST_F(FailureLogTest, TheLogFileIsOpenedSafely) {
    const std::string target = path("target");
    writeFile(target, "keep\n");
    ASSERT_EQ(::symlink(target.c_str(), path("link").c_str()), 0);
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(path("folder").c_str(), 0700), 0);
    for (const char* name : {"link", "fifo", "folder", "missing/trail.log"}) {
        ::setenv("QUORVANE_LOG", path(name).c_str(), 1);
        FailurePlace place("an unsafe log");
        CapturedStderr err;
        const auto start = std::chrono::steady_clock::now();
        place.report("went on", "case %s", name);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << name;
        EXPECT_EQ(err.text(), std::string("Quorvane: an unsafe log: case ") + name + "; went on\n");
    }
    EXPECT_EQ(readFile(target), "keep\n");
    struct stat info {};
    ASSERT_EQ(::lstat(path("link").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_NE(::access(path("missing").c_str(), F_OK), 0);
}

TEST_F(FailureLogTest, ALongTextIsCutToOneLine) {
    FailurePlace place("a long text");
    CapturedStderr err;
    const std::string longText(2000, 'x');
    place.report(longText.c_str(), "%s", longText.c_str());
    const std::string text = err.text();
    EXPECT_LT(text.size(), 600u);
    EXPECT_EQ(text.find('\n'), text.size() - 1);
}

TEST(CaughtExceptionText, SaysWhatTheExceptionSaysOrThatItsTypeIsUnknown) {
    try {
        throw std::runtime_error("the cable is unplugged");
    } catch (...) {
        EXPECT_STREQ(caughtExceptionText(), "the cable is unplugged");
    }
    try {
        throw 42;
    } catch (...) {
        EXPECT_STREQ(caughtExceptionText(), "an exception of no known type");
    }
}

}  // namespace
