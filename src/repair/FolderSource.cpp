/*
 * Offers an unpacked folder as a repair source, with the same two views an archive has to give:
 * the names near the top and a visit to each file. Paths are handed out relative to the folder.
 * Content is read only when the visitor asks for it through the FileBytes it receives.
 */
#include "repair/SourceKinds.h"

#include "platform/CodePage.h"
#include "platform/DirectoryListing.h"
#include "platform/DirectoryWalk.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <algorithm>
#include <vector>

namespace repair {

namespace {

class FolderSource final : public Source {
public:
    explicit FolderSource(std::string folder) : folder_(std::move(folder)) {}

    // Goes two levels deep and no further: each top folder, then what lies directly in it. For a
    // folder holding build\program this visits "build" and "build\program"; files at the top are
    // passed over.
    void listNames(const std::function<void(std::string_view name)>& visit) override {
        platform::listDirectory(folder_, [&](const platform::DirectoryEntry& top) {
            if (top.name == "." || top.name == ".." || !top.isDirectory) {
                return;
            }
            const std::string topName = platform::nameFromNative(top.name);
            visit(topName);
            platform::listDirectory(
                platform::joinPath(folder_, topName), [&](const platform::DirectoryEntry& e) {
                    if (e.name != "." && e.name != "..") {
                        visit(topName + "\\" + platform::nameFromNative(e.name));
                    }
                });
        });
    }

    void visitFiles(const std::function<void(const SourceFile& file, FileBytes& bytes)>& visit,
                    const RefusalSink& refused) override {
        platform::WalkOptions options;
        // A folder that cannot be read keeps its files out of the repair: named, not fatal.
        options.onError = [&](const std::string& message) {
            if (refused) {
                refused(message, "the folder cannot be read");
            }
        };
        // Cuts the folder and the separator after it. With C:\build the skip is 8 + 1 = 9, so
        // C:\build\program\a.h becomes program\a.h. The min below keeps substr from throwing on a
        // shorter path.
        const std::size_t skip = folder_.size() + 1;
        platform::walkFiles(
            folder_, [](platform::FileContent&) { return std::string(); },
            [&](platform::WalkedFile& walked) {
                const std::string name = walked.path.substr(std::min(skip, walked.path.size()));
                if (!walked.nameable) {
                    if (refused) {
                        refused(name, "its name holds a backslash, which names another file");
                    }
                    return;
                }
                // Holds only a view of the walked path, so it must not be used after this callback
                // returns.
                FolderBytes bytes(walked.path);
                SourceFile file{name, 0, walked.modified};
                visit(file, bytes);
            },
            options);
    }

private:
    class FolderBytes final : public FileBytes {
    public:
        explicit FolderBytes(std::string_view path) : path_(path) {}
        bool readChunks(const Chunk& consume, std::string& refusal) override {
            // Tested before reading so that the two failures get different reasons.
            if (!platform::fileExists(path_)) {
                refusal = "not a regular file";
                return false;
            }
            if (!platform::readChunks(path_, consume)) {
                refusal = "it cannot be read";
                return false;
            }
            return true;
        }

    private:
        std::string_view path_;
    };

    std::string folder_;
};

} // namespace

std::unique_ptr<Source> detail::openFolderSource(std::string folder) {
    return std::make_unique<FolderSource>(std::move(folder));
}

} // namespace repair
