#include "platform/rtf_cache.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/plain_file.h"

namespace motavia::rtf {

namespace {

namespace fs = std::filesystem;

// Files written closer together than this may carry the same modification
// time: FAT disks count in steps of two seconds, local disks in clock ticks.
constexpr auto kTimeStep = std::chrono::seconds(3);

std::size_t hashOf(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

}  // namespace

DocumentCache::DocumentCache(std::size_t capacity) : m_capacity(std::max<std::size_t>(capacity, 1)) {}

DocumentCache& DocumentCache::shared() {
    static DocumentCache cache;
    return cache;
}

std::optional<std::string> DocumentCache::readBytes(const fs::path& path) {
    // Only a plain file, never through a symbolic link (a page of the working
    // folder linked to a file elsewhere would show that file), and never one
    // far larger than any real page.
    platform::PlainFileRead read = platform::readPlainFile(path, kLargestDocument);
    if (read.outcome != platform::PlainFileRead::Outcome::Read) return std::nullopt;
    return std::move(read.bytes);
}

std::shared_ptr<const Document> DocumentCache::load(const fs::path& path) {
    if (path.empty()) return nullptr;
    std::error_code error;
    const fs::path full = fs::absolute(path, error);
    if (error) return nullptr;

    const std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&full](const Entry& entry) { return entry.path == full; });
    const auto forget = [&] {
        if (found != m_entries.end()) m_entries.erase(found);
        return nullptr;
    };

    const fs::file_status status = fs::symlink_status(full, error);
    if (error || !fs::is_regular_file(status)) return forget();
    const std::uintmax_t size = fs::file_size(full, error);
    if (error) return forget();
    const fs::file_time_type modified = fs::last_write_time(full, error);
    if (error) return forget();
    const fs::file_time_type now = fs::file_time_type::clock::now();

    // Read well after the file was last written: any later write would have
    // changed its time.
    if (found != m_entries.end() && found->size == size && found->modified == modified &&
        modified + kTimeStep < found->readAt) {
        m_entries.splice(m_entries.begin(), m_entries, found);
        return m_entries.front().document;
    }

    const std::optional<std::string> bytes = readBytes(full);
    if (!bytes) return forget();
    const std::size_t hash = hashOf(*bytes);
    if (found != m_entries.end() && found->size == bytes->size() && found->hash == hash) {
        // The same bytes (written again, or too recently to go by the time).
        found->modified = modified;
        found->size = size;
        found->readAt = now;
        m_entries.splice(m_entries.begin(), m_entries, found);
        return m_entries.front().document;
    }
    Entry entry;
    entry.path = full;
    entry.modified = modified;
    entry.size = size;
    entry.readAt = now;
    entry.hash = hash;
    entry.document = std::make_shared<const Document>(parse(*bytes));
    if (found != m_entries.end()) m_entries.erase(found);
    m_entries.push_front(std::move(entry));
    while (m_entries.size() > m_capacity) m_entries.pop_back();
    return m_entries.front().document;
}

void DocumentCache::clear() {
    const std::lock_guard lock(m_mutex);
    m_entries.clear();
}

std::size_t DocumentCache::size() const {
    const std::lock_guard lock(m_mutex);
    return m_entries.size();
}

}  // namespace motavia::rtf
