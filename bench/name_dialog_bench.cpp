// Opening the pupil dialog on a large class register (read the register, put
// the names in French alphabetical order, fill the list, show the dialog),
// against the fastest plain list the toolkit has: a list view on a string
// list model with rows of one height, given the same names already sorted,
// and shown. Both run in interleaved rounds (bench/paired.h). Goal: the
// dialog with 10,000 names costs at most twice the baseline.
#include <QApplication>
#include <QDir>
#include <QListView>
#include <QStringList>
#include <QStringListModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "catalogue/name_rules.h"
#include "catalogue/registers.h"
#include "catalogue/text_file.h"
#include "paired.h"
#include "pupils/ui/name_dialogs.h"
#include "pupils/ui/simple_combo.h"
#include "session/ui/session.h"

namespace {

constexpr std::string_view kClass = "CM1";

// `count` distinct "first name last name" pairs with accents, capitals and
// lower-case particles, in a shuffled (but repeatable) order.
std::vector<std::string> registerNames(std::size_t count) {
    static constexpr std::array<std::string_view, 20> kFirst{
        "Zoé",  "Élise", "Ève",   "Noé", "Anaïs",  "Chloé",  "Léo",     "Maël",  "Jérôme", "Gaëlle",
        "Hugo", "Inès",  "Jules", "Léa", "Mathis", "Océane", "Raphaël", "Sarah", "Théo",   "Yanis"};
    static constexpr std::array<std::string_view, 25> kLast{
        "Martin",  "Bernard", "Dubois",  "Thomas",    "Robert", "Richard", "Petit", "Durand", "Leroy",
        "Moreau",  "Simon",   "Laurent", "Lefèvre",   "Michel", "Garcia",  "Roux",  "Bonnet", "François",
        "Mercier", "Boyer",   "Blanc",   "de Guérin", "Œuvray", "Éluard",  "Mûller"};
    std::vector<std::string> names;
    names.reserve(count);
    for (std::size_t i = 0; names.size() < count; ++i) {
        const std::size_t pair = i % (kFirst.size() * kLast.size());
        std::string name =
            std::string(kFirst[pair % kFirst.size()]) + ' ' + std::string(kLast[pair / kFirst.size()]);
        // Beyond the 500 pairs, a number keeps the names distinct.
        if (const std::size_t round = i / (kFirst.size() * kLast.size()); round > 0)
            name += ' ' + std::to_string(round + 1);
        names.push_back(std::move(name));
    }
    std::mt19937 shuffle(20070901);
    std::shuffle(names.begin(), names.end(), shuffle);
    return names;
}

// A working folder whose class register holds `count` pupils, made current.
class RegisterFolder {
public:
    // `inOrder`: the register as the dialogs write it, in the list's order;
    // otherwise shuffled, as a register edited by hand may be.
    RegisterFolder(std::size_t count, bool inOrder) : m_previous(QDir::currentPath()) {
        QDir::setCurrent(m_dir.path());
        m_names = registerNames(count);
        if (inOrder)
            std::sort(m_names.begin(), m_names.end(), [](const std::string& a, const std::string& b) {
                return motavia::names::nameLess(a, b);
            });
        m_written = motavia::textfile::writeLines(
                        motavia::registers::pupilRegisterFile(*motavia::names::ClassName::of(kClass)),
                        m_names) == motavia::textfile::Status::Ok;
    }
    ~RegisterFolder() { QDir::setCurrent(m_previous); }
    RegisterFolder(const RegisterFolder&) = delete;
    RegisterFolder& operator=(const RegisterFolder&) = delete;

    bool written() const { return m_written; }

    // The names in the order the dialog shows them.
    QStringList sortedNames() const {
        std::vector<std::string> sorted = m_names;
        std::sort(sorted.begin(), sorted.end(),
                  [](const std::string& a, const std::string& b) { return motavia::names::nameLess(a, b); });
        QStringList out;
        out.reserve(static_cast<qsizetype>(sorted.size()));
        for (const std::string& name : sorted) out << QString::fromStdString(name);
        return out;
    }

private:
    QString m_previous;
    QTemporaryDir m_dir;
    std::vector<std::string> m_names;
    bool m_written = false;
};

void BM_PupilDialog_Open(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    RegisterFolder folder(count, state.range(1) != 0);
    if (!folder.written()) {
        state.SkipWithError("register not written");
        return;
    }
    const QStringList sorted = folder.sortedNames();
    motavia::ui::Session session;
    session.change([](motavia::session::SessionState& s) { s.classChosen(std::string(kClass)); });

    motavia::bench::pairedRounds(
        state, "list_view",
        [&] {
            QStringListModel model(sorted);
            QListView list;
            list.setUniformItemSizes(true);
            list.setModel(&model);
            list.resize(300, 250);
            list.show();
            QApplication::processEvents();
        },
        [&] {
            motavia::ui::PupilDialog dialog(session, nullptr);
            dialog.show();
            QApplication::processEvents();
            return dialog.combo()->names().size() == count;
        },
        "the dialog does not list every pupil");
}

}  // namespace

// Arguments: the number of pupils; 1 when the register is in the list's order.
BENCHMARK(BM_PupilDialog_Open)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
