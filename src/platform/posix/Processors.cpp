/*
 * Counts the processors this process may run on, from its affinity mask, and falls back on the
 * hardware count; the result is at least 1.
 */
#include "platform/Processors.h"

#include <algorithm>
#include <memory>
#include <thread>

#include <cerrno>

#include <sched.h>

namespace platform {

int usableProcessors() {
    // The set grows until it holds every processor the kernel knows of.
    for (int size = CPU_SETSIZE; size <= (1 << 16); size *= 4) {
        const std::size_t bytes = CPU_ALLOC_SIZE(size);
        const auto free = [](cpu_set_t* set) { CPU_FREE(set); };
        const std::unique_ptr<cpu_set_t, decltype(free)> set(CPU_ALLOC(size), free);
        if (!set) {
            break;
        }
        if (::sched_getaffinity(0, bytes, set.get()) == 0) {
            return std::max(1, CPU_COUNT_S(bytes, set.get()));
        }
        // EINVAL means the mask was too small, so the next size is tried; other errors would not
        // go away with more room.
        if (errno != EINVAL) {
            break;
        }
    }
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace platform
