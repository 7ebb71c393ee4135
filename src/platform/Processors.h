#pragma once

namespace platform {

/// The processors this process may run on (its affinity: taskset, a container's CPU set,
/// a Windows job's or the process's mask), at least 1; not the machine's count.
int usableProcessors();

} // namespace platform
