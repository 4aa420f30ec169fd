#include "pupils/password.h"

#include <sodium.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace motavia::pupils {
namespace {

// The limits every hash is made with, and the most a stored line may ask for.
constexpr unsigned long long kPasses = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr std::size_t kMemoryBytes = crypto_pwhash_MEMLIMIT_INTERACTIVE;

// The same limits as they appear in a line ("m" is in KiB), with the lowest
// values the library can check.
constexpr std::uint32_t kMaxPasses = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr std::uint32_t kMinPasses = crypto_pwhash_OPSLIMIT_MIN;
constexpr std::uint32_t kMaxMemoryKiB = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
constexpr std::uint32_t kMinMemoryKiB = crypto_pwhash_MEMLIMIT_MIN / 1024;

// The sizes libsodium always writes.
constexpr std::size_t kSaltBytes = crypto_pwhash_SALTBYTES;
constexpr std::size_t kHashBytes = 32;

// The library must be set up once before its first use; a static local is
// initialised exactly once even when several threads arrive together.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Takes `prefix` off the front of `text`; false when it is not there.
bool take(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Takes a decimal number ended by `end` off the front of `text`; false unless
// it is written plainly (digits only, no leading zero) and lies within
// [min, max]. Stopping as soon as the value passes `max` keeps it from
// overflowing, however many digits follow.
bool takeNumber(std::string_view& text, char end, std::uint32_t min, std::uint32_t max) {
    const std::size_t length = text.find(end);
    if (length == 0 || length == std::string_view::npos) return false;
    if (length > 1 && text.front() == '0') return false;
    std::uint32_t value = 0;
    for (const char ch : text.substr(0, length)) {
        if (ch < '0' || ch > '9') return false;
        value = value * 10 + static_cast<std::uint32_t>(ch - '0');
        if (value > max) return false;
    }
    text.remove_prefix(length + 1);
    return value >= min;
}

// True when `text` is unpadded standard base64 of exactly `size` bytes.
bool isBase64Of(std::string_view text, std::size_t size) {
    std::array<unsigned char, 64> bytes{};
    std::size_t decoded = 0;
    return size <= bytes.size() &&
           sodium_base642bin(bytes.data(), size, text.data(), text.size(), nullptr, &decoded, nullptr,
                             sodium_base64_VARIANT_ORIGINAL_NO_PADDING) == 0 &&
           decoded == size;
}

// True when `line` is an Argon2id line within the program's limits. Only such
// a line is ever given to the library, which would otherwise obey whatever
// memory and passes the line asks for.
bool acceptable(std::string_view line) {
    if (!sodiumReady()) return false;
    if (!take(line, "$argon2id$v=19$m=")) return false;
    if (!takeNumber(line, ',', kMinMemoryKiB, kMaxMemoryKiB)) return false;
    if (!take(line, "t=")) return false;
    if (!takeNumber(line, ',', kMinPasses, kMaxPasses)) return false;
    if (!take(line, "p=1$")) return false;
    const std::size_t separator = line.find('$');
    if (separator == std::string_view::npos) return false;
    return isBase64Of(line.substr(0, separator), kSaltBytes) &&
           isBase64Of(line.substr(separator + 1), kHashBytes);
}

// Stores the password again when its line was made with other limits than
// the current ones, but only while the file still holds that line: a password
// changed in the meantime is not replaced by the one just checked.
void storeAgainWhenOutdated(std::string_view typed, const PasswordSetting& setting) {
    if (crypto_pwhash_str_needs_rehash(setting.line.c_str(), kPasses, kMemoryBytes) != 1) return;
    const PasswordSetting now = readPasswordSetting(setting.folder);
    if (now.state != PasswordSetting::State::Stored || now.line != setting.line) return;
    // The check has already succeeded; a file that cannot be rewritten just
    // keeps its older hash, which stays valid.
    static_cast<void>(storePassword(typed, setting.folder));
}

}  // namespace

PasswordSetting readPasswordSetting(const std::filesystem::path& folder) {
    PasswordSetting setting;
    setting.folder = folder;
    const textfile::Lines file = textfile::readLines(textfile::inFolder(folder, kPasswordFile));
    if (file.status == textfile::Status::Missing) return setting;

    setting.state = PasswordSetting::State::Damaged;
    // The program only ever writes a single line: anything else was not
    // written by it and is not trusted.
    if (file.status != textfile::Status::Ok || file.lines.size() != 1) return setting;
    if (!acceptable(file.lines.front())) return setting;
    setting.state = PasswordSetting::State::Stored;
    setting.line = file.lines.front();
    return setting;
}

bool checkPassword(std::string_view typed, const PasswordSetting& setting) {
    if (setting.state != PasswordSetting::State::Stored) return typed == kDefaultPassword;
    if (!sodiumReady()) return false;
    // A setting built elsewhere is held to the same limits as a file: a line
    // that is not acceptable counts as damaged, and the default applies.
    if (!acceptable(setting.line)) return typed == kDefaultPassword;
    if (crypto_pwhash_str_verify(setting.line.c_str(), typed.data(), typed.size()) != 0) return false;
    storeAgainWhenOutdated(typed, setting);
    return true;
}

textfile::Status storePassword(std::string_view newPassword, const std::filesystem::path& folder) {
    if (!sodiumReady()) return textfile::Status::WriteError;
    std::array<char, crypto_pwhash_STRBYTES> line{};
    if (crypto_pwhash_str(line.data(), newPassword.data(), newPassword.size(), kPasses, kMemoryBytes) != 0)
        return textfile::Status::WriteError;  // not enough memory for the hash
    return textfile::writeLines(textfile::inFolder(folder, kPasswordFile), {std::string(line.data())});
}

}  // namespace motavia::pupils
