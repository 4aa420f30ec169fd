// A "simple" combo box: an entry line above a list that is always shown and
// kept in alphabetical order. Clicking a name in the list, or moving to it
// with the arrow keys, puts it into the entry line.
#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QWidget>

namespace motavia::ui {

class SimpleCombo : public QWidget {
    Q_OBJECT
public:
    // The entry line is named `<name>_Text`, the list `<name>_List`.
    SimpleCombo(const QString& name, QWidget* parent);

    QString text() const { return m_edit->text(); }
    void setText(const QString& text) { m_edit->setText(text); }
    void clearText() { m_edit->clear(); }
    void focusEntry() { m_edit->setFocus(Qt::OtherFocusReason); }

    // The names in list order.
    QStringList items() const;
    bool contains(const QString& name) const;  // exact text
    // Replaces the list with these names, put in alphabetical order (the
    // order of names::nameLess) in one go.
    void setItems(const QStringList& listed);
    // Adds a name at its alphabetical place, after any equal name.
    void addSorted(const QString& name);

    QLineEdit* entry() const { return m_edit; }
    QListWidget* list() const { return m_list; }

private:
    QLineEdit* m_edit;
    QListWidget* m_list;
};

}  // namespace motavia::ui
