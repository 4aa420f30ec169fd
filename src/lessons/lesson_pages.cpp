/*
 * Describes the lesson pages as plain data and works out what a click does to one of them, without
 * drawing anything. Builder functions assemble each page from labels, boxes, buttons and shapes,
 * and the whole table is made once, on first use. Buttons that rearrange their page carry steps
 * that refer to controls by name. PageState takes one page, copies what can change into maps keyed
 * by those names, and applies the steps there, so the shared table stays as built. Names must
 * therefore match exactly between a control and the steps or targets that use it.
 */
#include "lessons/lesson_pages.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace motavia::lessons {

namespace {

// --- Look -------------------------------------------------------------------

constexpr Rgb kBlack{0x00, 0x00, 0x00};
constexpr Rgb kTitleRed{0xC0, 0x00, 0x00};
constexpr Rgb kNavy{0x00, 0x00, 0x80};
constexpr Rgb kNounBlue{0x00, 0x00, 0xC0};
constexpr Rgb kBlue{0x00, 0x00, 0xFF};
constexpr Rgb kRed{0xFF, 0x00, 0x00};
constexpr Rgb kDarkRed{0x80, 0x00, 0x00};
constexpr Rgb kGreen{0x00, 0x80, 0x00};
constexpr Rgb kBrightGreen{0x00, 0xFF, 0x00};
constexpr Rgb kYellow{0xFF, 0xFF, 0x00};
constexpr Rgb kCyan{0x00, 0xFF, 0xFF};
constexpr Rgb kMagenta{0xFF, 0x00, 0xFF};
constexpr Rgb kMidnight{0x00, 0x00, 0x40};

// Sizes in points. kFermerSize also serves the "Attention" label, the trade headings and the
// middle column of the extended noun pages, so changing it alters more than the "Fermer" button.
constexpr double kTitleSize = 26;
constexpr double kSubtitleSize = 21.75;
constexpr double kLargeSize = 27.75;
constexpr double kFermerSize = 15.75;

// --- Places shared by the pages ------------------------------------------------

constexpr int kLeft = 16;
// The margin is taken off both sides, so kRight falls kLeft short of the page's width. Most
// right-hand controls are placed as kRight minus their width and follow a change of kPageWidth;
// kFermerRect and kDepartRect are fixed numbers and would not.
constexpr int kInnerWidth = kPageWidth - 2 * kLeft;
constexpr int kRight = kLeft + kInnerWidth;
constexpr Rect kTitleRect{kLeft, 6, kInnerWidth, 44};
constexpr Rect kSubtitleRect{kLeft, 52, kInnerWidth, 38};
// Boxes sized as kBottom minus their own y end at 515, ten units above the buttons at 525.
constexpr int kTop = 96;      // first line under the subtitle
constexpr int kBottom = 515;  // last line above the bottom row of buttons
constexpr Rect kFermerRect{656, 525, 120, 40};
constexpr Rect kBottomLeftRect{kLeft, 525, 200, 40};
// "&Départ" of the adjective pages, above "&Fermer".
constexpr Rect kDepartRect{596, 474, 180, 40};
// The width and the wording of a tag are chosen by the same flag in tagsBeside and exampleColumn,
// so "Singulier" is never put into the short width there.
constexpr int kLongTagWidth = 76;   // "Singulier", "Pluriel"
constexpr int kShortTagWidth = 48;  // "Sing", "Plur"
constexpr int kTagHeight = 22;

// Where the compound-noun page moves its subtitle once a list kind is chosen:
// the left edge, above the letter buttons.
constexpr Rect kCompoundSubtitleLeft{kLeft, 52, 240, 64};
// These texts serve both when the compound-noun page is built and in its steps. kExtendedKind is
// also what click() compares a caption with to learn which kind of list was chosen.
constexpr std::string_view kCompoundSubtitle = "Pluriel des noms composés";
constexpr std::string_view kSimpleKind = "Listes simples";
constexpr std::string_view kExtendedKind = "Listes étendues";

// Gives the name of one member of a numbered family: "RTB2" and 3 give "RTB2(3)". Controls and the
// steps that act on them both get their names here. A few places write such a name out in full,
// "RTB2(4)" for example, and must keep to the same form.
std::string indexed(std::string_view name, int index) {
    return std::string(name) + "(" + std::to_string(index) + ")";
}

// The first y below the rectangle, not the last one inside it: y 100 and height 78 give 178.
int bottomOf(const Rect& r) { return r.y + r.height; }

// --- Control makers -------------------------------------------------------------

Label makeLabel(std::string name, std::string text, Rect geometry, Rgb colour, double pointSize,
                bool bold = true, bool centred = true) {
    // Labels are bold and centred unless the caller says otherwise. Both are bools at the end of
    // the call, so their order matters: "true, false" is bold and not centred.
    Label label;
    label.name = std::move(name);
    label.text = std::move(text);
    label.geometry = geometry;
    label.color = colour;
    label.pointSize = pointSize;
    label.bold = bold;
    label.centred = centred;
    return label;
}

Label subtitle(std::string text, Rect geometry = kSubtitleRect, std::string name = "Label4") {
    // Named Label4 by default, the name under which the compound-noun steps move and rewrite the
    // subtitle. The page of s, x and z has a second subtitle and names it Label6, because two
    // controls with one name would share one state.
    return makeLabel(std::move(name), std::move(text), geometry, kNavy, kSubtitleSize);
}

// A row tag ("Singulier", "Sing", "Masculin"...): bold italic on a coloured ground.
Label tag(std::string name, std::string text, Rect geometry, Rgb ground = kBrightGreen) {
    // The text is black whatever the ground. The determiner pages pass yellow; the other pages
    // keep the bright green.
    Label label = makeLabel(std::move(name), std::move(text), geometry, kBlack, 12);
    label.italic = true;
    label.background = ground;
    return label;
}

Box makeBox(std::string name, Rect geometry, int simple, bool locked, int extended = 0) {
    // `simple` and `extended` are rule file numbers, and 0 stands for no file.
    Box box;
    box.name = std::move(name);
    box.geometry = geometry;
    box.simple = simple;
    box.extended = extended;
    box.locked = locked;
    return box;
}

// An overlay box: hidden and empty until one of the page's buttons fills it.
Box overlayBox(std::string name, Rect geometry) {
    // With file 0 the box names no file until a Load step gives it one.
    Box box = makeBox(std::move(name), geometry, 0, true);
    box.hiddenAtFirst = true;
    return box;
}

Button makeButton(std::string name, std::string text, Rect geometry, Action action, bool option = false) {
    // An `option` button is kept out of sight while the extended lists are off. The steps, targets
    // or page that an action needs are filled in afterwards by the caller.
    Button button;
    button.name = std::move(name);
    button.text = std::move(text);
    button.geometry = geometry;
    button.action = action;
    button.option = option;
    return button;
}

Button fermer() {
    // The extended trade pages do without this button: they have "Retour à la liste simple" in its
    // stead, with the same action.
    Button button = makeButton("cmdFermer", "&Fermer", kFermerRect, Action::Close);
    button.pointSize = kFermerSize;
    return button;
}

// The button of a topic page that shows its extended page.
Button opener(std::string name, std::string text, std::string page) {
    // As an option button it is offered only with the extended lists on. `page` has to equal the
    // name of a page in the table, since click() hands it back as it stands.
    Button button = makeButton(std::move(name), std::move(text), kBottomLeftRect, Action::OpenPage, true);
    button.page = std::move(page);
    return button;
}

Button departButton(Rect geometry) {
    // Hidden until a list has been opened, since before that there is nothing to go back from. The
    // buttons that open a list show it in their steps.
    Button button = makeButton("cmdDépart", "&Départ", geometry, Action::Depart);
    button.hiddenAtFirst = true;
    return button;
}

// --- Steps of the buttons that change their page ---------------------------------

Step step(Step::Kind kind, std::string control) {
    // Only what every kind has in common is set here. The makers below add the file, text, colour
    // or place that run() reads for their kind; the other fields keep their defaults.
    Step s;
    s.kind = kind;
    s.control = std::move(control);
    return s;
}
// show and hide take a single string and nothing more, so that forRange can be given either of
// them as a plain function.
Step show(std::string control) { return step(Step::Kind::Show, std::move(control)); }
Step hide(std::string control) { return step(Step::Kind::Hide, std::move(control)); }
// The option counts at the moment of the click, not when the page was built, so one list of steps
// serves both settings. "Départ" uses it to bring back option buttons without revealing them to
// someone who has the extended lists off.
Step showWithExtendedLists(std::string control) {
    return step(Step::Kind::ShowWithExtendedLists, std::move(control));
}
// `file` is a rule file number, which run() turns into a name: 62 gives "Règle62.rtf".
Step load(std::string box, int file) {
    Step s = step(Step::Kind::Load, std::move(box));
    s.file = file;
    return s;
}
// Empties the file name and leaves the box as visible as it was; hiding it takes a step of its
// own.
Step clear(std::string box) { return step(Step::Kind::Clear, std::move(box)); }
Step setText(std::string control, std::string text) {
    Step s = step(Step::Kind::SetText, std::move(control));
    s.text = std::move(text);
    return s;
}
Step setColour(std::string label, Rgb colour) {
    Step s = step(Step::Kind::SetColour, std::move(label));
    s.colour = colour;
    return s;
}
// Replaces the whole rectangle, size included. Moving a control back therefore needs its first
// rectangle, as "Départ" does with kSubtitleRect.
Step place(std::string control, Rect where) {
    Step s = step(Step::Kind::Place, std::move(control));
    s.place = where;
    return s;
}

// The same step for `name`(first) to `name`(last).
void forRange(std::vector<Step>& steps, Step (*make)(std::string), std::string_view name, int first,
              int last) {
    // Both ends are included: 0 and 5 add six steps, for name(0) to name(5). They go after the
    // steps already in the list.
    for (int i = first; i <= last; ++i) steps.push_back(make(indexed(name, i)));
}

// The result of the search is used unchecked, so the name must be that of a button already added
// to the page. The reference holds only until page.buttons grows, so a page must add all its
// buttons, "Fermer" included, before it fills in any steps.
Button& buttonNamed(Page& page, std::string_view name) {
    return *std::find_if(page.buttons.begin(), page.buttons.end(),
                         [name](const Button& b) { return b.name == name; });
}

Shape frame(std::string name, Rect geometry, Rgb colour) {
    // An outline two units thick. The page of al and ou also uses it for a line across the page,
    // with a height of 0 and `line` set.
    Shape shape;
    shape.name = std::move(name);
    shape.geometry = geometry;
    shape.color = colour;
    shape.thickness = 2;
    return shape;
}

Page basePage(std::string name, std::string caption, std::string title) {
    // Every page begins here, so the title is the first label of each one, at the same place and
    // under the same name.
    Page page;
    page.name = std::move(name);
    page.caption = std::move(caption);
    page.labels.push_back(makeLabel("lblTitre", std::move(title), kTitleRect, kTitleRed, kTitleSize));
    return page;
}

// `count` rectangles stacked from `top` to `bottom` in one column.
std::vector<Rect> column(int x, int width, int top, int bottom, int count, int gap = 6) {
    std::vector<Rect> rects;
    // The gaps are taken off first and the rest is shared out, rounded down, so a few units may
    // stay free at the bottom. From 100 to 515 with five rectangles and gaps of 6, each is (415 -
    // 24) / 5 = 78 high and the last runs from 436 to 514. `count` must be at least 1, as it is
    // the divisor.
    const int height = (bottom - top - gap * (count - 1)) / count;
    for (int i = 0; i < count; ++i) rects.push_back({x, top + i * (height + gap), width, height});
    return rects;
}

// One tag at the left of `row`, vertically centred on it.
void tagBeside(Page& page, const Rect& row, int x, int width, std::string text, int& tagIndex) {
    // Only the y and height of `row` count, so callers may pass 0 for the rest. A row at 256 that
    // is 126 high puts the tag, 22 high, at 256 + 52 = 308. The counter belongs to the caller and
    // goes up with each tag, which gives every tag of the page a name of its own.
    const Rect r{x, row.y + (row.height - kTagHeight) / 2, width, kTagHeight};
    page.labels.push_back(tag(indexed("lblSingPlur", tagIndex++), std::move(text), r));
}

// The singular tag beside the upper half of `box`, the plural tag beside its lower half.
void tagsBeside(Page& page, const Rect& box, int x, bool longTags, int& tagIndex) {
    const int width = longTags ? kLongTagWidth : kShortTagWidth;
    // The lower half takes the spare unit when the height is odd. For the word rows, 44 high, each
    // half is 22, exactly the height of a tag, so the tags line up with the two lines of words.
    const Rect upper{box.x, box.y, box.width, box.height / 2};
    const Rect lower{box.x, box.y + box.height / 2, box.width, box.height - box.height / 2};
    tagBeside(page, upper, x, width, longTags ? "Singulier" : "Sing", tagIndex);
    tagBeside(page, lower, x, width, longTags ? "Pluriel" : "Plur", tagIndex);
}

// An example word (a singular) above its box, whose first line is its plural:
// the singular tag at the height of the word, the plural tag at the height of
// that first line. The lines below it in the box are pairs or remarks, which
// carry no tag.
void exampleColumn(Page& page, Rect area, std::string labelName, std::string text, bool longTags,
                   std::string boxName, int file, bool locked, int& tagIndex) {
    // The tags stand in a strip at the left of the column, 4 units from the box, and the example
    // word takes the top 28 units. An area 208 wide with long tags leaves 208 - 76 - 4 = 128 for
    // the word and the box.
    const int tagWidth = longTags ? kLongTagWidth : kShortTagWidth;
    const Rect box{area.x + tagWidth + 4, area.y + 28, area.width - tagWidth - 4, area.height - 28};
    page.labels.push_back(
        makeLabel(std::move(labelName), std::move(text), {box.x, area.y, box.width, 24}, kNounBlue, 14.25));
    // The singular tag takes the next number and the plural the one after. Columns that share a
    // counter starting at 0 thus have tags 0 and 1, then 2 and 3, and so on.
    page.labels.push_back(tag(indexed("lblSingPlur", tagIndex++), longTags ? "Singulier" : "Sing",
                              {area.x, area.y + 1, tagWidth, kTagHeight}));
    // The box's first line starts below its frame and the document's margin.
    page.labels.push_back(tag(indexed("lblSingPlur", tagIndex++), longTags ? "Pluriel" : "Plur",
                              {area.x, box.y + 2, tagWidth, kTagHeight}));
    page.boxes.push_back(makeBox(std::move(boxName), box, file, locked));
}

// --- Determiner pages -------------------------------------------------------------

// A pair of determiner phrases, upper row then lower row, each "determiner|noun".
using DeterminerPair = std::pair<std::string_view, std::string_view>;
using DeterminerRow = std::vector<DeterminerPair>;

// The texts are views, copied into strings while the page is built. They must last until
// determinerPage returns, which the literals used here do.
struct DeterminerGroup {
    std::string_view title;
    bool framed = false;
    std::vector<DeterminerRow> rows;
};

// What sets the two determiner pages apart besides their phrases. The two tag names may be equal,
// and both tags are then numbered in one series. pairsPerRow fixes the width of a pair, so a row
// with more pairs than that would run past the right margin.
struct DeterminerLook {
    std::pair<std::string_view, std::string_view> firstTags;  // the first row of the page
    std::pair<std::string_view, std::string_view> tags;       // every other row
    std::pair<std::string_view, std::string_view> tagNames;
    std::pair<Rgb, Rgb> determinerColours;  // upper row, lower row
    int pairsPerRow = 5;
};

Page determinerPage(std::string name, std::string caption, std::string title, const DeterminerLook& look,
                    const std::vector<DeterminerGroup>& groups) {
    Page page = basePage(std::move(name), std::move(caption), std::move(title));
    constexpr int kLine = 20;
    constexpr int kPairsLeft = kLeft + 80;
    // The width comes from pairsPerRow and not from the length of the row, so shorter rows stay in
    // line with the full ones. With five pairs to a row each pair is narrower, and the determiner
    // gets 46 units instead of 52 to leave room for the noun.
    const int pairWidth = (kRight - kPairsLeft) / look.pairsPerRow;
    const int determinerWidth = look.pairsPerRow > 4 ? 46 : 52;
    // One counter per tag name, made at 0 the first time the name comes up. When both tags have
    // the same name, the even numbers go to upper rows and the odd ones to lower rows.
    std::map<std::string, int, std::less<>> tagCount;
    int word = 0;
    int framesDrawn = 0;
    // y moves down the page as the groups are laid out. A group takes 22 for its title and 42 for
    // each row, a framed one 4 more above the title, and then 8 or 10 follow. Both pages have
    // groups of 2, 3, 1 and 1 rows, which takes y from 54 through 168, 330 and 408 to 486, exactly
    // where the note begins. One more row would run into the note.
    int y = 54;
    bool firstRow = true;

    auto addTag = [&](std::string_view tagName, std::string_view text, int top) {
        page.labels.push_back(tag(indexed(tagName, tagCount[std::string(tagName)]++), std::string(text),
                                  {kLeft, top, 76, kLine}, kYellow));
    };
    auto addPhrase = [&](std::string_view phrase, int x, int top, Rgb determinerColour) {
        // The bar is the only mark of where the determiner ends, and a blank would not do: "de
        // la|crème" gives "de la" and "crème". Every phrase therefore needs its bar, which is
        // shown in neither label.
        const std::size_t bar = phrase.find('|');
        const std::string_view noun = phrase.substr(bar + 1);
        // "fête !" and "fêtes !" stand out in plain blue.
        const Rgb nounColour = noun.starts_with("fête") ? kBlue : kNounBlue;
        page.labels.push_back(makeLabel(indexed("lblDét", word), std::string(phrase.substr(0, bar)),
                                        {x, top, determinerWidth, kLine}, determinerColour, 12, true, false));
        page.labels.push_back(makeLabel(indexed("lblNom", word), std::string(noun),
                                        {x + determinerWidth, top, pairWidth - determinerWidth - 4, kLine},
                                        nounColour, 12, true, false));
        // The determiner and its noun share a number, which goes up once per phrase. The first
        // pair of the page is 0 in the upper row and 1 in the lower.
        ++word;
    };

    for (std::size_t g = 0; g < groups.size(); ++g) {
        const DeterminerGroup& group = groups[g];
        const int frameTop = y;
        if (group.framed) y += 4;
        page.labels.push_back(makeLabel(indexed("lblGroupe", static_cast<int>(g)), std::string(group.title),
                                        {kLeft + 8, y, 300, kLine}, kNavy, 12, true, false));
        // This acts on the label added just before, so no other label may be added in between.
        page.labels.back().italic = true;
        y += kLine + 2;
        for (const DeterminerRow& row : group.rows) {
            // Only the first row of the page has its tags in full; the rows after it, in all the
            // groups, have the short ones.
            const auto& texts = firstRow ? look.firstTags : look.tags;
            addTag(look.tagNames.first, texts.first, y);
            addTag(look.tagNames.second, texts.second, y + kLine);
            for (std::size_t i = 0; i < row.size(); ++i) {
                const int x = kPairsLeft + static_cast<int>(i) * pairWidth;
                addPhrase(row[i].first, x, y, look.determinerColours.first);
                addPhrase(row[i].second, x, y + kLine, look.determinerColours.second);
            }
            y += 2 * kLine + 2;
            firstRow = false;
        }
        if (group.framed) {
            // The frame comes after the rows because its height is the distance y has covered. On
            // these pages the second group starts at 168 and its rows end at 320, so the frame is
            // 320 - 168 + 2 = 154 high. Frames have a count of their own, from 1, and unframed
            // groups leave no gap in it.
            page.shapes.push_back(frame("Shape" + std::to_string(++framesDrawn),
                                        {8, frameTop, kPageWidth - 16, y - frameTop + 2}, kNavy));
            y += 10;
        } else {
            y += 8;
        }
    }
    // The group titles keep the old names; a line under them gives today's.
    Label note = makeLabel("lblNote",
                           "Les adjectifs possessifs, démonstratifs et exclamatifs s'appellent aujourd'hui "
                           "des déterminants possessifs, démonstratifs et exclamatifs.",
                           {kLeft, 486, 624, 38}, kNavy, 11, false, false);
    note.italic = true;
    page.labels.push_back(note);
    page.buttons.push_back(fermer());
    return page;
}

Page genderDeterminerPage() {
    // The two tag names differ here, so lblMasc and lblFém are numbered separately, each from 0 to
    // 6 over the seven rows of the page.
    const DeterminerLook look{
        {"Masculin", "Féminin"}, {"Masc", "Fém"}, {"lblMasc", "lblFém"}, {kGreen, kRed}, 5};
    return determinerPage("frmAccGenDet", "Accord en genre du déterminant dans le GN",
                          "Accord en genre du déterminant", look,
                          {
                              {"articles",
                               false,
                               {{{"le|chien", "la|chienne"},
                                 {"l'|écolier", "l'|écolière"},
                                 {"les|coqs", "les|poules"},
                                 {"du|lait", "de la|crème"},
                                 {"au|café", "à la|fraise"}},
                                {{"un|cerf", "une|biche"}, {"des|garçons", "des|filles"}}}},
                              {"adjectifs possessifs",
                               true,
                               {{{"mon|frère", "ma|sœur"},
                                 {"mon|instituteur", "mon|institutrice"},
                                 {"mes|jars", "mes|oies"},
                                 {"notre|pavillon", "notre|maison"},
                                 {"nos|yeux", "nos|oreilles"}},
                                {{"ton|voisin", "ta|voisine"},
                                 {"ton| ami", "ton|amie"},
                                 {"tes|copains", "tes|copines"},
                                 {"votre|salon", "votre|chambre"},
                                 {"vos|pieds", "vos|jambes"}},
                                {{"son|oncle", "sa|tante"},
                                 {"son|habit", "son|habitude"},
                                 {"ses|chevaux", "ses|juments"},
                                 {"leur|fils", "leur|fille"},
                                 {"leurs|bras", "leurs|mains"}}}},
                              {"adjectifs démonstratifs",
                               true,
                               {{{"ce| coiffeur", "cette|coiffeuse"},
                                 {"cet|éléphant", "cette|autruche"},
                                 {"ces|loups", "ces|louves"}}}},
                              {"adjectifs exclamatifs",
                               true,
                               {{{"quel|bonheur\u202F!", "quelle|joie\u202F!"}}}},
                          });
}

Page numberDeterminerPage() {
    // Four pairs to a row instead of five leave more room for phrases such as "tes|jolies
    // tulipes". Both tags are called lblSingPlur and so share one series, 0 to 13 over the seven
    // rows.
    const DeterminerLook look{
        {"Singulier", "Pluriel"}, {"Sing", "Plur"}, {"lblSingPlur", "lblSingPlur"}, {kBlack, kDarkRed}, 4};
    return determinerPage(
        "frmAccNomDet", "Accord en nombre du déterminant dans le GN", "Accord en nombre du déterminant", look,
        {
            {"articles",
             false,
             {{{"le|manteau", "les|manteaux"},
               {"l'|animal", "les|animaux"},
               {"la|perdrix", "les|perdrix"},
               {"l'|écolière", "les|écolières"}},
              {{"un|bois", "des|bois"}, {"une|croix", "des|croix"}}}},
            {"adjectifs possessifs",
             true,
             {{{"mon|genou", "mes|genoux"},
               {"ma|chaussure", "mes|chaussures"},
               {"notre|petit chien", "nos|petits chiens"},
               {"notre|classe", "nos|classes"}},
              {{"ton|travail", "tes|travaux"},
               {"ta|jolie tulipe", "tes|jolies tulipes"},
               {"votre|bijou", "vos|bijoux"},
               {"votre|épaule", "vos|épaules"}},
              {{"son|poignet", "ses|poignets"},
               {"sa|cheville", "ses|chevilles"},
               {"leur|éventail", "leurs|éventails"},
               {"leur|automobile", "leurs|automobiles"}}}},
            {"adjectifs démonstratifs",
             true,
             {{{"ce|cheval", "ces|chevaux"}, {"cet|arbre", "ces|arbres"}, {"cette|souris", "ces|souris"}}}},
            {"adjectifs exclamatifs",
             true,
             {{{"quel|vent\u202F!", "quels|vents\u202F!"}, {"quelle|fête\u202F!", "quelles|fêtes\u202F!"}}}},
        });
}

// --- Number of the noun -------------------------------------------------------------

constexpr std::string_view kNounNumberCaption = "Accord en nombre du nom dans le GN";
constexpr std::string_view kNounNumberTitle = "Accord en nombre du nom commun";

Page nounNumberPage(std::string name, std::string caption = std::string(kNounNumberCaption)) {
    // The title is the same on all the pages of this family. The compound-noun page and the two
    // extended pages pass a caption of their own.
    return basePage(std::move(name), std::move(caption), std::string(kNounNumberTitle));
}

// Four example columns side by side (the first with the long tags) in `area`.
void exampleRow(Page& page, Rect area, int firstLabel, const std::array<std::string_view, 4>& examples,
                int firstBox, const std::array<int, 4>& files, bool locked, int& tagIndex) {
    constexpr int kGap = 8;
    const int firstWidth = 208;
    // The first column is wider because its long tags take 76 units instead of 48. The other three
    // share equally what is left after the three gaps, rounded down.
    const int otherWidth = (area.width - firstWidth - 3 * kGap) / 3;
    int x = area.x;
    for (int i = 0; i < 4; ++i) {
        const int width = i == 0 ? firstWidth : otherWidth;
        const auto k = static_cast<std::size_t>(i);
        // Labels are numbered in brackets and boxes without: with firstLabel 0 and firstBox 2 the
        // columns hold Label1(0) to Label1(3) and RTB2 to RTB5.
        exampleColumn(page, {x, area.y, width, area.height}, indexed("Label1", firstLabel + i),
                      std::string(examples[k]), i == 0, "RTB" + std::to_string(firstBox + i), files[k],
                      locked, tagIndex);
        x += width + kGap;
    }
}

Page plainNounPluralPage() {
    Page page = nounNumberPage("frmAccNombNom1");
    page.labels.push_back(subtitle("Pluriel des noms communs (règle générale)"));
    // The box of the rule ends at 206, eight units above the examples, which reach down to
    // kBottom. It takes the name RTB1, so the examples begin at RTB2.
    page.boxes.push_back(makeBox("RTB1", {kLeft, kTop, kInnerWidth, 110}, 1, true));
    int tags = 0;
    exampleRow(page, {kLeft, 214, kInnerWidth, kBottom - 214}, 0,
               {"un cartable", "le crayon", "une trousse", "la gomme"}, 2, {3, 4, 5, 6}, true, tags);
    page.buttons.push_back(fermer());
    return page;
}

Page sxzNounPluralPage() {
    Page page = nounNumberPage("frmAccNombNom2");
    page.labels.push_back(subtitle("Pluriel des noms communs (règle générale)"));
    // The upper part recalls the general rule with files 1 and 3, which the page before also
    // shows. The part from 244 down is about s, x and z.
    page.boxes.push_back(makeBox("RTB1", {kLeft, kTop, 440, 140}, 1, true));
    // One counter for the whole page: the example column takes tags 0 and 1, and the two rows of
    // words go on from 2 to 5.
    int tags = 0;
    exampleColumn(page, {464, kTop, kRight - 464, 140}, "Label1(21)", "un cartable", true, "RTB3", 3, true,
                  tags);
    page.labels.push_back(subtitle("Pluriel des noms en s, x et z", {kLeft, 244, kInnerWidth, 34}, "Label6"));
    page.boxes.push_back(makeBox("RTB2", {kLeft, 284, kInnerWidth, 90}, 2, true));
    // Two rows of fixed pairs, the singular above the plural.
    const std::array<std::array<std::pair<std::string_view, std::string_view>, 7>, 2> rows{{
        {{{"un pas", "des pas"},
          {"le tas", "les tas"},
          {"le bras", "les bras"},
          {"un iris", "des iris"},
          {"le radis", "les radis"},
          {"un tapis", "des tapis"},
          {"le talus", "les talus"}}},
        {{{"une noix", "des noix"},
          {"le prix", "les prix"},
          {"la voix", "les voix"},
          {"un creux", "des creux"},
          {"l'index", "les index"},
          {"un gaz", "des gaz"},
          {"le riz", "les riz"}}},
    }};
    constexpr int kWordsLeft = kLeft + kShortTagWidth + 8;
    // Seven equal columns to the right of the short tags. Each word is 4 units narrower than its
    // column, so neighbours do not touch.
    constexpr int kWordWidth = (kRight - kWordsLeft) / 7;
    int word = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The rows begin at 382 and 434. The rectangle passed to tagsBeside only says how high a
        // row is and where it starts; its width of 0 plays no part.
        const int y = 382 + static_cast<int>(r) * 52;
        tagsBeside(page, {kWordsLeft, y, 0, 44}, kLeft, false, tags);
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            const int x = kWordsLeft + static_cast<int>(i) * kWordWidth;
            page.labels.push_back(makeLabel(indexed("lblMotSing", word), std::string(rows[r][i].first),
                                            {x, y, kWordWidth - 4, 20}, kNounBlue, 12, false));
            page.labels.push_back(makeLabel(indexed("lblMotPlur", word), std::string(rows[r][i].second),
                                            {x, y + 22, kWordWidth - 4, 20}, kNounBlue, 12, false));
            ++word;
        }
    }
    page.buttons.push_back(fermer());
    return page;
}

Page auEauNounPluralPage() {
    Page page = nounNumberPage("frmAccNombNom3");
    page.labels.push_back(subtitle("Pluriel des noms communs terminés par au ou eau"));
    page.boxes.push_back(makeBox("RTB1", {kLeft, kTop, kInnerWidth, 86}, 7, false));
    int tags = 0;
    // The four regular examples take Label1(0) to Label1(3) and RTB2 to RTB5. The three words
    // below continue with Label1(4) and RTB6, so no name comes up twice.
    exampleRow(page, {kLeft, 190, kInnerWidth, 156}, 0, {"un manteau", "le gâteau", "ton tuyau", "ce noyau"},
               2, {8, 9, 10, 11}, false, tags);
    Label attention = makeLabel("Label2", "Attention\u202F!", {kLeft, 420, 140, 32}, kRed, kFermerSize);
    attention.italic = true;
    page.labels.push_back(attention);
    const std::array<std::string_view, 3> examples{"un landau", "un sarrau", "un unau"};
    constexpr int kWidth = 196;
    for (int i = 0; i < 3; ++i) {
        // The columns start at 164, 370 and 576, clear of the "Attention" label, which ends at
        // 156. They load files 15 to 17.
        exampleColumn(page, {164 + i * (kWidth + 10), 356, kWidth, kBottom - 356}, indexed("Label1", 4 + i),
                      std::string(examples[static_cast<std::size_t>(i)]), false,
                      "RTB" + std::to_string(6 + i), 15 + i, false, tags);
    }
    page.buttons.push_back(fermer());
    return page;
}

// The pages of the nouns ending in ou, eu, al, ail: a box each side, the
// ending in the middle above the third box.
Page nounEndingPage(std::string name, std::string ending, std::array<int, 3> files,
                    std::string extendedPage) {
    Page page = nounNumberPage(std::move(name));
    page.labels.push_back(subtitle("Pluriel des noms communs"));
    constexpr int kSide = 250;
    constexpr int kMiddle = kLeft + kSide + 8;
    // The middle column is what two sides of 250 leave, less 8 units next to each of them. Its two
    // headings go from 96 to 174, and its box starts at 182.
    constexpr int kMiddleWidth = kInnerWidth - 2 * (kSide + 8);
    page.labels.push_back(
        makeLabel("Label1", "terminés au singulier", {kMiddle, kTop, kMiddleWidth, 32}, kNavy, 18));
    page.labels.push_back(
        makeLabel("Label2", "par " + ending, {kMiddle, kTop + 34, kMiddleWidth, 44}, kTitleRed, kLargeSize));
    // The files are given in the order left, middle, right, whatever their numbers: the page of
    // ail passes 27, 26 and 28, so 26 is the one under the ending.
    page.boxes.push_back(makeBox("RTB1", {kLeft, kTop, kSide, kBottom - kTop}, files[0], false));
    page.boxes.push_back(makeBox("RTB2", {kMiddle, 182, kMiddleWidth, kBottom - 182}, files[1], false));
    page.boxes.push_back(makeBox("RTB3", {kRight - kSide, kTop, kSide, kBottom - kTop}, files[2], false));
    // The pages of ou and eu pass an empty name. They have no extended page, and so no button for
    // one.
    if (!extendedPage.empty())
        page.buttons.push_back(opener("cmdRC", "Listes étendues", std::move(extendedPage)));
    page.buttons.push_back(fermer());
    return page;
}

// The extended pages of the nouns in al and ail: the two plurals side by
// side, the topic written down the middle.
Page nounEndingExtendedPage(std::string name, std::string ending, std::string captionEnd,
                            std::array<int, 2> files, bool garlic) {
    // The ending goes into several texts: "al" gives the heading "Pluriel en als" and the line
    // "par al". The other heading is fixed, since the second plural is in aux on both pages.
    Page page = nounNumberPage(std::move(name), std::string(kNounNumberCaption) + "         " + captionEnd);
    page.extendedPage = true;
    constexpr int kSide = 290;
    Label left =
        makeLabel("Label7", "Pluriel en " + ending + "s", {kLeft, 56, kSide, 30}, kBlack, kFermerSize);
    left.background = kBrightGreen;
    Label right = makeLabel("Label8", "Pluriel en aux", {kRight - kSide, 56, kSide, 30}, kBlack, kFermerSize);
    right.background = kCyan;
    page.labels.push_back(left);
    page.labels.push_back(right);
    page.boxes.push_back(makeBox("RTB1", {kLeft, 90, kSide, kBottom - 90}, files[0], false));
    page.boxes.push_back(makeBox("RTB2", {kRight - kSide, 90, kSide, kBottom - 90}, files[1], false));
    // Six entries on both pages, then four more on the page of ail. The placing below counts on
    // these numbers: from entry 6 there is an extra space above, and from entry 8 a smaller font.
    // An entry added to the first six means changing both limits.
    std::vector<std::pair<std::string, Rgb>> middle{{"Pluriel", kNavy},      {"des", kNavy},
                                                    {"noms communs", kNavy}, {"terminés", kNavy},
                                                    {"au singulier", kNavy}, {"par " + ending, kTitleRed}};
    // Garlic has two plurals: "ails" is the one in use, "aulx" the old one.
    if (garlic) {
        middle.insert(middle.end(), {{"Attention\u202F!", kMagenta},
                                     {"l'ail", kRed},
                                     {"des ails (usuel)", kBlue},
                                     {"des aulx (vieilli)", kBlue}});
    }
    constexpr int kMiddle = kLeft + kSide + 8;
    for (std::size_t i = 0; i < middle.size(); ++i) {
        // Entries are 36 units apart. Entry 5 is at 280; entry 6 would follow at 316 but goes to
        // 340, which sets "Attention" off from the topic. The last one, entry 9, is at 448 and
        // ends at 478.
        const int y = 100 + static_cast<int>(i) * 36 + (i >= 6 ? 24 : 0);
        // The two plurals of garlic, longer, in a smaller size to stay on one line.
        page.labels.push_back(makeLabel(indexed("Label1", static_cast<int>(i)), middle[i].first,
                                        {kMiddle, y, kInnerWidth - 2 * (kSide + 8), 30}, middle[i].second,
                                        i >= 8 ? 12 : kFermerSize));
    }
    page.buttons.push_back(fermer());
    return page;
}

Page compoundNounPage() {
    Page page = nounNumberPage("frmAccNombNomComp", "Accord en nombre des noms composés");
    page.labels.push_back(subtitle(std::string(kCompoundSubtitle)));
    // This heading, RTB5 and the letter buttons start hidden and share the area of the four rule
    // boxes. The steps swap one set for the other, so both must not be shown together.
    Label kind = makeLabel("Label1", std::string(kSimpleKind), {272, 56, kRight - 272, 36}, kRed, 18);
    kind.background = kMidnight;
    kind.hiddenAtFirst = true;
    page.labels.push_back(kind);
    constexpr int kHalf = (kInnerWidth - 8) / 2;
    constexpr int kMid = 310;
    // Two boxes above and two below, parted at 310: the upper ones go from 96 to 302, the lower
    // ones from 310 to 515.
    page.boxes.push_back(makeBox("RTB1", {kLeft, kTop, kHalf, kMid - 8 - kTop}, 81, true));
    page.boxes.push_back(makeBox("RTB2", {kRight - kHalf, kTop, kHalf, kMid - 8 - kTop}, 82, true));
    page.boxes.push_back(makeBox("RTB3", {kLeft, kMid, kHalf, kBottom - kMid}, 83, true));
    page.boxes.push_back(makeBox("RTB4", {kRight - kHalf, kMid, kHalf, kBottom - kMid}, 84, true));
    Box list = makeBox("RTB5", {272, 100, kRight - 272, kBottom - 100}, 0, true);
    list.hiddenAtFirst = true;
    page.boxes.push_back(list);

    page.buttons.push_back(makeButton("cmd1", std::string(kSimpleKind), kBottomLeftRect, Action::ListKind));
    Rect beside = kBottomLeftRect;
    beside.x += beside.width + 8;
    page.buttons.push_back(makeButton("cmd2", std::string(kExtendedKind), beside, Action::ListKind, true));
    // It stands exactly where cmd1 does. Only one of the two may be in view, and the steps see to
    // it: choosing a kind hides cmd1 and shows this one, and this one does the reverse.
    page.buttons.push_back(departButton(kBottomLeftRect));
    // Three to a row, the 21 buttons fill seven rows, from 124 to 480. Their last column ends at
    // 256, short of the list box at 272. The captions are taken over unchanged, because click()
    // uses them to find the letters' part of the file name.
    const std::vector<LetterButton>& letters = letterButtons();
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const int row = static_cast<int>(i) / 3;
        const int col = static_cast<int>(i) % 3;
        Button letter = makeButton(indexed("cmdLettre", static_cast<int>(i)), letters[i].caption,
                                   {kLeft + col * 84, 124 + row * 52, 72, 44}, Action::Letter);
        letter.hiddenAtFirst = true;
        letter.pointSize = 14.25;
        page.buttons.push_back(letter);
    }
    page.buttons.push_back(fermer());

    // "Listes simples" / "Listes étendues": the four rule boxes give way to
    // the list box and the letters, under the kind chosen.
    for (const auto& [name, kindText, colour] :
         {std::tuple{"cmd1", kSimpleKind, kRed}, std::tuple{"cmd2", kExtendedKind, kBrightGreen}}) {
        // The two kinds differ here only in the text and colour of the heading. The steps do not
        // say which lists the letters will open: click() notes that before it runs them.
        std::vector<Step>& steps = buttonNamed(page, name).steps;
        steps = {hide("cmd1"),
                 hide("cmd2"),
                 show("cmdDépart"),
                 show("RTB5"),
                 setText("Label1", std::string(kindText)),
                 setColour("Label1", colour),
                 show("Label1"),
                 place("Label4", kCompoundSubtitleLeft)};
        for (const char* box : {"RTB1", "RTB2", "RTB3", "RTB4"}) steps.push_back(hide(box));
        for (std::size_t i = 0; i < letters.size(); ++i)
            steps.push_back(show(indexed("cmdLettre", static_cast<int>(i))));
    }
    std::vector<Step>& depart = buttonNamed(page, "cmdDépart").steps;
    // Undoes the steps of either kind. cmd2 comes back only when the extended lists are on, and
    // RTB5 is emptied, so that the next visit does not open on the file of the last letter.
    depart = {show("cmd1"),
              showWithExtendedLists("cmd2"),
              hide("RTB5"),
              clear("RTB5"),
              setText("Label4", std::string(kCompoundSubtitle)),
              place("Label4", kSubtitleRect),
              hide("Label1"),
              hide("cmdDépart")};
    for (const char* box : {"RTB1", "RTB2", "RTB3", "RTB4"}) depart.push_back(show(box));
    for (std::size_t i = 0; i < letters.size(); ++i)
        depart.push_back(hide(indexed("cmdLettre", static_cast<int>(i))));
    // Letters work through targets and not through steps: click() puts the file of the chosen kind
    // and letter into each box named here.
    for (Button& b : page.buttons)
        if (b.action == Action::Letter) b.targets = {"RTB5"};
    return page;
}

// --- Number of the adjective -------------------------------------------------------

Page adjectiveNumberPage(std::string name, std::string subtitleText) {
    // Caption and title are common to the four pages of this family; only the subtitle tells them
    // apart.
    Page page = basePage(std::move(name), "Accord en nombre de l'adjectif qualificatif dans le GN",
                         "Accord en nombre de l'adjectif qualificatif");
    page.labels.push_back(subtitle(std::move(subtitleText)));
    return page;
}

// The extended-list buttons of the adjective pages, stacked at the bottom
// left; their captions are long.
void overlayButtons(Page& page, const std::vector<std::string>& captions) {
    constexpr int kHeight = 30;
    // The stack is measured up from 568. Three captions start at 568 - 3 * 34 + 4 = 470 and two at
    // 504, and the last button ends at 568 either way. The names cmd1, cmd2 and so on follow the
    // order of the captions, which the pages' steps rely on.
    int y = 568 - static_cast<int>(captions.size()) * (kHeight + 4) + 4;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        Button button = makeButton("cmd" + std::to_string(i + 1), captions[i], {kLeft, y, 560, kHeight},
                                   Action::Overlay, true);
        button.pointSize = 11.25;
        page.buttons.push_back(button);
        y += kHeight + 4;
    }
    // One button serves all the lists of the page. It starts at 596, to the right of the list
    // buttons, which end at 576.
    page.buttons.push_back(departButton(kDepartRect));
}

// A grid of singular and plural boxes: the first row singular, the second
// plural; box k of column c is RTB2(2c) above RTB2(2c + 1).
void numberGrid(Page& page, const std::vector<int>& lefts, const std::vector<int>& widths, int top,
                int height, const std::vector<int>& files) {
    for (std::size_t k = 0; k < files.size(); ++k) {
        // The files go in pairs, singular then plural, one pair to a column. With files 51 to 56,
        // number 53 is RTB2(2), at the top of the second column, and 54 is RTB2(3) below it.
        // `lefts` and `widths` need an entry for every pair.
        const auto c = k / 2;
        const int y = k % 2 == 0 ? top : top + height + 6;
        page.boxes.push_back(
            makeBox(indexed("RTB2", static_cast<int>(k)), {lefts[c], y, widths[c], height}, files[k], true));
    }
}

Page plainAdjectivePluralPage() {
    Page page = adjectiveNumberPage("frmAccNombAdj1", "Pluriel des adjectifs qualificatifs (règle générale)");
    page.boxes.push_back(makeBox("RTB1", {kLeft, kTop, kInnerWidth, 150}, 50, true));
    constexpr int kTopRow = 256;
    constexpr int kHeight = 126;
    // The first column ends at 320 and the second starts at 380; the short tags at 328 stand in
    // the space between them. The third column has no tags of its own.
    numberGrid(page, {96, 380, 582}, {224, 194, 194}, kTopRow, kHeight, {51, 52, 53, 54, 55, 56});
    int tags = 0;
    const Rect upper{0, kTopRow, 0, kHeight};
    const Rect lower{0, kTopRow + kHeight + 6, 0, kHeight};
    tagBeside(page, upper, kLeft, kLongTagWidth, "Singulier", tags);
    tagBeside(page, lower, kLeft, kLongTagWidth, "Pluriel", tags);
    tagBeside(page, upper, 328, kShortTagWidth, "Sing", tags);
    tagBeside(page, lower, 328, kShortTagWidth, "Plur", tags);
    page.buttons.push_back(fermer());
    return page;
}

std::string extendedAdjectives(std::string_view what) {
    return "Liste étendue d'adjectifs qualificatifs " + std::string(what);
}

Page sxEauAdjectivePluralPage() {
    Page page = adjectiveNumberPage("frmAccNombAdj2",
                                    "Pluriel des adjectifs qualificatifs terminés par s, x eau, eu");
    page.boxes.push_back(makeBox("RTB1", {kLeft, kTop, kInnerWidth, 92}, 57, true));
    constexpr int kTopRow = 196;
    constexpr int kHeight = 130;
    // Numbers 62 to 65 are passed over because the steps load them: the three extended lists and
    // the rule that goes with the third.
    numberGrid(page, {96, 324, 552}, {224, 224, 224}, kTopRow, kHeight, {58, 59, 60, 61, 66, 67});
    int tags = 0;
    tagBeside(page, {0, kTopRow, 0, kHeight}, kLeft, kLongTagWidth, "Singulier", tags);
    tagBeside(page, {0, kTopRow + kHeight + 6, 0, kHeight}, kLeft, kLongTagWidth, "Pluriel", tags);
    // From 196 to 462 across the page, this box has exactly the place of the two rows and the tags
    // at their left.
    page.boxes.push_back(overlayBox("RTB3", {kLeft, kTopRow, kInnerWidth, 2 * kHeight + 6}));
    overlayButtons(page, {extendedAdjectives("terminés au singulier par s"),
                          extendedAdjectives("terminés au singulier par x"),
                          extendedAdjectives("terminés au singulier par eau ou eu")});
    page.buttons.push_back(fermer());
    // Each list covers the grid and its tags; the third one also has a rule of its own.
    for (int i = 1; i <= 3; ++i) {
        std::vector<Step>& steps = buttonNamed(page, "cmd" + std::to_string(i)).steps;
        // The values 1, 2 and 3 load files 62, 63 and 64. All three list buttons are hidden
        // whichever was clicked, so another list can be opened only after "Départ".
        steps = {show("RTB3"), show("cmdDépart"), load("RTB3", 61 + i),
                 hide("cmd1"), hide("cmd2"),      hide("cmd3")};
        if (i == 3) steps.push_back(load("RTB1", 65));
        forRange(steps, hide, "RTB2", 0, 5);
        forRange(steps, hide, "lblSingPlur", 0, 1);
    }
    std::vector<Step>& depart = buttonNamed(page, "cmdDépart").steps;
    // RTB1 gets rule 57 back in every case. Only the third list replaces it, but these steps
    // cannot tell which list was open, and loading the same file again changes nothing.
    depart = {load("RTB1", 57), hide("RTB3"), hide("cmdDépart")};
    for (const char* b : {"cmd1", "cmd2", "cmd3"}) depart.push_back(showWithExtendedLists(b));
    forRange(depart, show, "RTB2", 0, 5);
    forRange(depart, show, "lblSingPlur", 0, 1);
    return page;
}

Page alOuAdjectivePluralPage() {
    Page page = adjectiveNumberPage("frmAccNombAdj3",
                                    "Pluriel des adjectifs qualificatifs terminés par al ou par ou");
    constexpr int kBoxesLeft = kLeft + 80;
    constexpr int kWidth = kRight - kBoxesLeft;
    constexpr int kTopRow = 184;
    constexpr int kHeight = 80;
    // The line lies 8 units below the grid: 184 + 2 * 80 + 6 + 8 = 358. The last box and the
    // height of RTB3 are worked out from it, so they follow if the grid's height changes.
    constexpr int kLineY = kTopRow + 2 * kHeight + 6 + 8;
    page.boxes.push_back(makeBox("RTB1", {kBoxesLeft, kTop, kWidth, kTopRow - 8 - kTop}, 68, true));
    numberGrid(page, {kBoxesLeft, kBoxesLeft + kWidth / 2 + 2}, {kWidth / 2 - 2, kWidth / 2 - 2}, kTopRow,
               kHeight, {69, 70, 71, 72});
    // The fifth RTB2 box is not part of the grid and is added under its full name. Its number
    // still follows on, so the steps can reach all five with one range, 0 to 4.
    page.boxes.push_back(makeBox("RTB2(4)", {kBoxesLeft, kLineY + 8, kWidth, 100}, 73, true));
    int tags = 0;
    tagBeside(page, {0, kTopRow, 0, kHeight}, kLeft, kLongTagWidth, "Singulier", tags);
    tagBeside(page, {0, kTopRow + kHeight + 6, 0, kHeight}, kLeft, kLongTagWidth, "Pluriel", tags);
    Shape line = frame("Line1", {kLeft, kLineY, kInnerWidth, 0}, kDarkRed);
    line.line = true;
    page.shapes.push_back(line);
    // Both overlays start at kBoxesLeft, so the tags stay in view beside them and no step hides
    // them. RTB3 goes from 184 to 466, the foot of the last box, and RTB4 from 96 to 350, the foot
    // of the grid.
    page.boxes.push_back(overlayBox("RTB3", {kBoxesLeft, kTopRow, kWidth, kLineY + 108 - kTopRow}));
    page.boxes.push_back(overlayBox("RTB4", {kBoxesLeft, kTop, kWidth, kTopRow + 2 * kHeight + 6 - kTop}));
    overlayButtons(page, {extendedAdjectives("terminés au singulier par al"),
                          extendedAdjectives("terminés au singulier par ou")});
    page.buttons.push_back(fermer());
    // The list of "al" covers the grid and the line below it; the list of
    // "ou" covers the rule and the grid, and leaves the last box.
    std::vector<Step>& al = buttonNamed(page, "cmd1").steps;
    // RTB1 is not among these steps: the rule stays above the list of "al", whose box starts below
    // it.
    al = {hide("cmd1"), hide("cmd2"), show("cmdDépart"), show("RTB3"), load("RTB3", 74)};
    forRange(al, hide, "RTB2", 0, 4);
    std::vector<Step>& ou = buttonNamed(page, "cmd2").steps;
    ou = {hide("cmd1"), hide("cmd2"), show("cmdDépart"), hide("RTB1"), show("RTB4"), load("RTB4", 75)};
    forRange(ou, hide, "RTB2", 0, 3);
    std::vector<Step>& depart = buttonNamed(page, "cmdDépart").steps;
    // Shows everything that either list may have hidden, without asking which one was open:
    // showing a box already in view changes nothing.
    depart = {showWithExtendedLists("cmd1"), showWithExtendedLists("cmd2"), show("RTB1"), hide("RTB3"),
              hide("RTB4")};
    forRange(depart, show, "RTB2", 0, 4);
    return page;
}

Page colourAdjectivePage() {
    Page page =
        adjectiveNumberPage("frmAccNombAdj4", "Pluriel des adjectifs qualificatifs indiquant une couleur");
    constexpr int kHalf = (kInnerWidth - 8) / 2;
    constexpr int kHeight = 250;
    // RTB4 lies below the two upper boxes, from 354 to 466. The overlay has only the height of
    // those two, so RTB4 can still be read while a list is open.
    page.boxes.push_back(makeBox("RTB1", {kLeft, kTop, kHalf, kHeight}, 76, true));
    page.boxes.push_back(makeBox("RTB2", {kRight - kHalf, kTop, kHalf, kHeight}, 77, false));
    page.boxes.push_back(makeBox("RTB4", {kLeft, kTop + kHeight + 8, kInnerWidth, 112}, 78, false));
    page.boxes.push_back(overlayBox("RTB3", {kLeft, kTop, kInnerWidth, kHeight}));
    overlayButtons(page, {extendedAdjectives("composés indiquant une couleur"),
                          extendedAdjectives("invariables indiquant une couleur")});
    page.buttons.push_back(fermer());
    // Each list takes the place of the two boxes at the top.
    for (const auto& [name, file] : {std::pair{"cmd1", 80}, std::pair{"cmd2", 79}})
        buttonNamed(page, name).steps = {hide("cmd1"), hide("cmd2"), show("cmdDépart"), show("RTB3"),
                                         hide("RTB2"), hide("RTB1"), load("RTB3", file)};
    // RTB3 keeps the name of its last file while hidden. That does not show later, because each
    // list button loads its own file along with showing the box.
    buttonNamed(page, "cmdDépart").steps = {showWithExtendedLists("cmd1"),
                                            showWithExtendedLists("cmd2"),
                                            show("RTB1"),
                                            hide("RTB3"),
                                            show("RTB2"),
                                            show("RTB4")};
    return page;
}

// --- Gender of the noun --------------------------------------------------------------

Page nounGenderPage(std::string name, std::string captionEnd, std::string subtitleText) {
    Page page = basePage(std::move(name), "Accord en genre du nom dans le GN    " + captionEnd,
                         "Accord en genre du nom commun");
    page.labels.push_back(subtitle(std::move(subtitleText)));
    return page;
}

// Animals and family: one tall box on the left, a shorter one on the right
// (or one box across the page).
Page animalPage(std::string name, std::string captionEnd, std::string subtitleText, std::vector<int> files) {
    Page page = nounGenderPage(std::move(name), std::move(captionEnd), std::move(subtitleText));
    // `files` must hold one number or two. The family page passes one and gets a single box; the
    // animal pages pass two, and their right-hand box ends at 426.
    if (files.size() == 1) {
        page.boxes.push_back(makeBox("RTB1", {kLeft, kTop, kInnerWidth, kBottom - kTop}, files[0], false));
    } else {
        constexpr int kHalf = (kInnerWidth - 8) / 2;
        page.boxes.push_back(makeBox("RTB1", {kLeft, kTop, kHalf, kBottom - kTop}, files[0], false));
        page.boxes.push_back(makeBox("RTB2", {kRight - kHalf, kTop, kHalf, 330}, files[1], false));
    }
    page.buttons.push_back(fermer());
    return page;
}

// Entry 0 of `files` and of `toolTips` is for the left box, entry 1 for the right.
struct Trade {
    std::string_view captionEnd;
    std::string_view heading;  // Label1
    std::array<int, 2> files;
    std::array<std::string_view, 2> toolTips;
};

// A "métiers" page: two boxes side by side under the heading. A topic page
// opens its extended page; an extended page goes back with "Retour à la liste simple".
Page tradePage(std::string name, const Trade& trade, std::string extendedPage) {
    Page page = nounGenderPage(std::move(name), std::string(trade.captionEnd), "Les métiers");
    // A trade page with no page to open is itself the extended one. The same test below decides
    // which buttons it gets.
    page.extendedPage = extendedPage.empty();
    page.closesAilPage = true;
    page.labels.push_back(makeLabel("Label1", std::string(trade.heading), {kLeft, 92, kInnerWidth, 30},
                                    kNounBlue, kFermerSize));
    constexpr int kHalf = (kInnerWidth - 8) / 2;
    constexpr int kBoxTop = 128;
    for (std::size_t i = 0; i < 2; ++i) {
        Box box = makeBox("RTB" + std::to_string(i + 1),
                          {i == 0 ? kLeft : kRight - kHalf, kBoxTop, kHalf, kBottom - kBoxTop},
                          trade.files[i], false);
        box.toolTip = std::string(trade.toolTips[i]);
        page.boxes.push_back(box);
    }
    if (extendedPage.empty()) {
        // Going back is an ordinary Close: click() reports it and names no page to return to.
        page.buttons.push_back(makeButton("cmdListeSimple", "Retour à la liste simple",
                                          {kRight - 250, 525, 250, 40}, Action::Close));
    } else {
        page.buttons.push_back(opener("cmdListeEtendue", "Liste étendue", std::move(extendedPage)));
        page.buttons.push_back(fermer());
    }
    return page;
}

constexpr std::string_view kInvariableCaption =
    "Changer le genre des noms de métiers (invariable ou ajout de e au féminin)";
constexpr std::array<std::string_view, 2> kInvariableTips{"Métiers dont les noms ne changent pas au féminin",
                                                          "Métiers dont les noms prennent un e au féminin"};
// Each set of tips is used by a topic page and by its extended page, so a change here shows on
// both.
constexpr std::array<std::string_view, 2> kEuseTips{"Métiers dont le nom se termine par euse au féminin",
                                                    "Métiers dont le nom se termine par trice au féminin"};
constexpr std::array<std::string_view, 2> kEreTips{
    "Métiers dont le nom se termine par ère au féminin",
    "Métiers dont le nom se termine par ienne ou onne au féminin"};

// --- Gender of the adjective -----------------------------------------------------------

struct ListBox {
    // `simple` is the file the box starts with, `extended` the one its toggle puts in its place.
    int index;  // RTB(index)
    int simple;
    int extended;
};

// Each index must also be in the page's `lists`. The toggle is placed by the rectangles of its
// boxes, and an index without one would count as an empty rectangle at 0, which pulls the toggle
// up the page.
struct Toggle {
    std::string_view name;
    std::vector<int> boxes;  // RTB indices
};

// Rules and lists share one numbering, RTB(index), so an index may be used only once on a page.
// Gaps do no harm, since boxes are looked up by name: the page of s goes from RTB(2) to RTB(4).
struct AdjectiveGender {
    std::string_view name;
    std::string captionEnd;
    std::string_view letters;                // Label1
    std::vector<std::pair<int, int>> rules;  // RTB index, rule file
    std::vector<ListBox> lists;
    std::vector<Toggle> toggles;
    bool wideFirstRule = false;  // the first rule box spans the page above the others
};

// Rule boxes on the left, list boxes on the right, each list toggle at the
// right of the boxes it switches. Toggles with the plural captions are
// always shown; the others only with the extended lists option.
Page adjectiveGenderPage(const AdjectiveGender& d, bool plural) {
    Page page = basePage(std::string(d.name),
                         "Accord en genre de l'adjectif qualificatif dans le GN    " + d.captionEnd,
                         "Accord en genre de l'adjectif qualificatif");
    page.labels.push_back(
        subtitle(plural ? "Les adjectifs terminés par" : "Les adjectifs terminés par la lettre",
                 {kLeft, 52, 520, 40}));
    // With its text at the left, the subtitle and the letters in Label1 beside it read as one
    // phrase.
    page.labels.back().centred = false;
    page.labels.push_back(makeLabel("Label1", std::string(d.letters), {544, 52, kRight - 544, 44}, kRed,
                                    kLargeSize, true, false));

    constexpr int kTopOfLists = 100;
    constexpr int kRuleWidth = 370;
    constexpr int kListLeft = kLeft + kRuleWidth + 8;
    constexpr int kToggleWidth = 112;
    // Three columns: rules 370 wide, toggles 112 wide at the right margin, and the lists in what
    // remains between them.
    constexpr int kListWidth = kRight - kToggleWidth - 8 - kListLeft;
    int top = kTopOfLists;
    std::size_t first = 0;
    // The wide rule box is 120 high with 8 units below it, so both columns begin at 228 instead of
    // 100. `first` then keeps this rule out of the column, and is taken off the index into
    // ruleRects. At least one more rule must follow it.
    if (d.wideFirstRule) {
        page.boxes.push_back(makeBox(indexed("RTB", d.rules[0].first), {kLeft, top, kInnerWidth, 120},
                                     d.rules[0].second, false));
        top += 128;
        first = 1;
    }
    const std::vector<Rect> ruleRects =
        column(kLeft, kRuleWidth, top, kBottom, static_cast<int>(d.rules.size() - first));
    for (std::size_t i = first; i < d.rules.size(); ++i) {
        page.boxes.push_back(
            makeBox(indexed("RTB", d.rules[i].first), ruleRects[i - first], d.rules[i].second, false));
    }
    // Rules and lists are divided separately over the same height, so they stand row by row only
    // when there are as many of each, as on the page of n with five and five.
    const std::vector<Rect> listRects =
        column(kListLeft, kListWidth, top, kBottom, static_cast<int>(d.lists.size()));
    std::map<int, Rect> placeOf;
    for (std::size_t i = 0; i < d.lists.size(); ++i) {
        page.boxes.push_back(makeBox(indexed("RTB", d.lists[i].index), listRects[i], d.lists[i].simple, false,
                                     d.lists[i].extended));
        placeOf[d.lists[i].index] = listRects[i];
    }
    for (const Toggle& t : d.toggles) {
        // `upper` starts at the foot of the column and `lower` at its top, so the first box sets
        // both and further boxes can only widen the span. On the vowel page three boxes reach from
        // 100 to 514, and a toggle 48 high goes to (100 + 514 - 48) / 2 = 283.
        int upper = kBottom;
        int lower = top;
        // The caption also serves as the state of the toggle, as click() compares the text in view
        // with this one. `!plural` makes the toggles of the single-letter pages option buttons.
        Button toggle = makeButton(std::string(t.name), plural ? "Listes étendues" : "Liste étendue", {},
                                   Action::ListToggle, !plural);
        for (int index : t.boxes) {
            upper = std::min(upper, placeOf[index].y);
            lower = std::max(lower, bottomOf(placeOf[index]));
            toggle.targets.push_back(indexed("RTB", index));
        }
        const int height = plural ? 48 : 36;
        toggle.geometry = {kRight - kToggleWidth, (upper + lower - height) / 2, kToggleWidth, height};
        toggle.pointSize = 11.25;
        page.buttons.push_back(toggle);
    }
    page.buttons.push_back(fermer());
    return page;
}

AdjectiveGender byLetter(std::string_view name, std::string_view letter) {
    // The caption end, rules, lists and toggles are left empty. Rules and lists must be filled in
    // before the page is built, because its columns are divided by their number.
    AdjectiveGender d;
    d.name = name;
    d.letters = letter;
    return d;
}

std::vector<Page> adjectiveGenderPages() {
    std::vector<Page> out;
    AdjectiveGender voy = byLetter("frmAccGenAdjVoy", "une voyelle");
    voy.captionEnd = "Les adjectifs terminés par une voyelle";
    voy.rules = {{0, 85}, {1, 86}, {2, 87}, {3, 88}, {4, 89}};
    voy.lists = {{6, 151, 152}, {7, 153, 154}, {8, 155, 156}};
    // One toggle for all three boxes, which change together. The single-letter pages give every
    // list box a toggle of its own.
    voy.toggles = {{"cmd1", {6, 7, 8}}};
    out.push_back(adjectiveGenderPage(voy, true));

    AdjectiveGender cdfgk = byLetter("frmAccGenAdjcdfgk", "c  d  f  g  k");
    cdfgk.captionEnd = "Les adjectifs terminés par les lettres c, d, f g ou k";
    cdfgk.rules = {{0, 91}, {1, 92}, {2, 93}, {3, 94}, {4, 95}};
    cdfgk.lists = {{5, 157, 158}, {6, 159, 160}};
    cdfgk.toggles = {{"cmd1", {5, 6}}};
    out.push_back(adjectiveGenderPage(cdfgk, true));
    out.back().closesAilPage = true;

    // The pages of one final letter: "... par la lettre  l".
    auto letterPage = [](std::string_view name, std::string_view letter) {
        AdjectiveGender d = byLetter(name, letter);
        // The two blanks before the letter are part of the caption.
        d.captionEnd = "Les adjectifs terminés par la lettre  " + std::string(letter);
        return d;
    };
    std::vector<AdjectiveGender> letters;

    AdjectiveGender l = letterPage("frmAccGenAdjl", "l");
    l.rules = {{0, 96}, {1, 97}, {2, 98}, {3, 99}, {4, 100}};
    l.lists = {{5, 116, 117}};
    l.toggles = {{"cmd1", {5}}};
    letters.push_back(l);

    AdjectiveGender n = letterPage("frmAccGenAdjn", "n");
    n.rules = {{0, 101}, {1, 103}, {2, 106}, {3, 109}, {4, 115}};
    n.lists = {{5, 110, 102}, {6, 104, 105}, {7, 107, 108}, {8, 111, 112}, {9, 113, 114}};
    // Toggles are tied to their boxes by index, and their names do not follow the order on the
    // page: cmd3 stands beside the first list box, RTB(5).
    n.toggles = {{"cmd3", {5}}, {"cmd1", {6}}, {"cmd2", {7}}, {"cmd4", {8}}, {"cmd5", {9}}};
    letters.push_back(n);

    AdjectiveGender r = letterPage("frmAccGenAdjr", "r");
    r.rules = {{0, 118}, {1, 121}, {2, 124}};
    r.lists = {{3, 119, 120}, {4, 122, 123}, {5, 125, 126}};
    r.toggles = {{"cmd3", {3}}, {"cmd1", {4}}, {"cmd2", {5}}};
    letters.push_back(r);

    AdjectiveGender s = letterPage("frmAccGenAdjs", "s");
    s.rules = {{0, 127}, {1, 129}, {2, 132}};
    s.lists = {{4, 128, 161}, {5, 130, 131}, {6, 133, 134}};
    s.toggles = {{"cmd1", {4}}, {"cmd2", {5}}, {"cmd3", {6}}};
    letters.push_back(s);

    AdjectiveGender t = letterPage("frmAccGenAdjt", "t");
    t.rules = {{0, 135}, {1, 138}, {2, 141}, {3, 144}};
    t.lists = {{4, 136, 137}, {5, 139, 140}, {6, 142, 143}, {7, 145, 146}};
    t.toggles = {{"cmd1", {4}}, {"cmd2", {5}}, {"cmd3", {6}}, {"cmd4", {7}}};
    letters.push_back(t);

    AdjectiveGender x = letterPage("frmAccGenAdjx", "x");
    x.rules = {{0, 147}, {1, 148}};
    x.lists = {{2, 150, 149}};
    x.toggles = {{"cmd1", {2}}};
    // The first of the two rules goes across the page; the second shares the lower part with the
    // only list box.
    x.wideFirstRule = true;
    letters.push_back(x);

    for (const AdjectiveGender& d : letters) out.push_back(adjectiveGenderPage(d, false));
    return out;
}

// --- The table ------------------------------------------------------------------------

std::vector<Page> buildPages() {
    // The table has 34 pages, and 29 of them are in kMenuEntries. The other five are the extended
    // pages, opened by a button of their topic page. A page added here stays out of the menu until
    // it has an entry there too.
    std::vector<Page> pages;
    pages.push_back(genderDeterminerPage());
    pages.push_back(numberDeterminerPage());
    pages.push_back(plainNounPluralPage());
    pages.push_back(sxzNounPluralPage());
    pages.push_back(auEauNounPluralPage());
    pages.push_back(nounEndingPage("frmAccNombNom4", "ou", {12, 13, 14}, ""));
    pages.push_back(nounEndingPage("frmAccNombNom5", "eu", {18, 19, 20}, ""));
    pages.push_back(nounEndingPage("frmAccNombNom6", "al", {21, 22, 23}, "frmAccNombNom7"));
    pages.push_back(
        nounEndingExtendedPage("frmAccNombNom7", "al", "PLURIEL DES NOMS EN AL", {24, 25}, false));
    pages.push_back(nounEndingPage("frmAccNombNom8", "ail", {27, 26, 28}, "frmAccNombNom9"));
    pages.push_back(
        nounEndingExtendedPage("frmAccNombNom9", "ail", "PLURIEL DES NOMS EN AIL", {29, 30}, true));

    const std::array<Page, 4> animals{
        animalPage("frmAccGenrAnimDom", "Le masculin et le féminin des animaux domestiques",
                   "Les animaux domestiques", {31, 32}),
        animalPage("frmAccGenrAnimSau", "Le masculin et le féminin des animaux sauvages",
                   "Les animaux sauvages", {33, 34}),
        animalPage("frmAccGenrAnimaux", "Le masculin et le féminin des animaux", "Les animaux", {35, 36}),
        animalPage("frmAccGenrMembFam", "Le masculin et le féminin des membres de la famille",
                   "Les membres de la famille", {37}),
    };
    // Each page is copied because the array is const. The flag is set on the copy, which is then
    // moved into the table.
    for (Page page : animals) {
        page.closesAilPage = true;
        pages.push_back(std::move(page));
    }

    // Every topic page is followed by its extended page. The name it opens must be repeated there
    // letter for letter, accents and capitals included, and an empty last argument marks the
    // extended one.
    pages.push_back(tradePage(
        "frmAccGenrMétInvE",
        {kInvariableCaption, "Nom invariable ou ajout d'un e au féminin", {38, 39}, kInvariableTips},
        "frmAccGenrMétInvEtendue"));
    pages.push_back(tradePage(
        "frmAccGenrMétInvEtendue",
        {kInvariableCaption, "Noms invariables ou ajout d'un e au féminin", {44, 45}, kInvariableTips}, ""));
    pages.push_back(tradePage("frmAccGenrMétEuse",
                              {"Changer le genre des noms de métiers (féminin terminé par euse ou trice)",
                               "Nom terminé par euse ou trice au féminin",
                               {40, 41},
                               kEuseTips},
                              "frmAccGenrMéteuseEtendue"));
    pages.push_back(tradePage("frmAccGenrMéteuseEtendue",
                              {"Changer le genre des noms de métiers (féminin en euse ou trice)",
                               "Noms dont le féminin se termine par euse ou trice",
                               {46, 47},
                               kEuseTips},
                              ""));
    pages.push_back(tradePage("frmAccGenrMétEre",
                              {"Changer le genre des noms de métiers (féminin en ère, ienne ou onne)",
                               "Nom terminé par ère, ienne ou onne au féminin",
                               {42, 43},
                               kEreTips},
                              "frmAccGenrMétereEtendue"));
    pages.push_back(tradePage("frmAccGenrMétereEtendue",
                              {"Changer le genre des noms de métiers (féminin en ère, enne ou onne)",
                               "Noms dont le féminin se termine par ère, enne ou onne",
                               {48, 49},
                               kEreTips},
                              ""));

    pages.push_back(plainAdjectivePluralPage());
    pages.push_back(sxEauAdjectivePluralPage());
    pages.push_back(alOuAdjectivePluralPage());
    pages.push_back(colourAdjectivePage());
    // The pages are moved out of the returned vector, which lives until the loop ends.
    for (Page& page : adjectiveGenderPages()) pages.push_back(std::move(page));
    pages.push_back(compoundNounPage());
    return pages;
}

// The size is written out and has to match the entries. One entry too many does not compile, but
// one too few leaves a blank pair at the end, and an empty menu name would then match it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 29> kMenuEntries{{
    {"mnuAccGenreDet", "frmAccGenDet"},       {"mnuAccNombDet", "frmAccNomDet"},
    {"mnuPlurNomGén", "frmAccNombNom1"},      {"mnuPlurNomsxz", "frmAccNombNom2"},
    {"mnuPlurNomaueau", "frmAccNombNom3"},    {"mnuPlurNomou", "frmAccNombNom4"},
    {"mnuPlurNomeu", "frmAccNombNom5"},       {"mnuPlurNomal", "frmAccNombNom6"},
    {"mnuPlurNomail", "frmAccNombNom8"},      {"mnuAnimDom", "frmAccGenrAnimDom"},
    {"mnuAnimSauv", "frmAccGenrAnimSau"},     {"mnuAnimaux", "frmAccGenrAnimaux"},
    {"mnuMembFam", "frmAccGenrMembFam"},      {"mnuMétierInvE", "frmAccGenrMétInvE"},
    {"mnuMétierEuse", "frmAccGenrMétEuse"},   {"mnuMétierEre", "frmAccGenrMétEre"},
    {"mnuPlurAdjGén", "frmAccNombAdj1"},      {"mnuPlurAdjsxeaueu", "frmAccNombAdj2"},
    {"mnuPlurAdjalou", "frmAccNombAdj3"},     {"mnuAdjCouleur", "frmAccNombAdj4"},
    {"mnuFémAdjVoyelle", "frmAccGenAdjVoy"},  {"mnuFémAdjcdfgk", "frmAccGenAdjcdfgk"},
    {"mnuFémAdjl", "frmAccGenAdjl"},          {"mnuFémAdjn", "frmAccGenAdjn"},
    {"mnuFémAdjr", "frmAccGenAdjr"},          {"mnuFémAdjs", "frmAccGenAdjs"},
    {"mnuFémAdjt", "frmAccGenAdjt"},          {"mnuFémAdjx", "frmAccGenAdjx"},
    {"mnuPlurNomsComp", "frmAccNombNomComp"},
}};

// The caption a list toggle takes while its extended list is shown.
std::string extendedStateCaption(std::string_view simpleStateCaption) {
    // "Listes étendues" gives "Listes simples", and "Liste étendue" gives "Liste simple". The
    // result must differ from the toggle's own caption, or click() could not tell its two states
    // apart.
    return simpleStateCaption.starts_with("Listes") ? "Listes simples" : "Liste simple";
}

}  // namespace

const std::vector<Page>& pages() {
    // Built on the first call and not changed afterwards, so references into the table, and the
    // pointers findPage returns, stay valid from then on.
    static const std::vector<Page> table = buildPages();
    return table;
}

const Page* findPage(std::string_view name) {
    // The comparison is exact, accents and capitals included. An unknown name gives nullptr, so
    // the result has to be tested before use.
    for (const Page& page : pages())
        if (page.name == name) return &page;
    return nullptr;
}

std::optional<std::string> pageForMenuEntry(std::string_view menuEntry) {
    // An entry that is not in the table gives nullopt. A match gives only the page's name, which
    // findPage turns into the page.
    for (const auto& [entry, page] : kMenuEntries)
        if (entry == menuEntry) return std::string(page);
    return std::nullopt;
}

const std::vector<RulesButton>& rulesButtons() {
    static const std::vector<RulesButton> buttons = [] {
        // 29 of the 33 rows name the same pages as the menu. The other four, at positions 4, 10,
        // 19 and 23, have an empty page and are the opening words of the rows that follow them.
        // The second value may repeat and does not always rise, so it cannot serve as a position.
        const std::array<std::tuple<std::string_view, int, std::string_view>, 33> rows{{
            {"Accord en genre du déterminant dans le GN", 1, "frmAccGenDet"},
            {"Accord en nombre du déterminant dans le GN", 1, "frmAccNomDet"},
            {"Pluriel des noms communs (règle générale)", 2, "frmAccNombNom1"},
            {"Pluriel des noms communs terminés au singulier par s, x ou z (Rappel règle générale)", 3,
             "frmAccNombNom2"},
            {"Pluriel des noms communs terminés au singulier par", 4, ""},
            {"au ou eau", 4, "frmAccNombNom3"},
            {"ou", 4, "frmAccNombNom4"},
            {"eu", 4, "frmAccNombNom5"},
            {"al", 4, "frmAccNombNom6"},
            {"ail", 4, "frmAccNombNom8"},
            {"Masculin ou féminin des noms", 5, ""},
            {"d'animaux domestiques", 5, "frmAccGenrAnimDom"},
            {"d'animaux sauvages", 5, "frmAccGenrAnimSau"},
            {"d'animaux domestiques ou sauvages", 6, "frmAccGenrAnimaux"},
            {"des membres de la famille", 7, "frmAccGenrMembFam"},
            {"de métiers invariables ou féminin avec e ajouté", 8, "frmAccGenrMétInvE"},
            {"de métiers dont le féminin se termine par euse ou trice", 6, "frmAccGenrMétEuse"},
            {"de métiers dont le féminin se termine par ère ou enne ou onne", 7, "frmAccGenrMétEre"},
            {"Pluriel des adjectifs qualificatifs (règle générale)", 9, "frmAccNombAdj1"},
            {"Pluriel des adjectifs qualificatifs", 10, ""},
            {"terminés au singulier par s, x, eau, eu", 10, "frmAccNombAdj2"},
            {"terminés au singulier par al ou par ou", 11, "frmAccNombAdj3"},
            {"indiquant une couleur", 10, "frmAccNombAdj4"},
            {"Féminin des adjectifs qualificatifs terminés par", 12, ""},
            {"une voyelle", 12, "frmAccGenAdjVoy"},
            {"c, d, f, g ou k", 12, "frmAccGenAdjcdfgk"},
            {"la lettre l", 12, "frmAccGenAdjl"},
            {"la lettre n", 13, "frmAccGenAdjn"},
            {"la lettre r", 13, "frmAccGenAdjr"},
            {"la lettre s", 13, "frmAccGenAdjs"},
            {"la lettre t", 13, "frmAccGenAdjt"},
            {"la lettre x", 13, "frmAccGenAdjx"},
            {"Pluriel des noms composés", 14, "frmAccNombNomComp"},
        }};
        std::vector<RulesButton> out;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& [text, row, page] = rows[i];
            RulesButton button;
            // The index is the position in the table, so a row put in the middle renumbers all
            // those after it.
            button.index = static_cast<int>(i);
            button.text = std::string(text);
            button.row = row;
            button.page = std::string(page);
            out.push_back(std::move(button));
        }
        return out;
    }();
    return buttons;
}

// The number has no leading zeros: 7 gives "Règle7.rtf". As 0 stands for no file, the PageState
// constructor tests for it before it asks for a name.
std::string ruleFileName(int number) { return "Règle" + std::to_string(number) + ".rtf"; }

std::string compoundListFileName(ListKind kind, std::string_view letterGroup) {
    // The three blanks on each side of the kind belong to the file name, and ETENDU is written
    // without an accent. The extended list of U and V is "PLURIEL NOMS COMPOSES   ETENDU
    // UV.rtf".
    return "PLURIEL NOMS COMPOSES   " + std::string(kind == ListKind::Simple ? "SIMPLE" : "ETENDU") + "   " +
           std::string(letterGroup) + ".rtf";
}

const std::vector<LetterButton>& letterButtons() {
    static const std::vector<LetterButton> buttons = [] {
        // Caption and group differ only where letters share a button: "J-K" stands for JK in the
        // file name. No two captions may be alike, because click() finds the group by its caption.
        const std::array<std::pair<std::string_view, std::string_view>, 21> rows{{
            {"A", "A"}, {"B", "B"}, {"C", "C"},    {"D", "D"}, {"E", "E"}, {"F", "F"},    {"G", "G"},
            {"H", "H"}, {"I", "I"}, {"J-K", "JK"}, {"L", "L"}, {"M", "M"}, {"N", "N"},    {"O", "O"},
            {"P", "P"}, {"Q", "Q"}, {"R", "R"},    {"S", "S"}, {"T", "T"}, {"U-V", "UV"}, {"W-Z", "WZ"},
        }};
        std::vector<LetterButton> out;
        for (const auto& [caption, group] : rows) {
            LetterButton button;
            button.caption = std::string(caption);
            button.group = std::string(group);
            out.push_back(std::move(button));
        }
        return out;
    }();
    return buttons;
}

// --- PageState --------------------------------------------------------------------------

PageState::PageState(const Page& page, bool extendedLists) : page_(&page) {
    // All four kinds of control go into the same visibility and geometry maps, so a name must be
    // unique on its page whatever the kind; otherwise the later control would overwrite the
    // earlier one. Text is kept for labels and buttons, colour for labels and files for boxes. A
    // step that does not suit its control, such as SetColour on a button, finds no entry and has
    // no effect.
    for (const Label& label : page.labels) {
        visible_[label.name] = !label.hiddenAtFirst;
        text_[label.name] = label.text;
        color_[label.name] = label.color;
        geometry_[label.name] = label.geometry;
    }
    for (const Box& box : page.boxes) {
        visible_[box.name] = !box.hiddenAtFirst;
        geometry_[box.name] = box.geometry;
        // A box with number 0 starts with an empty name, not with "Règle0.rtf".
        file_[box.name] = box.simple != 0 ? ruleFileName(box.simple) : std::string();
    }
    for (const Button& button : page.buttons) {
        // An option button starts hidden when the extended lists are off, even if it is not marked
        // hiddenAtFirst. The option is read once here; a later change is taken into account only
        // by the steps that a click runs.
        visible_[button.name] = !button.hiddenAtFirst && (!button.option || extendedLists);
        text_[button.name] = button.text;
        geometry_[button.name] = button.geometry;
    }
    for (const Shape& shape : page.shapes) {
        visible_[shape.name] = true;
        geometry_[shape.name] = shape.geometry;
    }
}

bool PageState::visible(std::string_view control) const {
    const auto it = visible_.find(control);
    // A name that is not on the page counts as hidden.
    return it != visible_.end() && it->second;
}

std::string PageState::text(std::string_view control) const {
    const auto it = text_.find(control);
    // An empty string may also mean that the name is unknown or belongs to a box or a shape, which
    // have no text.
    return it != text_.end() ? it->second : std::string();
}

std::optional<Rgb> PageState::color(std::string_view label) const {
    const auto it = color_.find(label);
    // Only labels have an entry. nullopt keeps "no colour" apart from black, which is a real value
    // here.
    if (it == color_.end()) return std::nullopt;
    return it->second;
}

std::optional<Rect> PageState::geometry(std::string_view control) const {
    const auto it = geometry_.find(control);
    if (it == geometry_.end()) return std::nullopt;
    // The rectangle as it is now, which a Place step may have made different from the page's.
    return it->second;
}

std::string PageState::boxFile(std::string_view box) const {
    const auto it = file_.find(box);
    // Empty when the box has no file at the moment, and also when there is no box of that name.
    return it != file_.end() ? it->second : std::string();
}

void PageState::show(std::string_view control, bool shown) {
    // Changes an entry but adds none, so a step that names a control the page does not have is
    // passed over. setText and load keep to the same rule, and the maps hold just the page's own
    // controls.
    const auto it = visible_.find(control);
    if (it != visible_.end()) it->second = shown;
}

void PageState::setText(std::string_view control, std::string text) {
    const auto it = text_.find(control);
    if (it != text_.end()) it->second = std::move(text);
}

void PageState::load(std::string_view box, std::string file) {
    const auto it = file_.find(box);
    if (it != file_.end()) it->second = std::move(file);
}

PageState::Outcome PageState::click(std::string_view name, bool extendedLists) {
    // Buttons are looked up in the page itself, to which only a pointer is kept. The page must
    // therefore outlive this object, as those from pages() do.
    const auto found = std::find_if(page_->buttons.begin(), page_->buttons.end(),
                                    [name](const Button& b) { return b.name == name; });
    // A hidden button is refused as well, so a click that comes after the steps have hidden it
    // changes nothing.
    if (found == page_->buttons.end() || !visible(name)) return {};
    const Button& button = *found;
    switch (button.action) {
        // Close and OpenPage leave the state alone and only tell the caller what to do. The other
        // actions change the state and end with the empty outcome at the bottom.
        case Action::Close: return {true, {}};
        case Action::OpenPage: return {false, button.page};
        case Action::ListToggle: {
            // The text in view is the only record of which lists are shown. While it equals the
            // page's own caption, the simple ones are. On the page of l the first click turns
            // "Liste étendue" into "Liste simple" and file 116 into 117; the next one puts both
            // back.
            const bool toExtended = text(button.name) == button.text;
            setText(button.name, toExtended ? extendedStateCaption(button.text) : button.text);
            for (const std::string& target : button.targets) {
                const auto box = std::find_if(page_->boxes.begin(), page_->boxes.end(),
                                              [&target](const Box& b) { return b.name == target; });
                if (box == page_->boxes.end()) continue;
                // A box with no extended file, 0, keeps its simple one when the toggle goes to the
                // extended lists.
                const int file = toExtended && box->extended != 0 ? box->extended : box->simple;
                load(target, ruleFileName(file));
            }
            break;
        }
        case Action::ListKind:
            // Kept after the click, because the letter buttons need it for their file names. The
            // kind is told from the caption, so the button for the extended lists must go on using
            // kExtendedKind as its text.
            listKind_ = button.text == kExtendedKind ? ListKind::Extended : ListKind::Simple;
            run(button.steps, extendedLists);
            break;
        case Action::Overlay:
        case Action::Depart: run(button.steps, extendedLists); break;
        case Action::Letter: {
            // A letter needs a known caption and a kind already chosen; without either the box
            // keeps the file it had. After "Listes simples", "W-Z" loads "PLURIEL NOMS COMPOSES
            // SIMPLE   WZ.rtf" into RTB5.
            const std::vector<LetterButton>& letters = letterButtons();
            const auto letter =
                std::find_if(letters.begin(), letters.end(),
                             [&button](const LetterButton& l) { return l.caption == button.text; });
            if (letter != letters.end() && !letter->group.empty() && listKind_)
                for (const std::string& target : button.targets)
                    load(target, compoundListFileName(*listKind_, letter->group));
            break;
        }
    }
    return {};
}

void PageState::run(const std::vector<Step>& steps, bool extendedLists) {
    // Steps take effect in their order, so when two of them concern the same property of one
    // control, the later one stands.
    for (const Step& s : steps) {
        switch (s.kind) {
            case Step::Kind::Show: show(s.control, true); break;
            case Step::Kind::Hide: show(s.control, false); break;
            case Step::Kind::ShowWithExtendedLists: show(s.control, extendedLists); break;
            case Step::Kind::Load: load(s.control, ruleFileName(s.file)); break;
            case Step::Kind::Clear: load(s.control, std::string()); break;
            case Step::Kind::SetText: setText(s.control, s.text); break;
            case Step::Kind::SetColour:
                // Looked up before it is written, as in show(): indexing the map by name would add
                // an entry for a label the page does not have.
                if (const auto it = color_.find(s.control); it != color_.end()) it->second = s.colour;
                break;
            case Step::Kind::Place:
                if (const auto it = geometry_.find(s.control); it != geometry_.end()) it->second = s.place;
                break;
        }
    }
}

}  // namespace motavia::lessons
