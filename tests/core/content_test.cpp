// Checks the shipped word lists (content/Fichier*.txt) with the program's own
// reader and rules, and every word against the French Hunspell dictionary:
// shape and encoding, categories, template against answer, what the dots
// button leaves, distinct items, help pages, and agreement in gender and
// number where the dictionary knows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/text_file.h"
#include "exercise/level_rules.h"
#include "exercise/word_list.h"
#include "french_dictionary.h"

namespace motavia::content {
namespace {

using exercise::CategoryRule;
using exercise::Item;

// Words the dictionary does not know but that are right. Keep this short and
// say why each one is here.
const std::set<std::string> kAllowed = {};

const std::filesystem::path kContent = MOTAVIA_CONTENT;

// ----------------------------------------------------------------------------
// What each level expects

struct Expect {
    std::string code;
    CategoryRule rule;
    bool bothWays;   // items in both directions
    bool sentences;  // phrase and answer end with a full stop
};

// For these levels checkFile wants at least 15 items of each category the level's rule reads, so a
// list that drills one direction only is reported.
const std::set<std::string> kBothWays = {"1",   "2",   "3",   "12A", "12B", "12C", "13",
                                         "14A", "14B", "14C", "14D", "19A", "19C"};

// Looked up only for levels that get an Expect. Levels with labels in their records have the same
// full-stop check made in checkFile's else branch.
const std::set<std::string> kSentences = {"19A", "19B", "19C", "19D", "19E", "20E"};

// Nothing for the levels whose records carry their own labels (19E, 20E).
std::optional<Expect> expectationOf(const std::string& code) {
    // An unknown code gives a null level and ends up as nullopt too, so checkFile treats it like a
    // level with its labels in the records and skips the checks that need settings.
    const exercise::LevelSettings* level = exercise::findLevel(code);
    if (!level || level->category == CategoryRule::FromRecord) return std::nullopt;
    return Expect{code, level->category, kBothWays.count(code) > 0, kSentences.count(code) > 0};
}

// True when a level of `rule` reads `text` as one of its categories (or labels).
bool reads(CategoryRule rule, const std::string& text) {
    // The comparison is exact: case, accents and blanks count, so a category that differs by one
    // byte is not read.
    const auto read = exercise::categoriesRead(rule);
    return std::find(read.begin(), read.end(), text) != read.end();
}

// The gender and number a text must have: "mas"/"fem", "sg"/"pl", or "" when free.
struct Class {
    // Both fields hold the dictionary's own tags, so checkWords can look them up in an analysis
    // without translating.
    std::string gender;
    std::string number;
};

// Gender is read from the start of the label and number from its end, independently. A label that
// begins with "fém" and ends with "plur" gives {"fem", "pl"}; an end that matches nothing leaves
// its field empty, which means unchecked.
Class fromLabel(const std::string& label) {
    Class c;
    if (label.rfind("masc", 0) == 0) c.gender = "mas";
    if (label.rfind("fém", 0) == 0) c.gender = "fem";
    // The size test comes first because size() - 4 is unsigned and would wrap round on a shorter
    // label.
    if (label.size() >= 4 && label.compare(label.size() - 4, 4, "sing") == 0) c.number = "sg";
    if (label.size() >= 4 && label.compare(label.size() - 4, 4, "plur") == 0) c.number = "pl";
    return c;
}

// Classes of the starting phrase and of the expected answer.
std::pair<Class, Class> classesOf(CategoryRule rule, const std::string& category) {
    // A category the rule does not read falls into the second half of each choice, so the classes
    // are then arbitrary; checkFile reports such a category by itself before it uses them.
    switch (rule) {
        case CategoryRule::Gender:
            return category == "masculin" ? std::pair{Class{"mas", ""}, Class{"fem", ""}}
                                          : std::pair{Class{"fem", ""}, Class{"mas", ""}};
        // The answer takes the opposite number: "pluriel" gives a plural phrase and a singular
        // answer, anything else a singular phrase and a plural answer. Gender stays free.
        case CategoryRule::Number:
        case CategoryRule::Fixed:
            return category == "pluriel" ? std::pair{Class{"", "pl"}, Class{"", "sg"}}
                                         : std::pair{Class{"", "sg"}, Class{"", "pl"}};
        // One direction only, masculine to feminine, whatever the category says.
        case CategoryRule::AdjectiveGender: return {Class{"mas", ""}, Class{"fem", ""}};
        // Gender changes and both sides stay singular: "masculin singulier" wants mas/sg for the
        // phrase and fem/sg for the answer.
        case CategoryRule::Attribute19A:
            return category == "masculin singulier" ? std::pair{Class{"mas", "sg"}, Class{"fem", "sg"}}
                                                    : std::pair{Class{"fem", "sg"}, Class{"mas", "sg"}};
        // The reverse of the case above: gender is kept and the number goes from singular to
        // plural.
        case CategoryRule::Attribute19B:
            return category == "masculin singulier" ? std::pair{Class{"mas", "sg"}, Class{"mas", "pl"}}
                                                    : std::pair{Class{"fem", "sg"}, Class{"fem", "pl"}};
        // Both classes are left free here, because checkFile takes them from the record's two
        // labels through fromLabel.
        case CategoryRule::FromRecord: return {};
    }
    return {};
}

// ----------------------------------------------------------------------------
// Text helpers

std::vector<std::string> words(const std::string& text) {
    // Only punctuation at the end of a word is cut off. "Les chats dorment." gives Les, chats,
    // dorment, while an apostrophe inside a word stays, so "l'ami" is one word for the dictionary.
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) {
        while (!w.empty() && std::string(".,;:!?").find(w.back()) != std::string::npos) w.pop_back();
        // French sets a blank before "?" and "!", so such a mark arrives as a word of its own, is
        // emptied by the trimming and must be dropped.
        if (!w.empty()) out.push_back(w);
    }
    return out;
}

// Without escaping, the full stop that ends a sentence would match any character, and an answer
// ending in something else would fit its template.
std::string escapeRegex(const std::string& s) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    // In the replacement, $& stands for the matched character and the backslash before it is plain
    // text, so "." becomes "\.".
    return std::regex_replace(s, special, R"(\$&)");
}

// "les ..... de ....." -> "les [^ ]+ de [^ ]+"
std::regex templatePattern(const std::string& answerTemplate) {
    // A gap stands for one word: at least one byte and no blank. Text between gaps is matched
    // literally.
    std::string pattern;
    std::size_t start = 0;
    // The search takes the leftmost five dots, so in "Les ......" the first five are the gap and
    // the sixth is left over as the literal full stop: "Les [^ ]+\.".
    for (std::size_t gap; (gap = answerTemplate.find(".....", start)) != std::string::npos; start = gap + 5)
        pattern += escapeRegex(answerTemplate.substr(start, gap - start)) + "[^ ]+";
    // The text after the last gap; when there is no gap at all, this is the whole template and
    // only an identical answer matches.
    pattern += escapeRegex(answerTemplate.substr(start));
    return std::regex(pattern);
}

bool endsWith(const std::string& s, const std::string& end) {
    // The length test must come first, or the subtraction would wrap round when s is shorter than
    // end.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// First letter of a compound noun (the word after the determiner), A-Z, accents set aside.
char firstLetter(const std::string& phrase) {
    const auto w = words(phrase);
    // '?' sorts before 'A', so a phrase with no second word falls outside each alphabetical range
    // and checkFile reports it.
    if (w.size() < 2) return '?';
    const std::string& noun = w[1];
    // The keys are whole UTF-8 sequences of two bytes, which is why they are compared as prefixes
    // and not as a single char.
    static const std::map<std::string, char> accented{{"é", 'E'}, {"É", 'E'}, {"è", 'E'}, {"ê", 'E'},
                                                      {"à", 'A'}, {"â", 'A'}, {"î", 'I'}, {"ô", 'O'},
                                                      {"œ", 'O'}, {"Œ", 'O'}, {"ç", 'C'}};
    for (const auto& [from, to] : accented)
        if (noun.rfind(from, 0) == 0) return to;
    // noun[0] exists because words() drops empty words. The cast to unsigned char is needed since
    // toupper is undefined for negative values, which the bytes of accented letters can be. An
    // accented letter absent from the table yields a byte outside A-Z and is reported as out of
    // range.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(noun[0])));
}

// ----------------------------------------------------------------------------

struct Report {
    // Problems are gathered instead of stopping at the first, so one run shows all there is to
    // correct in a list.
    std::vector<std::string> problems;
    // Items are numbered from 1; 0 stands for the file as a whole and gives no prefix. add(3, "x")
    // stores "item 3: x".
    void add(int item, const std::string& what) {
        problems.push_back((item > 0 ? "item " + std::to_string(item) + ": " : "") + what);
    }
    std::string text() const {
        std::string all;
        for (const auto& p : problems) all += "\n  " + p;
        return all;
    }
};

// `freeTail` last words are left out of the number check (see below).
void checkWords(const std::string& text, const Class& want, int n, const char* what, Report& report,
                std::size_t freeTail = 0) {
    const Dictionary& dict = dictionary();
    const std::vector<std::string> all = words(text);
    for (std::size_t index = 0; index < all.size(); ++index) {
        const std::string& word = all[index];
        // With four words and freeTail 2, indexes 2 and 3 are free (2 + 2 >= 4) and index 1 is not
        // (1 + 2 < 4). With freeTail 0 no word is free. Gender is still checked on the free words.
        const bool numberFree = index + freeTail >= all.size();
        if (kAllowed.count(word)) continue;
        if (!dict.knows(word)) {
            report.add(n, std::string(what) + ": unknown word \"" + word + "\"");
            // An unknown word has been reported already and offers no analysis to check agreement
            // with.
            continue;
        }
        const auto analyses = dict.analyses(word);
        // A word goes against the class only when every analysis of it says so.
        auto against = [&](const std::string& wanted, const std::set<std::string>& tagsOfKind,
                           const std::string& both) {
            // Nothing can contradict a class that is left free, nor can a word the dictionary
            // knows without describing it.
            if (wanted.empty() || analyses.empty()) return false;
            for (const auto& tags : analyses) {
                bool hasKind = false;
                for (const auto& t : tagsOfKind) hasKind = hasKind || tags.count(t);
                // One analysis is enough to clear the word: it has no tag of this kind (a
                // preposition has no gender), it has the wanted tag, or it has the tag that fits
                // both. A word tagged "mas" in one analysis and "fem" in another therefore passes
                // for either gender.
                if (!hasKind || tags.count(wanted) || tags.count(both)) return false;
            }
            return true;
        };
        if (against(want.gender, {"mas", "fem", "epi"}, "epi"))
            report.add(n, std::string(what) + ": \"" + word + "\" is not " + want.gender);
        if (!numberFree && against(want.number, {"sg", "pl", "inv"}, "inv"))
            report.add(n, std::string(what) + ": \"" + word + "\" is not " + want.number);
    }
}

void checkBytes(const std::string& code, const std::string& bytes, Report& report) {
    // The code must be one the catalogue knows, as the optional is dereferenced unchecked;
    // allCodes takes its codes from there.
    const int lines = wordlist::fileLines(*catalogue::recordShape(code));
    if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
        report.add(0, "last line without CR LF");
    // The loop stops at the first bad line ending, so a file saved with other endings gives one
    // problem and not one for each line.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
            report.add(0, "a line feed without carriage return");
            break;
        }
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) {
            report.add(0, "a carriage return without line feed");
            break;
        }
    }
    const auto split = textfile::splitLines(bytes);
    if (static_cast<int>(split.size()) != lines)
        report.add(0, std::to_string(split.size()) + " lines instead of " + std::to_string(lines));
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) report.add(0, "starts with a UTF-8 byte-order mark");
}

// Goes from the raw bytes to the records and then to each item, with the counts over the whole
// list last. Only a missing file ends it early; other problems are collected in the report and the
// checks go on.
Report checkFile(const std::string& code) {
    Report report;
    const std::string name = *catalogue::wordListFile(code);
    const auto bytes = textfile::readBytes(kContent / name);
    if (!bytes) {
        report.add(0, "missing");
        return report;
    }
    checkBytes(code, *bytes, report);
    const catalogue::RecordShape shape = *catalogue::recordShape(code);
    const auto lines = textfile::readLines(kContent / name).lines;
    const exercise::WordListRead read = exercise::parseWordList(lines, shape);
    // The item loops below stop at completeItems, so a list cut short is reported here and its
    // complete items are still checked.
    if (read.completeItems != exercise::kItemCount)
        report.add(0, "only " + std::to_string(read.completeItems) + " complete items");
    const int per = wordlist::linesPerItem(shape);
    for (int i = 0; i < read.completeItems; ++i)
        if (!lines[static_cast<std::size_t>(1 + i * per)].empty())
            report.add(i + 1, "separator line not empty");

    const std::string& instruction = read.list.instruction;
    if (instruction.empty() || !endsWith(instruction, "."))
        report.add(0, "instruction missing or without full stop");
    // The search finds the letters anywhere, so a word such as "rendez-vous" in an instruction is
    // reported as well.
    if (instruction.find("vous") != std::string::npos)
        report.add(0, "instruction says vous: pupils are told tu");

    const std::optional<Expect> expect = expectationOf(code);
    const exercise::LevelSettings* level = exercise::findLevel(code);
    std::map<std::string, int> categoryCount;
    std::set<std::string> phrases;
    for (int i = 0; i < read.completeItems; ++i) {
        const Item& item = read.list.items[static_cast<std::size_t>(i)];
        const int n = i + 1;
        for (const std::string* field :
             {&item.category, &item.targetLabel, &item.phrase, &item.answerTemplate, &item.expected}) {
            // front() and back() are undefined on an empty string, and an empty field is allowed
            // at this point; phrase and answer are tested for emptiness further down.
            if (!field->empty() && (field->front() == ' ' || field->back() == ' '))
                report.add(n, "blank at the start or end of \"" + *field + "\"");
            if (field->find("  ") != std::string::npos) report.add(n, "double blank in \"" + *field + "\"");
        }
        // insert() says whether the phrase was new, so the first use passes and the later ones are
        // reported.
        if (!phrases.insert(item.phrase).second)
            report.add(n, "starting phrase already used: " + item.phrase);
        if (item.phrase == item.expected) report.add(n, "starting phrase equals the answer");
        if (item.phrase.empty() || item.expected.empty()) report.add(n, "empty phrase or answer");

        // Template against answer.
        if (item.answerTemplate.find(".....") == std::string::npos) report.add(n, "template without a gap");
        // On 19E and 20E a gap is five dots and a blank, also before the final full stop.
        std::string shownTemplate = item.answerTemplate;
        // Taking out the blank at size() - 2 turns "Ils sont ..... ." into "Ils sont ......",
        // whose pattern is one word followed directly by the full stop, as the answer is written.
        if (level && level->dots == exercise::DotsRule::RemoveDotsAndBlank &&
            endsWith(shownTemplate, "..... ."))
            shownTemplate.erase(shownTemplate.size() - 2, 1);
        // regex_match must cover the whole answer, so words missing from the template or added
        // after it are caught.
        if (!std::regex_match(item.expected, templatePattern(shownTemplate)))
            report.add(n, "template \"" + item.answerTemplate + "\" does not fit \"" + item.expected + "\"");

        // Categories and the classes they give.
        Class phraseClass, answerClass;
        if (expect) {
            // Counted before the category is checked; a misspelt one gets a count of its own and
            // so is missing from the total of the right one below.
            ++categoryCount[item.category];
            if (!reads(expect->rule, item.category))
                report.add(n, "category \"" + item.category + "\" is not one this level reads");
            std::tie(phraseClass, answerClass) = classesOf(expect->rule, item.category);
            if (expect->sentences && (!endsWith(item.phrase, ".") || !endsWith(item.expected, ".")))
                report.add(n, "sentences must end with a full stop");
        } else {
            if (!reads(CategoryRule::FromRecord, item.category) ||
                !reads(CategoryRule::FromRecord, item.targetLabel))
                report.add(n, "labels \"" + item.category + "\" / \"" + item.targetLabel + "\" unknown");
            // The first label describes the starting phrase and the second the answer, each giving
            // its own gender and number.
            phraseClass = fromLabel(item.category);
            answerClass = fromLabel(item.targetLabel);
            if (!endsWith(item.phrase, ".") || !endsWith(item.expected, "."))
                report.add(n, "sentences must end with a full stop");
        }

        // What the dots button leaves must lead to the answer, the caret in a gap.
        if (level) {
            if (!exercise::completion(level->dots, item.answerTemplate, item.expected))
                report.add(n, "the dots button leaves \"" +
                                  exercise::applyDots(level->dots, item.answerTemplate).text +
                                  "\", which the pupil cannot complete into \"" + item.expected + "\"");
            // Help pages for the levels that choose them by rule.
            if (level->help != exercise::HelpRule::Page && level->help != exercise::HelpRule::Level11) {
                // Only rules that pick pages from the item's words are tried; levels on Page or
                // Level11 are skipped. An empty list of pages means the item would offer no help.
                const auto label1 = exercise::categoryTexts(level->category, item.category).label1;
                if (exercise::helpPages(*level, item.phrase, item.expected, label1, item.expected).empty())
                    report.add(n, "no help page for \"" + item.phrase + "\" / \"" + item.expected + "\"");
            }
        }
        // Three gaps of five dots make exactly 15, so this also refuses a template that ends with
        // a full stop (16).
        if (code == "15C" && std::count(item.answerTemplate.begin(), item.answerTemplate.end(), '.') != 15)
            report.add(n, "level 15C writes a noun and two adjectives (three gaps)");

        // Alphabetical ranges of the compound-noun levels.
        static const std::map<std::string, std::pair<char, char>> ranges{
            {"20A", {'A', 'D'}}, {"20B", {'E', 'M'}}, {"20C", {'N', 'Q'}}, {"20D", {'R', 'Z'}}};
        // Both ends are included. "un arc-en-ciel" gives 'A', which fits 20A (A-D) and would be
        // reported on 20B (E-M). Codes without a range skip the check.
        if (const auto r = ranges.find(code); r != ranges.end()) {
            const char first = firstLetter(item.phrase);
            if (first < r->second.first || first > r->second.second)
                report.add(n,
                           "\"" + item.phrase + "\" is outside " + r->second.first + "-" + r->second.second);
        }

        // A colour in two words ("bleu clair") stays the same in the plural, but
        // the dictionary tags each of its words as singular: level 17 writes
        // them with three gaps, and their number is not checked.
        const std::size_t freeTail =
            code == "17" && endsWith(item.answerTemplate, "..... ..... .....") ? 2 : 0;
        checkWords(item.phrase, phraseClass, n, "starting phrase", report);
        // In "des pulls bleu clair" the last two words escape the plural check, while "des" and
        // "pulls" must still be plural.
        checkWords(item.expected, answerClass, n, "expected answer", report, freeTail);
    }
    // Looking up a category that no item used creates it with 0, so a direction that is wholly
    // absent is reported as "only 0 items".
    if (expect && expect->bothWays) {
        for (const std::string_view wanted : exercise::categoriesRead(expect->rule)) {
            const std::string category(wanted);
            if (categoryCount[category] < 15)
                report.add(0, "only " + std::to_string(categoryCount[category]) + " items of category \"" +
                                  category + "\": both directions are wanted");
        }
    }
    return report;
}

// The second word matters as much as the first: a dictionary that accepted anything would let each
// spelling check pass without testing it.
TEST(Content, DictionaryIsThere) {
    ASSERT_TRUE(dictionary().loaded()) << "French Hunspell dictionary missing: " << MOTAVIA_HUNSPELL_DICT;
    EXPECT_TRUE(dictionary().knows("chevaux"));
    EXPECT_FALSE(dictionary().knows("chevals"));
}

// The parameter is a level's visible code, which makes each word list a test that passes or fails
// by itself.
class ContentFile : public ::testing::TestWithParam<std::string> {};

TEST_P(ContentFile, IsAGoodWordList) {
    // Repeated here because each test can be run alone, and without a dictionary the words could
    // not be judged.
    ASSERT_TRUE(dictionary().loaded());
    const Report report = checkFile(GetParam());
    EXPECT_TRUE(report.problems.empty()) << *catalogue::wordListFile(GetParam()) << ":" << report.text();
}

std::vector<std::string> allCodes() {
    std::vector<std::string> codes;
    // Only visible codes are taken; a level's erased code gets no test of its own.
    for (const auto& level : catalogue::levels()) codes.emplace_back(level.visible);
    return codes;
}

INSTANTIATE_TEST_SUITE_P(Content, ContentFile, ::testing::ValuesIn(allCodes()),
                         [](const ::testing::TestParamInfo<std::string>& code) {
                             // googletest accepts only letters, digits and underscores in this
                             // suffix; code "12A" gives "Fichier12A".
                             return "Fichier" + code.param;
                         });

}  // namespace
}  // namespace motavia::content
