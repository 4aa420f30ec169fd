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
    // Each key is made once; the sort then only compares them.
    std::vector<std::pair<names::OrderedName, qsizetype>> ordered;
    ordered.reserve(static_cast<std::size_t>(listed.size()));
    for (qsizetype i = 0; i < listed.size(); ++i)
        ordered.emplace_back(names::OrderedName(listed[i].toStdString()), i);
    std::sort(ordered.begin(), ordered.end());
    QStringList sorted;
    sorted.reserve(listed.size());
    for (const auto& entry : ordered) sorted << listed[entry.second];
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
