#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include "platform/detail/NativeFile.h"
#include "platform/detail/TemporaryFiles.h"

#include <cerrno>
#include <memory>
#include <string>

// Files made new (the reports): never through a link, never over an entry, and whole or
// absent.
namespace platform {

namespace {

constexpr int maxSuffix = 1000;

// The path with " (<number>)" before its extension; the path itself for 1.
std::string numberedName(const std::string& wanted, int number) {
    if (number == 1) {
        return wanted;
    }
    const std::string folder = directoryPart(wanted);
    const std::string name = wanted.substr(folder.size());
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    return folder + stem + " (" + std::to_string(number) + ")" + name.substr(stem.size());
}

} // namespace

std::string freeFileName(std::string_view path) {
    std::string wanted(path);
    for (int number = 1; number < maxSuffix; ++number) {
        std::int64_t modified = 0;
        std::string candidate = numberedName(wanted, number);
        if (!detail::nativeModified(toNative(candidate), modified)) {
            return candidate;
        }
    }
    return wanted;
}

std::string createNewFile(std::string_view path, std::string_view bytes) {
    const std::string wanted(path);
    const std::string native = toNative(wanted);
    // The remains of a writer that was killed go first; a file being written stays.
    const std::string folder = detail::nativeFolderOf(native);
    for (const std::string& name : detail::namesInFolder(folder)) {
        const std::string comparable = detail::comparableName(name);
        if (isSaveTemporaryName(comparable) && !comparable.ends_with(".bak.tmp")) {
            detail::removeIfUnheld(detail::nativeJoin(folder, name));
        }
    }
    // Written whole under a temporary name beside its place and named only then, so that a
    // kill or a full disk never leaves a report cut short under its own name.
    std::unique_ptr<detail::NativeFile> file;
    std::string temporary;
    for (int attempt = 0; attempt < 8 && !file; ++attempt) {
        temporary = detail::temporaryNameBeside(native);
        bool taken = false;
        file = detail::createHeldTemporary(temporary, &taken);
        if (!file && !taken) {
            break;
        }
    }
    if (!file) {
        throw Error(cannotCreateText(wanted));
    }
    file->takeUsualPermissions();
    const auto failed = [&](const std::string& message, int code) {
        file->close();
        detail::removeNativeFile(temporary);
        throw Error(code == 0 ? message : message + ": " + detail::systemErrorText(code));
    };
    if (!file->write(bytes) || !file->sync()) {
        failed("Stream write error: " + freeFileName(wanted), file->error());
    }
    for (int number = 1; number < maxSuffix; ++number) {
        std::string candidate = numberedName(wanted, number);
        int code = 0;
        switch (detail::publishAsNew(*file, temporary, toNative(candidate), code)) {
        case detail::Published::Done:
            if (!file->close()) {
                // Too late to be sure of the bytes: no report rather than one cut short.
                const int late = file->error();
                detail::removeNativeFile(toNative(candidate));
                throw Error("Stream write error: " + candidate + ": " +
                            detail::systemErrorText(late));
            }
            return candidate;
        case detail::Published::Taken:
            continue;
        case detail::Published::Failed:
            failed(cannotCreateText(candidate), code == ENOTDIR || code == EACCES ? 0 : code);
        }
    }
    failed(cannotCreateText(wanted), 0);
    return {};
}

} // namespace platform
