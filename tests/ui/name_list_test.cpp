// The list of the class and pupil dialogs keeps the order of names::nameLess
// whether it is filled in one go from a register, in any order, or one added
// name at a time.
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/name_rules.h"
#include "pupils/ui/simple_combo.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {
namespace {

// Accents, case, œ spelt out, a trailing blank, and a name a register edited
// by hand holds twice.
const std::vector<std::string> kNames{"Zoé",   "éloi", "Emma", "Élise", "ana", "Ana",    "Ana ", "Œdipe",
                                      "Oscar", "Noé",  "noe",  "Ève",   "Eva", "Ângela", "Bob",  "Ana"};

QStringList listOf(const std::vector<std::string>& names) {
    QStringList out;
    for (const std::string& name : names) out << QString::fromStdString(name);
    return out;
}

QStringList inNameOrder(std::vector<std::string> names) {
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return names::nameLess(a, b); });
    return listOf(names);
}

TEST(PupilList, FilledInOneGoInNameOrderWhateverTheRegisterOrder) {
    const QStringList expected = inNameOrder(kNames);
    SimpleCombo combo(u"Combo1"_s, nullptr);
    std::vector<std::string> names = kNames;
    const struct {
        const char* order;
        void (*arrange)(std::vector<std::string>&);
    } orders[] = {
        {"as written", [](std::vector<std::string>&) {}},
        {"reversed", [](std::vector<std::string>& n) { std::reverse(n.begin(), n.end()); }},
        {"rotated", [](std::vector<std::string>& n) { std::rotate(n.begin(), n.begin() + 5, n.end()); }},
        {"already sorted",
         [](std::vector<std::string>& n) {
             std::sort(n.begin(), n.end(),
                       [](const auto& a, const auto& b) { return names::nameLess(a, b); });
         }},
    };
    for (const auto& o : orders) {
        SCOPED_TRACE(o.order);
        o.arrange(names);
        combo.setItems(listOf(names));
        EXPECT_EQ(combo.items(), expected);
    }
    // A second filling replaces the first.
    combo.setItems({u"Léa"_s, u"Jules"_s});
    EXPECT_EQ(combo.items(), (QStringList{u"Jules"_s, u"Léa"_s}));
    combo.setItems(QStringList());
    EXPECT_TRUE(combo.items().isEmpty());
}

TEST(PupilList, AnAddedNameLandsWhereTheOrderPutsIt) {
    const QStringList expected = inNameOrder(kNames);
    SimpleCombo combo(u"Combo1"_s, nullptr);
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        SCOPED_TRACE(kNames[i]);
        std::vector<std::string> others = kNames;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
        combo.setItems(listOf(others));
        combo.addSorted(QString::fromStdString(kNames[i]));
        EXPECT_EQ(combo.items(), expected);
    }
    // Name after name into an empty list.
    combo.setItems(QStringList());
    for (const std::string& name : kNames) combo.addSorted(QString::fromStdString(name));
    EXPECT_EQ(combo.items(), expected);
}

}  // namespace
}  // namespace motavia::ui
