#include "app/system_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <thread>

extern char** environ;

namespace ashgrove {

bool SystemUrlOpener::Open(const std::string& url) {
    if (!IsWebLink(url)) {
        std::fprintf(stderr, "Link refused (only http and https are opened): %s\n", url.c_str());
        return false;
    }
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "Could not start xdg-open for %s\n", url.c_str());
        return false;
    }
    // The opener may run as long as the browser it starts: reap it off the main thread so the
    // game neither waits for it nor leaves a zombie behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace ashgrove
