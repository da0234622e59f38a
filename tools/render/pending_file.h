// A file being written that nobody sees before it is complete, and the signal handling
// that keeps a killed process from leaving one behind.
#pragma once

#include <sys/types.h>

#include <string>

// Every catchable signal that would end the process first removes the temporary names in
// use; SIGXFSZ is ignored, so that a file-size limit comes back as a failed write.
void removeTemporaryFilesOnSignals();

class PendingFile {
public:
    // In FOLDER: unnamed where the file system allows it (O_TMPFILE), else under a short
    // hidden name. Throws RenderError naming `shownName`.
    PendingFile(const std::string& folder, const std::string& shownName);
    ~PendingFile();  // closes it and removes any name it has, unless it was published
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    int descriptor() const { return fd; }

    // Gives it the name TARGET, replacing what is there in one step.
    void publish(const std::string& target);
    // Copies everything written into DESTINATION from its current position on.
    void copyTo(int destination);

private:
    void giveHiddenName(const std::string& folderPath);

    std::string shownName;
    std::string folder;
    std::string hiddenPath;  // empty while unnamed
    int fd = -1;
    int slot = -1;  // the signal handler's record of hiddenPath
};
