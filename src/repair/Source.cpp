#include "repair/Source.h"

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
#include <set>
#include <vector>

namespace repair {

namespace {

// An entry with no size of its own (a stream's) is read up to this much and no further:
// the build's files are scripts and pictures, none of them near it.
constexpr std::uint64_t UnlistedSizeLimit = std::uint64_t{1} << 30;

std::string_view firstComponent(std::string_view name) {
    const std::size_t at = name.find('\\');
    return at == std::string_view::npos ? name : name.substr(0, at);
}

// The code points of UTF-8 text, or nothing when it is none.
bool decodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xe0) == 0xc0) {
            extra = 1;
            cp = b & 0x1f;
        } else if ((b & 0xf0) == 0xe0) {
            extra = 2;
            cp = b & 0x0f;
        } else if ((b & 0xf8) == 0xf0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= text.size()) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xc0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (c & 0x3f);
        }
        out.push_back(cp);
        i += 1 + static_cast<std::size_t>(extra);
    }
    return true;
}

// ---- a folder holding a copy of the build ----

class FolderSource final : public Source {
public:
    explicit FolderSource(std::string folder) : folder_(std::move(folder)) {}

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

bool FileBytes::read(std::string& bytes, std::string& refusal) {
    bytes.clear();
    return readChunks(
        [&bytes](const unsigned char* data, std::size_t size) {
            bytes.append(reinterpret_cast<const char*>(data), size);
        },
        refusal);
}

std::string toolNameOf(std::string_view utf8Name) {
    std::u32string points;
    std::string tool;
    if (!decodeUtf8(utf8Name, points)) {
        tool.assign(utf8Name);
    } else {
        tool.reserve(points.size());
        for (const char32_t cp : points) {
            tool += cp < 0x80     ? static_cast<char>(cp)
                    : cp > 0xffff ? '?'
                                  : platform::byteOf(static_cast<char16_t>(cp));
        }
    }
    std::replace(tool.begin(), tool.end(), '/', '\\');
    return tool;
}

std::string refusedNameReason(std::string_view name) {
    if (name.empty()) {
        return "an empty name";
    }
    if (name.size() >= 2 && (name[0] == '\\' || name[0] == '/') &&
        (name[1] == '\\' || name[1] == '/')) {
        return "a network (UNC) name";
    }
    if (name[0] == '/') {
        return "an absolute path";
    }
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
        return "a drive letter";
    }
    if (name.find('\\') != std::string_view::npos) {
        return "its name holds a backslash, which the tool's paths take for a separator";
    }
    if (name.find(':') != std::string_view::npos) {
        return "its name holds a colon, which names a drive or a stream";
    }
    if (name.find_first_of("\r\n") != std::string_view::npos) {
        return "its name holds a line break";
    }
    std::size_t begin = 0;
    while (begin <= name.size()) {
        std::size_t end = name.find('/', begin);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        if (name.substr(begin, end - begin) == "..") {
            return "it leads out of its folder (..)";
        }
        begin = end + 1;
    }
    return {};
}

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

std::unique_ptr<Source> openSource(std::string_view path) {
    const std::string folder(platform::withoutTrailingSeparators(path));
    if (platform::directoryExists(folder.empty() ? std::string_view(path) : folder)) {
        return std::make_unique<FolderSource>(folder);
    }
    if (!platform::entryExists(path)) {
        throw SourceError("the source is missing: " + std::string(path));
    }
    if (!isArchive(path)) {
        throw SourceError("the source is not a readable archive: " + std::string(path));
    }
    return std::make_unique<ArchiveSource>(platform::toNative(path));
}

std::string programRoot(Source& source) {
    constexpr std::string_view program = "program";
    bool atTop = false;
    // Top folders, by their lower case, with the spelling of the first name that has each.
    std::set<std::string> tops;
    std::string onlyTop;
    bool programBelowTop = false;
    source.listNames([&](std::string_view name) {
        const std::string_view top = firstComponent(name);
        const bool isFolder = top.size() < name.size();
        if (platform::compareText(top, program) == 0) {
            atTop = true;
            return;
        }
        if (!isFolder && name.find('\\') == std::string_view::npos) {
            return; // a file at the top, or a folder entry of its own
        }
        if (tops.insert(platform::lowerCase(top)).second && tops.size() == 1) {
            onlyTop.assign(top);
        }
        const std::string_view rest = name.substr(top.size() + 1);
        if (platform::compareText(firstComponent(rest), program) == 0) {
            programBelowTop = true;
        }
    });
    if (atTop) {
        return {};
    }
    if (tops.size() > 1) {
        throw SourceError("the source holds more than one top folder and no program folder at "
                          "its top");
    }
    if (tops.size() == 1 && programBelowTop) {
        return onlyTop + "\\";
    }
    throw SourceError("the source holds no program folder");
}

} // namespace repair
