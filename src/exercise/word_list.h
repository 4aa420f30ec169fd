// The word-list file of a level: an instruction line, then 50 items.
// Most levels store an item in five lines (separator, category, starting
// phrase, answer template, expected answer); two sentence levels store six
// (separator, starting label, target label, phrase, template, answer). The
// catalogue tells which shape a level's file has.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/text_file.h"

namespace motavia::exercise {

inline constexpr int kItemCount = 50;

struct Item {
    std::string category;     // shape A: the category; shape B: the starting label
    std::string targetLabel;  // shape B only: the label of what to write
    std::string phrase;       // starting phrase
    std::string answerTemplate;
    std::string expected;
    bool operator==(const Item&) const = default;
};

struct WordList {
    std::string instruction;
    std::vector<Item> items;  // always kItemCount items
};

struct WordListRead {
    enum class Status {
        Ok,
        Missing,     // no file: the level runs on empty items
        Incomplete,  // the file ends before its 50th item
        Unreadable,  // it exists but cannot be read (`fileStatus` tells why)
        Damaged,     // a record is not of its shape (`damagedLine`, `damage` tell where and how)
    };
    Status status = Status::Ok;
    WordList list;
    int completeItems = 0;  // items read in full
    textfile::Status fileStatus = textfile::Status::Ok;
    int damagedLine = 0;  // the first bad line, counted from 1
    std::string damage;   // what is wrong with it, in French
};

// Lines per item for a shape (5 or 6), and lines of a whole file (251 or 301).
int linesPerItem(catalogue::RecordShape shape);
int fileLines(catalogue::RecordShape shape);

// Reads "Fichier" + code + ".txt" of `folder` ("" = current directory), in
// the record shape the catalogue gives the level (shape A for a text that is
// no visible code). Lines after the 50th item are not read.
WordListRead readWordList(std::string_view visibleCode, const std::filesystem::path& folder = {});

// The same from lines already read (UTF-8). The records read in full are
// checked for their shape: the category (or both labels) one that a level
// reads, the starting phrase and the expected answer not empty. The first
// record that is not makes the list Damaged: 251 empty lines, or a list
// shifted by one line, would otherwise run as items that mean nothing. The
// separator line is not checked: it is read and ignored, and the editor
// keeps the one it found in the file.
WordListRead parseWordList(const std::vector<std::string>& lines, catalogue::RecordShape shape);

}  // namespace motavia::exercise
