// Whatever the output name stands for, the renderer writes the audio there without
// destroying anything: links are followed and kept, devices and FIFOs are written to and
// never replaced, a replaced file keeps its mode and its other names.
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/render/render_support.h"

namespace {

constexpr int kFrames = 3000;

// False for a file that libsndfile cannot open, so an output that still holds the text "previous"
// fails, as does one of another length.
bool isAudioOfLength(const fs::path& file, sf_count_t frames) {
    // Zeroed because libsndfile wants the format field to be 0 when it opens a file for reading.
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (sound == nullptr) return false;
    sf_close(sound);
    return info.frames == frames;
}

// Replaces what the file held; the temporary stream is closed when the statement ends, so the text
// can be read back at once.
void writeText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// One kind of thing an output name can stand for. Both functions are given the scratch folder,
// since the cases are built before a fixture exists.
struct KindCase {
    const char* name;
    // Only a pointer is kept, so the text must outlive the tests: a literal, or a string with
    // static lifetime.
    const char* output;                            // relative to the scratch folder
    std::function<void(const fs::path&)> prepare;  // makes what the output name stands for
    std::function<void(const fs::path&)> check;    // what must be true afterwards
};

class OutputKindTest : public RenderTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(OutputKindTest, WritesTheAudioAndKeepsWhatTheNameIs) {
    writeAudio(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, kFrames, testTone);
    GetParam().prepare(dir);
    const RunResult run = render({path("in.wav"), path(GetParam().output)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    GetParam().check(dir);
    // Searches subfolders too, because the real output may lie in another folder than the name
    // given, at the end of a link.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".qvr")) << entry.path();
}

// Five bytes short of the usual Linux limit of 255, so a temporary name made by adding more than
// that to the output's name could not be created. It is defined before the suite because the case
// below stores its c_str(), and objects in one source file are initialised in order.
const std::string kLongName = std::string(246, 'n') + ".wav";  // 250 characters

INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputKindTest,
    ::testing::Values(KindCase{"SymlinkIsKeptAndItsTargetReplaced", "link.wav",
                               [](const fs::path& d) {
                                   writeText(d / "target.wav", "previous");
                                   // The target is relative to the link's own folder, not to the
                                   // folder the renderer is started in.
                                   fs::create_symlink("target.wav", d / "link.wav");
                               },
                               [](const fs::path& d) {
                                   // Renaming a finished file onto link.wav would replace the link
                                   // and leave target.wav with its old text, so both ends are
                                   // checked.
                                   EXPECT_TRUE(fs::is_symlink(d / "link.wav"));
                                   EXPECT_TRUE(isAudioOfLength(d / "target.wav", kFrames));
                               }},
                      KindCase{"DanglingSymlinkMakesItsTarget", "link.wav",
                               [](const fs::path& d) {
                                   // Only the folder is made: the link's target does not exist
                                   // until the renderer creates it.
                                   fs::create_directory(d / "sub");
                                   fs::create_symlink("sub/new.wav", d / "link.wav");
                               },
                               [](const fs::path& d) {
                                   EXPECT_TRUE(fs::is_symlink(d / "link.wav"));
                                   EXPECT_TRUE(isAudioOfLength(d / "sub" / "new.wav", kFrames));
                               }},
                      KindCase{"ChainOfRelativeLinksAcrossFolders", "a/first.wav",
                               [](const fs::path& d) {
                                   for (const char* folder : {"a", "b", "c"}) fs::create_directory(d / folder);
                                   writeText(d / "c" / "end.wav", "previous");
                                   // Each link is relative to the folder it lies in: a/first.wav
                                   // leads to a/../b/second.wav, and that one to b/../c/end.wav.
                                   // Only the last file may be replaced.
                                   fs::create_symlink("../b/second.wav", d / "a" / "first.wav");
                                   fs::create_symlink("../c/end.wav", d / "b" / "second.wav");
                               },
                               [](const fs::path& d) {
                                   EXPECT_TRUE(fs::is_symlink(d / "a" / "first.wav"));
                                   EXPECT_TRUE(fs::is_symlink(d / "b" / "second.wav"));
                                   EXPECT_TRUE(isAudioOfLength(d / "c" / "end.wav", kFrames));
                               }},
                      KindCase{"ReplacedFileKeepsItsMode", "out.wav",
                               [](const fs::path& d) {
                                   writeText(d / "out.wav", "previous");
                                   // Mode 0600 is narrower than what a new file gets under the
                                   // common umask 022, 0644, so a replacement that did not take
                                   // over the mode would show.
                                   fs::permissions(d / "out.wav", fs::perms::owner_read | fs::perms::owner_write);
                               },
                               [](const fs::path& d) {
                                   EXPECT_EQ(fs::status(d / "out.wav").permissions(),
                                             fs::perms::owner_read | fs::perms::owner_write);
                                   EXPECT_TRUE(isAudioOfLength(d / "out.wav", kFrames));
                               }},
                      KindCase{"FileWithTwoNamesKeepsBoth", "out.wav",
                               [](const fs::path& d) {
                                   writeText(d / "out.wav", "previous");
                                   fs::create_hard_link(d / "out.wav", d / "other-name.wav");
                               },
                               [](const fs::path& d) {
                                   // Equivalent means the same file on disk, not equal contents. A
                                   // new file renamed to out.wav would part the two names and
                                   // leave the old text under other-name.wav, so the audio has to
                                   // go into the existing file.
                                   EXPECT_TRUE(fs::equivalent(d / "out.wav", d / "other-name.wav"));
                                   EXPECT_TRUE(isAudioOfLength(d / "other-name.wav", kFrames));
                               }},
                      KindCase{"LongestNameTheFileSystemTakes", kLongName.c_str(), [](const fs::path&) {},
                               [](const fs::path& d) { EXPECT_TRUE(isAudioOfLength(d / kLongName, kFrames)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, SocketOutputIsRefusedAndKept) {
    writeAudio(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, kFrames, testTone);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = path("out.sock");
    // Strictly smaller, so that at least one of the zeros set above remains after the copy and
    // ends the path.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const RunResult run = render({path("in.wav"), socketPath});
    // Closing the descriptor does not remove the socket's name from the folder, so it can still be
    // examined below.
    close(listener);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("socket"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_socket(socketPath));
    EXPECT_EQ(entries(), (std::set<std::string>{"in.wav", "out.sock"}));
}

// A reader waiting on a FIFO gets the whole file, and the FIFO stays a FIFO.
TEST_F(RenderTest, FifoOutputIsWrittenThrough) {
    writeAudio(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, kFrames, testTone);
    ASSERT_EQ(mkfifo(path("out-fifo").c_str(), 0644), 0);
    std::string received;
    // Opening a FIFO for reading blocks until a writer opens it, and the read goes on until the
    // last writer closes, so the reader needs a thread of its own beside render().
    std::thread reader([&] {
        std::ifstream fifo(dir / "out-fifo", std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(fifo), {});
    });
    const RunResult run = render({path("in.wav"), path("out-fifo")});
    // A renderer that never opened the FIFO leaves the reader waiting for a writer.
    if (const int unblock = open(path("out-fifo").c_str(), O_WRONLY | O_NONBLOCK); unblock >= 0) close(unblock);
    // The reader thread fills received, so the string may be looked at only after the join.
    reader.join();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_fifo(dir / "out-fifo"));
    writeText(dir / "received.wav", received);
    EXPECT_TRUE(isAudioOfLength(dir / "received.wav", kFrames));
}

TEST_F(RenderTest, DashWritesToStandardOutput) {
    writeAudio(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, kFrames, testTone);
    const RunResult run = render({path("in.wav"), "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    // No file called "-" was made.
    EXPECT_EQ(entries(), (std::set<std::string>{"in.wav"}));
    // The output must be nothing but the audio file: a message printed before it would keep it
    // from being opened.
    writeText(dir / "received.wav", run.out);
    EXPECT_TRUE(isAudioOfLength(dir / "received.wav", kFrames));
}

// Runs BODY in a child with a mount namespace of its own, so that it may put a tmpfs over
// /dev or /proc without touching the machine. BODY answers "" when all is well, else what
// went wrong; the result starts with "skip: " where the namespace is not allowed.
std::string inPrivateMounts(const std::function<std::string()>& body) {
    // After the fork the child works on a copy of the memory, so its answer has to travel through
    // a pipe.
    int report[2];
    if (pipe(report) != 0) return "skip: no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        std::string message;
        // The new namespace starts with the old one's mounts, and those that are shared would pass
        // new mounts on to the machine. Making the whole tree private first prevents that, so it
        // must come before the body.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            message = std::string("skip: no private mount namespace here (") + std::strerror(errno) + ")";
        else
            message = body();
        [[maybe_unused]] const ssize_t written = write(report[1], message.data(), message.size());
        // Leaves without running exit handlers or flushing the output buffers copied from the
        // parent, which would otherwise be written twice.
        _exit(0);
    }
    // While the parent held this end open, the read below would never see the end of the data.
    close(report[1]);
    std::string message;
    char buffer[512];
    for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(got));
    close(report[0]);
    // Waits only after the pipe is drained; a child blocked on a full pipe could not end.
    waitpid(child, nullptr, 0);
    return message;
}

// Where writing as root would do the most harm: the machine's /dev/null and /dev/stdout,
// here stood in for by a fresh /dev with a real null device.
TEST_F(RenderTest, DevNullAndDevStdoutStayWhatTheyAre) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a private /dev";
    writeAudio(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, kFrames, testTone);
    const std::vector<std::string> environment = isolatedEnvironment();
    const std::string input = path("in.wav");
    // The body runs in the child, where a failed EXPECT would not reach this process, so it
    // reports problems as text.
    const std::string message = inPrivateMounts([&]() -> std::string {
        if (mount("tmpfs", "/dev", "tmpfs", 0, "mode=0755") != 0) return "skip: cannot mount a tmpfs over /dev";
        // Major 1, minor 3 is the null device on Linux.
        if (mknod("/dev/null", S_IFCHR | 0666, makedev(1, 3)) != 0) return "skip: cannot make a null device";
        if (symlink("/proc/self/fd/1", "/dev/stdout") != 0) return "cannot link /dev/stdout";
        for (const char* output : {"/dev/null", "/dev/stdout"}) {
            const RunResult run =
                runProgram(QUORVANE_RENDER_PATH, {"--plugin", QUORVANE_PLUGIN_PATH, input, output}, environment);
            if (run.status != 0) return std::string(output) + " failed: " + run.err;
            // The link leads through /proc/self/fd/1 to the renderer's own standard output, so the
            // WAV file turns up in run.out.
            if (std::string(output) == "/dev/stdout" && run.out.substr(0, 4) != "RIFF")
                return "/dev/stdout got no WAV file";
        }
        struct stat null {};
        // lstat looks at the entry itself, so a link put in the device's place would not pass.
        if (lstat("/dev/null", &null) != 0 || !S_ISCHR(null.st_mode)) return "/dev/null is no longer a device";
        if (!fs::is_symlink("/dev/stdout")) return "/dev/stdout is no longer a link";
        // Just the null device and the link made above.
        if (std::distance(fs::directory_iterator("/dev"), fs::directory_iterator()) != 2)
            return "something was left in /dev";
        return "";
    });
    if (message.starts_with("skip: ")) GTEST_SKIP() << message;
    EXPECT_EQ(message, "");
}

// A WAV file fed slowly through a FIFO keeps the renderer busy in the middle of its output.
class HeldRender {
public:
    HeldRender(const fs::path& folder, const std::vector<std::string>& environment) : folder(folder) {
        // One second of audio, 88200 bytes of samples, of which the renderer is first given less
        // than a quarter.
        writeAudio(folder / "whole.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 44100, testTone);
        mkfifo((folder / "in.fifo").c_str(), 0644);
        running = startProgram(
            QUORVANE_RENDER_PATH,
            {"--plugin", QUORVANE_PLUGIN_PATH, (folder / "in.fifo").string(), (folder / "out" / "out.wav").string()},
            environment);
        // The header and a little of the samples, then the writer stays open and silent.
        std::ifstream whole(folder / "whole.wav", std::ios::binary);
        // Also less than a Linux pipe holds by default, 65536 bytes, so the write below need not
        // wait for the renderer to read.
        std::string start(20000, '\0');
        whole.read(start.data(), static_cast<std::streamsize>(start.size()));
        // Without blocking, so that a renderer that never opens its input fails the test.
        for (int attempt = 0; attempt < 500 && writer < 0; ++attempt) {
            // Fails until the renderer has opened the FIFO for reading; 500 tries 10 ms apart
            // allow it about 5 seconds.
            writer = open((folder / "in.fifo").c_str(), O_WRONLY | O_NONBLOCK);
            if (writer < 0) usleep(10000);
        }
        // Back to blocking mode, so that the write is not cut short by a full pipe.
        if (writer >= 0) fcntl(writer, F_SETFL, 0);
        [[maybe_unused]] const ssize_t written = write(writer, start.data(), start.size());
    }
    ~HeldRender() {
        if (writer >= 0) close(writer);
    }

    // Waits until the output file is open: by its hidden name, or (unnamed) among the
    // renderer's descriptors.
    bool outputStarted() {
        for (int attempt = 0; attempt < 500; ++attempt) {
            if (!fs::is_empty(folder / "out")) return true;
            std::error_code ignored;
            // If the process has gone or /proc is hidden, the error code leaves an empty range
            // instead of throwing, and only the folder check above counts.
            for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(running.pid) + "/fd", ignored)) {
                // The link of an unnamed file still reads as a path inside the folder it was
                // created in.
                const std::string target = fs::read_symlink(fd.path(), ignored).string();
                if (target.starts_with((folder / "out").string())) return true;
            }
            usleep(10000);
        }
        return false;
    }

    RunResult signal(int signalNumber) {
        // The signal goes first: closing the FIFO ends the input, and the renderer could then
        // finish normally before it was interrupted.
        kill(running.pid, signalNumber);
        close(writer);
        // Keeps the destructor from closing the same descriptor number again.
        writer = -1;
        return collect(running);
    }

private:
    fs::path folder;
    RunningProgram running;
    int writer = -1;
};

// Each of these ends a process by default but can be caught, unlike SIGKILL, which leaves no
// chance to clean up.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM};

TEST_F(RenderTest, EveryEndingSignalLeavesNothingBehind) {
    for (int signalNumber : kEndingSignals) {
        // A folder for each signal, so that leftovers of one run cannot be taken for the output of
        // the next.
        const fs::path folder = dir / std::to_string(signalNumber);
        fs::create_directories(folder / "out");
        HeldRender held(folder, isolatedEnvironment());
        ASSERT_TRUE(held.outputStarted()) << strsignal(signalNumber);
        const RunResult run = held.signal(signalNumber);
        EXPECT_EQ(run.status, -1) << strsignal(signalNumber) << ": " << run.err;
        EXPECT_TRUE(fs::is_empty(folder / "out")) << strsignal(signalNumber);
    }
}

// Without /proc a file cannot be made unnamed; its short hidden name goes on every signal.
TEST_F(RenderTest, HiddenTemporaryNameGoesOnEverySignal) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to hide /proc";
    const std::vector<std::string> environment = isolatedEnvironment();
    const fs::path scratch = dir;
    const std::string message = inPrivateMounts([&]() -> std::string {
        if (mount("tmpfs", "/proc", "tmpfs", 0, nullptr) != 0) return "skip: cannot hide /proc";
        for (int signalNumber : kEndingSignals) {
            const fs::path folder = scratch / std::to_string(signalNumber);
            fs::create_directories(folder / "out");
            HeldRender held(folder, environment);
            if (!held.outputStarted()) return std::string("no hidden file for ") + strsignal(signalNumber);
            // There is an entry to read: with /proc hidden, outputStarted() can return true only
            // for a folder that is not empty.
            const std::string name = fs::directory_iterator(folder / "out")->path().filename().string();
            // At most 16 characters whatever the output is called, so a long output name cannot
            // push the temporary one over the file system's limit.
            if (!name.starts_with(".qvr-") || name.size() > 16) return "unexpected temporary name " + name;
            held.signal(signalNumber);
            if (!fs::is_empty(folder / "out")) return std::string("left behind after ") + strsignal(signalNumber);
        }
        return "";
    });
    if (message.starts_with("skip: ")) GTEST_SKIP() << message;
    EXPECT_EQ(message, "");
}

// A file-size limit ends the render as a failed write, with a message and nothing left.
TEST_F(RenderTest, FileSizeLimitIsAWriteError) {
    if (!fs::exists("/usr/bin/prlimit")) GTEST_SKIP() << "no prlimit";
    // 705600 bytes of samples, far above the limit of 100000 set below.
    writeAudio(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 44100 * 4, testTone);
    fs::create_directory(dir / "out");
    const RunResult run = runProgram(
        "/usr/bin/prlimit",
        {"--fsize=100000", QUORVANE_RENDER_PATH, "--plugin", QUORVANE_PLUGIN_PATH, path("in.wav"), path("out/out.wav")},
        isolatedEnvironment());
    // Going over the limit raises SIGXFSZ, which by default kills the process. Status 1 with a
    // message requires that the signal does not end the renderer and that the write fails with
    // EFBIG instead, whose text is looked for next.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(dir / "out"));
}

}  // namespace
