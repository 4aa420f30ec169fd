#include "catalogue/name_rules.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "catalogue/catalogue.h"
#include "platform/text_codec.h"

namespace motavia::names {

namespace {

// The character at `i` of a name, moving `i` past it; a malformed byte reads
// as U+FFFD.
char32_t nextChar(std::string_view s, std::size_t& i) {
    return codec::nextCodePoint(s, i).value_or(codec::kReplacement);
}

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// File names a pupil's results file ("<name>.txt") must never take: the
// program's own files, and the pupil registers.
bool isProgramFileStem(std::string_view upper) {
    static constexpr std::array<std::string_view, 5> kReserved{"CLASSES", "DEFAUT", "SEUIL", "NIVEAU",
                                                               "NIVEAU_RES_COMP"};
    for (std::string_view r : kReserved)
        if (upper == r) return true;
    if (upper.starts_with("ELEVES")) return true;
    if (upper.starts_with("FICHIER")) {
        const std::string_view rest = upper.substr(7);
        for (const auto& level : catalogue::levels())
            if (rest == level.visible) return true;
    }
    return false;
}

// "Paul NIVEAU 3" would name its results file like the complete results of
// Paul at level 3 ("Paul NIVEAU 3.txt"): one pupil's series would replace or
// delete the other's. Any level code counts, in any case.
bool endsWithLevelSuffix(std::string_view upper) {
    constexpr std::string_view kMark = " NIVEAU ";
    const std::size_t at = upper.rfind(kMark);
    if (at == std::string_view::npos) return false;
    const std::string_view code = upper.substr(at + kMark.size());
    return catalogue::isVisibleCode(code) || catalogue::isErasedCode(code);
}

// Names Windows keeps for devices, whatever the extension after them.
bool isDeviceName(std::string_view upper) {
    static constexpr std::array<std::string_view, 4> kDevices{"CON", "PRN", "AUX", "NUL"};
    for (std::string_view d : kDevices)
        if (upper == d) return true;
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
           upper[3] <= '9';
}

// Lower case without accents for the letters of Windows-1252.
void appendFolded(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        return;
    }
    // U+00C0 to U+00FF, by code: À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß,
    // then the same in lower case; empty for the signs that are no letters.
    static constexpr std::string_view kLatin1[64] = {
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   //
        "",  "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "",  "ss",  //
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   //
        "",  "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "",  "y",
    };
    std::string_view folded;
    if (c >= 0xC0 && c <= 0xFF)
        folded = kLatin1[c - 0xC0];
    else if (c == U'œ' || c == U'Œ')
        folded = "oe";
    else if (c == U'š' || c == U'Š')
        folded = "s";
    else if (c == U'ž' || c == U'Ž')
        folded = "z";
    else if (c == U'Ÿ')
        folded = "y";
    if (!folded.empty()) {
        out += folded;
        return;
    }
    // Anything else sorts after the letters, by its code.
    out += '\x7F';
    out += std::to_string(static_cast<unsigned long>(c));
}

}  // namespace

std::optional<std::string> refusal(std::string_view name, NameKind kind) {
    if (name.empty()) return std::nullopt;
    if (!codec::utf8ToCp1252(name))
        return "Ce nom contient un caractère que le logiciel ne peut pas enregistrer. Utilise seulement des "
               "lettres, des chiffres, des blancs et les signes courants.";
    std::size_t length = 0;
    for (std::size_t i = 0; i < name.size();) {
        const char32_t c = nextChar(name, i);
        ++length;
        if (isControl(c) || c == U'/' || c == U'\\' || c == U':' || c == U'*' || c == U'?' || c == U'"' ||
            c == U'<' || c == U'>' || c == U'|')
            return "Ce nom ne peut pas être utilisé\u202F: il ne doit contenir aucun des caractères "
                   "/ \\ : * ? \" < > | ni de caractère de commande (tabulation, retour à la ligne…).";
    }
    if (length > kMaxNameLength)
        return "Ce nom est trop long\u202F: il ne doit pas dépasser " + std::to_string(kMaxNameLength) +
               " caractères.";
    if (name.size() > kMaxNameBytes)
        return "Ce nom est trop long pour servir de nom de fichier\u202F: raccourcis-le (les lettres "
               "accentuées "
               "et "
               "les signes comme € y comptent pour plusieurs caractères).";
    if (name == "." || name == "..")
        return "Ce nom ne peut pas être utilisé\u202F: «\u202F.\u202F» et «\u202F..\u202F» ne sont pas "
               "permis.";
    if (kind == NameKind::Pupil) {
        const std::string upper = upperAscii(name);
        if (isProgramFileStem(upper))
            return "Ce nom ne peut pas être utilisé\u202F: il est réservé aux fichiers du logiciel (CLASSES, "
                   "DEFAUT, "
                   "SEUIL, NIVEAU, NIVEAU_RES_COMP, Fichier suivi d'un niveau, et tout nom qui commence par "
                   "ELEVES).";
        if (endsWithLevelSuffix(upper))
            return "Ce nom ne peut pas être utilisé\u202F: il ne doit pas se terminer par NIVEAU suivi d'un "
                   "niveau, car les résultats complets d'un autre élève portent ce nom.";
        if (isDeviceName(upper))
            return "Ce nom ne peut pas être utilisé\u202F: CON, PRN, AUX, NUL, COM1 à COM9 et LPT1 à LPT9 "
                   "sont "
                   "réservés par le système.";
    }
    return std::nullopt;
}

void appendSortKey(std::string& key, std::string_view name) {
    for (std::size_t i = 0; i < name.size();) {
        // Most characters of a name are ASCII: a run of them is copied whole
        // and lowered in place, without decoding.
        std::size_t run = i;
        while (run < name.size() && static_cast<unsigned char>(name[run]) < 0x80) ++run;
        if (run > i) {
            const std::size_t from = key.size();
            key.append(name.data() + i, run - i);
            for (std::size_t k = from; k < key.size(); ++k)
                if (key[k] >= 'A' && key[k] <= 'Z') key[k] = static_cast<char>(key[k] + ('a' - 'A'));
            i = run;
            continue;
        }
        // The accented letters of French are two bytes, the first 0xC3
        // (U+00C0 to U+00FF): taken without the general decoder.
        if (static_cast<unsigned char>(name[i]) == 0xC3 && i + 1 < name.size() &&
            (static_cast<unsigned char>(name[i + 1]) & 0xC0U) == 0x80U) {
            appendFolded(key, 0xC0 + (static_cast<unsigned char>(name[i + 1]) & 0x3FU));
            i += 2;
            continue;
        }
        appendFolded(key, nextChar(name, i));
    }
}

namespace {

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U; }

// The sort key of a name read one byte at a time, as appendSortKey writes
// it, from a place where a character starts.
class KeyReader {
public:
    KeyReader(std::string_view name, std::size_t from) : m_name(name), m_pos(from) {}
    KeyReader(const KeyReader&) = delete;
    KeyReader& operator=(const KeyReader&) = delete;

    // The next byte of the key, or -1 at its end.
    int next() {
        while (m_pending.empty()) {
            if (m_pos >= m_name.size()) return -1;
            const auto byte = static_cast<unsigned char>(m_name[m_pos]);
            if (byte < 0x80) {
                ++m_pos;
                return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
            }
            m_folded.clear();
            if (byte == 0xC3 && m_pos + 1 < m_name.size() && isContinuation(m_name[m_pos + 1])) {
                appendFolded(m_folded, 0xC0 + (static_cast<unsigned char>(m_name[m_pos + 1]) & 0x3FU));
                m_pos += 2;
            } else {
                appendFolded(m_folded, nextChar(m_name, m_pos));
            }
            m_pending = m_folded;
        }
        const auto byte = static_cast<unsigned char>(m_pending.front());
        m_pending.remove_prefix(1);
        return byte;
    }

private:
    std::string_view m_name;
    std::size_t m_pos;
    std::string m_folded;
    std::string_view m_pending;
};

}  // namespace

int compareSortKeys(std::string_view a, std::string_view b) {
    // The bytes the two names share give the same start of key: the keys are
    // read from the last place before the first differing byte where a
    // character starts in both, and only until they differ.
    std::size_t from = static_cast<std::size_t>(
        std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())), b.begin())
            .first -
        a.begin());
    const auto insideACharacter = [](std::string_view s, std::size_t at) {
        return at < s.size() && isContinuation(s[at]);
    };
    while (from > 0 && (insideACharacter(a, from) || insideACharacter(b, from))) --from;
    KeyReader left(a, from);
    KeyReader right(b, from);
    for (;;) {
        const int x = left.next();
        const int y = right.next();
        if (x != y) return x < y ? -1 : 1;
        if (x < 0) return 0;
    }
}

std::string sortKey(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    appendSortKey(key, name);
    return key;
}

bool nameLess(std::string_view a, std::string_view b) { return OrderedName(a) < OrderedName(b); }

std::string forMessage(std::string_view text) {
    std::size_t at = 0;
    for (std::size_t chars = 0; at < text.size(); ++chars) {
        if (chars == kQuotedLength) return std::string(text.substr(0, at)) + "…";
        nextChar(text, at);
    }
    return std::string(text);
}

std::u32string fileKey(std::string_view name) {
    std::u32string key;
    key.reserve(name.size());
    for (std::size_t pos = 0; pos < name.size();) {
        char32_t c = codec::nextCodePoint(name, pos).value_or(U'\uFFFD');
        // The upper-case letters that Windows-1252 holds.
        if ((c >= U'A' && c <= U'Z') || (c >= U'\u00C0' && c <= U'\u00DE' && c != U'\u00D7'))
            c += 0x20;
        else if (c == U'\u0160' || c == U'\u0152' || c == U'\u017D')  // Š Œ Ž
            c += 1;
        else if (c == U'\u0178')  // Ÿ
            c = U'\u00FF';
        key.push_back(c);
    }
    return key;
}

std::optional<std::string> caseOnlyRefusal(std::string_view typed, const std::vector<std::string>& listed,
                                           NameKind kind) {
    const std::u32string key = fileKey(typed);
    for (const std::string& name : listed) {
        if (name == typed || fileKey(name) != key) continue;
        std::string text =
            "«\u202F" + forMessage(typed) + "\u202F» ne se distingue de «\u202F" + forMessage(name) +
            "\u202F», déjà dans la liste, que par les majuscules\u202F: sur un dossier partagé, "
            "les deux noms seraient le même fichier. ";
        text += kind == NameKind::Pupil
                    ? "Tapez un nom qui les distingue, par exemple «\u202F" + forMessage(name) +
                          " B.\u202F» avec l'initiale du nom de famille."
                    : "Choisissez la classe déjà dans la liste, ou un autre nom.";
        return text;
    }
    return std::nullopt;
}

}  // namespace motavia::names
