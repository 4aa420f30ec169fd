#include "results/level_chooser.h"

#include "catalogue/catalogue.h"
#include "editor/editor_model.h"

namespace motavia::results {

namespace {

constexpr std::size_t kBlockRows = kChooserRows / 2;  // visible block, then erased block
constexpr int kHeadingGroup = 15;                     // the heading follows the buttons of group 15

// The row of a level in its block, by the number of its visible code.
std::size_t rowInBlock(int number) {
    if (number <= 10) return 0;
    if (number <= 14) return 1;
    if (number <= 17) return 2;
    if (number == 18) return 3;
    return 4;
}

}  // namespace

std::vector<ChooserRow> chooserRows() {
    std::vector<ChooserRow> rows(kChooserRows);
    rows[2].heading = Heading::Visible;
    rows[kBlockRows + 2].heading = Heading::Erased;
    for (const catalogue::Level& level : catalogue::levels()) {
        const int number = catalogue::levelNumber(level.visible);
        const std::size_t row = rowInBlock(number);
        rows[row].codes.emplace_back(level.visible);
        if (number == kHeadingGroup) ++rows[row].headingAt;
        if (level.erased.empty()) continue;  // levels 1 and 2 have no erased mode
        rows[kBlockRows + row].codes.emplace_back(level.erased);
        if (number == kHeadingGroup) ++rows[kBlockRows + row].headingAt;
    }
    return rows;
}

std::vector<std::string> chooserCodes() {
    std::vector<std::string> codes;
    codes.reserve(kChooserButtons);
    for (ChooserRow& row : chooserRows())
        for (std::string& code : row.codes) codes.push_back(std::move(code));
    return codes;
}

std::optional<std::string> visibleCodeOf(std::string_view code) {
    if (catalogue::isVisibleCode(code)) return std::string(code);
    return catalogue::visibleCode(code);
}

std::optional<std::string> editorWindow(std::string_view visible) {
    const auto window = editor::editorWindowOf(visible);
    if (!window) return std::nullopt;
    return std::string(window->name);
}

std::optional<session::ChooserUse> chooserUse(const session::MenuState& menus) {
    if (menus.checked(session::Entry::Changer)) return session::ChooserUse::Edit;
    if (menus.checked(session::Entry::LireResComp)) return session::ChooserUse::ReadComplete;
    if (menus.checked(session::Entry::ImpResComp)) return session::ChooserUse::PrintComplete;
    return std::nullopt;
}

std::string_view useCaption(session::ChooserUse use) {
    switch (use) {
        case session::ChooserUse::Edit: return "Visualiser ou changer les mots du niveau";
        case session::ChooserUse::ReadComplete:
            return "Lire les résultats complets de l'élève pour le niveau";
        case session::ChooserUse::PrintComplete:
            return "Imprimer les résultats complets de l'élève pour le niveau";
    }
    return {};
}

ChooserClick chooserClick(const session::MenuState& menus, std::string_view code) {
    ChooserClick click;
    const auto use = chooserUse(menus);
    const auto visible = visibleCodeOf(code);
    if (!use || !visible) return click;
    switch (*use) {
        case session::ChooserUse::Edit:
            click.action = ChooserClick::Action::EditWordList;
            click.code = *visible;
            click.handOver = kEditorHandOver;
            click.editor = editorWindow(*visible).value_or("");
            break;
        case session::ChooserUse::ReadComplete:
            click.action = ChooserClick::Action::ReadComplete;
            click.code = code;
            click.handOver = kCompleteResultsHandOver;
            break;
        case session::ChooserUse::PrintComplete:
            click.action = ChooserClick::Action::PrintComplete;
            click.code = code;
            break;
    }
    return click;
}

textfile::Status writeHandOver(const std::filesystem::path& folder, const ChooserClick& click) {
    if (click.handOver.empty()) return textfile::Status::Ok;
    return textfile::writeLines(textfile::inFolder(folder, click.handOver), {click.code});
}

}  // namespace motavia::results
