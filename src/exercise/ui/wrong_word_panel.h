// The panel that meets a first wrong answer on the sentence levels: the
// heading "Mots faux", up to five of the pupil's words that differ from the
// expected answer, in two rows, and "Règles", all inside the frame Shape3.
// Cleared, only the frame shows.
#pragma once

#include <QLabel>
#include <QPushButton>

#include <array>
#include <optional>
#include <string>

#include "exercise/level_rules.h"
#include "platform/ui/shape.h"

namespace motavia::ui {

class WrongWordPanel : public ShapeFrame {
    Q_OBJECT
public:
    explicit WrongWordPanel(QWidget* parent);

    // Heading, "Règles" and the word labels of the positions that have a word.
    void showWords(const std::array<std::optional<std::string>, exercise::kWrongWordSlots>& words);
    // Everything hidden, the word labels back to their text at rest.
    void clear();

    QPushButton* rulesButton() const { return m_rules; }

private:
    void placeWords();

    QLabel* m_heading = nullptr;
    std::array<QLabel*, exercise::kWrongWordSlots> m_words{};
    QPushButton* m_rules = nullptr;
};

}  // namespace motavia::ui
