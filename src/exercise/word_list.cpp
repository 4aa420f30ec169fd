#include "exercise/word_list.h"

#include "catalogue/catalogue.h"
#include "catalogue/name_rules.h"
#include "catalogue/text_file.h"
#include "exercise/level_rules.h"

namespace motavia::exercise {

using catalogue::RecordShape;

int linesPerItem(RecordShape shape) { return shape == RecordShape::A ? 5 : 6; }

int fileLines(RecordShape shape) { return 1 + kItemCount * linesPerItem(shape); }

WordListRead parseWordList(const std::vector<std::string>& lines, RecordShape shape) {
    WordListRead read;
    read.list.items.assign(kItemCount, Item{});
    if (!lines.empty()) read.list.instruction = lines[0];
    const int per = linesPerItem(shape);
    const auto available = lines.empty() ? 0 : static_cast<long>(lines.size()) - 1;
    for (int i = 0; i < kItemCount; ++i) {
        const long first = 1 + static_cast<long>(i) * per;  // the separator line
        if (first - 1 + per > available) break;
        Item& item = read.list.items[static_cast<std::size_t>(i)];
        auto line = [&](int k) { return lines[static_cast<std::size_t>(first + k)]; };
        if (shape == RecordShape::A) {
            item = Item{line(1), {}, line(2), line(3), line(4)};
        } else {
            item = Item{line(1), line(2), line(3), line(4), line(5)};
        }
        ++read.completeItems;
        if (read.damagedLine == 0) {
            // Lines of the file counted from 1: the separator is line first + 1.
            const auto lineOf = [&](int k) { return static_cast<int>(first) + 1 + k; };
            const auto bad = [&](int k, std::string why) {
                read.damagedLine = lineOf(k);
                read.damage = std::move(why);
            };
            const bool labels = shape == RecordShape::B;
            const int phraseLine = labels ? 3 : 2;
            const int expectedLine = labels ? 5 : 4;
            if (!knownCategory(item.category, labels))
                bad(1, item.category.empty()
                           ? "la catégorie est vide"
                           : "« " + names::forMessage(item.category) +
                                 " » n'est pas une catégorie que les exercices connaissent");
            else if (labels && !knownCategory(item.targetLabel, true))
                bad(2, item.targetLabel.empty()
                           ? "la catégorie à écrire est vide"
                           : "« " + names::forMessage(item.targetLabel) +
                                 " » n'est pas une catégorie que les exercices connaissent");
            else if (item.phrase.empty())
                bad(phraseLine, "la phrase de départ est vide");
            else if (item.expected.empty())
                bad(expectedLine, "la réponse attendue est vide");
        }
    }
    if (read.damagedLine != 0)
        read.status = WordListRead::Status::Damaged;
    else
        read.status =
            read.completeItems == kItemCount ? WordListRead::Status::Ok : WordListRead::Status::Incomplete;
    return read;
}

WordListRead readWordList(std::string_view visibleCode, const std::filesystem::path& folder) {
    const std::string name =
        catalogue::wordListFile(visibleCode).value_or("Fichier" + std::string(visibleCode) + ".txt");
    const textfile::Lines lines = textfile::readLines(textfile::inFolder(folder, name));
    if (lines.status == textfile::Status::Missing || textfile::unreadable(lines.status)) {
        WordListRead read;
        read.list.items.assign(kItemCount, Item{});
        read.status = lines.status == textfile::Status::Missing ? WordListRead::Status::Missing
                                                                : WordListRead::Status::Unreadable;
        read.fileStatus = lines.status;
        return read;
    }
    return parseWordList(lines.lines, catalogue::recordShape(visibleCode).value_or(RecordShape::A));
}

}  // namespace motavia::exercise
