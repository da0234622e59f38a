#include "tools/render/output_target.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/render/render_error.h"

namespace {

constexpr int kMaxLinkHops = 40;

[[noreturn]] void refuse(const std::string& name, const std::string& why) {
    throw RenderError("cannot write " + name + ": " + why);
}

// The name a symbolic link's text means, relative to the folder the link is in.
std::string linkTarget(const std::string& link, const std::string& shownName) {
    char text[PATH_MAX];
    const ssize_t length = readlink(link.c_str(), text, sizeof text - 1);
    if (length < 0) refuse(shownName, std::strerror(errno));
    text[length] = '\0';
    if (text[0] == '/') return text;
    return folderOf(link) + "/" + text;
}

// Follows symbolic links to the file they end at, which need not exist yet. Empty when
// the chain goes through a name that only the kernel can follow (/dev/stdout and the like).
std::string followLinks(const std::string& name) {
    std::string path = name;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat link {};
        if (lstat(path.c_str(), &link) != 0) {
            if (errno != ENOENT) refuse(name, std::strerror(errno));
            struct stat followed {};
            return stat(name.c_str(), &followed) == 0 ? std::string() : path;
        }
        if (!S_ISLNK(link.st_mode)) return path;
        path = linkTarget(path, name);
    }
    refuse(name, std::strerror(ELOOP));
}

bool sameFile(const struct stat& a, const std::string& otherPath) {
    struct stat other {};
    return !otherPath.empty() && stat(otherPath.c_str(), &other) == 0 && a.st_dev == other.st_dev &&
           a.st_ino == other.st_ino;
}

}  // namespace

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

OutputTarget findOutputTarget(const std::string& outputName, const std::string& inputPath) {
    OutputTarget target;
    target.shownName = outputName;
    if (outputName == "-") {
        if (isatty(STDOUT_FILENO) == 1)
            throw RenderError("standard output is a terminal: send it to a file or a pipe, or name an OUTPUT file");
        target.kind = OutputTarget::Kind::stream;
        target.standardOutput = true;
        target.path = "standard output";
        return target;
    }
    const std::string followed = followLinks(outputName);
    target.path = followed.empty() ? outputName : followed;
    if (stat(target.path.c_str(), &target.status) != 0) {
        if (errno != ENOENT) refuse(outputName, std::strerror(errno));
        return target;  // a new file
    }
    const mode_t type = target.status.st_mode & S_IFMT;
    if (type == S_IFREG && sameFile(target.status, inputPath))
        throw RenderError("refusing to overwrite the input " + inputPath + " with the output " + outputName);
    switch (type) {
        case S_IFDIR: refuse(outputName, "it is a folder");
        case S_IFSOCK: refuse(outputName, "it is a socket (write to a file, a FIFO or '-' for standard output)");
        case S_IFBLK: refuse(outputName, "it is a block device, which is never overwritten");
        case S_IFCHR:
        case S_IFIFO: target.kind = OutputTarget::Kind::stream; break;
        default:
            target.exists = true;
            // A name only the kernel can follow, or a file with other names: keep its identity.
            if (followed.empty() || target.status.st_nlink > 1) target.kind = OutputTarget::Kind::rewriteFile;
            break;
    }
    if (access(target.path.c_str(), W_OK) != 0) refuse(outputName, std::strerror(errno));
    return target;
}
