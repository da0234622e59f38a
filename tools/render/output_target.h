// What an output name stands for, found before anything is written: a file to replace
// (links followed), a file with several names to rewrite in place, or a stream (a device, a
// FIFO, standard output) that is written to and never replaced.
#pragma once

#include <sys/stat.h>

#include <string>

struct OutputTarget {
    enum class Kind { replaceFile, rewriteFile, stream };

    Kind kind = Kind::replaceFile;
    std::string shownName;  // as the user gave it
    std::string path;       // the file itself, symbolic links followed; the stream's path
    bool exists = false;    // replaceFile: there is a file to replace, with `status`
    struct stat status {};
    bool standardOutput = false;  // "-"
};

// Throws RenderError when OUTPUT is the INPUT (any spelling, links included), a folder, a
// socket or block device, standard output on a terminal, or a file that may not be written.
OutputTarget findOutputTarget(const std::string& outputName, const std::string& inputPath);

// The folder a replaced or rewritten file's temporary data goes into.
std::string folderOf(const std::string& path);
