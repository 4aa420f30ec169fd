#include "session/shipped_content.h"

#include <sodium.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "catalogue/folder_lock.h"

namespace motavia::shippedcontent {

namespace {

constexpr std::string_view kManifestHeading = "MOTAVIA manifest 1";

// A file's size and modification time, as the folder reports them.
struct Stamp {
    long long size = -1;
    long long timeNs = -1;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const struct ::stat& st) {
    return {static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec};
}

struct Entry {
    std::string hash;
    std::string version;
    Stamp shipped;
    Stamp work;
};

using Manifest = std::map<std::string, Entry>;

std::optional<long long> number(std::string_view text) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t tab = line.find('\t');
        out.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return out;
        line.remove_prefix(tab + 1);
    }
}

// The manifest as stored; a line that is not of its shape is passed over (its
// file then counts as one the program knows nothing of, which is never replaced).
Manifest readManifest(const std::filesystem::path& work) {
    Manifest manifest;
    const textfile::Lines read = textfile::readLines(textfile::inFolder(work, kManifestFile));
    if (read.status != textfile::Status::Ok || read.lines.empty() || read.lines.front() != kManifestHeading)
        return manifest;
    for (std::size_t i = 1; i < read.lines.size(); ++i) {
        const auto f = fields(read.lines[i]);
        if (f.size() != 7 || f[0].empty() || f[1].size() != 64) continue;
        const auto shippedSize = number(f[3]), shippedTime = number(f[4]);
        const auto workSize = number(f[5]), workTime = number(f[6]);
        if (!shippedSize || !shippedTime || !workSize || !workTime) continue;
        manifest[std::string(f[0])] = {
            std::string(f[1]), std::string(f[2]), {*shippedSize, *shippedTime}, {*workSize, *workTime}};
    }
    return manifest;
}

textfile::Status writeManifest(const std::filesystem::path& work, const Manifest& manifest) {
    std::vector<std::string> lines{std::string(kManifestHeading)};
    for (const auto& [name, e] : manifest) {
        lines.push_back(name + '\t' + e.hash + '\t' + e.version + '\t' + std::to_string(e.shipped.size) +
                        '\t' + std::to_string(e.shipped.timeNs) + '\t' + std::to_string(e.work.size) + '\t' +
                        std::to_string(e.work.timeNs));
    }
    return textfile::writeLines(textfile::inFolder(work, kManifestFile), lines);
}

std::optional<Stamp> plainFileStamp(const std::filesystem::path& file) {
    struct ::stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return stampOf(st);
}

// The shipped files by name: plain files only, in name order.
std::vector<std::string> shippedNames(const std::filesystem::path& shipped) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(shipped, ec)) {
        if (!item.is_regular_file(ec)) continue;
        const std::u8string u8 = item.path().filename().u8string();
        std::string name(u8.begin(), u8.end());
        if (name.starts_with('.') || name == kManifestFile) continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every name in `folder`, whatever stands behind it.
std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
        const std::u8string u8 = item.path().filename().u8string();
        names.emplace(u8.begin(), u8.end());
    }
    return names;
}

// What the first look at one file decided.
struct Pending {
    std::string name;
    std::string bytes;  // the shipped version
    Entry entry;        // the manifest entry once done
    bool replace = false;
};

}  // namespace

std::string checksum(std::string_view bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    char hex[2 * crypto_hash_sha256_BYTES + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

int compareVersions(std::string_view a, std::string_view b) {
    while (!a.empty() || !b.empty()) {
        const std::size_t da = a.find('.');
        const std::size_t db = b.find('.');
        const long long na = number(a.substr(0, da)).value_or(0);
        const long long nb = number(b.substr(0, db)).value_or(0);
        if (na != nb) return na < nb ? -1 : 1;
        a = da == std::string_view::npos ? std::string_view() : a.substr(da + 1);
        b = db == std::string_view::npos ? std::string_view() : b.substr(db + 1);
    }
    return 0;
}

Report refresh(const std::filesystem::path& shipped, const std::filesystem::path& work,
               std::string_view version) {
    Report report;
    const Manifest manifest = readManifest(work);
    std::vector<Pending> pending;  // entries to record, files to replace
    std::vector<Pending> missing;  // files to copy

    // What to do with a file that is in the working folder, whose shipped
    // version is new to the manifest.
    const auto judge = [&](Pending p, const Entry* entry, const Stamp& workStamp) {
        const std::filesystem::path to = textfile::inFolder(work, p.name);
        if (entry && entry->hash == p.entry.hash) {
            // The same shipped version with a new size or time (a reinstall):
            // only its stamp changes.
            p.entry.version = entry->version;
            p.entry.work = entry->work;
            pending.push_back(std::move(p));
            return;
        }
        if (entry && compareVersions(entry->version, version) > 0) return;  // a newer program's file
        std::string workHash;
        if (entry && entry->work == workStamp) {
            workHash = entry->hash;
        } else {
            const auto current = textfile::readBytes(to);
            if (!current) return;
            workHash = checksum(*current);
        }
        p.entry.work = workStamp;
        if (workHash == p.entry.hash) {
            pending.push_back(std::move(p));  // already the shipped version
        } else if (entry && workHash == entry->hash) {
            p.replace = true;  // never edited: the newer version goes in
            pending.push_back(std::move(p));
        } else {
            // Edited (or of unknown origin): kept, and said once, since the
            // manifest now records this shipped version.
            report.kept.push_back(p.name);
            pending.push_back(std::move(p));
        }
    };
    const auto entryOf = [&manifest](const std::string& name) -> const Entry* {
        const auto known = manifest.find(name);
        return known == manifest.end() ? nullptr : &known->second;
    };

    // The working folder's names in one listing: on a network folder, one
    // look at each file would cost a round trip to the server each.
    const std::set<std::string> present = namesIn(work);
    for (const std::string& name : shippedNames(shipped)) {
        const auto shippedStamp = plainFileStamp(textfile::inFolder(shipped, name));
        if (!shippedStamp) continue;
        const Entry* entry = entryOf(name);
        const bool absent = !present.contains(name);
        // Unchanged since the manifest: nothing to read.
        if (!absent && entry && entry->shipped == *shippedStamp) continue;
        const std::filesystem::path to = textfile::inFolder(work, name);
        const auto workStamp = absent ? std::nullopt : plainFileStamp(to);
        // Something else than a plain file at the name (a link, a folder): not ours to touch.
        if (!absent && !workStamp) continue;

        const auto bytes = textfile::readBytes(textfile::inFolder(shipped, name));
        if (!bytes) continue;
        Pending p{name, *bytes, {checksum(*bytes), std::string(version), *shippedStamp, {}}, false};
        if (absent)
            missing.push_back(std::move(p));
        else
            judge(std::move(p), entry, *workStamp);
    }

    // The missing files: every temporary written and flushed to disk at once,
    // then each put in place where no file has its name yet.
    std::vector<std::filesystem::path> temporaries;
    std::vector<Pending*> toPlace;
    for (Pending& p : missing) {
        if (const auto tmp = textfile::writeTemporary(textfile::inFolder(work, p.name), p.bytes)) {
            temporaries.push_back(*tmp);
            toPlace.push_back(&p);
        } else {
            report.failed.push_back(p.name);
        }
    }
    textfile::flushTemporaries(temporaries);
    for (std::size_t i = 0; i < toPlace.size(); ++i) {
        Pending& p = *toPlace[i];
        const std::filesystem::path to = textfile::inFolder(work, p.name);
        const textfile::NewFile made = textfile::placeNew(temporaries[i], to);
        if (made == textfile::NewFile::Failed) {
            report.failed.push_back(p.name);
        } else if (made == textfile::NewFile::Written) {
            report.copied.push_back(p.name);
            p.entry.work = plainFileStamp(to).value_or(Stamp{});
            pending.push_back(std::move(p));
        } else if (const auto stamp = plainFileStamp(to)) {
            // Another computer put it there meanwhile: judged as any file.
            const Entry* entry = entryOf(p.name);
            judge(std::move(p), entry, *stamp);
        }
    }
    if (!report.copied.empty()) textfile::flushFolderOf(textfile::inFolder(work, report.copied.front()));
    std::sort(report.failed.begin(), report.failed.end());

    if (!report.failed.empty()) report.status = textfile::Status::WriteError;
    if (pending.empty()) return report;

    // Replacements and the manifest under the folder lock, against the
    // manifest as it is now: another computer may have done the same meanwhile.
    folderlock::Lock lock(work);
    if (!lock.held()) {
        if (report.status == textfile::Status::Ok) report.status = lock.status();
        return report;
    }
    Manifest now = readManifest(work);
    for (Pending& p : pending) {
        if (p.replace) {
            const std::filesystem::path to = textfile::inFolder(work, p.name);
            const auto known = now.find(p.name);
            const auto current = textfile::readBytes(to);
            // Replaced only if still the version the manifest records, and
            // not by a newer program meanwhile.
            if (known == now.end() || !current || checksum(*current) != known->second.hash ||
                compareVersions(known->second.version, version) > 0)
                continue;
            if (textfile::writeBytes(to, p.bytes) != textfile::Status::Ok) {
                report.failed.push_back(p.name);
                report.status = textfile::Status::WriteError;
                continue;
            }
            report.updated.push_back(p.name);
            p.entry.work = plainFileStamp(to).value_or(Stamp{});
        }
        now[p.name] = p.entry;
    }
    const textfile::Status written = writeManifest(work, now);
    if (written != textfile::Status::Ok && report.status == textfile::Status::Ok) report.status = written;
    return report;
}

}  // namespace motavia::shippedcontent
