/*
 * Turns the lines of a word-list file into a File and back. fieldsOf() gives the order of a
 * record's fields and fieldOf() the string behind each one; parse() and toLines() both walk that
 * same list, so a field moved in a shape table moves for reading and writing alike. read() and
 * write() first ask the catalogue for the level's file name and record shape, then leave the disk
 * work to textfile.
 */
#include "catalogue/word_list_file.h"

namespace motavia::wordlist {

using catalogue::RecordShape;

namespace {

constexpr std::array<Field, 4> kShapeA{Field::Category, Field::Phrase, Field::Template, Field::Expected};
constexpr std::array<Field, 5> kShapeB{Field::Category, Field::TargetLabel, Field::Phrase, Field::Template,
                                       Field::Expected};

}  // namespace

std::span<const Field> fieldsOf(RecordShape shape) {
    if (shape == RecordShape::A) return kShapeA;
    return kShapeB;
}

const std::string& fieldOf(const Item& item, Field field) {
    switch (field) {
        case Field::Category: return item.category;
        case Field::TargetLabel: return item.targetLabel;
        case Field::Phrase: return item.phrase;
        case Field::Template: return item.answerTemplate;
        case Field::Expected: break;
    }
    return item.expected;
}

std::string& fieldOf(Item& item, Field field) {
    // The cast only takes back the const added here, since the caller's item is not const; the
    // mapping of fields thus stays in one switch.
    return const_cast<std::string&>(fieldOf(static_cast<const Item&>(item), field));
}

int linesPerItem(RecordShape shape) { return 1 + static_cast<int>(fieldsOf(shape).size()); }

int fileLines(RecordShape shape) { return 1 + kItemCount * linesPerItem(shape); }

Parsed parse(const std::vector<std::string>& lines, RecordShape shape) {
    Parsed parsed;
    std::size_t next = 0;
    const auto take = [&](std::string& into) {
        if (next < lines.size()) into = lines[next];
        // Counts on past the end of the lines, so that next also tells how many lines the records
        // so far need.
        ++next;
    };
    take(parsed.file.instruction);
    for (Item& item : parsed.file.items) {
        take(parsed.file.separator);
        for (const Field field : fieldsOf(shape)) take(fieldOf(item, field));
        // A shape A file cut to 250 lines ends record 49 at next = 246, which counts, and record
        // 50 at 251, which does not.
        if (next <= lines.size()) ++parsed.completeItems;
    }
    return parsed;
}

std::vector<std::string> toLines(const File& file, RecordShape shape) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(fileLines(shape)));
    lines.push_back(file.instruction);
    for (const Item& item : file.items) {
        lines.push_back(file.separator);
        for (const Field field : fieldsOf(shape)) lines.push_back(fieldOf(item, field));
    }
    return lines;
}

Read read(std::string_view visibleCode, const std::filesystem::path& folder) {
    Read result;
    const auto name = catalogue::wordListFile(visibleCode);
    const auto shape = catalogue::recordShape(visibleCode);
    if (!name || !shape) {
        result.status = textfile::Status::Missing;
        return result;
    }
    const textfile::Lines lines = textfile::readLines(textfile::inFolder(folder, *name));
    result.status = lines.status;
    // On any other status parsed keeps its default: 50 empty items and completeItems 0.
    if (lines.status == textfile::Status::Ok) result.parsed = parse(lines.lines, *shape);
    return result;
}

textfile::Status write(std::string_view visibleCode, const File& file, const std::filesystem::path& folder) {
    const auto name = catalogue::wordListFile(visibleCode);
    const auto shape = catalogue::recordShape(visibleCode);
    if (!name || !shape) return textfile::Status::WriteError;
    return textfile::writeLines(textfile::inFolder(folder, *name), toLines(file, *shape));
}

}  // namespace motavia::wordlist
