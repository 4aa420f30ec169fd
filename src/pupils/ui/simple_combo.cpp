/*
 * Shows a sorted list of names under an entry line and copies the name the user moves to into that
 * line. SimpleCombo does the sorting and finds the place of a new name; NameListModel keeps the
 * order it is given and converts a name to display text when the view asks for it. Changes made by
 * the program run with the selection model's signals blocked, so they leave the entry line alone.
 */
#include "pupils/ui/simple_combo.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace motavia::ui {

int NameListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_names.size());
}

QVariant NameListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() ||
        (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole))
        return {};
    const std::string_view name = m_names[static_cast<std::size_t>(index.row())];
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

void NameListModel::setNames(names::NameList names) {
    // The begin and end calls must enclose the change, or the view would go on using rows that no
    // longer exist.
    beginResetModel();
    m_names = std::move(names);
    endResetModel();
}

// The row must lie between 0 and the number of names. Inserting at 1 into Anna, Zoé moves Zoé to
// row 2.
void NameListModel::insert(int row, std::string_view name) {
    beginInsertRows(QModelIndex(), row, row);
    m_names.insert(static_cast<std::size_t>(row), name);
    endInsertRows();
}

SimpleCombo::SimpleCombo(const QString& name, QWidget* parent)
    : QWidget(parent),
      m_edit(new QLineEdit(this)),
      m_model(new NameListModel(this)),
      m_list(new QListView(this)) {
    setObjectName(name);
    m_edit->setObjectName(name + u"_Text"_s);
    m_list->setObjectName(name + u"_List"_s);
    // setModel creates the selection model connected below; setting another model later would
    // leave that connection on the old one.
    m_list->setModel(m_model);
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_list, 1);
    // Needed besides currentChanged, which stays silent when the current row is clicked again, for
    // instance after the entry line was emptied.
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex& index) { setText(index.data().toString()); });
    // Moving the highlight with the keyboard chooses the name as a click does.
    // The list's own changes (filling it, adding a name) are silent.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) setText(current.data().toString());
            });
}

QStringList SimpleCombo::items() const {
    QStringList out;
    out.reserve(static_cast<qsizetype>(names().size()));
    for (std::size_t row = 0; row < names().size(); ++row) {
        const std::string_view name = names()[row];
        out << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    return out;
}

bool SimpleCombo::contains(const QString& name) const { return names().find(name.toStdString()).has_value(); }

QModelIndex SimpleCombo::indexOf(const QString& name) const {
    const auto row = names().find(name.toStdString());
    // The test is on the optional, not on the number, so a name found at row 0 counts as found.
    return row ? m_model->index(static_cast<int>(*row)) : QModelIndex();
}

void SimpleCombo::setItems(const QStringList& listed) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(listed.size()));
    for (const QString& name : listed) names.push_back(name.toStdString());
    setItems(names::NameList::fromNames(names));
}

void SimpleCombo::setItems(names::NameList listed) {
    // The model does not sort, and addSorted relies on this order to find a place.
    listed.sort();
    const QSignalBlocker quiet(m_list->selectionModel());
    m_model->setNames(std::move(listed));
}

// Duplicates are not refused here; a caller that wants none asks contains first, as
// NameDialog::onAdd does.
void SimpleCombo::addSorted(const QString& name) {
    const std::string added = name.toStdString();
    const QSignalBlocker quiet(m_list->selectionModel());
    m_model->insert(static_cast<int>(names().placeOf(added)), added);
}

}  // namespace motavia::ui
