#include "platform/Registry.h"

namespace platform {

namespace {

// The places a Windows installation records do not exist here: the search uses the home
// folder's Wine prefixes and Steam libraries instead.
class NoRegistry final : public RegistryReader {
public:
    std::vector<std::string> subKeys(RegistryRoot, std::string_view, RegistryView) const override {
        return {};
    }
    std::optional<std::string> text(RegistryRoot, std::string_view, std::string_view,
                                    RegistryView) const override {
        return std::nullopt;
    }
};

} // namespace

bool windowsInstallations() {
    return false;
}

const RegistryReader& systemRegistry() {
    static const NoRegistry registry;
    return registry;
}

std::vector<std::string> fixedDrives() {
    return {};
}

} // namespace platform
