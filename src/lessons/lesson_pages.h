// The lesson pages: windows that show a grammar rule and its word lists for
// the pupil to read. There are 34 of them, all described by one table: each
// row gives a page's window name, caption, fixed labels, rich-text boxes with
// the rule files they show, buttons and what each does. One page class of the
// Qt layer builds any page from its row; what a page shows after each click
// is worked out here (PageState), without a display.
//
// Also here: the rules window's 33 buttons, the start window's "Règles" menu
// entries, and the names of the rule files and compound-noun lists.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace motavia::lessons {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// Every page has 792 × 577 pixels of client area.
inline constexpr int kPageWidth = 792;
inline constexpr int kPageHeight = 577;

// A fixed text of a page (titles, tags, example words, the determiner pairs).
struct Label {
    std::string name;  // objectName, e.g. "lblTitre", "Label1(3)", "lblSingPlur(0)"
    std::string text;
    Rect geometry;
    Rgb color;                      // text colour
    std::optional<Rgb> background;  // nullopt: the page's background shows through
    double pointSize = 12;          // Times New Roman
    bool bold = false;
    bool italic = false;
    bool centred = false;
    bool hiddenAtFirst = false;
};

// A rich-text box and the rule files it can show.
struct Box {
    std::string name;  // objectName, e.g. "RTB1", "RTB2(0)", "RTB(6)"
    Rect geometry;
    int simple = 0;      // rule file shown by the load step; 0: none (an overlay box starts empty)
    int extended = 0;    // rule file of its extended list, for a box switched by a list toggle; 0: none
    bool locked = true;  // marked locked in the page's description; the page shows every box read-only
    bool hiddenAtFirst = false;
    std::string toolTip;
};

// A straight line or a framing rectangle drawn on the page.
struct Shape {
    std::string name;  // objectName, e.g. "Line1", "Shape1"
    Rect geometry;     // a line goes from (x, y) to (x + width, y + height)
    Rgb color;
    bool line = false;  // false: a rectangle
    int thickness = 1;
};

enum class Action : std::uint8_t {
    Close,       // "&Fermer" (cmdFermer), or "Retour à la liste simple" of an extended page
    OpenPage,    // shows another page (Button::page); this one stays open
    ListToggle,  // switches Button::targets between their simple and extended lists
    Overlay,     // an overlay button of frmAccNombAdj2/3/4: does its Button::steps
    Depart,      // "&Départ" (cmdDépart): does its Button::steps, back to the page as it opened
    ListKind,  // "Listes simples" / "Listes étendues" of frmAccNombNomComp: chooses the kind, then its steps
    Letter,    // a letter button of frmAccNombNomComp: its list in its target box
};

// One step of what a button does to its page. Every control a step names is
// a control of the same page, and every file a rule file that ships (a test
// checks both).
struct Step {
    enum class Kind : std::uint8_t {
        Show,
        Hide,
        ShowWithExtendedLists,  // shown only while "mnuListesEtendues" is checked
        Load,                   // the box `control` shows rule file `file`
        Clear,                  // the box `control` shows nothing
        SetText,                // `control` takes `text`
        SetColour,              // the label `control` takes `colour`
        Place,                  // `control` moves to `place`
    };
    Kind kind = Kind::Show;
    std::string control;
    int file = 0;
    std::string text;
    Rgb colour;
    Rect place;
};

struct Button {
    std::string name;  // objectName, e.g. "cmdFermer", "cmd3", "cmdLettre(9)"
    std::string text;  // caption at load
    Rect geometry;
    Action action = Action::Close;
    bool option = false;  // shown only while "mnuListesEtendues" is checked (read by the load step)
    bool hiddenAtFirst = false;
    std::vector<std::string> targets;  // ListToggle: the boxes it switches; Letter: the box of its list
    std::vector<Step> steps;           // Overlay, Depart, ListKind: what it does, in order
    std::string page;                  // OpenPage: the page it shows
    std::string toolTip;
    double pointSize = 12;
    bool bold = true;
};

struct Page {
    std::string name;            // window objectName, e.g. "frmAccGenAdjn"
    std::string caption;         // window title
    bool extendedPage = false;   // opened only from a button of a topic page
    bool closesAilPage = false;  // its load step closes frmAccNombNom8 if open
    std::vector<Label> labels;
    std::vector<Box> boxes;
    std::vector<Button> buttons;
    std::vector<Shape> shapes;
};

// The 34 pages, in the order of the menu, each extended page after its topic page.
const std::vector<Page>& pages();
const Page* findPage(std::string_view name);

// The page an entry of the start window's "Règles" menu shows (29 entries);
// nullopt for the submenu headers and any other entry.
std::optional<std::string> pageForMenuEntry(std::string_view menuEntry);

// The rules window (frmRègles): 33 buttons, cmdR(0) to cmdR(32).
struct RulesButton {
    int index = 0;
    std::string text;
    int row = 0;       // 1 to 14 from the top
    std::string page;  // the page it shows; "" for a group heading
};
const std::vector<RulesButton>& rulesButtons();

// "Règle" + n + ".rtf" (UTF-8).
std::string ruleFileName(int number);

// A compound-noun list: "PLURIEL NOMS COMPOSES   SIMPLE   A.rtf",
// "PLURIEL NOMS COMPOSES   ETENDU   JK.rtf"...
enum class ListKind : std::uint8_t { Simple, Extended };
std::string compoundListFileName(ListKind kind, std::string_view letterGroup);

// The letter group of each of the 21 letter buttons ("JK" for "J-K", "UV" for
// "U-V", "WZ" for "W-Z"), and their captions. A button whose group is "" has
// no list and leaves the list box as it is.
struct LetterButton {
    std::string caption;  // "A", ..., "J-K", ..., "W-Z"
    std::string group;    // "A", ..., "JK", ..., "WZ"; "" when the button has no list
};
const std::vector<LetterButton>& letterButtons();

// What a page shows: the start view after its load step, then each click.
// Controls are named by objectName; a name the page does not have is
// invisible, has no text and no file.
class PageState {
public:
    // The load step, with the "mnuListesEtendues" check mark as it is now.
    // (Closing frmAccNombNom8 is the opener's part: Page::closesAilPage.)
    PageState(const Page& page, bool extendedLists);

    const Page& page() const { return *page_; }

    bool visible(std::string_view control) const;
    // A button's caption or a label's text now.
    std::string text(std::string_view control) const;
    // A label's text colour now.
    std::optional<Rgb> color(std::string_view label) const;
    // A control's place now (labels that move).
    std::optional<Rect> geometry(std::string_view control) const;
    // The file a box shows now ("" when it shows nothing).
    std::string boxFile(std::string_view box) const;
    // The list kind of frmAccNombNomComp (nullopt before one is chosen).
    std::optional<ListKind> listKind() const { return listKind_; }

    struct Outcome {
        bool close = false;    // the page closes
        std::string openPage;  // a page to show ("" when none)
    };
    // A click on a button, with the "mnuListesEtendues" check mark as it is
    // now (read only by "&Départ"). A button that is hidden or unknown does nothing.
    Outcome click(std::string_view button, bool extendedLists);

private:
    void show(std::string_view control, bool shown);
    void setText(std::string_view control, std::string text);
    void load(std::string_view box, std::string file);
    void run(const std::vector<Step>& steps, bool extendedLists);

    const Page* page_;
    std::map<std::string, bool, std::less<>> visible_;
    std::map<std::string, std::string, std::less<>> text_;
    std::map<std::string, Rgb, std::less<>> color_;
    std::map<std::string, Rect, std::less<>> geometry_;
    std::map<std::string, std::string, std::less<>> file_;
    std::optional<ListKind> listKind_;
};

}  // namespace motavia::lessons
