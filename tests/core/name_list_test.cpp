#include "catalogue/name_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "catalogue/name_rules.h"

namespace motavia::names {
namespace {

std::vector<std::string> sortedByNameLess(std::vector<std::string> names) {
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return nameLess(a, b); });
    return names;
}

std::vector<std::string> sortedList(const std::vector<std::string>& names) {
    NameList list = NameList::fromNames(names);
    list.sort();
    return list.toVector();
}

// Names that share their first sixteen key bytes, or differ only by case,
// accents or blanks, or hold signs outside the letters: the places where a
// sort on the first key bytes alone, or on the keys alone, goes wrong.
std::vector<std::string> awkwardNames() {
    std::vector<std::string> names{"Zoé",
                                   "éloi",
                                   "Emma",
                                   "Élise",
                                   "ana",
                                   "Ana",
                                   "Ana ",
                                   "Œdipe",
                                   "Oscar",
                                   "Noé",
                                   "noe",
                                   "",
                                   "Ana",
                                   "Raphaël François",
                                   "raphael francois",
                                   "Raphaël François 2",
                                   "Raphaël François 10",
                                   "Raphaël Françoise",
                                   "Raphael Francois",
                                   std::string("ab\0c", 4),
                                   "ab",
                                   "Jean-Pierre €",
                                   "Jean-Pierre ½",
                                   "Jean-Pierre"};
    for (int i = 1; i <= 30; ++i) names.push_back("Maëlle de La Fontaine-Dupont " + std::to_string(i));
    return names;
}

TEST(NameList, SortsAsNameLessDoes) {
    const std::vector<std::string> names = awkwardNames();
    const std::vector<std::string> expected = sortedByNameLess(names);
    std::vector<std::string> shuffled = names;
    std::mt19937 random(1990);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        ASSERT_EQ(sortedList(shuffled), expected) << "round " << round;
    }
    std::vector<std::string> reversed = expected;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(sortedList(reversed), expected);
    EXPECT_EQ(sortedList(expected), expected);  // in order already: checked, left as it is
}

TEST(NameList, ListsOfNoneOrOneName) {
    EXPECT_TRUE(sortedList({}).empty());
    EXPECT_EQ(sortedList({"Léa"}), std::vector<std::string>{"Léa"});
}

TEST(NameList, ReadsTheLinesOfARegisterFile) {
    const struct {
        std::string bytes;
        std::vector<std::string> names;
    } cases[] = {
        {"", {}},
        {"L\xE9"
         "a\r\nJules\r\n",
         {"Léa", "Jules"}},
        {"L\xE9"
         "a\r\nJules",
         {"Léa", "Jules"}},  // the last line without its end
        {"L\xE9"
         "a\nJules\n",
         {"Léa", "Jules"}},                       // line feeds alone
        {"\r\n\r\nZo\xE9\r\n", {"", "", "Zoé"}},  // empty lines are names too
        {"\x8C"
         "dipe \x80\r\n",
         {"Œdipe €"}},           // the signs of 0x80 ... 0x9F
        {"a\rb\r\n", {"a\rb"}},  // a lone carriage return stays in its line
    };
    for (const auto& c : cases) {
        const NameList list = NameList::fromFileBytes(c.bytes);
        EXPECT_EQ(list.toVector(), c.names) << c.bytes;
        EXPECT_EQ(list.size(), c.names.size());
    }
}

TEST(NameList, InsertsAtTheAlphabeticalPlaceAfterEqualNames) {
    NameList list = NameList::fromNames({"Ana", "Élise", "Élise", "Zoé"});
    const struct {
        std::string name;
        std::size_t place;
    } cases[] = {{"Aaron", 0}, {"Ana", 1}, {"Elise", 1}, {"Élise", 3},
                 {"élise", 3}, {"Noé", 3}, {"Zoé", 4},   {"Zozo", 4}};
    for (const auto& c : cases) EXPECT_EQ(list.placeOf(c.name), c.place) << c.name;

    list.insert(list.placeOf("Noé"), "Noé");
    list.insert(list.placeOf("Zozo"), "Zozo");
    list.insert(list.placeOf("Aaron"), "Aaron");
    EXPECT_EQ(list.toVector(),
              (std::vector<std::string>{"Aaron", "Ana", "Élise", "Élise", "Noé", "Zoé", "Zozo"}));

    NameList empty;
    EXPECT_EQ(empty.placeOf("Léa"), 0U);
    empty.insert(0, "Léa");
    EXPECT_EQ(empty.toVector(), std::vector<std::string>{"Léa"});
}

TEST(NameList, FindsTheExactTextOnly) {
    NameList list = NameList::fromNames({"Léa", "Zoé", "Léa"});
    list.sort();
    EXPECT_EQ(list.find("Léa"), 0U);
    EXPECT_EQ(list.find("Zoé"), 2U);
    for (const std::string other : {"léa", "Lea", "Léa ", "", "Zo"})
        EXPECT_EQ(list.find(other), std::nullopt) << other;
}

}  // namespace
}  // namespace motavia::names
