/*
 * Turns a parsed word-list file into the list an exercise can play, with a verdict on how much of
 * it is usable. Both entry points lead to one checking step: records cut short are emptied, then
 * the complete ones are examined in order until one is found bad. The caller gets a list in every
 * outcome and reads the status to learn whether it is fit to play.
 */
#include "exercise/word_list.h"

#include "catalogue/catalogue.h"
#include "catalogue/name_rules.h"
#include "catalogue/text_file.h"
#include "exercise/level_rules.h"

namespace motavia::exercise {

using catalogue::RecordShape;

namespace {

// The list as the exercise plays it, with the first damaged record found.
WordListRead checked(wordlist::Parsed parsed, RecordShape shape) {
    WordListRead read;
    read.list.instruction = std::move(parsed.file.instruction);
    read.list.items = std::move(parsed.file.items);
    read.completeItems = parsed.completeItems;
    // A record cut short is not played with half its fields.
    for (std::size_t i = static_cast<std::size_t>(read.completeItems); i < read.list.items.size(); ++i)
        read.list.items[i] = Item{};
    const int per = wordlist::linesPerItem(shape);
    for (int i = 0; i < read.completeItems && read.damagedLine == 0; ++i) {
        const Item& item = read.list.items[static_cast<std::size_t>(i)];
        // Lines of the file counted from 1: the separator of record i is line 2 + i * per.
        const auto lineOf = [&](int k) { return 2 + i * per + k; };
        const auto bad = [&](int k, std::string why) {
            read.damagedLine = lineOf(k);
            read.damage = std::move(why);
        };
        const bool labels = shape == RecordShape::B;
        // Shape B has a second label at k = 2, which pushes the later fields down by one line.
        const int phraseLine = labels ? 3 : 2;
        const int expectedLine = labels ? 5 : 4;
        if (!knownCategory(item.category, labels))
            bad(1, item.category.empty()
                       ? "la catégorie est vide"
                       : "«\u202F" + names::forMessage(item.category) +
                             "\u202F» n'est pas une catégorie que les exercices connaissent");
        else if (labels && !knownCategory(item.targetLabel, true))
            bad(2, item.targetLabel.empty()
                       ? "la catégorie à écrire est vide"
                       : "«\u202F" + names::forMessage(item.targetLabel) +
                             "\u202F» n'est pas une catégorie que les exercices connaissent");
        else if (item.phrase.empty())
            bad(phraseLine, "la phrase de départ est vide");
        else if (item.expected.empty())
            bad(expectedLine, "la réponse attendue est vide");
    }
    // Damage outranks a short file: a list with 20 full records, one of them bad, reads as
    // Damaged, not as Incomplete.
    if (read.damagedLine != 0)
        read.status = WordListRead::Status::Damaged;
    else
        read.status =
            read.completeItems == kItemCount ? WordListRead::Status::Ok : WordListRead::Status::Incomplete;
    return read;
}

}  // namespace

WordListRead parseWordList(const std::vector<std::string>& lines, RecordShape shape) {
    return checked(wordlist::parse(lines, shape), shape);
}

WordListRead readWordList(std::string_view visibleCode, const std::filesystem::path& folder) {
    const auto shape = catalogue::recordShape(visibleCode);
    wordlist::Read file = wordlist::read(visibleCode, folder);
    if (file.status != textfile::Status::Ok || !shape) {
        WordListRead read;
        // Empty items keep the list at its full length, so that code indexing it by item number
        // still works when there is no file.
        read.list.items.assign(kItemCount, Item{});
        read.status = textfile::unreadable(file.status) ? WordListRead::Status::Unreadable
                                                        : WordListRead::Status::Missing;
        read.fileStatus = file.status;
        return read;
    }
    return checked(std::move(file.parsed), *shape);
}

}  // namespace motavia::exercise
