/*
 * Draws 64-bit numbers from the system's entropy source, and hashes a text made for the call when
 * that source fails.
 */
#include "platform/random_number.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>

namespace motavia::platform {

std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        // A plain char may be signed: without the cast, byte 0xE9 would sign-extend and flip the
        // upper 56 bits too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::uint64_t randomNumber() {
    std::uint64_t value = 0;
    if (::getentropy(&value, sizeof value) == 0) return value;
    static std::atomic<unsigned> calls{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return fnv1a(std::to_string(now) + "/" + std::to_string(::getpid()) + "/" + std::to_string(++calls));
}

}  // namespace motavia::platform
