#include "exercise/level_rules.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "platform/text_codec.h"

namespace motavia::exercise {

namespace {

using enum CategoryRule;
using enum DotsRule;
using enum HelpRule;
using enum Correction;

// After a second wrong answer the starting phrase is shown again with the
// expected answer; levels 3 and 4 leave it shown or hidden as it was.
constexpr bool kPhraseBack = true;
constexpr bool kPhraseKept = false;

// The page name is used only where the help rule is Page; the other rows leave it empty, and
// helpPages() picks the page from the item's texts or opens the rules window. The size is written
// out, so an added level needs it raised, and a removed row without a smaller size would leave a
// blank entry at the end.
constexpr std::array<LevelSettings, 45> kLevels{{
    {"1", Message, Gender, Remove, Layout::A, Page, "frmAccGenDet", kPhraseBack},
    {"2", Message, Number, Remove, Layout::A, Page, "frmAccNomDet", kPhraseBack},
    {"3", Message, Number, RemoveCaretAtEnd, Layout::A, Page, "frmAccNombNom1", kPhraseKept},
    {"4", Message, Number, RemoveCaretAtEnd, Layout::A, Page, "frmAccNombNom2", kPhraseKept},
    {"5", Message, Number, RemoveCaretAtEnd, Layout::A, Page, "frmAccNombNom3", kPhraseBack},
    {"6", Message, Number, RemoveCaretAtEnd, Layout::A, Page, "frmAccNombNom4", kPhraseBack},
    {"7", Message, Number, RemoveCaretAtEnd, Layout::A, Page, "frmAccNombNom5", kPhraseBack},
    {"8", Message, Number, RemoveCaretAtEnd, Layout::A, Page, "frmAccNombNom6", kPhraseBack},
    {"9", Message, Number, RemoveCaretAtEnd, Layout::A, Page, "frmAccNombNom8", kPhraseBack},
    {"10", Message, Number, RemoveCaretAtEnd, Layout::A, Level10, "", kPhraseBack},
    {"11", Message, Number, Empty, Layout::A, Level11, "", kPhraseBack},
    {"12A", Message, Gender, RemoveCaretAtEnd, Layout::A, Page, "frmAccGenrAnimDom", kPhraseBack},
    {"12B", Message, Gender, RemoveCaretAtEnd, Layout::A, Page, "frmAccGenrAnimSau", kPhraseBack},
    {"12C", Message, Gender, RemoveCaretAtEnd, Layout::A, Page, "frmAccGenrAnimaux", kPhraseBack},
    {"13", Message, Gender, RemoveCaretAtEnd, Layout::A, Page, "frmAccGenrMembFam", kPhraseBack},
    {"14A", Message, Gender, RemoveCaretAtEnd, Layout::A, Page, "frmAccGenrMétInvE", kPhraseBack},
    {"14B", Message, Gender, RemoveCaretAtEnd, Layout::A, Page, "frmAccGenrMétEuse", kPhraseBack},
    {"14C", Message, Gender, RemoveCaretAtEnd, Layout::A, Page, "frmAccGenrMétEre", kPhraseBack},
    {"14D", Message, Gender, RemoveCaretAtEnd, Layout::A, Level14D, "", kPhraseBack},
    {"15A", Message, Number, RemoveCutOne, Layout::A, Page, "frmAccNombAdj1", kPhraseBack},
    {"15B", Message, Number, RemoveCutOne, Layout::A, Page, "frmAccNombAdj1", kPhraseBack},
    {"15C", Message, Number, RemoveCutTwo, Layout::A, Page, "frmAccNombAdj1", kPhraseBack},
    {"16A", Message, Number, RemoveCutOne, Layout::A, Page, "frmAccNombAdj2", kPhraseBack},
    {"16B", Message, Number, RemoveCutOne, Layout::A, Page, "frmAccNombAdj3", kPhraseBack},
    {"17", Message, Number, RemoveCutOneOrTwo, Layout::A, Page, "frmAccNombAdj4", kPhraseBack},
    {"18A", Message, AdjectiveGender, RemoveCaretAtEnd, Layout::C, Page, "frmAccGenAdjVoy", kPhraseBack},
    {"18B", Message, AdjectiveGender, RemoveCaretAtEnd, Layout::C, Page, "frmAccGenAdjcdfgk", kPhraseBack},
    {"18C", Message, AdjectiveGender, RemoveCaretAtEnd, Layout::C, Page, "frmAccGenAdjl", kPhraseBack},
    {"18D", Message, AdjectiveGender, RemoveCaretAtEnd, Layout::C, Page, "frmAccGenAdjn", kPhraseBack},
    {"18E", Message, AdjectiveGender, RemoveCaretAtEnd, Layout::C, Page, "frmAccGenAdjr", kPhraseBack},
    {"18F", Message, AdjectiveGender, RemoveCaretAtEnd, Layout::C, Page, "frmAccGenAdjs", kPhraseBack},
    {"18G", Message, AdjectiveGender, RemoveCaretAtEnd, Layout::C, Page, "frmAccGenAdjt", kPhraseBack},
    {"18H", Message, AdjectiveGender, RemoveCaretAtEnd, Layout::C, Page, "frmAccGenAdjx", kPhraseBack},
    {"18I", Message, AdjectiveGender, RemoveCaretAtEnd, Layout::C, Level18I, "", kPhraseBack},
    {"18J", WrongWords, AdjectiveGender, Empty, Layout::D, Rules, "", kPhraseBack},
    {"19A", Message, Attribute19A, RemoveBlankAndDots, Layout::B, Level19A, "", kPhraseBack},
    {"19B", Message, Attribute19B, RemoveBlankAndDots, Layout::B, Level19B, "", kPhraseBack},
    {"19C", WrongWords, Attribute19A, RemoveBlankAndDots, Layout::D, Rules, "", kPhraseBack},
    {"19D", WrongWords, Attribute19B, RemoveBlankAndDots, Layout::D, Rules, "", kPhraseBack},
    {"19E", WrongWords, FromRecord, RemoveDotsAndBlank, Layout::B, Rules, "", kPhraseBack},
    {"20A", Message, Fixed, RemoveCaretAtEnd, Layout::B, Page, "frmAccNombNomComp", kPhraseBack},
    {"20B", Message, Fixed, RemoveCaretAtEnd, Layout::B, Page, "frmAccNombNomComp", kPhraseBack},
    {"20C", Message, Fixed, RemoveCaretAtEnd, Layout::B, Page, "frmAccNombNomComp", kPhraseBack},
    {"20D", Message, Fixed, RemoveCaretAtEnd, Layout::B, Page, "frmAccNombNomComp", kPhraseBack},
    {"20E", WrongWords, FromRecord, RemoveDotsAndBlank, Layout::B, Rules, "", kPhraseBack},
}};

// --- Character-wise helpers. Texts are UTF-8; the endings the rules look at
// are counted in characters, so "éger" is four of them, not five bytes.

// The last `n` characters of `text`, or the whole text when it is shorter.
std::string_view lastChars(std::string_view text, std::size_t n) {
    // Walks back from the end one character at a time and stops early at the start of the text.
    // For "léger" and 4 it goes back five bytes and returns "éger". The result is a view into the
    // caller's text and lives no longer than that text.
    std::size_t start = text.size();
    for (std::size_t taken = 0; taken < n && start > 0; ++taken)
        start = codec::previousCharStart(text, start);
    return text.substr(start);
}

// `text` without its last `n` characters; empty when it has no more than that.
std::string_view dropLastChars(std::string_view text, std::size_t n) {
    // Works because lastChars() returns a suffix: the sizes are both in bytes, so the cut falls
    // between two characters.
    return text.substr(0, text.size() - lastChars(text, n).size());
}

// A text shorter than the ending cannot end with it: its last characters are
// then the whole text, which has fewer characters than the ending.
bool endsWith(std::string_view text, std::string_view ending) {
    // The comparison is byte for byte: case matters, and an "é" written as "e" plus a combining
    // accent does not match the single character.
    return lastChars(text, codec::charCount(ending)) == ending;
}

bool endsWithAny(std::string_view text, std::initializer_list<std::string_view> endings) {
    return std::any_of(endings.begin(), endings.end(), [&](std::string_view e) { return endsWith(text, e); });
}

bool isOneOf(std::string_view text, std::initializer_list<std::string_view> choices) {
    // Compares the whole text, not its ending, so callers first cut the text to the length of the
    // choices.
    return std::find(choices.begin(), choices.end(), text) != choices.end();
}

// Every occurrence of `from`, left to right and without overlap, becomes `to`.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty search text must not be passed: it would be found at the same place each time and
    // the loop would not end.
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        // The search goes on after the match in the original text, so the replacement itself is
        // not searched again.
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

// One gap is exactly five dots. A run of ten is therefore two gaps, and a sixth dot stays behind
// as text, which lets a sentence's full stop follow a gap directly.
constexpr std::string_view kDots = ".....";

// Everything before the first blank, or the whole text when it has none.
std::string_view firstPiece(std::string_view text) { return text.substr(0, text.find(' ')); }

// --- Lesson page rules.

std::string_view pageOfLevel10(std::string_view phrase, std::string_view expected) {
    // Words that look the same in both numbers, such as "nez": the last three characters agree on
    // both sides. This has to come before the general "s" test at the end, which would otherwise
    // claim a word like "bois".
    if (endsWithAny(phrase, {"s", "x", "z"}) && lastChars(expected, 3) == lastChars(phrase, 3))
        return "frmAccNombNom2";
    // "eau" is enough by itself, while a plain "au" also needs a plural in "aux". "tuyau" with
    // "tuyaux" stops here; "landau" with "landaus" goes on to the final "s" test and gets
    // frmAccNombNom1.
    if (endsWith(phrase, "eau") || (endsWith(phrase, "au") && endsWith(expected, "aux")))
        return "frmAccNombNom3";
    if (endsWith(phrase, "ou")) return "frmAccNombNom4";
    if (endsWith(phrase, "eu")) return "frmAccNombNom5";
    if (endsWith(phrase, "al")) return "frmAccNombNom6";
    if (endsWith(phrase, "ail")) return "frmAccNombNom8";
    // "chevaux" with "cheval" gives frmAccNombNom6, "travaux" with "travail" frmAccNombNom8 and
    // "tuyaux" with "tuyau" frmAccNombNom3.
    if (endsWith(phrase, "aux")) {
        // A plural starting phrase: the singular answer tells which lesson applies.
        if (endsWith(expected, "al")) return "frmAccNombNom6";
        if (endsWith(expected, "ail")) return "frmAccNombNom8";
        if (endsWith(expected, "au")) return "frmAccNombNom3";
    }
    // Looks at both sides, so the regular plural is recognised whether the item asks for the
    // plural or for the singular.
    if (endsWith(phrase, "s") || endsWith(expected, "s")) return "frmAccNombNom1";
    return {};
}

std::string_view pageOfLevel14D(std::string_view phrase) {
    // The longer endings are tested before the bare "e" below, which would also match "euse",
    // "trice", "ère" and "nne". So "danseuse" stops here, "boulangère" at the next line, and
    // "secrétaire" reaches the last test.
    if (endsWithAny(phrase, {"euse", "trice", "eur", "teur"})) return "frmAccGenrMétEuse";
    if (endsWithAny(phrase, {"ère", "nne", "er", "en", "on"})) return "frmAccGenrMétEre";
    if (endsWith(phrase, "e")) return "frmAccGenrMétInvE";
    return {};
}

std::string_view pageOfLevel18I(std::string_view phrase) {
    const std::string_view t = lastChars(phrase, 4);
    // The page is that of the masculine adjective's last letter: "campagnard"
    // ends in d, "clairs" is clair in the plural, "libres" libre.
    if (isOneOf(t, {"gora", "ympa", "able", "ique", "vori", "golo", "aigu", "ître", "bres"}))
        return "frmAccGenAdjVoy";
    if (isOneOf(t, {"lanc", "blic", " sec", "ntif", "tifs", "bref", "ongs", "nard"}))
        return "frmAccGenAdjcdfgk";
    if (isOneOf(t, {"rmal", "ciel", "ntil", "ivil", "nols", " fou", "euls", " nul"})) return "frmAccGenAdjl";
    if (isOneOf(t, {"iens", "ains", "rain", "hain", "alin", "uins", "rron"})) return "frmAccGenAdjn";
    if (isOneOf(t, {"ours", "éger", "tats", "veur", "eurs", "airs"})) return "frmAccGenAdjr";
    if (isOneOf(t, {" bas"})) return "frmAccGenAdjs";
    if (isOneOf(t, {"plet", "lets", " sot"})) return "frmAccGenAdjt";
    if (isOneOf(t, {"doux", "yeux", "loux", "roux", "neux", "faux"})) return "frmAccGenAdjx";
    return {};
}

std::string_view pageOfLevel19A(std::string_view phrase, std::string_view expected, std::string_view label1) {
    // The lesson is chosen from the masculine sentence, whichever side it is on.
    const std::string_view masculine = label1 == "masc sing" ? phrase : expected;
    // The rule reads the letter in front of the full stop, so a sentence that does not end with
    // one gets no page.
    if (!endsWith(masculine, ".")) return {};
    // "Il est grand." loses its full stop, leaves "d" as the last letter and so leads to
    // frmAccGenAdjcdfgk.
    const std::string_view letter = lastChars(dropLastChars(masculine, 1), 1);
    if (isOneOf(letter, {"a", "e", "i", "o", "u"})) return "frmAccGenAdjVoy";
    if (isOneOf(letter, {"c", "d", "f", "g"})) return "frmAccGenAdjcdfgk";
    if (letter == "l") return "frmAccGenAdjl";
    if (letter == "n") return "frmAccGenAdjn";
    if (letter == "r") return "frmAccGenAdjr";
    if (letter == "s") return "frmAccGenAdjs";
    if (letter == "t") return "frmAccGenAdjt";
    if (letter == "x") return "frmAccGenAdjx";
    return {};
}

// Colours named by a thing (a fruit, a flower, a stone...): they stay the same
// in the plural, "des ballons orange", whatever their ending.
constexpr std::array<std::string_view, 37> kInvariableColours{
    "orange",    "marron",    "crème",  "ciel",      "marine", "kaki",     "olive",  "turquoise",
    "cerise",    "chocolat",  "saumon", "noisette",  "citron", "émeraude", "ocre",   "caramel",
    "vermillon", "prune",     "lilas",  "brique",    "sable",  "corail",   "grenat", "bordeaux",
    "abricot",   "aubergine", "pomme",  "bouteille", "perle",  "bonbon",   "indigo", "pistache",
    "moutarde",  "framboise", "ivoire", "acajou",    "paille",
};

// Colours that agree with their noun, in both genders ("des robes vertes");
// rose, mauve, fauve, pourpre and écarlate are things' names that agree all
// the same.
constexpr std::array<std::string_view, 31> kAgreeingColours{
    "blanc",  "blanche", "noir",     "noire", "rouge",   "jaune",    "vert",   "verte",
    "bleu",   "bleue",   "gris",     "grise", "violet",  "violette", "mauve",  "rose",
    "fauve",  "pourpre", "écarlate", "brun",  "brune",   "blond",    "blonde", "roux",
    "rousse", "beige",   "doré",     "dorée", "argenté", "argentée", "orangé",
};

// The words that make a colour of two words with the colour before them ("bleu
// clair", "vert foncé"), and that the colour page also takes alone.
constexpr std::array<std::string_view, 5> kShades{"clair", "foncé", "pâle", "vif", "cassé"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

bool isColour(std::string_view word) {
    return listed(kInvariableColours, word) || listed(kAgreeingColours, word);
}

// A colour that keeps its form in the plural: a thing's name ("orange"), two
// words ("bleu clair", "jaune citron") or two colours joined by a hyphen
// ("bleu-vert").
bool isInvariableColour(std::string_view before, std::string_view last) {
    if (listed(kInvariableColours, last)) return true;
    if (isColour(before) && (isColour(last) || listed(kShades, last))) return true;
    const std::size_t hyphen = last.find('-');
    return hyphen != std::string_view::npos && isColour(last.substr(0, hyphen)) &&
           isColour(last.substr(hyphen + 1));
}

// The pages are chosen from the attribute, the last word (or two) before the
// full stop of the singular starting sentence. A colour that stays the same
// in the plural is looked for first, since its ending would otherwise send
// "lilas" or "bordeaux" to the page of the adjectives in s or x.
std::string_view pageOfLevel19B(std::string_view phrase) {
    if (endsWith(phrase, ".")) {
        const std::vector<std::string_view> words = cutAtBlanks(dropLastChars(phrase, 1));
        const std::string_view last = words.empty() ? std::string_view{} : words.back();
        const std::string_view before = words.size() > 1 ? words[words.size() - 2] : std::string_view{};
        if (isInvariableColour(before, last)) return "frmAccNombAdj4";
        if (endsWithAny(phrase, {"s.", "x.", "eau.", "eu."})) return "frmAccNombAdj2";
        if (endsWithAny(phrase, {"ou.", "al."})) return "frmAccNombAdj3";
        if (isColour(last) || listed(kShades, last)) return "frmAccNombAdj4";
    }
    return "frmAccNombAdj1";
}

}  // namespace

std::span<const LevelSettings> levelSettings() { return kLevels; }

// The code must match exactly, letter case included: "12A" is found, "12a" gives nullptr. The
// pointer leads into the constant table, so it stays valid and is not to be deleted.
const LevelSettings* findLevel(std::string_view visibleCode) {
    const auto it = std::find_if(kLevels.begin(), kLevels.end(),
                                 [&](const LevelSettings& level) { return level.visible == visibleCode; });
    return it == kLevels.end() ? nullptr : &*it;
}

// Returns the text for the starting phrase first and the text for the answer second. The two-way
// rules test for one value only, so any other category falls into the opposite branch; validity is
// a matter for knownCategory().
CategoryTexts categoryTexts(CategoryRule rule, std::string_view category, std::string_view targetLabel) {
    switch (rule) {
        case Gender: return {std::string(category), category == "masculin" ? "féminin" : "masculin"};
        case Number: return {std::string(category), category == "singulier" ? "pluriel" : "singulier"};
        case AdjectiveGender: {
            const bool masculine = category == "masculin";
            return {masculine ? "masculin" : "fém sing", masculine ? "féminin" : "masc sing"};
        }
        // 19A changes the gender and keeps the singular, while 19B below keeps the gender and goes
        // to the plural: "masculin singulier" gives "fém sing" here and "masc plur" there.
        // pageOfLevel19A() compares its label with the exact text "masc sing".
        case Attribute19A: {
            const bool masculine = category == "masculin singulier";
            return {masculine ? "masc sing" : "fém sing", masculine ? "fém sing" : "masc sing"};
        }
        case Attribute19B: {
            const bool masculine = category == "masculin singulier";
            return {masculine ? "masc sing" : "fém sing", masculine ? "masc plur" : "fém plur"};
        }
        // Ignores both arguments, whereas FromRecord is the one rule that uses the target label.
        case Fixed: return {"singulier", "pluriel"};
        case FromRecord: return {std::string(category), std::string(targetLabel)};
    }
    return {};
}

std::span<const std::string_view> categoriesRead(CategoryRule rule) {
    // Static, because the function returns spans over these arrays; ordinary locals would be gone
    // by the time the caller reads them.
    static constexpr std::array<std::string_view, 2> kGender{"masculin", "féminin"};
    static constexpr std::array<std::string_view, 2> kNumber{"singulier", "pluriel"};
    static constexpr std::array<std::string_view, 1> kMasculine{"masculin"};
    static constexpr std::array<std::string_view, 2> kAttribute{"masculin singulier", "féminin singulier"};
    static constexpr std::array<std::string_view, 1> kSingular{"singulier"};
    static constexpr std::array<std::string_view, 4> kLabels{"masc sing", "fém sing", "masc plur",
                                                             "fém plur"};
    switch (rule) {
        case Gender: return kGender;
        case Number: return kNumber;
        case AdjectiveGender: return kMasculine;
        case Attribute19A:
        case Attribute19B: return kAttribute;
        case Fixed: return kSingular;
        case FromRecord: return kLabels;
    }
    return {};
}

// Returns a reference to one of two lists that live as long as the program: the labels of
// FromRecord, or the categories of the remaining rules. The views inside point at constant text.
const std::vector<std::string_view>& knownCategories(bool labels) {
    // Made once: every record of a word list is checked against them.
    static const auto collect = [](std::initializer_list<CategoryRule> rules) {
        std::vector<std::string_view> known;
        for (const CategoryRule rule : rules)
            for (const std::string_view text : categoriesRead(rule))
                if (std::find(known.begin(), known.end(), text) == known.end()) known.push_back(text);
        return known;
    };
    // The rules overlap, and a repeated text is kept once: these six give "masculin", "féminin",
    // "singulier", "pluriel", "masculin singulier" and "féminin singulier".
    static const std::vector<std::string_view> kCategories =
        collect({Gender, Number, AdjectiveGender, Attribute19A, Attribute19B, Fixed});
    static const std::vector<std::string_view> kLabels = collect({FromRecord});
    return labels ? kLabels : kCategories;
}

bool knownCategory(std::string_view text, bool labels) {
    const auto& known = knownCategories(labels);
    return std::find(known.begin(), known.end(), text) != known.end();
}

// The cutting rules drop their characters after the removal whether or not
// the template held any dots: the drop is part of the rule, not a consequence
// of a removal having taken place. The word lists of these levels always put
// their gaps at the end of the template, so the drop only ever takes the
// blank left in front of the first gap.
DotsEdit applyDots(DotsRule rule, std::string_view answerTemplate) {
    // Gives the text left in the answer box once the dots are pressed and the place where the
    // caret goes. Removing the dots leaves the blanks around a gap in place.
    switch (rule) {
        case Remove: return {replaceAll(answerTemplate, kDots, ""), Caret::Start};
        case RemoveCaretAtEnd: return {replaceAll(answerTemplate, kDots, ""), Caret::End};
        case Empty: return {"", Caret::Start};
        case RemoveCutOne:
        case RemoveCutTwo:
        case RemoveCutOneOrTwo: {
            std::size_t cut = 1;
            // Take "a" followed by three gaps: removing the dots leaves "a" and three blanks, and
            // a cut of two leaves "a" and one blank. With a single gap, "les ....." becomes "les "
            // and the cut of one gives "les".
            if (rule == RemoveCutTwo ||
                (rule == RemoveCutOneOrTwo && endsWith(answerTemplate, "..... ..... .....")))
                cut = 2;
            // The dots go first; cutting before the removal would take dots off the last gap,
            // which would then no longer be recognised.
            const std::string removed = replaceAll(answerTemplate, kDots, "");
            return {std::string(dropLastChars(removed, cut)), Caret::End};
        }
        // "Elle est ......" loses the blank and five dots and becomes "Elle est.", with the caret
        // in front of the full stop. RemoveDotsAndBlank takes the blank on the other side: "Elles
        // ..... ." becomes "Elles .".
        case RemoveBlankAndDots: return {replaceAll(answerTemplate, " .....", ""), Caret::BeforeLast};
        case RemoveDotsAndBlank: return {replaceAll(answerTemplate, "..... ", ""), Caret::BeforeLast};
    }
    return {std::string(answerTemplate), Caret::Start};
}

namespace {

// What a removing rule takes out of the template at each gap.
std::string_view removedText(DotsRule rule) {
    // Must name the same text that applyDots() removes for the rule. Otherwise the pieces cut by
    // completion() would not add up to what the answer box shows.
    switch (rule) {
        case RemoveBlankAndDots: return " .....";
        case RemoveDotsAndBlank: return "..... ";
        default: return kDots;
    }
}

// Keeps empty pieces, so there is always one piece more than there are separators: "..... chat"
// cut at the dots gives "" and " chat". completion() relies on this to see whether a gap stands at
// the very start or end. The separator must not be empty.
std::vector<std::string> cutAt(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t hit; (hit = text.find(separator, start)) != std::string_view::npos;
         start = hit + separator.size())
        pieces.emplace_back(text.substr(start, hit - start));
    pieces.emplace_back(text.substr(start));
    return pieces;
}

// Fills the gaps between `pieces` so as to make `expected`, each piece taken
// at its first place after the previous gap; the last piece ends the answer.
std::optional<std::vector<std::string>> fillGaps(const std::vector<std::string>& pieces,
                                                 std::string_view expected) {
    if (!expected.starts_with(pieces.front())) return std::nullopt;
    if (pieces.size() == 1) {
        if (expected != pieces.front()) return std::nullopt;
        return std::vector<std::string>{};
    }
    const std::string& last = pieces.back();
    // The lengths are added up so that the first and last pieces cannot overlap. "le chat" and
    // "t." both fit "le chat.", but 8 bytes are fewer than 7 + 2, so it is refused.
    if (expected.size() < pieces.front().size() + last.size() || !expected.ends_with(last))
        return std::nullopt;
    const std::size_t end = expected.size() - last.size();
    std::vector<std::string> fills;
    std::size_t pos = pieces.front().size();
    // Pieces "Le ", " est " and "." against "Le chat est noir.": the last piece starts at 16, "
    // est " is found at 7, so the first gap holds "chat" and the position moves to 12. The rest up
    // to 16, "noir", fills the last gap after the loop.
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        // A gap holds at least one character: look for the piece one further on.
        const std::size_t hit = pos + 1 > end ? std::string_view::npos : expected.find(pieces[i], pos + 1);
        // A middle piece has to end before the last piece begins, or the two would share
        // characters.
        if (hit == std::string_view::npos || hit + pieces[i].size() > end) return std::nullopt;
        fills.emplace_back(expected.substr(pos, hit - pos));
        pos = hit + pieces[i].size();
    }
    // The last gap must hold something too; an answer that leaves it empty has no completion.
    if (end <= pos) return std::nullopt;
    fills.emplace_back(expected.substr(pos, end - pos));
    return fills;
}

}  // namespace

// Splits the template into the pieces around its gaps and the expected answer into what fills
// them, one fill fewer than pieces. Gives nothing when there is no gap, when the answer does not
// fit the pieces, or when the caret set by applyDots() would not stand in a gap.
std::optional<Completion> completion(DotsRule rule, std::string_view answerTemplate,
                                     std::string_view expected) {
    Completion result;
    switch (rule) {
        // The template is ignored: two empty pieces make a single gap that takes the whole
        // expected answer.
        case Empty: result.pieces = {"", ""}; break;
        case RemoveCutOne:
        case RemoveCutTwo:
        case RemoveCutOneOrTwo:
            // The cut leaves the text before the gaps; the pupil goes on from the end.
            result.pieces = {applyDots(rule, answerTemplate).text, ""};
            break;
        default: result.pieces = cutAt(answerTemplate, removedText(rule)); break;
    }
    if (result.pieces.size() < 2) return std::nullopt;  // no gap at all
    auto fills = fillGaps(result.pieces, expected);
    if (!fills) return std::nullopt;
    result.fills = std::move(*fills);
    // Cannot go below zero: two pieces or more always give at least one fill.
    const std::size_t lastGap = result.fills.size() - 1;
    // The caret is given relative to the text, so each case checks that this place really is a
    // gap: Start needs nothing before the first gap, End nothing after the last one, and
    // BeforeLast exactly one character after it, such as the full stop.
    switch (applyDots(rule, answerTemplate).caret) {
        case Caret::Start:
            if (!result.pieces.front().empty()) return std::nullopt;
            result.caretGap = 0;
            break;
        case Caret::End:
            if (!result.pieces.back().empty()) return std::nullopt;
            result.caretGap = lastGap;
            break;
        case Caret::BeforeLast:
            if (codec::charCount(result.pieces.back()) != 1) return std::nullopt;
            result.caretGap = lastGap;
            break;
    }
    return result;
}

std::vector<std::string_view> cutAtBlanks(std::string_view text) {
    std::vector<std::string_view> words;
    // Without this an empty text would count as one empty word. Elsewhere empty words are kept:
    // "le  chat" with two blanks gives "le", "" and "chat". The words are views into the text
    // passed in.
    if (text.empty()) return words;
    std::size_t start = 0;
    for (std::size_t blank; (blank = text.find(' ', start)) != std::string_view::npos; start = blank + 1)
        words.push_back(text.substr(start, blank - start));
    words.push_back(text.substr(start));
    return words;
}

std::array<std::optional<std::string>, kWrongWordSlots> wrongWords(std::string_view normalisedAnswer,
                                                                   std::string_view expected,
                                                                   Spelling spelling) {
    const std::vector<std::string_view> typed = cutAtBlanks(normalisedAnswer);
    const std::vector<std::string_view> wanted = cutAtBlanks(expected);
    std::array<std::optional<std::string>, kWrongWordSlots> shown;
    // A word in the other spelling of 1990 is no wrong word when that spelling counts.
    for (std::size_t i = 0; i < kWrongWordSlots && i < typed.size(); ++i)
        if (!sameWordAt(typed[i], wanted, i, spelling)) shown[i] = std::string(typed[i]);
    return shown;
}

// "l' ami" becomes "l'ami", which wrongWords() then sees as one word. One pass removes one blank,
// so with two blanks after the apostrophe one remains.
std::string normaliseAnswer(std::string_view boxText) { return replaceAll(boxText, "l' ", "l'"); }

// Returns the windows to open, in order: none when no ending matched, two at most. The label is
// used only by Level19A and the content of the box only by Level11.
std::vector<std::string> helpPages(const LevelSettings& level, std::string_view phrase,
                                   std::string_view expected, std::string_view label1, std::string_view box) {
    std::vector<std::string> pages;
    const auto open = [&](std::string_view page) {
        if (!page.empty()) pages.emplace_back(page);
    };
    switch (level.help) {
        case Page: open(level.page); break;
        case Level10: open(pageOfLevel10(phrase, expected)); break;
        case Level11:
            open(pageOfLevel10(phrase, expected));
            // A wrong determiner also sends the pupil to the determiner lesson.
            if (firstPiece(box) != firstPiece(expected)) open("frmAccNomDet");
            break;
        case Level14D: open(pageOfLevel14D(phrase)); break;
        case Level18I: open(pageOfLevel18I(phrase)); break;
        case Level19A: open(pageOfLevel19A(phrase, expected, label1)); break;
        case Level19B: open(pageOfLevel19B(phrase)); break;
        case Rules: open(kRulesWindow); break;
    }
    return pages;
}

// The values are given by position. B and D differ only in the fourth number, and C is D with a
// value in the last place, which the other layouts leave unset.
ButtonPlaces buttonPlaces(Layout layout) {
    switch (layout) {
        case Layout::A: return {4560, 5640, 3780, 5415, 16, 12, std::nullopt};
        case Layout::B: return {4860, 5663, 3795, 5663, 14, 12, std::nullopt};
        case Layout::C: return {4860, 5663, 3795, 5475, 14, 12, 3840};
        case Layout::D: return {4860, 5663, 3795, 5475, 14, 12, std::nullopt};
    }
    return {};
}

}  // namespace motavia::exercise
