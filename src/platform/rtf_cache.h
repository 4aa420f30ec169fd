// A small store of parsed rich-text files, so that a file shown by several
// panes (a rule on two lesson pages, a list switched back and forth, a page
// opened again) is read and parsed once. Files are told apart by their full
// path, so the same bare name in two working folders gives two entries.
//
// An entry is used again while the file keeps its size and modification time.
// A file written again within the time steps of its file system (a fraction of
// a second on a local disk, two seconds on some removable and shared disks)
// may keep both, so an entry read that soon after the file was written is
// checked against the file's bytes instead. Whenever the bytes are read, the
// file is parsed again only if they changed.
// The least recently used entry goes first when the store is full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/rtf_reader.h"

namespace motavia::rtf {

class DocumentCache {
public:
    static constexpr std::size_t kDefaultCapacity = 48;
    // No page of the program comes near this; a larger file reads as damaged.
    static constexpr std::size_t kLargestDocument = 64u << 20;

    explicit DocumentCache(std::size_t capacity = kDefaultCapacity);

    // The parsed document of the file at `path` (a relative path is taken from
    // the current directory); nullptr when it is missing, not a plain file,
    // larger than kLargestDocument, or cannot be read. Bytes that are not RTF give an empty document.
    std::shared_ptr<const Document> load(const std::filesystem::path& path);

    // Forgets every entry (documents still in use elsewhere stay alive).
    void clear();
    std::size_t size() const;

    // The store every rich-text pane of the program shares.
    static DocumentCache& shared();

private:
    struct Entry {
        std::filesystem::path path;  // absolute
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        // When the bytes were read, and what they hashed to: for an entry read
        // soon after the file was written.
        std::filesystem::file_time_type readAt;
        std::size_t hash = 0;
        std::shared_ptr<const Document> document;
    };

    // The file's bytes, or nothing when it cannot be read whole.
    static std::optional<std::string> readBytes(const std::filesystem::path& path);

    mutable std::mutex m_mutex;
    std::list<Entry> m_entries;  // most recently used first
    std::size_t m_capacity;
};

}  // namespace motavia::rtf
