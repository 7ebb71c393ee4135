#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What Windows records about installed programs, read through a small interface so that the
// places where a game is looked for can be tried against a made-up registry.
namespace platform {

enum class RegistryRoot { CurrentUser, LocalMachine };

/// Which half of the registry a 64-bit Windows shows: the 64-bit programs' or the 32-bit
/// programs' (the "WOW6432Node" keys).
enum class RegistryView { Bits64, Bits32 };

class RegistryReader {
public:
    virtual ~RegistryReader() = default;
    /// The names of the key's subkeys; none when the key cannot be opened.
    virtual std::vector<std::string> subKeys(RegistryRoot root, std::string_view key,
                                             RegistryView view) const = 0;
    /// A text value of the key (expanded when it names environment variables); none when
    /// the key or the value is missing or holds no text.
    virtual std::optional<std::string> text(RegistryRoot root, std::string_view key,
                                            std::string_view name, RegistryView view) const = 0;
};

/// True where programs are installed the Windows way: recorded in the registry, on drives.
bool windowsInstallations();

/// The system's registry; on a system without one, a registry without keys.
const RegistryReader& systemRegistry();

/// The fixed drives' roots ("C:", "D:"); none on a system without drive letters.
std::vector<std::string> fixedDrives();

} // namespace platform
