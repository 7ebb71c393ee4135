#include "repair/SourceKinds.h"

#include "platform/CodePage.h"
#include "platform/DirectoryListing.h"
#include "platform/DirectoryWalk.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <vector>

namespace repair {

namespace {

// An entry with no size of its own (a stream's) is read up to this much and no further:
// the build's files are scripts and pictures, none of them near it.
constexpr std::uint64_t UnlistedSizeLimit = std::uint64_t{1} << 30;

// ---- an archive, read through libarchive ----

// libarchive gives the names an archive stores in UTF-8 (zip, 7z, pax) only when it can
// convert them to the thread's character set: while libarchive runs, the thread takes a
// UTF-8 one where the C library has per-thread locales. Elsewhere (Windows) it converts
// through the wide names, whatever the locale.
class Utf8Names {
public:
#if defined(LC_CTYPE_MASK) && defined(LC_GLOBAL_LOCALE)
    Utf8Names() {
        static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
        if (utf8 != locale_t(nullptr)) {
            previous_ = uselocale(utf8);
        }
    }
    ~Utf8Names() {
        if (previous_ != locale_t(nullptr)) {
            uselocale(previous_);
        }
    }

private:
    locale_t previous_ = locale_t(nullptr);
#else
    Utf8Names() = default;
    ~Utf8Names() = default;
#endif

public:
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;
};

struct ArchiveCloser {
    void operator()(archive* a) const noexcept { archive_read_free(a); }
};
using ArchiveHandle = std::unique_ptr<archive, ArchiveCloser>;

std::string errorOf(archive* a) {
    const char* text = archive_error_string(a);
    return text != nullptr ? std::string(text) : std::string("unknown error");
}

ArchiveHandle openArchive(const std::string& native) {
    [[maybe_unused]] const Utf8Names names;
    ArchiveHandle a(archive_read_new());
    if (!a) {
        throw SourceError("out of memory");
    }
    archive_read_support_filter_gzip(a.get());
    archive_read_support_filter_xz(a.get());
    archive_read_support_filter_lzma(a.get());
    archive_read_support_filter_bzip2(a.get());
    archive_read_support_format_zip(a.get());
    archive_read_support_format_7zip(a.get());
    archive_read_support_format_tar(a.get());
    archive_read_support_format_gnutar(a.get());
    if (archive_read_open_filename(a.get(), native.c_str(), 1 << 16) != ARCHIVE_OK) {
        throw SourceError(errorOf(a.get()));
    }
    return a;
}

int nextHeader(archive* a, archive_entry*& entry) {
    [[maybe_unused]] const Utf8Names names;
    return archive_read_next_header(a, &entry);
}

// The name an entry has, as the archive holds it ("/"-separated), and what is wrong with it.
struct EntryName {
    std::string raw;
    std::string tool; // the tool's form, "" when refused
    std::string refusal;
};

EntryName nameOf(archive_entry* entry) {
    [[maybe_unused]] const Utf8Names names;
    EntryName n;
    const char* utf8 = archive_entry_pathname_utf8(entry);
    const char* bytes = archive_entry_pathname(entry);
    n.raw = utf8 != nullptr ? utf8 : bytes != nullptr ? bytes : "";
    n.refusal = refusedNameReason(n.raw);
    if (!n.refusal.empty()) {
        return n;
    }
    // Without the "." and empty components a tar made of "." has.
    std::string joined;
    std::size_t begin = 0;
    while (begin <= n.raw.size()) {
        std::size_t end = n.raw.find('/', begin);
        if (end == std::string::npos) {
            end = n.raw.size();
        }
        const std::string_view part = std::string_view(n.raw).substr(begin, end - begin);
        if (!part.empty() && part != ".") {
            if (!joined.empty()) {
                joined += '/';
            }
            joined += part;
        }
        begin = end + 1;
    }
    if (joined.empty()) {
        n.refusal = "an empty name";
        return n;
    }
    n.tool = toolNameOf(joined);
    std::replace(n.tool.begin(), n.tool.end(), '/', '\\');
    return n;
}

class ArchiveBytes final : public FileBytes {
public:
    ArchiveBytes(archive* a, archive_entry* entry, std::string_view name)
        : a_(a), name_(name), listed_(archive_entry_size_is_set(entry) != 0
                                          ? static_cast<std::uint64_t>(
                                                std::max<la_int64_t>(0, archive_entry_size(entry)))
                                          : UnlistedSizeLimit) {}

    bool readChunks(const Chunk& consume, std::string& refusal) override {
        std::uint64_t done = 0;
        for (;;) {
            const void* block = nullptr;
            std::size_t size = 0;
            la_int64_t offset = 0;
            int r = ARCHIVE_OK;
            {
                [[maybe_unused]] const Utf8Names names;
                r = archive_read_data_block(a_, &block, &size, &offset);
            }
            if (r == ARCHIVE_EOF) {
                return true;
            }
            // A warning here is a failed check of the entry's data (a zip's CRC): broken.
            if (r < ARCHIVE_OK) {
                if (archive_read_has_encrypted_entries(a_) > 0) {
                    refusal = "it is encrypted, and Quorrel reads no encrypted archives";
                    return false;
                }
                throw SourceBroken("the archive breaks off at " + std::string(name_) + ": " +
                                   errorOf(a_));
            }
            const auto at = static_cast<std::uint64_t>(std::max<la_int64_t>(0, offset));
            if (at + size > listed_ || at < done) {
                refusal =
                    "it holds more than its listed size of " + std::to_string(listed_) + " bytes";
                return false;
            }
            // A sparse file's hole.
            static constexpr unsigned char zeros[4096] = {};
            while (done < at) {
                const auto n =
                    static_cast<std::size_t>(std::min<std::uint64_t>(at - done, sizeof zeros));
                consume(zeros, n);
                done += n;
            }
            consume(static_cast<const unsigned char*>(block), size);
            done += size;
        }
    }

private:
    archive* a_;
    std::string_view name_;
    std::uint64_t listed_;
};

class ArchiveSource final : public Source {
public:
    explicit ArchiveSource(std::string native) : native_(std::move(native)) {}

    void listNames(const std::function<void(std::string_view name)>& visit) override {
        ArchiveHandle a = openArchive(native_);
        archive_entry* entry = nullptr;
        for (;;) {
            const int r = nextHeader(a.get(), entry);
            if (r == ARCHIVE_EOF) {
                return;
            }
            if (r < ARCHIVE_WARN) {
                throw SourceError("the archive breaks off: " + errorOf(a.get()) +
                                  "; nothing was changed");
            }
            const EntryName name = nameOf(entry);
            if (name.refusal.empty()) {
                visit(name.tool);
            }
        }
    }

    void visitFiles(const std::function<void(const SourceFile& file, FileBytes& bytes)>& visit,
                    const RefusalSink& refused) override {
        ArchiveHandle a = openArchive(native_);
        archive_entry* entry = nullptr;
        const auto refuse = [&](std::string_view name, std::string_view reason) {
            if (refused) {
                refused(name, reason);
            }
        };
        for (;;) {
            const int r = nextHeader(a.get(), entry);
            if (r == ARCHIVE_EOF) {
                return;
            }
            if (r < ARCHIVE_WARN) {
                throw SourceBroken("the archive breaks off: " + errorOf(a.get()));
            }
            const EntryName name = nameOf(entry);
            const auto type = archive_entry_filetype(entry);
            if (type == AE_IFDIR) {
                continue;
            }
            if (!name.refusal.empty()) {
                refuse(name.raw, name.refusal);
                continue;
            }
            if (archive_entry_hardlink(entry) != nullptr) {
                refuse(name.raw, "a hard link");
                continue;
            }
            if (type == AE_IFLNK) {
                refuse(name.raw, "a symbolic link");
                continue;
            }
            if (type != AE_IFREG) {
                refuse(name.raw, "a device or another entry that is no file");
                continue;
            }
            if (archive_entry_is_encrypted(entry) != 0) {
                refuse(name.raw, "it is encrypted, and Quorrel reads no encrypted archives");
                continue;
            }
            ArchiveBytes bytes(a.get(), entry, name.raw);
            SourceFile file{name.tool,
                            archive_entry_size_is_set(entry) != 0
                                ? static_cast<std::uint64_t>(archive_entry_size(entry))
                                : 0,
                            archive_entry_mtime(entry)};
            visit(file, bytes);
        }
    }

private:
    std::string native_;
};

} // namespace

bool isArchive(std::string_view path) {
    if (!platform::fileExists(path)) {
        return false;
    }
    try {
        ArchiveHandle a = openArchive(platform::toNative(path));
        archive_entry* entry = nullptr;
        const int r = nextHeader(a.get(), entry);
        return r == ARCHIVE_OK || r == ARCHIVE_WARN || r == ARCHIVE_EOF;
    } catch (const SourceError&) {
        return false;
    }
}

std::unique_ptr<Source> detail::openArchiveSource(std::string native) {
    return std::make_unique<ArchiveSource>(std::move(native));
}

} // namespace repair
