// Rules for class and pupil names. A name becomes part of file names of the
// working folder ("ELEVES" + class + ".txt", pupil + ".txt", pupil +
// " NIVEAU " + code + ".txt"), so a name that could leave the folder, land on
// one of the program's own files or not be stored in Windows-1252 is refused.
// Everything else is kept exactly as typed, blanks included.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace motavia::names {

enum class NameKind { Class, Pupil };

inline constexpr std::size_t kMaxNameLength = 100;  // characters

// The longest name, in bytes of the file system's names (UTF-8), that still
// leaves room in a 255-byte file name for the longest file the name is used
// in ("<pupil> NIVEAU 12A.txt", "ELEVES<class>.txt") and the suffix of the
// temporary file it is rewritten through.
inline constexpr std::size_t kMaxNameBytes = 255 - 15 - 64;

// nullopt when the name may be used; otherwise the French text that says why
// it may not (shown in an "Erreur" box). The empty name is left to the
// dialogs, which have their own message for it.
std::optional<std::string> refusal(std::string_view name, NameKind kind);

// A class or pupil name that may name files: the only thing the builders of
// file names take (catalogue/results_files.h, registers::pupilRegisterFile),
// and made only through `of`, which checks it. A name that was never checked
// cannot reach a file name: the compiler refuses it.
template <NameKind Kind>
class CheckedName {
public:
    // The name when it may name files; nullopt when it is empty or refused,
    // with the refusal's text in `*why` when one is asked for (an empty name
    // has none: the dialogs have their own message for it).
    static std::optional<CheckedName> of(std::string_view name, std::string* why = nullptr) {
        if (name.empty()) return std::nullopt;
        if (auto refused = refusal(name, Kind)) {
            if (why) *why = std::move(*refused);
            return std::nullopt;
        }
        return CheckedName(std::string(name));
    }

    const std::string& text() const { return m_text; }
    bool operator==(const CheckedName&) const = default;

private:
    explicit CheckedName(std::string text) : m_text(std::move(text)) {}
    std::string m_text;
};

using PupilName = CheckedName<NameKind::Pupil>;
using ClassName = CheckedName<NameKind::Class>;

// A name or line as a message quotes it: at most kQuotedLength characters,
// then "…". A name read from a damaged file may be a megabyte long; a box
// that quotes it whole takes seconds to lay out and cannot be read.
inline constexpr std::size_t kQuotedLength = 60;
std::string forMessage(std::string_view text);

// What names a file on a folder that ignores case (a Windows or Samba share,
// a USB stick): the name with its letters in lower case, accents kept. Two
// names with the same key ("Zoé", "ZOÉ") are one file there.
std::u32string fileKey(std::string_view name);

// nullopt when `typed` differs from every name of `listed` by more than case;
// otherwise the French text of an "Erreur" box saying it would share a file
// with the name it matches. For folders that ignore case only: elsewhere two
// such names are two entries and two files.
std::optional<std::string> caseOnlyRefusal(std::string_view typed, const std::vector<std::string>& listed,
                                           NameKind kind);

// Order of the dialogs' lists: alphabetical for a French reader (case and
// accents set aside), then exact text to keep distinct names apart.
bool nameLess(std::string_view a, std::string_view b);

// The key names are ordered by: lower case, accents removed, œ/æ spelt out.
std::string sortKey(std::string_view name);

// Appends the key of `name` to `key`: for code that makes many keys into
// one buffer.
void appendSortKey(std::string& key, std::string_view name);

// The order of the two names' sort keys (negative, 0, positive), as
// sortKey(a).compare(sortKey(b)), without making them: the keys are read
// only from the first difference on.
int compareSortKeys(std::string_view a, std::string_view b);

// A name with its key made once, in the order of nameLess: sorting a long
// list on these makes one key per name instead of two per comparison.
struct OrderedName {
    explicit OrderedName(std::string_view text) : key(sortKey(text)), name(text) {}

    std::string key;
    std::string name;

    auto operator<=>(const OrderedName&) const = default;
};

}  // namespace motavia::names
