#include "platform/Processors.h"

#include <algorithm>
#include <bit>
#include <thread>

#include <windows.h>

namespace platform {

int usableProcessors() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        return std::popcount(static_cast<unsigned long long>(process));
    }
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace platform
