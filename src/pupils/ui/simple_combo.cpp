#include "pupils/ui/simple_combo.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

#include "catalogue/name_rules.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

SimpleCombo::SimpleCombo(const QString& name, QWidget* parent)
    : QWidget(parent),
      m_edit(new QLineEdit(this)),
      m_model(new QStringListModel(this)),
      m_list(new QListView(this)) {
    setObjectName(name);
    m_edit->setObjectName(name + u"_Text"_s);
    m_list->setObjectName(name + u"_List"_s);
    m_list->setModel(m_model);
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_list, 1);
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex& index) { setText(index.data().toString()); });
    // Moving the highlight with the keyboard chooses the name as a click does.
    // The list's own changes (filling it, adding a name) are silent.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) setText(current.data().toString());
            });
}

QStringList SimpleCombo::items() const { return m_model->stringList(); }

bool SimpleCombo::contains(const QString& name) const { return m_model->stringList().contains(name); }

QModelIndex SimpleCombo::indexOf(const QString& name) const {
    const qsizetype row = m_model->stringList().indexOf(name);
    return row < 0 ? QModelIndex() : m_model->index(static_cast<int>(row));
}

void SimpleCombo::setItems(const QStringList& listed) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(listed.size()));
    for (const QString& name : listed) names.push_back(name.toStdString());
    setItems(names);
}

void SimpleCombo::setItems(const std::vector<std::string>& listed) {
    // Each key is made once; the sort then moves row numbers only, and
    // compares the keys, then the exact texts (the order of names::nameLess).
    std::vector<std::string> keys;
    keys.reserve(listed.size());
    for (const std::string& name : listed) keys.push_back(names::sortKey(name));
    std::vector<std::size_t> rows(listed.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = i;
    const auto before = [&](std::size_t a, std::size_t b) {
        if (const int byKey = keys[a].compare(keys[b]); byKey != 0) return byKey < 0;
        if (const int byText = listed[a].compare(listed[b]); byText != 0) return byText < 0;
        return a < b;
    };
    // The dialogs write the registers in this order: most are read in order.
    if (!std::is_sorted(rows.begin(), rows.end(), before)) std::sort(rows.begin(), rows.end(), before);
    QStringList sorted;
    sorted.reserve(static_cast<qsizetype>(listed.size()));
    for (const std::size_t row : rows) sorted << QString::fromStdString(listed[row]);
    const QSignalBlocker quiet(m_list->selectionModel());
    m_model->setStringList(sorted);
}

void SimpleCombo::addSorted(const QString& name) {
    // The list is in order: a binary search needs the keys of a few rows only.
    const QStringList& listed = m_model->stringList();
    const names::OrderedName added(name.toStdString());
    int low = 0;
    int high = static_cast<int>(listed.size());
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (added < names::OrderedName(listed[middle].toStdString()))
            high = middle;
        else
            low = middle + 1;
    }
    const QSignalBlocker quiet(m_list->selectionModel());
    m_model->insertRows(low, 1);
    m_model->setData(m_model->index(low), name);
}

}  // namespace motavia::ui
