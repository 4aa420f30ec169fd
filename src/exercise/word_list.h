// A level's word list as the exercise plays it: the word-list file (see
// catalogue/word_list_file.h) read and checked, with what went wrong said in
// words the teacher can act on.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/text_file.h"
#include "catalogue/word_list_file.h"

namespace motavia::exercise {

using wordlist::Item;
using wordlist::kItemCount;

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

// Reads the word-list file of the level with this visible code in `folder`
// ("" = current directory), in the level's record shape; a text that is no
// visible code names no file and reads as Missing. Lines after the 50th item
// are not read.
WordListRead readWordList(std::string_view visibleCode, const std::filesystem::path& folder = {});

// The same from lines already read (UTF-8). A record cut short by the end of
// the file is left empty. The records read in full are checked for their shape: the category (or both labels)
// one that a level reads, the starting phrase and the expected answer not empty. The first record that is not
// makes the list Damaged: 251 empty lines, or a list shifted by one line, would otherwise run as items that
// mean nothing. The separator line is not checked: it is read and ignored, and the editor keeps the one it
// found in the file.
WordListRead parseWordList(const std::vector<std::string>& lines, catalogue::RecordShape shape);

}  // namespace motavia::exercise
