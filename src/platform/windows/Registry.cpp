/*
 * Reads the Windows registry and lists the fixed drives. SystemRegistry answers each query on its
 * own: it opens the key through OpenKey, reads from it and lets the scope close it, so no key
 * stays open between calls. A key that cannot be opened gives an empty list or no value rather
 * than an error.
 */
#include "platform/Registry.h"

#include <windows.h>

#include <algorithm>

namespace platform {

namespace {

// Any root other than CurrentUser means the local machine.
HKEY rootKey(RegistryRoot root) {
    return root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

// 64-bit Windows keeps separate 32-bit and 64-bit copies of some keys. The flag names the copy to
// read, whichever kind of program this is.
REGSAM viewFlag(RegistryView view) {
    return view == RegistryView::Bits64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
}

// An open key, closed with its scope.
class OpenKey {
public:
    OpenKey(RegistryRoot root, std::string_view key, RegistryView view) {
        const std::string name(key);
        if (RegOpenKeyExA(rootKey(root), name.c_str(), 0, KEY_READ | viewFlag(view), &key_) !=
            ERROR_SUCCESS) {
            key_ = nullptr;
        }
    }
    // A copy would close the same key a second time.
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    ~OpenKey() {
        if (key_ != nullptr) {
            RegCloseKey(key_);
        }
    }
    HKEY get() const noexcept { return key_; }

private:
    HKEY key_ = nullptr;
};

class SystemRegistry final : public RegistryReader {
public:
    std::vector<std::string> subKeys(RegistryRoot root, std::string_view key,
                                     RegistryView view) const override {
        std::vector<std::string> names;
        const OpenKey open(root, key, view);
        if (open.get() == nullptr) {
            return names;
        }
        // Key names are at most 255 characters; a machine has a few thousand entries at most.
        char name[256];
        // Only ERROR_NO_MORE_ITEMS ends the list early; an entry that fails otherwise is skipped.
        // The limit ends the loop even if every call keeps failing.
        for (DWORD i = 0; i < 100000; ++i) {
            // The call replaces the buffer size with the length of the name it found, so it must
            // be set again for each entry.
            DWORD length = sizeof name;
            const LONG result =
                RegEnumKeyExA(open.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (result == ERROR_NO_MORE_ITEMS) {
                break;
            }
            if (result == ERROR_SUCCESS) {
                names.emplace_back(name, length);
            }
        }
        return names;
    }

    // No value means that it is missing, not text, unreadable or over 65536 bytes; a value that is
    // present but empty gives an empty string.
    std::optional<std::string> text(RegistryRoot root, std::string_view key, std::string_view name,
                                    RegistryView view) const override {
        const OpenKey open(root, key, view);
        if (open.get() == nullptr) {
            return std::nullopt;
        }
        const std::string valueName(name);
        DWORD type = 0;
        DWORD size = 0;
        // The first query passes no buffer and only learns type and size, so that the text can be
        // given room.
        if (RegQueryValueExA(open.get(), valueName.c_str(), nullptr, &type, nullptr, &size) !=
                ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ) || size > 65536) {
            return std::nullopt;
        }
        std::string value(size, '\0');
        if (RegQueryValueExA(open.get(), valueName.c_str(), nullptr, &type,
                             reinterpret_cast<BYTE*>(value.data()), &size) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        value.resize(std::min<std::size_t>(size, value.size()));
        // The stored size counts a terminator if the writer saved one, and some save none or
        // several. "C:\Games" with one is 9 bytes and ends up as 8 characters.
        while (!value.empty() && value.back() == '\0') {
            value.pop_back();
        }
        if (type == REG_EXPAND_SZ) {
            char expanded[MAX_PATH * 4];
            const DWORD n = ExpandEnvironmentStringsA(value.c_str(), expanded, sizeof expanded);
            // The count includes the terminator, hence n - 1. If the expanded text does not fit
            // into the 1040 bytes, the value keeps its variables as written.
            if (n > 0 && n <= sizeof expanded) {
                value.assign(expanded, n - 1);
            }
        }
        return value;
    }
};

} // namespace

bool windowsInstallations() {
    return true;
}

const RegistryReader& systemRegistry() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const SystemRegistry registry;
    return registry;
}

std::vector<std::string> fixedDrives() {
    std::vector<std::string> drives;
    const DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        // Bit 0 stands for A:, so a mask of 12, binary 1100, means that C: and D: exist.
        if ((mask & (1U << i)) == 0) {
            continue;
        }
        const std::string root{static_cast<char>('A' + i), ':', '\\'};
        // Only fixed drives: a removable or network drive may wait for a disk or a server.
        if (GetDriveTypeA(root.c_str()) == DRIVE_FIXED) {
            // GetDriveTypeA wants the root with its backslash, as in "C:\", but the list holds
            // "C:" alone.
            drives.push_back(root.substr(0, 2));
        }
    }
    return drives;
}

} // namespace platform
