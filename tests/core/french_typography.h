// The check of the program's own French texts: no plain space before
// ! ? : ; » and none after «. The program puts a narrow no-break space
// (U+202F) there, so that the sign never starts a line. Shared by the core
// and the widget tests (it needs no toolkit).
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace motavia::testing {

// The characters a name may not hold, listed between blanks in a refusal:
// there the signs stand for themselves and are no punctuation.
inline constexpr std::string_view kListedSigns = "/ \\ : * ? \" < > |";

// The first fault of `text` (UTF-8), with the text around it; nullopt when
// there is none.
inline std::optional<std::string> typographyFault(std::string_view text) {
    std::string t(text);
    for (std::size_t at = t.find(kListedSigns); at != std::string::npos; at = t.find(kListedSigns, at))
        t.erase(at, kListedSigns.size());
    const std::string_view all(t);
    constexpr std::string_view kOpening = "\u00AB";
    constexpr std::string_view kClosingSigns[] = {"!", "?", ":", ";", "\u00BB"};
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] != ' ') continue;
        const std::string_view after = all.substr(i + 1);
        std::string_view sign;
        for (const std::string_view s : kClosingSigns)
            if (after.starts_with(s)) sign = s;
        const bool afterOpening = all.substr(0, i).ends_with(kOpening);
        if (sign.empty() && !afterOpening) continue;
        // Some text on either side, cut between characters.
        std::size_t from = i > 30 ? i - 30 : 0;
        while (from > 0 && (static_cast<unsigned char>(all[from]) & 0xC0U) == 0x80U) --from;
        std::size_t to = std::min(all.size(), i + 30);
        while (to < all.size() && (static_cast<unsigned char>(all[to]) & 0xC0U) == 0x80U) ++to;
        return "plain space " + std::string(afterOpening ? "after \u00AB" : "before " + std::string(sign)) +
               " in \"" + std::string(all.substr(from, to - from)) + "\"";
    }
    return std::nullopt;
}

}  // namespace motavia::testing
