// The French Hunspell dictionary, for the tests of the shipped French content:
// whether a word is known, and the gender and number tags of its analyses.
#pragma once

#include <hunspell.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace motavia::content {

class Dictionary {
public:
    Dictionary() {
        const std::string base = MOTAVIA_HUNSPELL_DICT;
        if (std::filesystem::exists(base + ".aff") && std::filesystem::exists(base + ".dic"))
            m_handle = Hunspell_create((base + ".aff").c_str(), (base + ".dic").c_str());
    }
    ~Dictionary() {
        if (m_handle) Hunspell_destroy(m_handle);
    }
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    bool loaded() const { return m_handle != nullptr; }
    bool knows(const std::string& word) const { return Hunspell_spell(m_handle, word.c_str()) != 0; }

    // The "is:" tags (gender, number) of each analysis of a word, or those of
    // another field ("po:", the part of speech); an analysis without any is an
    // empty set.
    std::vector<std::set<std::string>> analyses(const std::string& word,
                                                const std::string& prefix = "is:") const {
        char** list = nullptr;
        const int n = Hunspell_analyze(m_handle, &list, word.c_str());
        std::vector<std::set<std::string>> out;
        for (int i = 0; i < n; ++i) {
            std::istringstream fields(list[i]);
            std::set<std::string> tags;
            for (std::string field; fields >> field;)
                if (field.rfind(prefix, 0) == 0) tags.insert(field.substr(prefix.size()));
            out.push_back(tags);
        }
        Hunspell_free_list(m_handle, &list, n);
        return out;
    }

private:
    Hunhandle* m_handle = nullptr;
};

inline const Dictionary& dictionary() {
    static const Dictionary dict;
    return dict;
}

}  // namespace motavia::content
