// A "simple" combo box: an entry line above a list that is always shown and
// kept in alphabetical order. Clicking a name in the list, or moving to it
// with the arrow keys, puts it into the entry line.
//
// The list is a view with rows of one height on the names as the register
// gave them (UTF-8), so that a register of thousands of names fills it at
// once: no item object a name, no measure of each row, and only the rows on
// screen are ever turned into display text.
#pragma once

#include <QAbstractListModel>
#include <QLineEdit>
#include <QListView>
#include <QStringList>
#include <QWidget>

#include <string_view>

#include "catalogue/name_list.h"

namespace motavia::ui {

// A list of names, kept in the order it is given, shown one a row.
class NameListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const names::NameList& names() const { return m_names; }
    void setNames(names::NameList names);
    void insert(int row, std::string_view name);

private:
    names::NameList m_names;
};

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
    const names::NameList& names() const { return m_model->names(); }
    bool contains(const QString& name) const;  // exact text
    // Replaces the list with these names, put in alphabetical order (the
    // order of names::nameLess) in one go.
    void setItems(const QStringList& listed);
    // The same from a register as read: the names are sorted and kept as
    // they are, never converted as a whole.
    void setItems(names::NameList listed);
    // Adds a name at its alphabetical place, after any equal name.
    void addSorted(const QString& name);

    QLineEdit* entry() const { return m_edit; }
    QListView* list() const { return m_list; }
    // The row of `name` (exact text); an invalid index when it is not listed.
    QModelIndex indexOf(const QString& name) const;

private:
    QLineEdit* m_edit;
    NameListModel* m_model;
    QListView* m_list;
};

}  // namespace motavia::ui
