/*
 * Hashes an archive's files without unpacking it and hands each one that could be read to the sink
 * as a hash line. The source drives the loop and calls back per file. Names it refuses and files
 * whose bytes fail to read end up in the same refusal sink.
 */
#include "repair/Repair.h"

#include "hashes/FileChecksum.h"
#include "platform/DirectoryListing.h"
#include "platform/FileContent.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "repair/Source.h"

#include <memory>

namespace repair {

void scanArchiveTable(std::string_view archivePath, const platform::LocaleFormat& locale,
                      const hashes::TableSink& sink, const RefusalSink& refused) {
    // Checked first because openSource accepts folders as well, and those are not wanted here.
    if (platform::directoryExists(archivePath)) {
        throw SourceError("not an archive: " + std::string(archivePath));
    }
    const std::unique_ptr<Source> source = openSource(archivePath);
    source->visitFiles(
        [&](const SourceFile& file, FileBytes& bytes) {
            // Lets the checksum code pull the file's bytes chunk by chunk; the reason for a failed
            // read lands in the caller's string.
            class Content final : public platform::FileContent {
            public:
                Content(FileBytes& bytes, std::string& refusal)
                    : bytes_(bytes), refusal_(refusal) {}
                bool read(const Chunk& consume) override {
                    return bytes_.readChunks(consume, refusal_);
                }

            private:
                FileBytes& bytes_;
                std::string& refusal_;
            };
            std::string refusal;
            Content content(bytes, refusal);
            hashes::ScannedFile scanned;
            scanned.path = file.name;
            scanned.checksum = hashes::checksumOfContent(content);
            scanned.modified = file.modified;
            // A refusal means the bytes did not arrive whole, so the checksum is dropped and no
            // line is written.
            if (!refusal.empty()) {
                if (refused) {
                    refused(file.name, refusal);
                }
                return;
            }
            sink(scanned, hashes::hashLine(scanned, locale));
        },
        refused);
}

} // namespace repair
