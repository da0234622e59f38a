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

TEST(DesktopOpener, StartsXdgOpenWithThePathAndLeavesNoChild) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quorvane-opener-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path seen = dir / "seen.txt";
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#:$1\" > '" << seen.string() << ".tmp'\nmv '" << seen.string()
               << ".tmp' '" << seen.string() << "'\n";
    }
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", (dir.string() + ":" + saved).c_str(), 1);

    // Spaces and shell characters reach the program as one argument, untouched.
    const std::string path = "/tmp/a b/$(touch nope);'x'.html";
    EXPECT_TRUE(openWithDesktop(path.c_str()));
    setenv("PATH", saved.c_str(), 1);

    for (int i = 0; i < 200 && !std::filesystem::exists(seen); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(seen);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "1:" + path);
    // The opener was adopted elsewhere: this process has no child left to reap.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    std::filesystem::remove_all(dir);
}

TEST(DesktopOpener, AMissingOpenerIsNotAnError) {
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", "/nonexistent-quorvane", 1);
    EXPECT_FALSE(openWithDesktop("/tmp/none.html"));
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

}  // namespace
