// The dispatcher driver in the normal test run: every input kept in the corpus (seeds and
// the cases past fuzzing found), then a batch of random inputs, against the built plug-in.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "tests/validation/dispatcher_driver.h"
#include "tests/validation/validation_support.h"

namespace {

using validation::report;

// Fetches the entry point at each call, so the library must be loaded before the driver runs; both
// tests assert that first.
AEffect* createThroughEntry(audioMasterCallback host) { return pluginLibrary().entryPoint()(host); }

// A file that cannot be opened yields an empty vector, not an error. Binary mode keeps the bytes
// unchanged.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs each input twice: first inside inChild, whose returned text is compared with the empty
// string, then directly with counts, which add up over the whole corpus.
TEST(Fuzzing, CorpusReplaysCleanly) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    int files = 0;
    validation::DriverCounts counts;
    for (const auto& entry : std::filesystem::directory_iterator(QUORVANE_CORPUS_DIR)) {
        // Skips subdirectories and hidden files, which are not inputs.
        if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') continue;
        const std::vector<std::uint8_t> bytes = readFile(entry.path());
        const std::string problem = validation::inChild([&] {
            validation::runDriver(&createThroughEntry, bytes.data(), bytes.size());
            return std::string();
        });
        EXPECT_EQ(problem, "") << entry.path().filename();
        validation::runDriver(&createThroughEntry, bytes.data(), bytes.size(), &counts);  // for the counts
        ++files;
    }
    // Without this an empty corpus directory would pass, as the loop would check nothing.
    EXPECT_GT(files, 0) << "no corpus in " << QUORVANE_CORPUS_DIR;
    report("fuzzing", "corpus inputs replayed", files);
    report("fuzzing", "dispatcher calls", static_cast<double>(counts.dispatches));
}

TEST(Fuzzing, RandomInputs) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    // The fixed seed repeats the same inputs on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> length(16, 4096), byte(0, 255);
    const int inputs = validation::scaled(300);
    validation::DriverCounts counts;
    for (int n = 0; n < inputs; ++n) {
        // Both bounds are inclusive, so an input has 16 to 4096 bytes.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length(random)));
        for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
        // Runs in this process without inChild, so a crash here ends the whole test program.
        validation::runDriver(&createThroughEntry, bytes.data(), bytes.size(), &counts);
    }
    report("fuzzing", "random inputs", inputs);
    report("fuzzing", "dispatcher calls", static_cast<double>(counts.dispatches));
    report("fuzzing", "parameter calls", static_cast<double>(counts.parameterCalls));
    report("fuzzing", "process calls", static_cast<double>(counts.processCalls));
    report("fuzzing", "instances", static_cast<double>(counts.instances));
}

}  // namespace
