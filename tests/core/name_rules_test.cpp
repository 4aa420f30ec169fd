#include "catalogue/name_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace motavia::names {
namespace {

TEST(NameRules, AllowedNamesAreKeptAsTyped) {
    for (const std::string name : {"Zoé Martin", " Léo ", "CM1 B", "ce2-cm1 (2026)", "Anaïs O'Brien", "Œdipe",
                                   "Élise & Noé", "élèves", "fichier", "Fichier21", "Fichier12", "NIVEAU 3",
                                   "Niveaux", "CONSTANCE", "COM0", "LPT10", "x.", "..."}) {
        EXPECT_EQ(refusal(name, NameKind::Pupil), std::nullopt) << name;
        EXPECT_EQ(refusal(name, NameKind::Class), std::nullopt) << name;
    }
    EXPECT_EQ(refusal("", NameKind::Pupil), std::nullopt);  // the dialogs have their own message for it
    EXPECT_EQ(refusal(std::string(100, 'e'), NameKind::Pupil), std::nullopt);
    EXPECT_EQ(refusal(std::string(90, 'e') + "éééééééééé", NameKind::Class),
              std::nullopt);  // characters, not bytes
}

TEST(NameRules, RefusedForBothKinds) {
    const struct {
        std::string name;
        const char* saying;  // a piece of the message
    } cases[] = {
        {"../CLASSES", "/ \\ : * ? \" < > |"},
        {"a/b", "/ \\"},
        {"a\\b", "/ \\"},
        {"C:", "/ \\"},
        {"Léo?", "/ \\"},
        {"\"Léo\"", "/ \\"},
        {"<Léo>", "/ \\"},
        {"a|b", "/ \\"},
        {"a*", "/ \\"},
        {"Léo\tMartin", "caractère de commande"},
        {"Léo\r\nMartin", "caractère de commande"},
        {std::string("L\0o", 3), "caractère de commande"},
        {"L\u0090o", "caractère de commande"},
        {".", "«\u202F.\u202F»"},
        {"..", "«\u202F..\u202F»"},
        {"Ξένια", "ne peut pas enregistrer"},
        {"Léo →", "ne peut pas enregistrer"},
        {"\xE9l\xE8ve", "ne peut pas enregistrer"},  // not even UTF-8
        {std::string(101, 'a'), "trop long"},
        {std::string(95, 'a') + "éééééé", "trop long"},
    };
    for (const auto& c : cases)
        for (NameKind kind : {NameKind::Pupil, NameKind::Class}) {
            const auto why = refusal(c.name, kind);
            ASSERT_TRUE(why.has_value()) << c.name;
            EXPECT_NE(why->find(c.saying), std::string::npos) << c.name << " -> " << *why;
        }
}

TEST(NameRules, PupilNamesMustNotTakeTheProgramsFiles) {
    // A pupil's results file is <name>.txt; file names compare without case
    // on the school computers this runs on.
    for (const std::string name :
         {"CLASSES", "classes", "Defaut", "SEUIL", "niveau", "NIVEAU_RES_COMP", "Fichier1", "FICHIER12A",
          "fichier20e", "Fichier18J", "ELEVES", "ElevesCM1", "ELEVESCM1 B"}) {
        const auto why = refusal(name, NameKind::Pupil);
        ASSERT_TRUE(why.has_value()) << name;
        EXPECT_NE(why->find("réservé aux fichiers du logiciel"), std::string::npos) << name;
        EXPECT_EQ(refusal(name, NameKind::Class), std::nullopt) << name;  // "ELEVES" + class stays apart
    }
    for (const std::string name : {"CON", "nul", "Com1", "LPT9", "aux"}) {
        EXPECT_TRUE(refusal(name, NameKind::Pupil).has_value()) << name;
        EXPECT_EQ(refusal(name, NameKind::Class), std::nullopt) << name;
    }
}

// "Paul NIVEAU 3" would share its results file with Paul's complete results
// of level 3: any level code, in either mode and any case, is refused at the end.
TEST(NameRules, PupilNamesMustNotEndLikeCompleteResults) {
    for (const std::string name : {"Paul NIVEAU 3", "Paul niveau 12a", "Paul Niveau 40E", "Léa NIVEAU 23",
                                   "A NIVEAU 20E", " NIVEAU 1"}) {
        const auto why = refusal(name, NameKind::Pupil);
        ASSERT_TRUE(why.has_value()) << name;
        EXPECT_NE(why->find("NIVEAU suivi d'un niveau"), std::string::npos) << name;
        EXPECT_EQ(refusal(name, NameKind::Class), std::nullopt) << name;
    }
    // Not a level code, or not at the end: allowed.
    for (const std::string name : {"Paul NIVEAU 41", "Paul NIVEAU 12F", "Paul NIVEAU 3 bis", "Paul NIVEAU 21",
                                   "Paul NIVEAU 22", "Paul NIVEAU", "PaulNIVEAU 3", "Paul NIVEAU  3"})
        EXPECT_EQ(refusal(name, NameKind::Pupil), std::nullopt) << name;
}

// A name of few characters may still be too many bytes for a file name
// ("€" takes three): the longest file it names, and its temporary, must fit
// in 255 bytes.
TEST(NameRules, NamesFitTheFileSystemsByteLimit) {
    const std::string euros = [] {
        std::string s;
        for (int i = 0; i < 80; ++i) s += "€";  // 80 characters, 240 bytes
        return s;
    }();
    for (NameKind kind : {NameKind::Pupil, NameKind::Class}) {
        const auto why = refusal(euros, kind);
        ASSERT_TRUE(why.has_value());
        EXPECT_NE(why->find("trop long pour servir de nom de fichier"), std::string::npos);
        std::string longest;  // as many bytes as allowed, in fewer than 100 characters
        while (longest.size() + 2 <= kMaxNameBytes) longest += "é";
        if (longest.size() < kMaxNameBytes) longest += "a";
        EXPECT_EQ(refusal(longest, kind), std::nullopt);
        EXPECT_TRUE(refusal(longest + "a", kind).has_value());
    }
    EXPECT_LE(kMaxNameBytes + std::string_view(" NIVEAU 12A.txt").size() + 64, 255U);
}

TEST(NameOrder, FrenchAlphabeticalThenExact) {
    std::vector<std::string> names{"Zoé",   "éloi", "Emma", "Élise", "ana", "Ana",    "Ana ", "Œdipe",
                                   "Oscar", "Noé",  "noe",  "Ève",   "Eva", "Ângela", "Bob"};
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return nameLess(a, b); });
    EXPECT_EQ(names, (std::vector<std::string>{"Ana", "ana", "Ana ", "Ângela", "Bob", "Élise", "éloi", "Emma",
                                               "Eva", "Ève", "Noé", "noe", "Œdipe", "Oscar", "Zoé"}));
}

TEST(NameOrder, IsAStrictOrderOnDistinctNames) {
    const std::vector<std::string> names{"a", "A", "à", "À", "a ", " a", "ae", "æ", "Æ", "oe", "œ"};
    for (const auto& a : names)
        for (const auto& b : names) {
            if (a == b)
                EXPECT_FALSE(nameLess(a, b)) << a;
            else
                EXPECT_NE(nameLess(a, b), nameLess(b, a)) << a << " / " << b;
        }
}

// The list's order check reads two keys only from where the names differ:
// it must agree with the keys made whole, for names that differ inside an
// accented letter, after a shared accent, by case alone, by a letter that
// spells out as two (æ, œ, ß), by a sign that is no letter, by malformed
// bytes, or by being a prefix of the other.
TEST(NameOrder, ComparingKeysInPlaceAgreesWithTheKeysMadeWhole) {
    const std::vector<std::string> names{
        "", "a", "A", "à", "À", "á", "ae", "æ", "Æb", "aeb", "oe", "œ", "Œuvre", "Oeuvre", "ss", "ß", "s",
        "Zoé", "Zoe", "Zoé ", "Zoéa", "Zoê", "Chloé 2", "Chloé 10", "Élise", "Eli", "Elisé", "x€", "x‚", "x",
        "\xC3", "\xC3" "A", "\xE2\x82", "\xE2\x82\xAC", "a\x80", "a\xFF", "Ÿves", "yves", "Šara", "sara", "1a", "a1"};
    const auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    for (const auto& a : names)
        for (const auto& b : names)
            EXPECT_EQ(sign(compareSortKeys(a, b)), sign(sortKey(a).compare(sortKey(b)))) << a << " / " << b;
}

TEST(NameRules, MessagesQuoteAtMostSixtyCharacters) {
    const struct {
        std::string name;
        std::string quoted;
    } cases[] = {
        {"Zoé", "Zoé"},
        {std::string(60, 'a'), std::string(60, 'a')},
        {std::string(61, 'a'), std::string(60, 'a') + "…"},
        {std::string(1'000'000, 'b'), std::string(60, 'b') + "…"},
        // Cut between characters, never inside one.
        {std::string(59, 'a') + "éééé", std::string(59, 'a') + "é…"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(forMessage(c.name), c.quoted) << c.name.size();
}

}  // namespace
}  // namespace motavia::names
