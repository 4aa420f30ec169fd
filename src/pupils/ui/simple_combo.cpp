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
    : QWidget(parent), m_edit(new QLineEdit(this)), m_list(new QListWidget(this)) {
    setObjectName(name);
    m_edit->setObjectName(name + u"_Text"_s);
    m_list->setObjectName(name + u"_List"_s);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_list, 1);
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { setText(item->text()); });
    // Moving the highlight with the keyboard chooses the name as a click does.
    // The list's own changes (filling it, adding a name) are silent.
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) {
        if (current) setText(current->text());
    });
}

QStringList SimpleCombo::items() const {
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i) names << m_list->item(i)->text();
    return names;
}

bool SimpleCombo::contains(const QString& name) const {
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->text() == name) return true;
    return false;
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
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    m_list->addItems(sorted);
}

void SimpleCombo::addSorted(const QString& name) {
    // The list is in order: a binary search needs the keys of a few rows only.
    const names::OrderedName added(name.toStdString());
    int low = 0;
    int high = m_list->count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (added < names::OrderedName(m_list->item(middle)->text().toStdString()))
            high = middle;
        else
            low = middle + 1;
    }
    const QSignalBlocker quiet(m_list);
    m_list->insertItem(low, name);
}

}  // namespace motavia::ui
