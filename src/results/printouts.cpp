/*
 * Turns a pupil's or a class's results files into lists of styled lines. The two pupil functions
 * check the name, read one file and return nullopt if either step fails, then share one heading
 * routine. The class function starts its document first, then walks the pupil register and adds a
 * block per name, so later failures shorten the document instead of cancelling it. All three feed
 * a Writer that copies its current style into every line, which makes the order of style and line
 * calls part of the layout.
 */
#include "results/printouts.h"

#include <limits>

#include "catalogue/catalogue.h"
#include "catalogue/name_rules.h"
#include "catalogue/registers.h"
#include "catalogue/results_files.h"
#include "catalogue/text_file.h"
#include "results/complete_results.h"
#include "results/results_reading.h"

namespace motavia::results {

namespace {

// Writes a printout the way a printer is driven: the font in force applies to
// every line printed until it is changed.
class Writer {
public:
    void family(std::string_view name) { m_style.family = name; }
    void size(double points) { m_style.points = points; }
    void bold(bool on) { m_style.bold = on; }
    void italic(bool on) { m_style.italic = on; }
    void underline(bool on) { m_style.underline = on; }

    void line(std::string_view text) { m_out.lines.push_back({std::string(text), m_style, false}); }
    // An empty line carries the style in force too, so moving it across a size change alters the
    // document.
    void emptyLine() { line({}); }
    // Goes on printing on the line just printed.
    void more(std::string_view text) { m_out.lines.push_back({std::string(text), m_style, true}); }

    // "Motavia" in 24-point bold, in the family in force.
    void productLine() {
        // Size 24 and bold stay in force afterwards; callers must reset both before printing
        // ordinary text.
        size(24);
        bold(true);
        line("Motavia");
    }

    // Moves the lines out, so it has to be the last call on a Writer.
    Printout take() { return std::move(m_out); }

private:
    PrintStyle m_style;
    Printout m_out;
};

// "Résultats de <pupil>" under the product line, as the pupil and the
// complete-results printouts have it; `emptyBefore` adds the empty line the
// pupil printout prints before the size changes.
void pupilHeading(Writer& w, std::string_view pupil, bool emptyBefore, std::string_view headings) {
    // Ends in 12-point monospace without underline, the style the callers' body lines rely on.
    w.family(kSerifFamily);
    w.productLine();
    w.bold(false);
    // Still at 24 points here, whereas the empty line after it is at 14.
    if (emptyBefore) w.emptyLine();
    w.size(14);
    w.emptyLine();
    w.underline(true);
    w.line("Résultats de " + std::string(pupil));
    w.emptyLine();
    w.size(10);
    w.underline(false);
    w.line(headings);
    w.family(kMonospaceFamily);
    w.size(12);
}

}  // namespace

std::optional<Printout> pupilPrintout(const std::filesystem::path& folder, std::string_view pupil) {
    const auto checked = names::PupilName::of(pupil);
    if (!checked) return std::nullopt;
    const textfile::Lines file =
        textfile::readLines(textfile::inFolder(folder, catalogue::resultsFileName(*checked)));
    if (file.status != textfile::Status::Ok) return std::nullopt;
    Writer w;
    pupilHeading(w, pupil, true, kPupilHeadings);
    for (const std::string& line : file.lines) w.line(line);
    return w.take();
}

std::optional<Printout> completeResultsPrintout(const std::filesystem::path& folder, std::string_view pupil,
                                                std::string_view code) {
    const auto checked = names::PupilName::of(pupil);
    // The code must be in the catalogue before it becomes part of a file name.
    if (!checked || !catalogue::find(code)) return std::nullopt;
    const textfile::Lines file =
        textfile::readLines(textfile::inFolder(folder, catalogue::completeResultsFileName(*checked, code)));
    if (file.status != textfile::Status::Ok) return std::nullopt;
    Writer w;
    pupilHeading(w, pupil, false, kCompleteHeadings);
    // The file's first two lines are copied as they stand; a shorter file gives empty lines, so
    // what follows keeps its place.
    w.line(file.lines.empty() ? std::string() : file.lines[0]);
    w.line(file.lines.size() > 1 ? file.lines[1] : std::string());
    w.line(catalogue::title(code, catalogue::TitleUse::CompleteResultsPrintout).value_or(""));
    w.emptyLine();
    w.underline(true);
    // Same order as the three lines printed for each row below.
    for (const char* heading : {"GN départ", "Frappe de l'élève", "GN correct"}) w.line(heading);
    w.underline(false);
    w.emptyLine();
    for (const CompleteRow& row : parseCompleteResults(file.lines).rows) {
        w.line(row.phrase);
        // Only an answer that differs from the expected text is bold; bold goes off again before
        // the expected text.
        const bool wrong = row.answer != row.expected;
        w.bold(wrong);
        w.line(row.answer);
        w.bold(false);
        w.line(row.expected);
        w.emptyLine();
    }
    return w.take();
}

std::optional<Printout> classPrintout(const std::filesystem::path& folder, std::string_view className,
                                      std::string_view typedLevel) {
    // The only case that gives no document at all.
    if (className.empty()) return std::nullopt;
    Writer w;
    // The product line is printed in the family in force when the document
    // starts, which is the program's serif family.
    w.productLine();
    w.bold(false);
    w.emptyLine();
    w.family(kSerifFamily);
    w.size(16);
    w.underline(true);
    w.italic(true);
    // The trailing blanks separate the typed text from the title or refusal, which continues on
    // this line.
    w.line(std::string(typedLevel) + "   ");
    const auto title = catalogue::find(typedLevel)
                           ? catalogue::title(typedLevel, catalogue::TitleUse::ClassPrintout)
                           : std::nullopt;
    if (!title) {
        w.more("Ce niveau n'existe pas\u202F!");
        return w.take();
    }
    w.more(*title);
    w.underline(false);
    w.size(12);
    w.emptyLine();
    w.italic(false);
    w.bold(true);
    w.emptyLine();
    w.bold(false);
    w.size(10);
    w.line(kClassHeadings);
    const auto checkedClass = names::ClassName::of(className);
    // With an unusable class name or an unreadable register, the document ends after its headings.
    if (!checkedClass) return w.take();
    const textfile::Lines reg = registers::read(registers::pupilRegisterFile(*checkedClass), folder);
    if (reg.status != textfile::Status::Ok) return w.take();
    for (const std::string& pupil : reg.lines) {
        // The previous pupil's block left 12-point monospace in force, so the heading style is set
        // anew each time.
        w.family(kSerifFamily);
        w.size(14);
        w.emptyLine();
        w.underline(true);
        w.line("Résultats de " + pupil);
        w.family(kMonospaceFamily);
        w.size(12);
        w.underline(false);
        // A name that may not name a file is printed with nothing under it.
        const auto checked = names::PupilName::of(pupil);
        if (!checked) continue;
        const auto bytes =
            textfile::readBytes(textfile::inFolder(folder, catalogue::resultsFileName(*checked)));
        // Without a readable results file the pupil keeps the heading, with nothing under it.
        if (!bytes) continue;
        for (const std::string& line : linesOfLevel(*bytes, typedLevel)) w.line(line);
    }
    return w.take();
}

int typedLevelNumber(std::string_view typed) {
    // Only spaces are skipped: " 12A" goes through 1 and 12, then stops at the A; "-3" stops at
    // once and gives 0.
    std::size_t i = 0;
    while (i < typed.size() && typed[i] == ' ') ++i;
    long long value = 0;
    for (; i < typed.size() && typed[i] >= '0' && typed[i] <= '9'; ++i) {
        value = value * 10 + (typed[i] - '0');
        // Checked after each digit, so value never exceeds ten times the int maximum plus 9 and
        // cannot overflow long long; "99999999999" returns the int maximum at its tenth digit.
        if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

}  // namespace motavia::results
