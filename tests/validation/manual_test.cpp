// The manual link in a host process as careless hosts leave it: a PATH with empty and
// relative entries, an inheritable pipe of the host's own, the library loaded by a
// relative path that begins with "-", and the host's current folder changed after the
// load. Each run is a child process with a copy of the library and a recording opener.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/validation/editor_user.h"

namespace {

namespace fs = std::filesystem;
using validation::report;

void writeScript(const fs::path& file, const std::string& body) {
    std::ofstream(file) << "#!/bin/sh\nPATH=/usr/bin:/bin\n" << body;
    fs::permissions(file, fs::perms::owner_all);
}

struct Host {
    const char* name;
    const char* search;  // PATH, where "BIN" stands for the absolute folder of the recording opener
    bool relativeLoad;   // the library loaded as "-plugins/Quorvane.so" from the folder above it
    bool movesAway;      // the host changes its current folder after loading
};

// Opens the manual through the editor, as a user does; returns what went wrong.
std::string openManualIn(const Host& host) {
    const fs::path root = fs::canonical(fs::temp_directory_path()) / ("quorvane-manual-" + std::to_string(getpid()));
    fs::remove_all(root);
    for (const char* folder : {"-plugins/Quorvane Manual", "bin", "elsewhere/rel", "rel"})
        fs::create_directories(root / folder);
    fs::copy_file(QUORVANE_PLUGIN_PATH, root / "-plugins" / "Quorvane.so");
    std::ofstream(root / "-plugins" / "Quorvane Manual" / "manual.html") << "<html></html>\n";
    const fs::path opened = root / "opened", evil = root / "evil";
    // Records its arguments and whether the host's descriptor 77 reached it.
    writeScript(root / "bin" / "xdg-open",
                "if [ -e /proc/self/fd/77 ]; then fd=inherited; else fd=closed; fi\nprintf '%s\\n' \"$#:$1:$fd\" > '" +
                    opened.string() + ".tmp'\nmv '" + opened.string() + ".tmp' '" + opened.string() + "'\n");
    // Openers in the host's folders, which an empty or relative PATH entry would find.
    for (const char* folder : {"", "rel", "elsewhere", "elsewhere/rel"})
        writeScript(root / folder / "xdg-open", "touch '" + evil.string() + "'\n");

    std::string path = host.search;
    for (std::size_t at = path.find("BIN"); at != std::string::npos; at = path.find("BIN"))
        path.replace(at, 3, (root / "bin").string());
    setenv("PATH", path.c_str(), 1);
    int hostPipe[2];
    if (pipe(hostPipe) != 0 || dup2(hostPipe[1], 77) != 77) return "no pipe";  // inheritable, as hosts leave them

    fs::current_path(root);
    std::string problem;
    {
        PluginLibrary library(host.relativeLoad ? "-plugins/Quorvane.so" : (root / "-plugins/Quorvane.so").string());
        if (!library.loaded()) return "the copy did not load: " + library.error();
        PluginInstance plugin(library);
        if (host.movesAway) fs::current_path(root / "elsewhere");
        validation::EditorUser user(plugin);
        if (!user.open()) return "the editor did not open";
        user.click(28, 15);    // the help mark
        user.click(330, 215);  // the manual link on the help panel
        for (int i = 0; i < 500 && !fs::exists(opened); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string line;
        std::getline(std::ifstream(opened), line);
        const std::string expected =
            "1:" + (root / "-plugins" / "Quorvane Manual" / "manual.html").string() + ":closed";
        if (line != expected) problem = "the opener saw \"" + line + "\", not \"" + expected + "\"";
        if (fs::exists(evil)) problem += " an opener in the host's folder was run";
    }
    fs::current_path("/");
    fs::remove_all(root);
    return problem;
}

const Host kHosts[] = {
    {"empty PATH entry", ":BIN", false, false},
    {"relative PATH entries", ".:rel:BIN:", false, false},
    {"an inheritable host pipe", "BIN", false, false},
    {"loaded by a relative path beginning with -", "BIN", true, false},
    {"loaded by a relative path, then the folder changed", ":BIN", true, true},
};

TEST(Manual, OpenerIsFoundSafelyAndGetsAnAbsolutePathAndNoHostDescriptor) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    SKIP_WITHOUT_X();
    for (const Host& host : kHosts)
        EXPECT_EQ(validation::inChild([&host] { return openManualIn(host); }), "") << host.name;
    report("manual", "manual openings from a careless host's process", std::size(kHosts));
}

}  // namespace
