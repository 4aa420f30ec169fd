// Checks, over every item of the 45 shipped word lists, that the lesson page
// "Aide" opens for it (through the same rule the exercise window uses) is a
// page that teaches the item's case. The case is found here from the item's
// own words, not from the rules under test: the plural of the noun or the
// adjective against its singular, the last letter of the masculine
// adjective, the feminine of a profession against its masculine, and a few
// colour words written below. Also checks that no level before the compound
// nouns asks for one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "exercise/level_rules.h"
#include "exercise/word_list.h"
#include "french_dictionary.h"

namespace motavia::contenthelp {
namespace {

using exercise::Item;
using Pages = std::set<std::string>;

const std::filesystem::path kShippedLists = MOTAVIA_CONTENT;

// ----------------------------------------------------------------------------
// Words of an item

bool hasEnding(std::string_view text, std::string_view ending) { return text.ends_with(ending); }

std::vector<std::string> blankSeparated(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t blank = std::min(text.find(' ', start), text.size());
        if (blank > start) out.emplace_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    return out;
}

// The text without its final full stop, if it has one.
std::string_view withoutFullStop(std::string_view text) {
    return hasEnding(text, ".") ? text.substr(0, text.size() - 1) : text;
}

// The last word of a phrase, after an elided determiner ("l'arbre" -> "arbre").
std::string lastWordOf(std::string_view text) {
    const std::vector<std::string> words = blankSeparated(withoutFullStop(text));
    if (words.empty()) return {};
    const std::string& last = words.back();
    const std::size_t apostrophe = last.rfind('\'');
    return apostrophe == std::string::npos ? last : last.substr(apostrophe + 1);
}

// Everything after the first `skip` words, joined by blanks.
std::string wordsAfter(std::string_view text, std::size_t skip) {
    const std::vector<std::string> words = blankSeparated(withoutFullStop(text));
    std::string out;
    for (std::size_t i = skip; i < words.size(); ++i) out += (out.empty() ? "" : " ") + words[i];
    return out;
}

// The last character of a UTF-8 word.
std::string lastLetterOf(std::string_view word) {
    std::size_t start = word.size();
    while (start > 0 && (static_cast<unsigned char>(word[start - 1]) & 0xC0) == 0x80) --start;
    if (start > 0) --start;
    return std::string(word.substr(start));
}

const std::set<std::string> kPluralDeterminers = {"des", "les", "mes", "tes",  "ses",
                                                  "ces", "nos", "vos", "leurs"};

// ----------------------------------------------------------------------------
// The cases, and the pages that teach them

// Number of the noun, from the singular and the plural.
enum class NounCase { General, SXZ, AuEau, Ou, Eu, Al, Ail, None };

NounCase nounCase(const std::string& singular, const std::string& plural) {
    const auto pluralIs = [&](std::initializer_list<std::string> forms) {
        return std::find(forms.begin(), forms.end(), plural) != forms.end();
    };
    const std::string stem2 = singular.size() >= 2 ? singular.substr(0, singular.size() - 2) : "";
    const std::string stem3 = singular.size() >= 3 ? singular.substr(0, singular.size() - 3) : "";
    if (hasEnding(singular, "ail"))
        return pluralIs({singular + "s", stem3 + "aux"}) ? NounCase::Ail : NounCase::None;
    if (hasEnding(singular, "al"))
        return pluralIs({singular + "s", stem2 + "aux"}) ? NounCase::Al : NounCase::None;
    if (hasEnding(singular, "au"))
        return pluralIs({singular + "x", singular + "s"}) ? NounCase::AuEau : NounCase::None;
    if (hasEnding(singular, "eu") || hasEnding(singular, "œu"))  // vœu is a noun in eu
        return pluralIs({singular + "x", singular + "s"}) ? NounCase::Eu : NounCase::None;
    if (hasEnding(singular, "ou"))
        return pluralIs({singular + "x", singular + "s"}) ? NounCase::Ou : NounCase::None;
    if (hasEnding(singular, "s") || hasEnding(singular, "x") || hasEnding(singular, "z"))
        return plural == singular ? NounCase::SXZ : NounCase::None;
    return plural == singular + "s" ? NounCase::General : NounCase::None;
}

const std::map<NounCase, Pages> kNounPages = {
    {NounCase::General, {"frmAccNombNom1"}}, {NounCase::SXZ, {"frmAccNombNom2"}},
    {NounCase::AuEau, {"frmAccNombNom3"}},   {NounCase::Ou, {"frmAccNombNom4"}},
    {NounCase::Eu, {"frmAccNombNom5"}},      {NounCase::Al, {"frmAccNombNom6"}},
    {NounCase::Ail, {"frmAccNombNom8"}},     {NounCase::None, {}},
};

// Colours named by a thing, which stay the same in the plural.
const std::set<std::string> kThingColours = {
    "orange",   "marron",   "crème",  "ciel",     "marine",  "kaki",     "olive", "turquoise",
    "cerise",   "chocolat", "saumon", "noisette", "citron",  "émeraude", "ocre",  "lilas",
    "bordeaux", "perle",    "bonbon", "pomme",    "caramel", "prune"};
// Colours that agree with their noun.
const std::set<std::string> kColours = {
    "blanc",    "blanche", "noir",     "noire",  "rouge",    "jaune",    "vert",   "verte", "bleu",
    "bleue",    "gris",    "grise",    "violet", "violette", "mauve",    "rose",   "fauve", "pourpre",
    "écarlate", "brun",    "brune",    "blond",  "blonde",   "roux",     "rousse", "beige", "doré",
    "dorée",    "argenté", "argentée", "orangé", "écru",     "vermeille"};
const std::set<std::string> kShadeWords = {"clair", "foncé", "vif", "pâle", "cassé"};

bool colourWord(const std::string& word) { return kColours.count(word) > 0 || kThingColours.count(word) > 0; }

// A colour that keeps its form in the plural: a thing's name, or a colour in
// two words ("bleu clair", "jaune citron").
bool invariableColour(const std::string& colour) {
    const std::vector<std::string> words = blankSeparated(colour);
    if (words.size() == 1) return kThingColours.count(words[0]) > 0;
    return words.size() == 2 && colourWord(words[0]) &&
           (colourWord(words[1]) || kShadeWords.count(words[1]) > 0);
}

// Number of the adjective (of several words for a colour in two words): the
// pages that teach it. An empty set: no page does, the item is not of this
// program's lessons.
Pages adjectivePages(const std::string& singular, const std::string& plural) {
    if (invariableColour(singular)) return plural == singular ? Pages{"frmAccNombAdj4"} : Pages{};
    Pages pages;
    const std::string stem2 = singular.size() >= 2 ? singular.substr(0, singular.size() - 2) : "";
    if ((hasEnding(singular, "s") || hasEnding(singular, "x")) && plural == singular)
        pages.insert("frmAccNombAdj2");
    else if (hasEnding(singular, "eau") && plural == singular + "x")
        pages.insert("frmAccNombAdj2");
    else if (hasEnding(singular, "eu") && (plural == singular + "s" || plural == singular + "x"))
        pages.insert("frmAccNombAdj2");
    else if (hasEnding(singular, "al") && (plural == stem2 + "aux" || plural == singular + "s"))
        pages.insert("frmAccNombAdj3");
    else if (hasEnding(singular, "ou") && plural == singular + "s")
        pages.insert("frmAccNombAdj3");
    else if (plural == singular + "s")
        pages.insert("frmAccNombAdj1");
    // A colour that agrees is taught by the colour page too.
    if (!pages.empty() && kColours.count(singular)) pages.insert("frmAccNombAdj4");
    return pages;
}

// Gender of the adjective: the last letter of the masculine singular.
const std::map<std::string, std::string> kLetterPages = {
    {"a", "frmAccGenAdjVoy"},   {"e", "frmAccGenAdjVoy"},   {"i", "frmAccGenAdjVoy"},
    {"o", "frmAccGenAdjVoy"},   {"u", "frmAccGenAdjVoy"},   {"y", "frmAccGenAdjVoy"},
    {"é", "frmAccGenAdjVoy"},   {"c", "frmAccGenAdjcdfgk"}, {"d", "frmAccGenAdjcdfgk"},
    {"f", "frmAccGenAdjcdfgk"}, {"g", "frmAccGenAdjcdfgk"}, {"k", "frmAccGenAdjcdfgk"},
    {"l", "frmAccGenAdjl"},     {"n", "frmAccGenAdjn"},     {"r", "frmAccGenAdjr"},
    {"s", "frmAccGenAdjs"},     {"t", "frmAccGenAdjt"},     {"x", "frmAccGenAdjx"},
};

Pages letterPages(const std::string& masculineSingular) {
    const auto it = kLetterPages.find(lastLetterOf(masculineSingular));
    return it == kLetterPages.end() ? Pages{} : Pages{it->second};
}

// Fou and mou make folle and molle from their other masculine, fol and mol:
// the page of the adjectives in l teaches them too.
Pages genderPages(const std::string& masculineSingular, const std::string& feminine) {
    Pages pages = letterPages(masculineSingular);
    if (hasEnding(masculineSingular, "ou") && hasEnding(feminine, "olle")) pages.insert("frmAccGenAdjl");
    return pages;
}

// The masculine singular of the adjective ending a masculine phrase: in the
// plural, without its s when the dictionary knows the word without it
// ("longs" -> "long"; "gris" stays).
std::string masculineSingular(const std::string& phrase) {
    const std::string adjective = lastWordOf(phrase);
    const std::vector<std::string> words = blankSeparated(phrase);
    if (words.empty() || !kPluralDeterminers.count(words.front()) || !hasEnding(adjective, "s"))
        return adjective;
    const std::string cut = adjective.substr(0, adjective.size() - 1);
    for (const auto& tags : content::dictionary().analyses(cut))
        if (tags.count("sg") || tags.count("inv")) return cut;
    return adjective;
}

// True when no analysis of the word makes it an adjective.
bool onlyANoun(const std::string& word) {
    const auto analyses = content::dictionary().analyses(word, "po:");
    return !analyses.empty() && std::none_of(analyses.begin(), analyses.end(),
                                             [](const auto& parts) { return parts.count("adj") > 0; });
}

// Gender of a profession, from its masculine and its feminine.
Pages professionPages(const std::string& masculine, const std::string& feminine) {
    if (feminine == masculine || feminine == masculine + "e") return {"frmAccGenrMétInvE"};
    if (hasEnding(masculine, "eur") && feminine == masculine.substr(0, masculine.size() - 3) + "euse")
        return {"frmAccGenrMétEuse"};
    if (hasEnding(masculine, "teur") && feminine == masculine.substr(0, masculine.size() - 4) + "trice")
        return {"frmAccGenrMétEuse"};
    if (hasEnding(masculine, "er") && feminine == masculine.substr(0, masculine.size() - 2) + "ère")
        return {"frmAccGenrMétEre"};
    if (hasEnding(masculine, "n") && feminine == masculine + "ne") return {"frmAccGenrMétEre"};
    return {};
}

// ----------------------------------------------------------------------------
// What each level teaches, and how an item's case is found

enum class Topic {
    DeterminerGender,
    DeterminerNumber,
    NounNumber,         // the noun, last word
    NounAndDeterminer,  // the same, and a wrong determiner adds its page
    NamedTopic,         // animals, family: the level's own topic, no ending to look at
    Profession,
    AdjectiveNumber,  // the adjective, last word
    EveryWordNumber,  // every word after the determiner follows the general rule
    ColourNumber,     // the colour, every word after the noun
    AdjectiveGender,  // the masculine adjective, last word
    AttributeGender,  // the masculine sentence's attribute
    CompoundNoun,
    Sentences,  // the rules window
};

struct LevelTopic {
    std::string code;
    Topic topic;
    std::string namedPage = {};  // for NamedTopic
};

const std::vector<LevelTopic> kLevelTopics = {
    {"1", Topic::DeterminerGender},
    {"2", Topic::DeterminerNumber},
    {"3", Topic::NounNumber},
    {"4", Topic::NounNumber},
    {"5", Topic::NounNumber},
    {"6", Topic::NounNumber},
    {"7", Topic::NounNumber},
    {"8", Topic::NounNumber},
    {"9", Topic::NounNumber},
    {"10", Topic::NounNumber},
    {"11", Topic::NounAndDeterminer},
    {"12A", Topic::NamedTopic, "frmAccGenrAnimDom"},
    {"12B", Topic::NamedTopic, "frmAccGenrAnimSau"},
    {"12C", Topic::NamedTopic, "frmAccGenrAnimaux"},
    {"13", Topic::NamedTopic, "frmAccGenrMembFam"},
    {"14A", Topic::Profession},
    {"14B", Topic::Profession},
    {"14C", Topic::Profession},
    {"14D", Topic::Profession},
    {"15A", Topic::EveryWordNumber},
    {"15B", Topic::AdjectiveNumber},
    {"15C", Topic::EveryWordNumber},
    {"16A", Topic::AdjectiveNumber},
    {"16B", Topic::AdjectiveNumber},
    {"17", Topic::ColourNumber},
    {"18A", Topic::AdjectiveGender},
    {"18B", Topic::AdjectiveGender},
    {"18C", Topic::AdjectiveGender},
    {"18D", Topic::AdjectiveGender},
    {"18E", Topic::AdjectiveGender},
    {"18F", Topic::AdjectiveGender},
    {"18G", Topic::AdjectiveGender},
    {"18H", Topic::AdjectiveGender},
    {"18I", Topic::AdjectiveGender},
    {"18J", Topic::Sentences},
    {"19A", Topic::AttributeGender},
    {"19B", Topic::AdjectiveNumber},
    {"19C", Topic::Sentences},
    {"19D", Topic::Sentences},
    {"19E", Topic::Sentences},
    {"20A", Topic::CompoundNoun},
    {"20B", Topic::CompoundNoun},
    {"20C", Topic::CompoundNoun},
    {"20D", Topic::CompoundNoun},
    {"20E", Topic::Sentences},
};

// The starting phrase and the answer, the singular (or masculine) one first.
std::pair<std::string, std::string> baseFirst(const Item& item) {
    const bool startsFromBase = item.category == "singulier" || item.category == "masculin" ||
                                item.category == "masculin singulier" || item.category == "féminin singulier";
    return startsFromBase ? std::pair{item.phrase, item.expected} : std::pair{item.expected, item.phrase};
}

// The pages that teach the item's case; empty when none does.
Pages teachingPages(const LevelTopic& level, const Item& item) {
    const auto [base, other] = baseFirst(item);
    switch (level.topic) {
        case Topic::DeterminerGender: return {"frmAccGenDet"};
        case Topic::DeterminerNumber: return {"frmAccNomDet"};
        case Topic::NounNumber:
        case Topic::NounAndDeterminer: return kNounPages.at(nounCase(lastWordOf(base), lastWordOf(other)));
        case Topic::NamedTopic: return {level.namedPage};
        case Topic::Profession: return professionPages(lastWordOf(base), lastWordOf(other));
        case Topic::AdjectiveNumber: return adjectivePages(lastWordOf(base), lastWordOf(other));
        case Topic::EveryWordNumber: {
            // A determiner, the noun and its adjective; with two adjectives
            // one may stand before the noun ("le petit chat noir"): the noun
            // is then the first word the dictionary knows only as a noun.
            const std::vector<std::string> singular = blankSeparated(base);
            const std::vector<std::string> plural = blankSeparated(other);
            if (singular.size() < 3 || singular.size() != plural.size()) return {};
            const std::size_t noun = singular.size() == 3 || onlyANoun(singular[1]) ? 1 : 2;
            for (std::size_t i = 1; i < singular.size(); ++i) {
                const bool general = i == noun
                                         ? nounCase(singular[i], plural[i]) == NounCase::General
                                         : adjectivePages(singular[i], plural[i]).count("frmAccNombAdj1") > 0;
                if (!general) return {};
            }
            return {"frmAccNombAdj1"};
        }
        case Topic::ColourNumber: return adjectivePages(wordsAfter(base, 2), wordsAfter(other, 2));
        case Topic::AdjectiveGender: return genderPages(masculineSingular(base), lastWordOf(other));
        case Topic::AttributeGender: {
            // The masculine sentence: the starting one when it is masculine.
            const bool masculineFirst = item.category == "masculin singulier";
            return genderPages(lastWordOf(masculineFirst ? item.phrase : item.expected),
                               lastWordOf(masculineFirst ? item.expected : item.phrase));
        }
        case Topic::CompoundNoun: {
            const std::string noun = wordsAfter(base, 1);
            return noun.find('-') != std::string::npos || noun.find(' ') != std::string::npos
                       ? Pages{"frmAccNombNomComp"}
                       : Pages{};
        }
        case Topic::Sentences: return {std::string(exercise::kRulesWindow)};
    }
    return {};
}

std::string listed(const Pages& pages) {
    std::string out;
    for (const auto& page : pages) out += (out.empty() ? "" : " or ") + page;
    return out.empty() ? "no page" : out;
}

std::string listed(const std::vector<std::string>& pages) {
    std::string out;
    for (const auto& page : pages) out += (out.empty() ? "" : ", ") + page;
    return out.empty() ? "no page" : out;
}

class ShippedHelp : public ::testing::TestWithParam<LevelTopic> {};

TEST_P(ShippedHelp, OpensThePageThatTeachesEachItem) {
    ASSERT_TRUE(content::dictionary().loaded()) << "French Hunspell dictionary missing";
    const LevelTopic& topic = GetParam();
    const exercise::LevelSettings* level = exercise::findLevel(topic.code);
    ASSERT_NE(level, nullptr);
    const exercise::WordListRead read = exercise::readWordList(topic.code, kShippedLists);
    ASSERT_EQ(read.status, exercise::WordListRead::Status::Ok) << topic.code;
    std::string problems;
    for (std::size_t i = 0; i < read.list.items.size(); ++i) {
        const Item& item = read.list.items[i];
        const std::string label1 =
            exercise::categoryTexts(level->category, item.category, item.targetLabel).label1;
        const Pages teaching = teachingPages(topic, item);
        // The pupil's text at the moment of the click: the right determiner.
        const std::vector<std::string> opened =
            exercise::helpPages(*level, item.phrase, item.expected, label1, item.expected);
        const std::string what =
            "\n  item " + std::to_string(i + 1) + " \"" + item.phrase + "\" -> \"" + item.expected + "\": ";
        if (teaching.empty()) {
            problems += what + "no lesson teaches this case";
            continue;
        }
        if (opened.size() != 1 || !teaching.count(opened.front()))
            problems += what + "opens " + listed(opened) + ", taught by " + listed(teaching);
        if (topic.topic == Topic::NounAndDeterminer) {
            // A wrong determiner also opens the determiner page, after the noun's.
            const std::vector<std::string> both =
                exercise::helpPages(*level, item.phrase, item.expected, label1, "");
            if (both.size() != 2 || !teaching.count(both.front()) || both.back() != "frmAccNomDet")
                problems += what + "with a wrong determiner opens " + listed(both);
        }
    }
    EXPECT_TRUE(problems.empty()) << "Fichier" << topic.code << ".txt:" << problems;
}

INSTANTIATE_TEST_SUITE_P(ContentHelp, ShippedHelp, ::testing::ValuesIn(kLevelTopics),
                         [](const ::testing::TestParamInfo<LevelTopic>& level) {
                             return "Fichier" + level.param.code;
                         });

TEST(ContentHelp, EveryLevelHasItsTopic) {
    std::set<std::string> covered;
    for (const auto& level : kLevelTopics) covered.insert(level.code);
    for (const auto& level : catalogue::levels())
        EXPECT_TRUE(covered.count(std::string(level.visible))) << level.visible << " has no topic here";
    EXPECT_EQ(covered.size(), catalogue::levels().size());
}

// The case finders themselves, on words of each case and on words of none
// (an item whose case no page teaches must not pass as one that is).
TEST(ContentHelp, CasesFoundFromTheWords) {
    EXPECT_EQ(nounCase("chat", "chats"), NounCase::General);
    EXPECT_EQ(nounCase("nez", "nez"), NounCase::SXZ);
    EXPECT_EQ(nounCase("landau", "landaus"), NounCase::AuEau);
    EXPECT_EQ(nounCase("pneu", "pneus"), NounCase::Eu);
    EXPECT_EQ(nounCase("bal", "bals"), NounCase::Al);
    EXPECT_EQ(nounCase("travail", "travaux"), NounCase::Ail);
    EXPECT_EQ(nounCase("œil", "yeux"), NounCase::None);
    EXPECT_EQ(nounCase("loup-garou", "loups-garous"), NounCase::None);
    EXPECT_EQ(nounCase("tapis", "tapiss"), NounCase::None);

    EXPECT_EQ(adjectivePages("orange", "orange"), Pages{"frmAccNombAdj4"});
    EXPECT_EQ(adjectivePages("orange", "oranges"), Pages{});
    EXPECT_EQ(adjectivePages("bleu clair", "bleu clair"), Pages{"frmAccNombAdj4"});
    EXPECT_EQ(adjectivePages("verte", "vertes"), (Pages{"frmAccNombAdj1", "frmAccNombAdj4"}));
    EXPECT_EQ(adjectivePages("gris", "gris"), (Pages{"frmAccNombAdj2", "frmAccNombAdj4"}));
    EXPECT_EQ(adjectivePages("beau", "beaux"), Pages{"frmAccNombAdj2"});
    EXPECT_EQ(adjectivePages("loyal", "loyaux"), Pages{"frmAccNombAdj3"});
    EXPECT_EQ(adjectivePages("petit", "petits"), Pages{"frmAccNombAdj1"});

    EXPECT_EQ(letterPages(masculineSingular("des tons clairs")), Pages{"frmAccGenAdjr"});
    EXPECT_EQ(letterPages(masculineSingular("des chats gris")), Pages{"frmAccGenAdjs"});
    EXPECT_EQ(letterPages(masculineSingular("un repas campagnard")), Pages{"frmAccGenAdjcdfgk"});
    EXPECT_EQ(letterPages(masculineSingular("un gâteau sucré")), Pages{"frmAccGenAdjVoy"});

    EXPECT_EQ(professionPages("avocat", "avocate"), Pages{"frmAccGenrMétInvE"});
    EXPECT_EQ(professionPages("acteur", "actrice"), Pages{"frmAccGenrMétEuse"});
    EXPECT_EQ(professionPages("gardien", "gardienne"), Pages{"frmAccGenrMétEre"});
    EXPECT_EQ(professionPages("docteur", "doctoresse"), Pages{});
}

// ----------------------------------------------------------------------------
// Compound nouns are taught at level 20

// Level 13 is about the names of family members in both genders: grand-père
// and grand-mère, beau-frère and belle-sœur are such names, and the level
// only changes their gender, never asks for the plural of a compound noun.
const std::set<std::string> kCompoundsTaughtBefore20 = {"13"};

bool beforeLevel20(std::string_view code) {
    std::size_t digits = 0;
    while (digits < code.size() && code[digits] >= '0' && code[digits] <= '9') ++digits;
    return std::stoi(std::string(code.substr(0, digits))) < 20;
}

// A hyphen with a letter on each side: "loup-garou"; not the dash of a sentence.
bool hyphenInsideAWord(std::string_view text) {
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == '-' && text[i - 1] != ' ' && text[i + 1] != ' ') return true;
    return false;
}

TEST(ContentHelp, NoCompoundNounBeforeLevel20) {
    EXPECT_TRUE(hyphenInsideAWord("un loup-garou"));
    EXPECT_FALSE(hyphenInsideAWord("un loup - un garou"));
    for (const auto& level : catalogue::levels()) {
        const std::string code(level.visible);
        if (!beforeLevel20(code) || kCompoundsTaughtBefore20.count(code)) continue;
        const exercise::WordListRead read = exercise::readWordList(code, kShippedLists);
        ASSERT_EQ(read.status, exercise::WordListRead::Status::Ok) << code;
        for (std::size_t i = 0; i < read.list.items.size(); ++i) {
            const Item& item = read.list.items[i];
            for (const std::string* text : {&item.phrase, &item.expected})
                EXPECT_FALSE(hyphenInsideAWord(*text))
                    << "Fichier" << code << ".txt item " << i + 1 << ": \"" << *text
                    << "\" holds a compound noun, taught only at level 20";
        }
    }
}

}  // namespace
}  // namespace motavia::contenthelp
