#include "os/heap.h"

#include "os/addresssanitizer.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The flags of the mapping that holds p ("hg": huge pages asked for), and whether it is the heap.
bool mappingOf(const void* p, std::string& flags, bool& heap)
{
    std::ifstream maps("/proc/self/smaps");
    const auto at = reinterpret_cast<uintptr_t>(p);
    bool inside = false;
    for (std::string line; std::getline(maps, line);) {
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' ')) {
            inside = at >= from && at < to;
            if (inside)
                heap = line.find("[heap]") != std::string::npos;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0) {
            flags = line.substr(8);
            return true;
        }
    }
    return false;
}

// Runs fn in a child process (the heap's settings are the process's) and gives its exit code.
template <class Fn>
int inChild(Fn fn)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(fn());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

}  // namespace

TEST(Heap, LargeBlocksComeFromTheHeapInHugePages)
{
    if (os::kAddressSanitizer)  // the sanitizer's allocator, not the C library's heap
        GTEST_SKIP() << "another allocator than the C library's";
    // In a fresh process, as at the start of a program: a heap that earlier tests have left with
    // free blocks may serve the block below the part given huge pages.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(_exit([] {
        if (!os::useHugePagesForHeap(size_t(64) << 20))
            return 1;
        // A block of a few megabytes (an index of a large drawing): from the heap, whose pages
        // are asked for as huge ones, not from a mapping of its own.
        char* volatile block = static_cast<char*>(std::malloc(size_t(6) << 20));
        std::string flags;
        bool heap = false;
        if (!mappingOf(block + (size_t(3) << 20), flags, heap))
            return 2;
        if (!heap)
            return 3;
        if ((" " + flags + " ").find(" hg ") == std::string::npos)
            return 4;
        std::free(block);
        return 0;
    }()), ::testing::ExitedWithCode(0), "")
        << "1: refused, 2: no mapping, 3: not the heap, 4: no huge pages asked for";
}

TEST(Heap, SizesOutOfRangeAreRefused)
{
    for (size_t bytes : {size_t(0), size_t(1) << 20, size_t(4) << 30})
        EXPECT_EQ(inChild([bytes] { return os::useHugePagesForHeap(bytes) ? 1 : 0; }), 0) << bytes;
}
