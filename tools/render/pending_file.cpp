#include "tools/render/pending_file.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "tools/render/render_error.h"

namespace {

// The hidden names in use, for the signal handler: fixed storage, since it may run at any
// moment, and slots claimed without a lock, since several files may be written at once.
enum SlotState : int { kFree, kFilling, kReady };
struct NameSlot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};
constexpr int kSlotCount = 256;
NameSlot nameSlots[kSlotCount];

int recordName(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kSlotCount; ++i) {
        int expected = kFree;
        if (!nameSlots[i].state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(nameSlots[i].path, path.c_str(), path.size() + 1);
        nameSlots[i].state.store(kReady, std::memory_order_release);
        return i;
    }
    return -1;
}

void forgetName(int slot) {
    if (slot >= 0) nameSlots[slot].state.store(kFree, std::memory_order_release);
}

extern "C" void onTerminatingSignal(int signalNumber) {
    const int savedErrno = errno;
    for (NameSlot& slot : nameSlots) {
        if (slot.state.load(std::memory_order_acquire) == kReady) unlink(slot.path);
    }
    errno = savedErrno;
    // SA_RESETHAND put the default action back: the signal ends the process on return.
    raise(signalNumber);
}

bool endsTheProcess(int signalNumber) {
    switch (signalNumber) {
        case SIGKILL:
        case SIGSTOP:
        case SIGCHLD:
        case SIGCONT:
        case SIGURG:
        case SIGWINCH:
        case SIGTSTP:
        case SIGTTIN:
        case SIGTTOU:
        case SIGXFSZ: return false;
        default: return true;
    }
}

// Holds back every signal while a name is made or given up, so that the handler's record
// never lags behind the file system.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &previous);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous;
};

// Short, so that a long output name still leaves room for it.
std::string hiddenNameIn(const std::string& folder) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[8] = {};
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        const unsigned long mix =
            static_cast<unsigned long>(getpid()) * 2654435761ul ^ static_cast<unsigned long>(clock());
        std::memcpy(random, &mix, sizeof random < sizeof mix ? sizeof random : sizeof mix);
    }
    std::string name = folder + "/.qvr-";
    for (unsigned char byte : random) name += kLetters[byte % (sizeof kLetters - 1)];
    return name;
}

}  // namespace

void removeTemporaryFilesOnSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, nullptr);
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
        if (!endsTheProcess(signalNumber)) continue;
        struct sigaction previous {};
        if (sigaction(signalNumber, nullptr, &previous) != 0) continue;  // reserved by the C library
        if (previous.sa_handler == SIG_IGN) continue;                    // ignored by whoever started us
        struct sigaction action {};
        action.sa_handler = onTerminatingSignal;
        action.sa_flags = SA_RESETHAND;
        sigfillset(&action.sa_mask);
        sigaction(signalNumber, &action, nullptr);
    }
}

PendingFile::PendingFile(const std::string& folderPath, const std::string& shownName)
    : shownName(shownName), folder(folderPath) {
    // O_TMPFILE is linked in by its /proc name; without /proc the file needs a name at once.
    if (access("/proc/self/fd", X_OK) == 0) fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) giveHiddenName(folder);
}

void PendingFile::giveHiddenName(const std::string& folderPath) {
    SignalsHeld held;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = hiddenNameIn(folderPath);
        fd = open(candidate.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) throw RenderError("cannot write " + shownName + ": " + std::strerror(errno));
        hiddenPath = candidate;
        slot = recordName(hiddenPath);
        return;
    }
    throw RenderError("cannot write " + shownName + ": no free temporary name in " + folderPath);
}

PendingFile::~PendingFile() {
    SignalsHeld held;
    if (fd >= 0) close(fd);
    if (!hiddenPath.empty()) unlink(hiddenPath.c_str());
    forgetName(slot);
}

void PendingFile::publish(const std::string& target) {
    SignalsHeld held;
    if (hiddenPath.empty()) {
        // An unnamed file gets a name only now: linked under a hidden one, then renamed.
        const std::string procName = "/proc/self/fd/" + std::to_string(fd);
        for (int attempt = 0; attempt < 100 && hiddenPath.empty(); ++attempt) {
            const std::string candidate = hiddenNameIn(folder);
            if (linkat(AT_FDCWD, procName.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                hiddenPath = candidate;
            } else if (errno != EEXIST) {
                throw RenderError("cannot write " + shownName + ": " + std::strerror(errno));
            }
        }
        if (hiddenPath.empty()) throw RenderError("cannot write " + shownName + ": no free temporary name");
        slot = recordName(hiddenPath);
    }
    if (rename(hiddenPath.c_str(), target.c_str()) != 0)
        throw RenderError("cannot write " + shownName + ": " + std::strerror(errno));
    hiddenPath.clear();
    forgetName(slot);
    slot = -1;
}

void PendingFile::copyTo(int destination) {
    if (lseek(fd, 0, SEEK_SET) != 0) throw RenderError("cannot write " + shownName + ": " + std::strerror(errno));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw RenderError("cannot write " + shownName + ": " + std::strerror(errno));
        if (got == 0) return;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(destination, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) throw RenderError("cannot write " + shownName + ": " + std::strerror(errno));
            done += put;
        }
    }
}
