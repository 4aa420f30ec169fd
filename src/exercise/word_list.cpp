#include "exercise/word_list.h"

#include "catalogue/catalogue.h"
#include "catalogue/text_file.h"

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
    }
    read.status =
        read.completeItems == kItemCount ? WordListRead::Status::Ok : WordListRead::Status::Incomplete;
    return read;
}

WordListRead readWordList(std::string_view visibleCode, const std::filesystem::path& folder) {
    const std::string name =
        catalogue::wordListFile(visibleCode).value_or("Fichier" + std::string(visibleCode) + ".txt");
    const textfile::Lines lines = textfile::readLines(textfile::inFolder(folder, name));
    if (lines.status == textfile::Status::Missing || lines.status == textfile::Status::ReadError) {
        WordListRead read;
        read.list.items.assign(kItemCount, Item{});
        read.status = lines.status == textfile::Status::Missing ? WordListRead::Status::Missing
                                                                : WordListRead::Status::Unreadable;
        return read;
    }
    return parseWordList(lines.lines, catalogue::recordShape(visibleCode).value_or(RecordShape::A));
}

}  // namespace motavia::exercise
