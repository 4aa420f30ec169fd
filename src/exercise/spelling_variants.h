// The two spellings of French since the rectifications of 1990: schools teach
// the rectified spelling, and neither may be counted as a fault. An answer
// written in the other spelling than its word list's ("maitre" for
// "maître", "des gratte-ciels" for "des gratte-ciel", and the other way
// round) is the expected answer.
#pragma once

#include <string_view>
#include <vector>

namespace motavia::exercise {

enum class Spelling {
    Exact,        // the answer must be the expected answer, character for character
    EitherOf1990  // a word may also be written in the other spelling of 1990
};

// In which number a pair of spellings holds: most pairs hold in both, as
// the form itself carries its number; some compounds are the same word in
// one number only ("gratte-ciel" is the traditional plural of
// "gratte-ciels", but also the singular of both spellings).
enum class PairNumber { Both, Plural, Singular };

struct SpellingVariant {
    std::string_view other;  // the same form in the other spelling
    PairNumber number;
};

// The forms of `word` in the other spelling (traditional for a rectified
// form, rectified for a traditional one); none for a word the two
// spellings write alike. The table is made from the two French dictionaries
// (tools/make_rectified_spellings.py).
const std::vector<SpellingVariant>& spellingVariants(std::string_view word);

// Whether `answer` is `expected`: exactly, or, with EitherOf1990, word for
// word with some words written in the other spelling. Words are what the
// blanks separate, compared with their elided start ("l'", "d'", "qu'") and
// their final signs (". , ; : ! ?") exactly as they are; a capital at the
// start of a word is kept on both sides. A pair that holds in one number
// only is taken where the closest determiner before the word, in the
// expected answer, is of that number ("des gratte-ciels" for "des
// gratte-ciel", never "un gratte-ciels" for "un gratte-ciel").
bool sameAnswer(std::string_view answer, std::string_view expected, Spelling spelling);

// The same for one word: `typed` is word `at` of the expected answer's words
// `expected`, exactly or (EitherOf1990) in the other spelling.
bool sameWordAt(std::string_view typed, const std::vector<std::string_view>& expected, std::size_t at,
                Spelling spelling);

}  // namespace motavia::exercise
