// A list of names, such as a class register, held as one UTF-8 text with the
// place of each name in it: a register of thousands of pupils is read, put in
// order and shown without a string a name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace motavia::names {

class NameList {
public:
    NameList() = default;
    // The lines of a file's bytes (Windows-1252, as textfile::splitLines cuts
    // them), decoded in one go.
    static NameList fromFileBytes(std::string_view bytes);
    static NameList fromNames(const std::vector<std::string>& names);

    std::size_t size() const { return m_spans.size(); }
    bool empty() const { return m_spans.empty(); }
    std::string_view operator[](std::size_t row) const {
        return std::string_view(m_text).substr(m_spans[row].start, m_spans[row].length);
    }

    // Puts the names in the order of nameLess. Each key is made once, all in
    // one buffer; a list already in order (as the dialogs write registers) is
    // only checked, with two keys at a time.
    void sort();
    // Where `name` goes in a sorted list: after any equal name.
    std::size_t placeOf(std::string_view name) const;
    void insert(std::size_t row, std::string_view name);
    // The first row holding exactly `name`.
    std::optional<std::size_t> find(std::string_view name) const;
    std::vector<std::string> toVector() const;

private:
    struct Span {
        std::uint32_t start;
        std::uint32_t length;
    };
    void add(std::string_view name);

    std::string m_text;
    std::vector<Span> m_spans;
};

}  // namespace motavia::names
