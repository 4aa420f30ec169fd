// The word-list file of a level, "Fichier<code>.txt": an instruction line,
// then 50 records. Most levels store a record in five lines (separator,
// category, starting phrase, answer template, expected answer); the two
// sentence levels store six (separator, starting label, target label, phrase,
// template, answer). The catalogue tells which shape a level's file has.
//
// This is the one reader and writer of the format: the exercise and the
// word-list editor both go through it.
#pragma once

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/text_file.h"

namespace motavia::wordlist {

inline constexpr int kItemCount = 50;

struct Item {
    std::string category;     // shape A: the category; shape B: the starting label
    std::string targetLabel;  // shape B only: the label of what to write
    std::string phrase;       // starting phrase
    std::string answerTemplate;
    std::string expected;
    bool operator==(const Item&) const = default;
};

// The fields of a record after its separator line.
enum class Field { Category, TargetLabel, Phrase, Template, Expected };

// The fields of a record shape in file order (four for A, five for B).
std::span<const Field> fieldsOf(catalogue::RecordShape shape);
const std::string& fieldOf(const Item& item, Field field);
std::string& fieldOf(Item& item, Field field);

// Lines per record for a shape (5 or 6), and lines of a whole file (251 or 301).
int linesPerItem(catalogue::RecordShape shape);
int fileLines(catalogue::RecordShape shape);

struct File {
    std::string instruction;
    std::vector<Item> items = std::vector<Item>(kItemCount);
    std::string separator;  // the separator line of the last record read
    bool operator==(const File&) const = default;
};

struct Parsed {
    File file;
    int completeItems = 0;  // records whose every line is there
};

// Lines (UTF-8) as the file holds them: line 1 the instruction, then for each
// of the 50 records its separator (each one replaces the last) and its fields
// in file order. A file that ends early leaves the rest empty (a record cut
// short keeps the fields it has); lines after the 50th record are not read.
Parsed parse(const std::vector<std::string>& lines, catalogue::RecordShape shape);

// The lines of a file: the instruction, then each record as the remembered
// separator and its fields (251 lines for shape A, 301 for shape B).
std::vector<std::string> toLines(const File& file, catalogue::RecordShape shape);

struct Read {
    textfile::Status status = textfile::Status::Ok;  // Missing also for a code that is no level
    Parsed parsed;
};

// Reads the word-list file of the level with this visible code in `folder`
// ("" = the current directory), in the level's record shape.
Read read(std::string_view visibleCode, const std::filesystem::path& folder = {});

// Rewrites the word-list file of the level with this visible code in
// `folder`, whole (WriteError for a code that is no level).
textfile::Status write(std::string_view visibleCode, const File& file,
                       const std::filesystem::path& folder = {});

}  // namespace motavia::wordlist
