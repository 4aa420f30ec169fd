// A "simple" combo box: an entry line above a list that is always shown and
// kept in alphabetical order. Clicking a name in the list, or moving to it
// with the arrow keys, puts it into the entry line.
//
// The list is a view on a list of strings with rows of one height, so that a
// register of thousands of names fills it at once (no item object a name, no
// measure of each row).
#pragma once

#include <QLineEdit>
#include <QListView>
#include <QStringList>
#include <QStringListModel>
#include <QWidget>

#include <string>
#include <vector>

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
    // The same from UTF-8 names, as the registers give them (no conversion
    // back and forth for the sort).
    void setItems(const std::vector<std::string>& listed);
    // Adds a name at its alphabetical place, after any equal name.
    void addSorted(const QString& name);

    QLineEdit* entry() const { return m_edit; }
    QListView* list() const { return m_list; }
    // The row of `name` (exact text); an invalid index when it is not listed.
    QModelIndex indexOf(const QString& name) const;

private:
    QLineEdit* m_edit;
    QStringListModel* m_model;
    QListView* m_list;
};

}  // namespace motavia::ui
