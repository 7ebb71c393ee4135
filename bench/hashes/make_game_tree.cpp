// Writes a tree that looks like a game's script folder to the disk, the same for the same
// arguments on every machine: nested folders under "program", many small script files and
// a few large resources.
//
// usage: quorrel-make-game-tree OUT FILES MEGABYTES [SEED]

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// splitmix64: fixed output for a fixed seed, unlike the standard distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    double normal() {
        const double u = std::max(unit(), 1e-300);
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * unit());
    }

private:
    std::uint64_t state_;
};

const char* const extensions[] = {".c",   ".c",   ".c",   ".h",   ".h",
                                  ".ini", ".txt", ".tga", ".wav", ".ani"};
const char* const folderNames[] = {"Ships",  "Locations", "Characters", "Dialogs", "Quests",
                                   "Battle", "Items",     "Interface",  "Sea",     "Store",
                                   "Text",   "Weather",   "Scripts",    "Loc",     "Anim"};

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: " << argv[0] << " OUT FILES MEGABYTES [SEED]\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::size_t files = std::strtoull(argv[2], nullptr, 10);
    const double target = std::strtod(argv[3], nullptr) * 1024 * 1024;
    Random random(argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 20041213);
    if (files == 0 || target <= 0) {
        std::cerr << "FILES and MEGABYTES must be positive\n";
        return 2;
    }

    // Folders: each hangs below an earlier one, at most five levels under "program".
    struct Folder {
        std::filesystem::path path;
        int depth;
    };
    std::vector<Folder> folders = {{out / "program", 0}};
    const std::size_t folderCount = std::max<std::size_t>(1, files / 25);
    while (folders.size() < folderCount) {
        const Folder& parent = folders[random.below(folders.size())];
        if (parent.depth >= 5) {
            continue;
        }
        const std::string name = std::string(folderNames[random.below(std::size(folderNames))]) +
                                 std::to_string(folders.size());
        folders.push_back({parent.path / name, parent.depth + 1});
    }

    // Sizes: log-normal, most files a few kilobytes, scaled to the wanted total.
    std::vector<double> sizes(files);
    double sum = 0;
    for (double& s : sizes) {
        s = std::exp(8.6 + 1.6 * random.normal());
        sum += s;
    }
    const double scale = target / sum;

    std::vector<char> buffer;
    std::uint64_t written = 0;
    for (const Folder& f : folders) {
        std::filesystem::create_directories(f.path);
    }
    for (std::size_t i = 0; i < files; ++i) {
        const Folder& folder = folders[random.below(folders.size())];
        char name[64];
        std::snprintf(name, sizeof name, "file%06zu%s", i,
                      extensions[random.below(std::size(extensions))]);
        const auto size = static_cast<std::size_t>(std::min(sizes[i] * scale, 256.0 * 1024 * 1024));
        buffer.resize(size);
        for (std::size_t b = 0; b < size; b += 8) {
            const std::uint64_t word = random.next();
            std::memcpy(buffer.data() + b, &word, std::min<std::size_t>(8, size - b));
        }
        std::ofstream(folder.path / name, std::ios::binary)
            .write(buffer.data(), static_cast<std::streamsize>(size));
        written += size;
    }
    std::cout << files << " files, " << folders.size() << " folders, " << written << " bytes in "
              << out.string() << "\n";
    return 0;
}
