#pragma once

#include "platform/Error.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Where a repair takes the build's files from: a folder that holds a copy of the build, or
// the build's archive read as it is, without unpacking it.
namespace repair {

/// The source cannot be used at all: missing, not a readable archive, no "program" tree.
class SourceError : public platform::Error {
public:
    using platform::Error::Error;
};

/// The archive broke off while it was read (truncated, corrupt, a read error): what came
/// before stays valid, nothing after it can be had.
class SourceBroken : public platform::Error {
public:
    using platform::Error::Error;
};

/// One file of the source. Its name is in the tool's form: "\"-separated, relative to the
/// source's top, spelt as the source spells it.
struct SourceFile {
    std::string name;
    /// The size the source lists (a folder's file: its size on disk).
    std::uint64_t size = 0;
    /// Seconds since 1970 (UTC).
    std::int64_t modified = 0;
};

/// Hands the bytes of the file being visited; raises SourceBroken when the archive breaks
/// off, and refuses (false, with the reason) an entry that holds more than it listed or
/// cannot be read.
class FileBytes {
public:
    using Chunk = std::function<void(const unsigned char* data, std::size_t size)>;
    /// Hands the bytes on in chunks from the first.
    virtual bool readChunks(const Chunk& consume, std::string& refusal) = 0;
    /// The bytes whole.
    bool read(std::string& bytes, std::string& refusal);

protected:
    FileBytes() = default;
    FileBytes(const FileBytes&) = default;
    FileBytes& operator=(const FileBytes&) = default;
    ~FileBytes() = default;
};

/// Told of each entry that is refused, with its name as the source spells it and why.
using RefusalSink = std::function<void(std::string_view name, std::string_view reason)>;

class Source {
public:
    virtual ~Source() = default;

    /// The names of the top level and below, for finding the build's "program" tree: each
    /// file's and folder's name, once or more. Refused entries are not named.
    virtual void listNames(const std::function<void(std::string_view name)>& visit) = 0;

    /// Every regular file, in the source's order. The visitor may take the file's bytes
    /// once, while it runs. Entries that cannot be taken (links, devices, names that leave
    /// the source or that the tool cannot express, encrypted entries) go to the refusal
    /// sink instead. Raises SourceBroken when an archive breaks off.
    virtual void
    visitFiles(const std::function<void(const SourceFile& file, FileBytes& bytes)>& visit,
               const RefusalSink& refused) = 0;
};

/// Opens a folder or an archive (.zip, .7z, .tar, .tar.gz, .tar.xz, as its content shows
/// it). Raises SourceError when the path names neither or the archive cannot be read.
std::unique_ptr<Source> openSource(std::string_view path);

/// True when the path names a regular file that is an archive the tool can read.
bool isArchive(std::string_view path);

/// The prefix in the source's names before its "program" tree: "" when "program" is at its
/// top, "TOP\" when it is inside its one top folder. Raises SourceError when there is none
/// or more than one top folder without "program" at the top.
std::string programRoot(Source& source);

/// Why an archive entry's name cannot be taken as a path below the game: "" when it can.
/// The name is as the archive holds it, "/"-separated.
std::string refusedNameReason(std::string_view name);

/// The tool's form of an archive name: UTF-8 decoded into the tool's code page ("?" for
/// what it lacks), "/" turned into "\".
std::string toolNameOf(std::string_view utf8Name);

} // namespace repair
