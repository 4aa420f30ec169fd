// Numbers no other process or computer is likely to draw: for the names of
// temporary files and the tokens and pauses of the folder lock.
#pragma once

#include <cstdint>
#include <string_view>

namespace motavia::platform {

// 64 bits from the system's entropy source; without one, the clock, the
// process and a count of calls, mixed (callers check for clashes anyway).
std::uint64_t randomNumber();

// The 64-bit FNV-1a hash of `bytes`: a short, stable digest of a text.
std::uint64_t fnv1a(std::string_view bytes);

}  // namespace motavia::platform
