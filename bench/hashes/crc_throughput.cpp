// The checksum's speed on this platform: CRC-32/BZIP2 of bytes in memory, and HashFile
// of a file that the system already holds in its cache. Built for Linux and for Windows
// (run under Wine), so bench/crc-speed.sh can set the two side by side.
//
// usage: quorrel-crc-throughput [megabytes] [runs]   (default 256 MB, 9 runs)
// prints one line per measurement: "<what> <median GB/s> <checksum>"

#include "hashes/FileChecksum.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

template <typename Work> double medianSeconds(int runs, const Work& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 256;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
    if (megabytes == 0 || runs <= 0) {
        std::fprintf(stderr, "usage: %s [megabytes] [runs]\n", argv[0]);
        return 2;
    }
    std::string bytes(megabytes << 20, '\0');
    std::mt19937_64 random(20041213);
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
        const auto v = random();
        std::copy_n(reinterpret_cast<const char*>(&v), 8, bytes.data() + i);
    }
    const double gigabytes = static_cast<double>(bytes.size()) / 1e9;

    std::string memoryChecksum;
    const double memory =
        medianSeconds(runs, [&] { memoryChecksum = hashes::checksumText(bytes); });
    std::printf("memory %.2f %s\n", gigabytes / memory, memoryChecksum.c_str());

    const auto file = std::filesystem::temp_directory_path() / "quorrel-crc-throughput.bin";
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const std::string path = file.string();
    std::string fileChecksum = hashes::HashFile(path); // brings the file into the cache
    const double whole = medianSeconds(runs, [&] { fileChecksum = hashes::HashFile(path); });
    std::filesystem::remove(file);
    std::printf("file %.2f %s\n", gigabytes / whole, fileChecksum.c_str());
    return memoryChecksum == fileChecksum ? 0 : 1;
}
