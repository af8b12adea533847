#include "platform/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/paths.h"

// Opened per line: the event is rare, and the file stays complete if the
// process is ended at any moment. A link in the log's place is not
// followed (it could point at any file of the user's), and a FIFO or device
// there is neither waited for nor written.
bool appendLogLine(const char* line, bool restart) {
    std::string directory = stateDirectory();
    if (!makeDirectories(directory)) return false;
    std::string path = directory + "/debug.!";
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (restart ? O_TRUNC : O_APPEND);
    int fd = open(path.c_str(), flags, 0600);
    if (fd < 0) return false;
    struct stat info{};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    std::string text = std::string(line) + "\n";
    if (ok) ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return close(fd) == 0 && ok;
}
