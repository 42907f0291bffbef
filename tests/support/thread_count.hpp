#pragma once
// The threads the test's process has now, its main thread included.
#include <dirent.h>

namespace testsupport {

inline int ThreadCount() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++n;
        closedir(d);
    }
    return n;
}

}  // namespace testsupport
