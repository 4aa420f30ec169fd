// Checks the shipped lesson files (the rule files Règle*.rtf and the compound-noun
// lists) with the program's own RTF reader: every file a page can show exists and
// holds text; every word is French; each pair "A → B" carries the number or the
// gender its page teaches on each side; the classic exception lists are complete on
// the pages that teach them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "french_dictionary.h"
#include "lessons/lesson_pages.h"
#include "platform/rtf_reader.h"

namespace motavia::content {
namespace {

const std::filesystem::path kContent = MOTAVIA_CONTENT;

// Words the dictionary does not know but that are right. Keep this short and
// say why each one is here.
const std::set<std::string> kAllowed = {
    // The 1990 spelling of "boute-en-train" in one word, which loses an e as
    // well as its hyphens (isRectifiedSpelling only takes hyphens out).
    "boutentrain",
    "boutentrains",
};

constexpr std::string_view kArrow = " \u2192 ";

// ----------------------------------------------------------------------------
// Which files each page can show

using FilesOfPages = std::map<std::string, std::set<std::string>>;  // page -> files

void collect(const lessons::PageState& state, std::set<std::string>& files) {
    for (const lessons::Box& box : state.page().boxes) {
        const std::string file = state.boxFile(box.name);
        if (!file.empty()) files.insert(file);
    }
}

// Every file of every page: at opening, after any one click, and after any two clicks
// (a list kind and a letter, an overlay and "&Départ"...), with the option checked.
const FilesOfPages& filesOfPages() {
    static const FilesOfPages all = [] {
        FilesOfPages out;
        for (const lessons::Page& page : lessons::pages()) {
            std::set<std::string>& files = out[page.name];
            const lessons::PageState start(page, true);
            collect(start, files);
            for (const lessons::Button& first : page.buttons) {
                lessons::PageState once = start;
                once.click(first.name, true);
                collect(once, files);
                for (const lessons::Button& second : page.buttons) {
                    lessons::PageState twice = once;
                    twice.click(second.name, true);
                    collect(twice, files);
                }
            }
        }
        return out;
    }();
    return all;
}

std::string readFile(const std::string& name) {
    std::ifstream in(kContent / std::filesystem::u8path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string plainTextOf(const std::string& name) { return rtf::parse(readFile(name)).plainText(); }

// ----------------------------------------------------------------------------
// Words

bool isLetter(unsigned char c) { return std::isalpha(c) || c >= 0x80 || c == '\'' || c == '-'; }

// The words of a text: runs of letters, apostrophes and hyphens; a run that starts
// with a hyphen is an ending ("-ou"), not a word, and single letters are letters.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    const auto flush = [&] {
        while (!word.empty() && (word.back() == '-' || word.back() == '\'')) word.pop_back();
        if (!word.empty() && word.front() != '-' && word.size() > 1) out.push_back(word);
        word.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The arrow, typographic marks and blanks outside ASCII end a word.
        bool mark = false;
        for (const std::string_view sign : {"\u2192", "\u2003", "\u2026", "\u00A0", "\u00AB", "\u00BB"}) {
            if (text.compare(i, sign.size(), sign) == 0) {
                flush();
                i += sign.size() - 1;
                mark = true;
                break;
            }
        }
        if (mark) continue;
        if (isLetter(c))
            word += static_cast<char>(c);
        else
            flush();
    }
    flush();
    return out;
}

// A word the dictionary knows, whole or (for a compound it lacks) part by part.
bool isFrench(const std::string& word) {
    const Dictionary& dict = dictionary();
    if (kAllowed.count(word) || dict.knows(word)) return true;
    if (word.find('-') == std::string::npos) return false;
    std::size_t start = 0;
    for (std::size_t dash; start <= word.size(); start = dash + 1) {
        dash = word.find('-', start);
        if (dash == std::string::npos) dash = word.size();
        const std::string part = word.substr(start, dash - start);
        if (!part.empty() && !kAllowed.count(part) && !dict.knows(part)) return false;
    }
    return true;
}

// The words of a text written in the spelling of the 1990 rectifications: inside
// "(ou ...)" after the traditional form, or on a line "ou ... (orthographe rectifiée)".
std::set<std::string> rectifiedWords(const std::string& text) {
    static const std::string kNote = "(orthographe rectifi\u00E9e)";
    std::set<std::string> out;
    const auto add = [&out](const std::string& part) {
        for (const std::string& w : wordsOf(part)) out.insert(w);
    };
    std::size_t lineStart = 0;
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        std::string line = text.substr(lineStart, lineEnd - lineStart);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        if (line.size() >= kNote.size() && line.compare(line.size() - kNote.size(), kNote.size(), kNote) == 0)
            add(line.substr(0, line.size() - kNote.size()));
        for (std::size_t open = line.find("(ou "); open != std::string::npos;
             open = line.find("(ou ", open + 1)) {
            const std::size_t close = line.find(')', open);
            add(line.substr(open + 4, close == std::string::npos ? std::string::npos : close - open - 4));
        }
        lineStart = lineEnd + 1;
    }
    return out;
}

// A rectified spelling stands for a traditional one the dictionary knows: the
// same word with one or two of its hyphens left out (tirebouchon, vanupied),
// with the circumflex of an i or a u dropped (maitre, croute), with the tréma
// of "guë" on the u (aigüe), or the a of vantail written e (ventail); its
// plural may take the mark the traditional form does not (exvotos).
bool isRectifiedSpelling(const std::string& word) {
    std::vector<std::string> spellings{word};
    const auto replaceEach = [&spellings, &word](const std::string& from, const std::string& to) {
        for (std::size_t at = word.find(from); at != std::string::npos; at = word.find(from, at + 1))
            spellings.push_back(word.substr(0, at) + to + word.substr(at + from.size()));
    };
    replaceEach("i", "\u00EE");
    replaceEach("u", "\u00FB");
    replaceEach("g\u00FCe", "gu\u00EB");
    replaceEach("vent", "vant");
    // The traditional form may be invariable (des ex-voto) or end in s in the
    // singular too (un va-nu-pieds).
    for (std::size_t i = 0, n = spellings.size(); i < n; ++i) {
        const std::string s = spellings[i];
        if (s.size() > 2 && (s.back() == 's' || s.back() == 'x'))
            spellings.push_back(s.substr(0, s.size() - 1));
        spellings.push_back(s + "s");
    }
    // Places where a hyphen may have stood: between two letters, each part of the
    // word keeping two letters at least (a lone letter is no word here).
    const auto places = [](const std::string& s) {
        std::vector<std::size_t> out;
        const auto letterStart = [&s](std::size_t i) {
            return (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
        };
        for (std::size_t i = 2; i + 1 < s.size(); ++i) {
            if (!letterStart(i) || s[i] == '-' || s[i - 1] == '-' || s[i - 2] == '-' || s[i + 1] == '-')
                continue;
            out.push_back(i);
        }
        return out;
    };
    // A compound put back together must be one the dictionary lists whole: its
    // parts alone would let any run of short words through ("mai-tr-re").
    const auto listed = [](const std::string& s) { return !dictionary().analyses(s).empty(); };
    for (const std::string& s : spellings) {
        if (s != word && isFrench(s)) return true;
        for (const std::size_t first : places(s)) {
            const std::string once = s.substr(0, first) + "-" + s.substr(first);
            if (listed(once)) return true;
            for (const std::size_t second : places(once)) {
                if (second > first + 1 && listed(once.substr(0, second) + "-" + once.substr(second)))
                    return true;
            }
        }
    }
    return false;
}

// True when every analysis of the word that has tags of this kind says something else
// than `wanted` (or than "both", the tag that fits either side).
bool goesAgainst(const std::string& word, const std::string& wanted, const std::set<std::string>& kind,
                 const std::string& both) {
    const auto analyses = dictionary().analyses(word);
    if (analyses.empty()) return false;
    for (const auto& tags : analyses) {
        bool hasKind = false;
        for (const auto& t : kind) hasKind = hasKind || tags.count(t);
        if (!hasKind || tags.count(wanted) || tags.count(both)) return false;
    }
    return true;
}

// ----------------------------------------------------------------------------
// Pairs

struct Pair {
    std::string left;
    std::string right;
};

std::vector<Pair> pairsOf(const std::string& text) {
    std::vector<Pair> out;
    std::size_t lineStart = 0;
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        const std::string line = text.substr(lineStart, lineEnd - lineStart);
        // Several pairs on one line stand apart by em spaces.
        std::size_t start = 0;
        while (start < line.size()) {
            std::size_t end = line.find("\u2003", start);
            if (end == std::string::npos) end = line.size();
            const std::string piece = line.substr(start, end - start);
            if (const auto arrow = piece.find(kArrow); arrow != std::string::npos)
                out.push_back({piece.substr(0, arrow), piece.substr(arrow + kArrow.size())});
            start = end + 3;
        }
        lineStart = lineEnd + 1;
    }
    return out;
}

bool hasWord(const std::string& text, const std::string& word) {
    for (const std::string& w : wordsOf(text))
        if (w == word || (w.size() > word.size() &&
                          w.compare(w.size() - word.size() - 1, std::string::npos, "'" + word) == 0))
            return true;
    return false;
}

// What the pairs of a page teach: number (singular → plural) or gender (masculine →
// feminine); nothing for the determiner pages, which have no files.
enum class Teaches { Number, Gender };
Teaches teachingOf(const std::string& page) {
    return page.rfind("frmAccNomb", 0) == 0 ? Teaches::Number : Teaches::Gender;
}

// ----------------------------------------------------------------------------

TEST(LessonContent, EveryFileAPageShowsExistsAndHoldsText) {
    ASSERT_FALSE(filesOfPages().empty());
    for (const auto& [page, files] : filesOfPages()) {
        for (const std::string& file : files) {
            SCOPED_TRACE(page + " " + file);
            ASSERT_TRUE(std::filesystem::exists(kContent / std::filesystem::u8path(file))) << "missing";
            EXPECT_FALSE(wordsOf(plainTextOf(file)).empty()) << "no text";
        }
    }
}

TEST(LessonContent, EveryWordIsFrench) {
    ASSERT_TRUE(dictionary().loaded()) << "French Hunspell dictionary missing: " << MOTAVIA_HUNSPELL_DICT;
    std::set<std::string> seen;
    for (const auto& [page, files] : filesOfPages()) {
        for (const std::string& file : files) {
            if (!seen.insert(file).second) continue;
            const std::string text = plainTextOf(file);
            const std::set<std::string> rectified = rectifiedWords(text);
            for (const std::string& word : wordsOf(text)) {
                // A spelling of the 1990 rectifications, which the classical dictionary
                // lacks, is checked against the traditional spelling it stands for.
                const bool known = isFrench(word) || (rectified.count(word) && isRectifiedSpelling(word));
                EXPECT_TRUE(known) << file << ": unknown word \"" << word << "\"";
            }
        }
    }
}

TEST(LessonContent, PairsCarryTheNumberOrGenderOfTheirPage) {
    ASSERT_TRUE(dictionary().loaded());
    for (const auto& [page, files] : filesOfPages()) {
        const Teaches teaches = teachingOf(page);
        for (const std::string& file : files) {
            const std::vector<Pair> pairs = pairsOf(plainTextOf(file));
            for (const Pair& pair : pairs) {
                SCOPED_TRACE(page + " " + file + ": " + pair.left + " -> " + pair.right);
                for (const auto& [side, wanted] :
                     {std::pair{&pair.left, teaches == Teaches::Number ? "sg" : "mas"},
                      std::pair{&pair.right, teaches == Teaches::Number ? "pl" : "fem"}}) {
                    for (const std::string& word : wordsOf(*side)) {
                        if (teaches == Teaches::Number) {
                            EXPECT_FALSE(goesAgainst(word, wanted, {"sg", "pl", "inv"}, "inv"))
                                << "\"" << word << "\" is not " << wanted;
                        } else {
                            EXPECT_FALSE(goesAgainst(word, wanted, {"mas", "fem", "epi"}, "epi"))
                                << "\"" << word << "\" is not " << wanted;
                        }
                    }
                }
            }
        }
    }
}

TEST(LessonContent, ListsWithPairsHaveThem) {
    // A page about pairs shows some in its files, so a list written as plain words (or
    // with the arrow forgotten) does not pass for a list.
    for (const auto& [page, files] : filesOfPages()) {
        if (files.empty()) continue;
        std::size_t pairs = 0;
        for (const std::string& file : files) pairs += pairsOf(plainTextOf(file)).size();
        EXPECT_GE(pairs, 3u) << page;
    }
}

struct Exceptions {
    std::vector<std::string> pages;                          // taught on any of these pages
    std::vector<std::pair<std::string, std::string>> pairs;  // a word and what it becomes
};

TEST(LessonContent, ClassicExceptionListsAreComplete) {
    const std::vector<Exceptions> cases = {
        {{"frmAccNombNom4"},
         {{"bijou", "bijoux"},
          {"caillou", "cailloux"},
          {"chou", "choux"},
          {"genou", "genoux"},
          {"hibou", "hiboux"},
          {"joujou", "joujoux"},
          {"pou", "poux"}}},
        {{"frmAccNombNom8", "frmAccNombNom9"},
         {{"bail", "baux"},
          {"corail", "coraux"},
          {"émail", "émaux"},
          {"soupirail", "soupiraux"},
          {"travail", "travaux"},
          {"vantail", "vantaux"},
          {"vitrail", "vitraux"}}},
        {{"frmAccNombNom6", "frmAccNombNom7"},
         {{"bal", "bals"},
          {"carnaval", "carnavals"},
          {"chacal", "chacals"},
          {"festival", "festivals"},
          {"récital", "récitals"},
          {"régal", "régals"}}},
        {{"frmAccNombNom3"}, {{"landau", "landaus"}, {"sarrau", "sarraus"}, {"unau", "unaus"}}},
        {{"frmAccNombNom5"}, {{"bleu", "bleus"}, {"pneu", "pneus"}, {"émeu", "émeus"}}},
        {{"frmAccNombAdj3"},
         {{"banal", "banals"},
          {"bancal", "bancals"},
          {"fatal", "fatals"},
          {"final", "finals"},
          {"natal", "natals"},
          {"naval", "navals"}}},
        {{"frmAccNombAdj4"},
         {{"rose", "roses"},
          {"mauve", "mauves"},
          {"fauve", "fauves"},
          {"pourpre", "pourpres"},
          {"écarlate", "écarlates"}}},
    };
    for (const Exceptions& c : cases) {
        std::vector<Pair> pairs;
        for (const std::string& page : c.pages) {
            const auto found = filesOfPages().find(page);
            ASSERT_NE(found, filesOfPages().end()) << page;
            for (const std::string& file : found->second) {
                const auto more = pairsOf(plainTextOf(file));
                pairs.insert(pairs.end(), more.begin(), more.end());
            }
        }
        for (const auto& [word, becomes] : c.pairs) {
            bool shown = false;
            for (const Pair& pair : pairs)
                shown = shown || (hasWord(pair.left, word) && hasWord(pair.right, becomes));
            EXPECT_TRUE(shown) << c.pages.front() << ": no pair " << word << " -> " << becomes;
        }
    }
}

// The checks themselves, on small texts, so that a broken helper does not let
// everything pass.
TEST(LessonContent, HelpersFindWordsAndPairs) {
    EXPECT_EQ(wordsOf("Les noms en -ou prennent un s : l'\u00E9cole\u00A0!"),
              (std::vector<std::string>{"Les", "noms", "en", "prennent", "un", "l'\u00E9cole"}));
    const auto pairs = pairsOf("titre\nun chou \u2192 des choux\u2003\u2003le pou \u2192 les poux\nfin");
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1].left, "le pou");
    EXPECT_EQ(pairs[1].right, "les poux");
    EXPECT_TRUE(hasWord("les poux", "poux"));
    EXPECT_TRUE(hasWord("l'\u00E9mail", "\u00E9mail"));
    EXPECT_FALSE(hasWord("des choux", "chou"));
    ASSERT_TRUE(dictionary().loaded());
    EXPECT_TRUE(goesAgainst("chevaux", "sg", {"sg", "pl", "inv"}, "inv"));
    EXPECT_FALSE(goesAgainst("gros", "pl", {"sg", "pl", "inv"}, "inv"));
    EXPECT_TRUE(goesAgainst("lionne", "mas", {"mas", "fem", "epi"}, "epi"));
    EXPECT_TRUE(isFrench("chou-fleur"));
    EXPECT_FALSE(isFrench("chouxx"));
    EXPECT_EQ(rectifiedWords(
                  "un gratte-ciel \u2192 des gratte-ciel\nou des gratte-ciels (orthographe rectifi\u00E9e)\n"
                  "aigu \u2192 aigu\u00EB (ou aig\u00FCe)    long \u2192 longue"),
              (std::set<std::string>{"ou", "des", "gratte-ciels", "aig\u00FCe"}));
    for (const char* word :
         {"tirebouchon", "vanupied", "maitre-nageur", "aig\u00FCe", "ventaux", "exvotos", "casse-croute"})
        EXPECT_TRUE(isRectifiedSpelling(word)) << word;
    for (const char* word : {"tirebouchn", "maitrre", "aigüee"})
        EXPECT_FALSE(isRectifiedSpelling(word)) << word;
}

}  // namespace
}  // namespace motavia::content
