// The manual link: the two paths beside the library, the desktop opener started without
// a shell and leaving no child behind.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "editor/manual_opener.h"
#include "editor_fixture.h"

namespace {

std::vector<std::string> openedPaths;
void recordOpen(const char* path) { openedPaths.emplace_back(path); }

TEST(ManualPaths, AreBuiltFromTheLibraryFolder) {
    char first[kManualPathSize];
    char second[kManualPathSize];
    buildManualPaths("/home/u/.vst/Quorvane.so", first, second);
    EXPECT_STREQ(first, "/home/u/.vst/Tavernel/Quorvane Manual/manual.html");
    EXPECT_STREQ(second, "/home/u/.vst/Quorvane Manual/manual.html");

    buildManualPaths("/Quorvane.so", first, second);
    EXPECT_STREQ(second, "/Quorvane Manual/manual.html");
    buildManualPaths("Quorvane.so", first, second);  // no folder: the current one
    EXPECT_STREQ(second, "Quorvane Manual/manual.html");

    // A path that does not fit is never cut off and opened.
    const std::string deep = "/" + std::string(1000, 'd') + "/Quorvane.so";
    buildManualPaths(deep.c_str(), first, second);
    EXPECT_STREQ(first, "");
    EXPECT_STREQ(second, "");
}

TEST(ManualPaths, LibraryFileIsFoundThroughTheLoader) {
    char file[kManualPathSize];
    ASSERT_TRUE(findLibraryFile(file, sizeof file));
    EXPECT_EQ(file[0], '/') << file;
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

// Manual files beside this test program, as the install puts them beside the library.
class ManualFiles {
public:
    explicit ManualFiles(bool both) {
        char file[kManualPathSize];
        findLibraryFile(file, sizeof file);
        folder = std::filesystem::absolute(file).parent_path();
        char first[kManualPathSize];
        char second[kManualPathSize];
        buildManualPaths(file, first, second);
        paths = {first, second};
        for (std::size_t i = both ? 0 : 1; i < paths.size(); ++i) {
            std::filesystem::create_directories(std::filesystem::path(paths[i]).parent_path());
            std::ofstream(paths[i]) << "<html></html>\n";
        }
    }
    ~ManualFiles() {
        std::filesystem::remove_all(folder / "Tavernel");
        std::filesystem::remove_all(folder / "Quorvane Manual");
    }
    std::vector<std::string> paths;

private:
    std::filesystem::path folder;
};

TEST_F(EditorTest, ManualLinkOpensEachManualThatExists) {
    setManualOpener(recordOpen);
    open();
    const CPoint help = centre(rowButtonHelp);
    window->click(help.x, help.y);
    const CRect link = editor->getManualButton()->getViewSize();
    {
        ManualFiles files(true);
        openedPaths.clear();
        window->click(link.left + 20, link.top + 5);
        EXPECT_EQ(openedPaths, files.paths);
        editor->idle();  // the host's idle repaints the released button between clicks

        // Sliding off and back on while held asks again at each notification.
        openedPaths.clear();
        window->mouseDown(link.left + 20, link.top + 5, kLButton);
        window->mouseMove(link.left - 30, link.top + 5, kLButton);
        window->mouseMove(link.left + 20, link.top + 5, kLButton);
        window->mouseUp(link.left + 20, link.top + 5, kLButton);
        EXPECT_EQ(openedPaths.size(), 6u);  // press, off and back: three notifications
        editor->idle();
    }
    {
        ManualFiles files(false);
        openedPaths.clear();

        window->click(link.left + 20, link.top + 5);
        EXPECT_EQ(openedPaths, std::vector<std::string>{files.paths[1]});
        editor->idle();
    }
    openedPaths.clear();
    window->click(link.left + 20, link.top + 5);  // no manual installed: nothing
    EXPECT_TRUE(openedPaths.empty());
    EXPECT_EQ(frame->getNbViews(), 43) << "the link does not close the panel";
    setManualOpener(nullptr);
}

TEST(DesktopOpener, StartsXdgOpenWithThePathAndNoHostDescriptorAndLeavesNoChild) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quorvane-opener-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path seen = dir / "seen.txt";
    {
        // Records its arguments and whether the host's descriptor 77 reached it.
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nif [ -e /proc/self/fd/77 ]; then fd=inherited; else fd=closed; fi\n"
               << "printf '%s\\n' \"$#:$1:$fd\" > '" << seen.string() << ".tmp'\nmv '" << seen.string() << ".tmp' '"
               << seen.string() << "'\n";
    }
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", (dir.string() + ":" + saved).c_str(), 1);
    int hostPipe[2];
    ASSERT_EQ(pipe(hostPipe), 0);
    ASSERT_EQ(dup2(hostPipe[1], 77), 77);  // inheritable, as a careless host leaves it

    // Spaces and shell characters reach the program as one argument, untouched.
    const std::string path = "/tmp/a b/$(touch nope);'x'.html";
    EXPECT_TRUE(openWithDesktop(path.c_str()));
    setenv("PATH", saved.c_str(), 1);
    for (int fd : {hostPipe[0], hostPipe[1], 77}) close(fd);

    for (int i = 0; i < 200 && !std::filesystem::exists(seen); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(seen);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "1:" + path + ":closed");
    // The opener was adopted elsewhere: this process has no child left to reap.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    std::filesystem::remove_all(dir);
}

// The opener is looked up only in absolute PATH entries, never in the host's current
// folder through an empty or relative entry, and /usr/bin is the fallback.
TEST(DesktopOpener, IsFoundOnlyInAbsolutePathEntries) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("quorvane-lookup-" + std::to_string(getpid()));
    for (const char* sub : {"bin", "plain", "here/bin"}) fs::create_directories(dir / sub);
    auto script = [](const fs::path& file, fs::perms perms) {
        std::ofstream(file) << "#!/bin/sh\n";
        fs::permissions(file, perms);
    };
    script(dir / "bin" / "xdg-open", fs::perms::owner_all);
    script(dir / "plain" / "xdg-open", fs::perms::owner_read | fs::perms::owner_write);  // not runnable
    script(dir / "here" / "xdg-open", fs::perms::owner_all);
    script(dir / "here" / "bin" / "xdg-open", fs::perms::owner_all);
    const fs::path before = fs::current_path();
    fs::current_path(dir / "here");  // a host folder holding an "xdg-open" of its own

    const std::string bin = (dir / "bin").string(), plain = (dir / "plain").string();
    const std::string found = bin + "/xdg-open", fallback = "/usr/bin/xdg-open";
    const struct {
        const char* name;
        std::string search;
        const std::string& expected;
    } cases[] = {
        {"empty", "", fallback},
        {"one empty entry", ":", fallback},
        {"empty entry first", ":" + bin, found},
        {"dot entry first", ".:" + bin, found},
        {"relative entry first", "bin:" + bin, found},
        {"not runnable first", plain + ":" + bin, found},
        {"empty entry last", bin + ":", found},
        {"absolute entries without it", "/nonexistent-quorvane:" + plain, fallback},
    };
    for (const auto& c : cases) {
        char out[kManualPathSize];
        const bool runnable = findOpener(c.search.c_str(), out);
        EXPECT_EQ(std::string(out), c.expected) << c.name;
        EXPECT_EQ(runnable, access(c.expected.c_str(), X_OK) == 0) << c.name;
    }
    char out[kManualPathSize];
    findOpener(nullptr, out);
    EXPECT_EQ(std::string(out), fallback);
    fs::current_path(before);
    fs::remove_all(dir);
}

}  // namespace
