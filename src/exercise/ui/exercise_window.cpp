#include "exercise/ui/exercise_window.h"

#include <QFontMetrics>
#include <QKeySequence>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>
#include <QValidator>

#include "catalogue/catalogue.h"
#include "catalogue/name_rules.h"
#include "catalogue/results_files.h"
#include "catalogue/status_text.h"
#include "exercise/controls.h"
#include "exercise/read_aloud.h"
#include "exercise/results_record.h"
#include "exercise/spoken_feedback.h"
#include "exercise/ui/feedback_sequence.h"
#include "exercise/ui/feedback_windows.h"
#include "exercise/ui/wrong_word_panel.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/look.h"
#include "platform/ui/message_box.h"
#include "platform/ui/screen_fit.h"
#include "platform/ui/shape.h"
#include "platform/ui/sound.h"
#include "platform/ui/speech.h"
#include "pupils/ui/name_dialogs.h"
#include "session/ui/session.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

namespace {

// At 96 pixels to the inch, 1440 twips make 15 twips a pixel; the dots button's 3480 twips thus
// become 232 pixels.
constexpr int kTwipsPerPixel = 15;
constexpr int kWidth = 900;
constexpr int kHeight = 500;
// The column ends at 744 + 140 = 884, which leaves on the right the same 16 pixels as the left
// margin.
constexpr int kRightColumn = 744;
constexpr int kButtonWidth = 140;
constexpr int kButtonHeight = 44;
constexpr int kDotsTop = 3480;  // twips: the dots button above "Valider"
constexpr int kMiddleLeft = 150;
constexpr int kMiddleWidth = 570;
constexpr int kBigPoints = 40;
// The sentence levels' wrong-word panel stands under the answer box and
// pushes the lower part of the window down by its height.
constexpr int kPanelTop = 328;
constexpr int kPanelHeight = 84;

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 160, 0);
const QColor kPhraseFrame(128, 0, 0);
const QColor kBackground(255, 255, 224);

const QString kRefusedCharacter = QStringLiteral(
    "Ce signe ne peut pas être écrit ici\u202F: utilise les lettres et les signes du clavier.");

QLabel* makeSizedLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
                       int points = 12, bool bold = false) {
    QLabel* label = makeLabel(parent, name, text, geometry);
    label->setFont(programFont(points, bold));
    return label;
}

// The largest size up to 40 points at which the texts fit the width, so
// that long sentences stay whole; the fonts tried are at the window's content
// scale, as is the width.
int fittingPoints(const QStringList& texts, int width, qreal scale) {
    for (int points = kBigPoints; points > 14; points -= 2) {
        const QFontMetrics metrics(programFont(points * scale, true));
        bool fits = true;
        for (const QString& t : texts) fits = fits && metrics.horizontalAdvance(t) <= width;
        if (fits) return points;
    }
    return 14;
}

void setTextColour(QLineEdit* box, const QColor& colour) {
    // The palette is copied and put back with one role changed, so the box keeps its other
    // colours.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, colour);
    box->setPalette(palette);
}

std::string utf8(const QString& s) { return s.toStdString(); }

// A null widget is accepted because the help button and the two message labels are not created for
// the sentence levels.
void setShown(QWidget* widget, bool shown) {
    if (widget) widget->setVisible(shown);
}

// Measuring and painting share these flags. TextShowMnemonic makes the "&" of a caption an
// underline instead of a drawn character, so it must count the same way in both.
constexpr int kWrapFlags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

// The caption is measured and painted in this same inset rectangle: a button of 140 by 64 leaves
// 128 by 56 for its text. A different margin in one of the two uses would let a caption pass the
// fit test and still be cut.
QRect captionArea(QSize size) { return QRect(QPoint(0, 0), size).adjusted(6, 4, -6, -4); }
QRect captionArea(const QWidget* button) { return captionArea(button->size()); }

// A button whose caption wraps onto several lines instead of being cut, so
// that "Effacer les ..... et le GN Départ" stays whole on a narrow button.
class WrappingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // The style draws the button with an empty caption, then the wrapped text is painted over it.
    // The pen is taken from the palette group that matches the enabled state, so a disabled
    // button's caption looks disabled too.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        painter.setPen(
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(captionArea(this), kWrapFlags, text());
    }
};

// The largest size up to `points` at which the button's caption fits it,
// wrapped; never below 10 points (at the window's content scale), to stay
// readable.
int fittingButtonPoints(const QPushButton* button, int points) {
    const qreal scale = contentScale(button);
    for (; points > 10; --points)
        if (wrappedCaptionFits(button->text(), programFont(points * scale), button->size())) break;
    return points;
}

// The answer box takes only what a results file can store on one line: a
// pasted line break or tab becomes a blank, and a character the file cannot
// store is refused as it is typed or pasted.
class AnswerValidator : public QValidator {
public:
    using QValidator::QValidator;

    // QLineEdit undoes an edit whose validation gives Invalid, and takes over the text and caret
    // position changed here when it gives Acceptable.
    State validate(QString& input, int& pos) const override {
        const auto storable = exercise::storableAnswer(utf8(input));
        if (!storable) return Invalid;
        const QString cleaned = qs(*storable);
        if (cleaned != input) {
            // The caret stays after what was typed or pasted.
            const auto before = exercise::storableAnswer(utf8(input.left(pos)));
            // The caret is counted in the cleaned text before it, because cleaning can shorten the
            // text. Pasting "le", CR LF, "chat" puts the caret at 8, and the cleaned "le chat"
            // needs it at 7. When the part before the caret cannot be converted by itself, the
            // caret goes to the end.
            pos = before ? static_cast<int>(qs(*before).size()) : static_cast<int>(cleaned.size());
            input = cleaned;
        }
        return Acceptable;
    }
};

}  // namespace

// The key is the object name the constructor gives the window, "frmNiveau" and the visible code.
// The opening is handed over as a callable, and it may give nullptr when the level cannot be
// opened.
ExerciseWindow* openExerciseWindow(Session& session, const QString& visibleCode) {
    return session.windows().showOrRaise(u"frmNiveau"_s + visibleCode,
                                         [&] { return ExerciseWindow::open(session, visibleCode); });
}

// The bounding rectangle grows past the area when a single word is too wide or the wrapped lines
// are too tall, so one containment test covers both cases.
bool wrappedCaptionFits(const QString& caption, const QFont& font, QSize size) {
    const QRect area = captionArea(size);
    const QRect needed = QFontMetrics(font).boundingRect(area, kWrapFlags, caption);
    return area.contains(needed);
}

// The factory is returned by reference so that a caller can replace it for the whole program. It
// starts empty, and open then uses a ClockRandom.
std::function<std::unique_ptr<exercise::RandomSource>()>& ExerciseWindow::randomFactory() {
    static std::function<std::unique_ptr<exercise::RandomSource>()> factory;
    return factory;
}

ExerciseWindow* ExerciseWindow::open(Session& session, const QString& visibleCode,
                                     std::unique_ptr<exercise::RandomSource> random) {
    const exercise::LevelSettings* level = exercise::findLevel(utf8(visibleCode));
    if (!level) return nullptr;
    exercise::WordListRead read = exercise::readWordList(utf8(visibleCode), session.state().folder());
    const QString file = qs(catalogue::wordListFile(utf8(visibleCode)).value_or(std::string()));
    if (read.status == exercise::WordListRead::Status::Incomplete) {
        messages::error(
            session.startWindow(),
            u"Le fichier %1 est incomplet\u202F: il ne contient que %2 question(s) complète(s) sur 50, "
            u"ce niveau ne peut donc pas s'ouvrir. Complétez-le avec «\u202FVisualiser et changer "
            u"des mots d'un niveau\u202F» (menu Fichier, après le mot de passe)."_s.arg(file)
                .arg(read.completeItems));
        return nullptr;
    }
    if (read.status == exercise::WordListRead::Status::Damaged) {
        messages::error(
            session.startWindow(),
            u"Le fichier %1 est abîmé à la ligne %2\u202F: %3. Ce niveau ne peut donc pas s'ouvrir. "
            u"Corrigez-le avec «\u202FVisualiser et changer des mots d'un niveau\u202F» (menu Fichier, "
            u"après le mot de passe)."_s.arg(file, QString::number(read.damagedLine), qs(read.damage)));
        return nullptr;
    }
    if (read.status == exercise::WordListRead::Status::Unreadable) {
        messages::error(session.startWindow(),
                        qs(textfile::unreadableFile(file.toStdString(), read.fileStatus)) %
                            u" Ce niveau ne peut donc pas s'ouvrir."_s);
        return nullptr;
    }
    // Fifty empty items would make every empty answer right and record a
    // series that means nothing.
    if (read.status == exercise::WordListRead::Status::Missing) {
        messages::error(
            session.startWindow(),
            u"Le fichier %1 est introuvable dans le dossier de travail\u202F: ce niveau ne peut donc "
            u"pas s'ouvrir. Remettez ce fichier dans le dossier du logiciel."_s.arg(file));
        return nullptr;
    }
    if (!random) random = randomFactory() ? randomFactory()() : std::make_unique<exercise::ClockRandom>();
    return new ExerciseWindow(session, *level, std::move(read.list), std::move(random));
}

ExerciseWindow::ExerciseWindow(Session& session, const exercise::LevelSettings& level,
                               exercise::WordList list, std::unique_ptr<exercise::RandomSource> random)
    : QWidget(nullptr, Qt::Window),
      m_session(session),
      m_level(level),
      m_code(qs(level.visible)),
      m_instruction(qs(list.instruction)),
      m_random(std::move(random)),
      m_series(std::make_unique<exercise::Series>(std::move(list.items), *m_random)) {
    prepareWindow(this, u"frmNiveau"_s + m_code, qs(catalogue::findVisible(level.visible)->instruction),
                  kBackground);
    buildControls();
    setFixedSize(kWidth, kHeight + (m_wrongWords ? kPanelHeight : 0));
    centreOnScreen(this);
    // The pupil shown is the session's: chosen here through "Autre élève" or
    // anywhere else, it shows at once.
    connect(&m_session, &Session::changed, this, &ExerciseWindow::showPupil);
    m_session.speech();  // the first exercise starts the speech engine, on its own thread
    load();
}

void ExerciseWindow::buildControls() {
    m_title = makeSizedLabel(this, u"lblTitre"_s, u" MOTAVIA "_s, QRect(16, 8, 200, 40), 24);
    paintLabel(m_title, Qt::white, kRed);
    m_levelLabel = makeSizedLabel(this, u"lblNiveau"_s, QString(), QRect(236, 12, 200, 32), 16, true);
    m_explanations = makeSizedLabel(this, u"lblExplications"_s, QString(), QRect(16, 56, 664, 48), 13);
    m_explanations->setWordWrap(true);

    m_label1 = makeSizedLabel(this, u"Label1"_s, QString(), QRect(16, 126, 126, 56), 14, true);
    m_label1->setWordWrap(true);
    m_shape1 = new ShapeFrame(u"Shape1"_s, kPhraseFrame, 3, this);
    m_shape1->setGeometry(kMiddleLeft - 8, 110, kMiddleWidth + 16, 88);
    m_phrase = makeSizedLabel(this, u"lblMotDép"_s, QString(), QRect(kMiddleLeft, 116, kMiddleWidth, 76),
                              kBigPoints, true);
    m_phrase->setAlignment(Qt::AlignCenter);

    const bool sentences = m_level.correction == exercise::Correction::WrongWords;
    // Reading aloud: a small speaker button beside the instruction and one
    // beside the starting phrase, each with its function key.
    auto speaker = [this](const QString& name, const QString& what, const QKeySequence& key,
                          const QRect& place) {
        auto* b = new QPushButton(this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
        b->setIconSize(QSize(20, 20));
        b->setAccessibleName(what);
        b->setProperty("speakerTip", QString(what % u" ("_s % key.toString(QKeySequence::NativeText) % u')'));
        b->setShortcut(key);
        b->setGeometry(place);
        b->hide();
        return b;
    };
    m_hearInstruction = speaker(u"cmdEcouterConsigne"_s, u"Écouter la consigne"_s, QKeySequence(Qt::Key_F3),
                                QRect(686, 63, 34, 34));
    m_hearPhrase =
        speaker(u"cmdEcouterDépart"_s,
                sentences ? u"Écouter la phrase de départ"_s : u"Écouter le groupe nominal de départ"_s,
                QKeySequence(Qt::Key_F2), QRect(104, 186, 34, 34));
    if (!sentences) {
        m_error =
            makeSizedLabel(this, u"lblErreur"_s,
                           u"Tu t'es trompé\u202F! Tu peux cliquer sur Aide avant de corriger ta réponse."_s,
                           QRect(kMiddleLeft, 202, kMiddleWidth, 28), 12, true);
        paintLabel(m_error, Qt::black, QColor(255, 255, 0));
        m_error->setAlignment(Qt::AlignCenter);
        m_showAnswer = makeSizedLabel(this, u"lblMessBr"_s, u"Regarde la bonne réponse ci-dessous\u202F!"_s,
                                      QRect(kMiddleLeft, 202, kMiddleWidth, 28), 12, true);
        paintLabel(m_showAnswer, QColor(0, 255, 255), QColor(128, 0, 128));
        m_showAnswer->setAlignment(Qt::AlignCenter);
    }

    m_label2 = makeSizedLabel(this, u"Label2"_s, QString(), QRect(16, 246, 126, 56), 14, true);
    m_label2->setWordWrap(true);
    m_shape2 = new ShapeFrame(u"Shape2"_s, kBlue, 4, this);
    m_shape2->setGeometry(kMiddleLeft - 8, 234, kMiddleWidth + 16, 88);
    m_box = new QLineEdit(this);
    m_box->setObjectName(u"txtMotFin"_s);
    m_box->setAccessibleName(u"Ta réponse"_s);
    m_box->setFont(programFont(kBigPoints, true));
    m_box->setAlignment(Qt::AlignCenter);
    m_box->setGeometry(kMiddleLeft, 240, kMiddleWidth, 76);
    m_box->setValidator(new AnswerValidator(m_box));
    // Enter in the answer box does nothing: no button is a default button.
    // A pupil with the keyboard alone presses the dots button with Tab and
    // Space, "Valider" and "Suivant" with Alt and their underlined letter;
    // the focus comes back to the box after each.
    connect(m_box, &QLineEdit::inputRejected, this, [this] {
        QToolTip::showText(m_box->mapToGlobal(QPoint(0, m_box->height())), kRefusedCharacter, m_box);
    });
    m_announcer = new Announcer(this, u"annonce"_s);
    if (sentences) {
        m_wrongWords = new WrongWordPanel(this);
        m_wrongWords->setGeometry(kMiddleLeft - 8, kPanelTop, kMiddleWidth + 16, kPanelHeight);
    }
    const int low = sentences ? kPanelHeight : 0;  // the lower part moves down under the panel

    auto button = [this](const QString& name, const QString& text, const QString& tip = QString()) {
        QPushButton* b =
            makeButton(this, name, text, tip, QRect(kRightColumn, 0, kButtonWidth, kButtonHeight));
        b->setFont(programFont(14));
        return b;
    };
    if (!sentences) {
        m_help = button(u"cmdAide"_s, u"&Aide"_s);
        m_help->move(kRightColumn, 126);
    }
    m_dots = new WrappingButton(u"&Effacer les ....."_s, this);
    m_dots->setObjectName(u"cmdEffacer"_s);
    m_dots->setAutoDefault(false);
    m_dots->setGeometry(kRightColumn, kDotsTop / kTwipsPerPixel, kButtonWidth, 64);
    m_dots->setFont(programFont(16));
    m_validate = button(u"cmdValider"_s, u"&Valider"_s);
    m_next = button(u"cmdSuivant"_s, u"&Suivant"_s);
    // From the answer box, Tab reaches the dots button first (whose caption
    // has no shortcut letter from level 3 on), then "Valider" and "Suivant".
    setTabOrder(m_box, m_dots);
    setTabOrder(m_dots, m_validate);
    setTabOrder(m_validate, m_next);

    m_triesCaption =
        makeSizedLabel(this, u"lblEssais"_s, u"Nombre d'essais sur 10"_s, QRect(16, 340 + low, 190, 26));
    m_itemNumber = makeSizedLabel(this, u"lblNbEssais"_s, QString(), QRect(210, 340 + low, 50, 26), 14, true);
    m_scoreCaption = makeSizedLabel(this, u"lblScore"_s, u"Score sur 100"_s, QRect(16, 372 + low, 190, 26));
    m_points = makeSizedLabel(this, u"lblNbPoints"_s, QString(), QRect(210, 372 + low, 50, 26), 14, true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"ProgressBar1"_s);
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->setGeometry(16, 406 + low, 244, 20);

    m_pupil = makeSizedLabel(this, u"lblNomElève"_s, QString(), QRect(290, 340 + low, 250, 28), 14, true);
    paintLabel(m_pupil, colours::kPupilBlue, colours::kTitleBlue);
    m_class = makeSizedLabel(this, u"lblClasse"_s, QString(), QRect(290, 374 + low, 250, 28), 14, true);
    paintLabel(m_class, colours::kClassOrange, Qt::black);

    m_restart = button(u"cmdRecommencer"_s, u"&Commencer"_s);
    m_restart->move(430, 444 + low);
    m_otherPupil = button(u"cmdNE"_s, u"Autre élève"_s,
                          u"Cliquez ici pour changer d'élève et garder la même activité."_s);
    m_otherPupil->move(584, 444 + low);
    m_close = button(u"cmdFermer"_s, u"&Fermer"_s,
                     u"Clique ici pour fermer cette fenêtre et revenir à la page de départ."_s);
    m_close->move(kRightColumn, 444 + low);

    const auto soundsOn = [this] { return m_session.sounds(); };
    m_bravo =
        new FeedbackSequence(this, m_session.windows(), exercise::Feedback::Bravo, u"Timer1"_s, soundsOn);
    m_end = new FeedbackSequence(this, m_session.windows(), exercise::Feedback::End, u"Timer4"_s, soundsOn);

    connect(m_dots, &QPushButton::clicked, this, &ExerciseWindow::onDots);
    connect(m_validate, &QPushButton::clicked, this, &ExerciseWindow::onValidate);
    if (m_help) connect(m_help, &QPushButton::clicked, this, &ExerciseWindow::onHelp);
    if (m_wrongWords)
        connect(m_wrongWords->rulesButton(), &QPushButton::clicked, this, &ExerciseWindow::onHelp);
    connect(m_next, &QPushButton::clicked, this, &ExerciseWindow::onNext);
    connect(m_otherPupil, &QPushButton::clicked, this, &ExerciseWindow::onOtherPupil);
    connect(m_restart, &QPushButton::clicked, this, &ExerciseWindow::onRestart);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_hearInstruction, &QPushButton::clicked, this, &ExerciseWindow::onHearInstruction);
    connect(m_hearPhrase, &QPushButton::clicked, this, &ExerciseWindow::onHearPhrase);
    // The entry "Lecture à voix haute" and what the engine found show at once.
    connect(&m_session, &Session::changed, this, &ExerciseWindow::showReadAloud);
}

// The session's mode counts only for a level that has an erased-phrase code; any other level
// ignores it.
bool ExerciseWindow::erasedMode() const {
    return catalogue::erasedCode(m_level.visible).has_value() && m_session.erasedMode();
}

// The erased mode needs the dots button even when the menu option is off, because pressing it is
// the step that takes the starting phrase away.
bool ExerciseWindow::dotsFirst() const { return m_session.menus().dotsButton() || erasedMode(); }

// The dereference relies on erasedMode being true only when the level has an erased code. The
// result is shown beside "Niveau" and is the code the series is recorded under.
QString ExerciseWindow::codeInForce() const {
    return erasedMode() ? qs(*catalogue::erasedCode(m_level.visible)) : m_code;
}

// Runs once, from the constructor. A restart calls startSeries alone, so the class and the
// threshold read here stay in use for the window's whole life.
void ExerciseWindow::load() {
    for (QWidget* w : {static_cast<QWidget*>(m_itemNumber), static_cast<QWidget*>(m_triesCaption),
                       static_cast<QWidget*>(m_scoreCaption), static_cast<QWidget*>(m_points),
                       static_cast<QWidget*>(m_progress)})
        w->show();
    m_class->setText(m_session.currentClass());
    m_explanations->setText(m_instruction);
    // The threshold of this program's session: on a shared folder another
    // computer's start may have written its own to the threshold file.
    m_threshold = m_session.menus().threshold();
    // startSeries writes "0" in the points label, so the clearing has to follow it. A series begun
    // with the restart button keeps its "0".
    startSeries();
    m_points->clear();  // blank until points are won
}

void ExerciseWindow::startSeries() {
    // Ends the wait that "Autre élève" began, so that recordedPupil gives the session's pupil
    // again, even if no new choice was made. It must come before showPupil.
    m_awaitedChoice.reset();
    m_progress->setValue(0);
    m_points->setText(u"0"_s);
    m_itemNumber->setText(u"1"_s);
    // The first item is drawn here, and showItem reads it, so the order matters.
    m_series->start(dotsFirst());
    showItem();
    showPupil();
    warnIfUnrecordable();
}

exercise::ControlSettings ExerciseWindow::controlSettings() const {
    return {dotsFirst(), erasedMode(), m_level.phraseBackAfterTwoMisses};
}

void ExerciseWindow::showControls() {
    const exercise::ControlStates c =
        exercise::controlStates(exercise::SeriesMoment::of(*m_series), controlSettings());
    m_dots->setVisible(c.dotsVisible);
    m_dots->setEnabled(c.dotsEnabled);
    m_phrase->setVisible(c.phraseVisible);
    m_box->setVisible(c.boxVisible);
    m_box->setReadOnly(c.boxReadOnly);
    setTextColour(m_box, c.boxShowsExpected ? kRed : kBlue);
    m_validate->setEnabled(c.validateEnabled);
    m_next->setEnabled(c.nextEnabled);
    setShown(m_help, c.helpVisible);
    setShown(m_error, c.errorVisible);
    setShown(m_showAnswer, c.showAnswerVisible);
    if (m_wrongWords && !c.errorVisible) m_wrongWords->clear();
    m_shape2->setVisible(c.answerFrameVisible);
    switch (c.answerFrame) {
        case exercise::FrameColour::Green: m_shape2->setBorderColor(kGreen); break;
        case exercise::FrameColour::Blue: m_shape2->setBorderColor(kBlue); break;
        case exercise::FrameColour::Black: m_shape2->setBorderColor(Qt::black); break;
    }
    m_shape1->setVisible(c.roundFrameVisible);
    m_explanations->setVisible(c.roundFrameVisible);
    m_close->setVisible(c.closeVisible);
    m_otherPupil->setVisible(c.otherPupilVisible);
    m_restart->setVisible(c.restartVisible);
    showReadAloud();
}

void ExerciseWindow::showReadAloud() {
    const session::MenuState& menus = m_session.menus();
    const bool missing = menus.speechVoice() == session::SpeechVoice::Missing;
    const exercise::Hearable can =
        exercise::hearable(exercise::SeriesMoment::of(*m_series), controlSettings());
    // Without a voice the buttons stay on screen, disabled, to say what to
    // install; switched off by the teacher, they go.
    const bool shown = menus.readAloud() || missing;
    using Speaker = std::pair<QPushButton*, bool>;
    for (const auto& [button, allowed] :
         std::initializer_list<Speaker>{{m_hearInstruction, can.instruction}, {m_hearPhrase, can.phrase}}) {
        button->setVisible(shown && can.instruction);
        button->setEnabled(!missing && allowed);
        button->setToolTip(missing ? speechMissingHelp() : button->property("speakerTip").toString());
    }
}

void ExerciseWindow::onHearInstruction() {
    if (!m_session.menus().readAloud() || m_instruction.isEmpty()) return;
    if (exercise::hearable(exercise::SeriesMoment::of(*m_series), controlSettings()).instruction)
        m_session.speech().say(m_instruction);
}

// Only the starting phrase, and only while it may be heard: never the
// answer, nor the template in the box.
void ExerciseWindow::onHearPhrase() {
    if (!m_session.menus().readAloud()) return;
    if (const auto phrase = exercise::phraseToRead(*m_series, controlSettings()))
        m_session.speech().say(qs(*phrase));
}

void ExerciseWindow::showItem() {
    const exercise::Item& item = m_series->current();
    const exercise::CategoryTexts texts =
        exercise::categoryTexts(m_level.category, item.category, item.targetLabel);
    m_label1->setText(qs(texts.label1));
    m_label2->setText(qs(texts.label2));
    const QString phrase = qs(item.phrase);
    const QString answerTemplate = qs(item.answerTemplate);
    const qreal scale = contentScale(this);
    const int points =
        fittingPoints({phrase, answerTemplate, qs(item.expected)}, scaled(this, kMiddleWidth - 12), scale);
    m_phrase->setFont(programFont(points * scale, true));
    m_box->setFont(programFont(points * scale, true));
    m_phrase->setText(phrase);
    m_box->setText(answerTemplate);
    m_levelLabel->setText(u"Niveau "_s + codeInForce());

    const bool hasErasedMode = catalogue::erasedCode(m_level.visible).has_value();
    const exercise::ButtonPlaces places = exercise::buttonPlaces(m_level.layout);
    if (hasErasedMode) {
        const bool erased = erasedMode();
        m_dots->setText(erased ? u"Effacer les ..... et le GN Départ"_s : u"Effacer les ....."_s);
        m_dots->setFont(programFont(
            fittingButtonPoints(m_dots, erased ? places.dotsFontErased : places.dotsFontVisible) * scale));
        const int top = erased && places.dotsTopErased ? *places.dotsTopErased : kDotsTop;
        m_dots->move(scaled(this, kRightColumn), scaled(this, top / kTwipsPerPixel));
    }
    const bool dotsShown = dotsFirst();
    m_validate->move(
        scaled(this, kRightColumn),
        scaled(this, (dotsShown ? places.validerWithDots : places.validerWithoutDots) / kTwipsPerPixel));
    m_next->move(
        scaled(this, kRightColumn),
        scaled(this, (dotsShown ? places.suivantWithDots : places.suivantWithoutDots) / kTwipsPerPixel));
    showControls();
    describeItem();
    // The focus goes back to the answer box, where a screen reader reads the
    // item; one that was there already hears the new item at once.
    const bool boxHadFocus = m_box->hasFocus();
    m_box->setFocus(Qt::OtherFocusReason);
    if (boxHadFocus) m_announcer->say(m_box->accessibleDescription());
}

// The item for a screen reader, said when the answer box gets the focus, or
// at once when it has it already: the starting phrase while it is shown, its
// class, the class to write and the instruction.
void ExerciseWindow::describeItem() {
    const exercise::Item& item = m_series->current();
    m_box->setAccessibleDescription(qs(exercise::spokenItem(
        item.phrase, m_phrase->isVisibleTo(this),
        exercise::categoryTexts(m_level.category, item.category, item.targetLabel), utf8(m_instruction))));
}

// The focus back in the answer box (a button pressed from the keyboard has it), then `text` said.
void ExerciseWindow::sayInBox(const QString& text) {
    m_box->setFocus(Qt::OtherFocusReason);
    m_announcer->say(text);
}

void ExerciseWindow::onDots() {
    if (m_series->phase() != exercise::Phase::WaitingForDots) return;
    m_series->pressDots();
    // A phrase still being read would go on after it left the screen.
    if (erasedMode()) m_session.speech().stop();
    const exercise::DotsEdit edit = exercise::applyDots(m_level.dots, utf8(m_box->text()));
    m_box->setText(qs(edit.text));
    showControls();  // in the erased mode the starting phrase goes: the pupil writes from memory
    if (!m_phrase->isVisibleTo(this)) describeItem();  // nor does a screen reader say it again
    m_box->setFocus(Qt::OtherFocusReason);
    const int length = static_cast<int>(m_box->text().size());
    switch (edit.caret) {
        case exercise::Caret::Start: m_box->setCursorPosition(0); break;
        case exercise::Caret::End: m_box->setCursorPosition(length); break;
        case exercise::Caret::BeforeLast: m_box->setCursorPosition(std::max(0, length - 1)); break;
    }
}

void ExerciseWindow::onValidate() {
    const exercise::Phase phase = m_series->phase();
    if (phase != exercise::Phase::Answering && phase != exercise::Phase::SecondChance) return;
    const QString normalised = qs(exercise::normaliseAnswer(utf8(m_box->text())));
    // Set only when it changes: a screen reader reads out every new text.
    if (normalised != m_box->text()) m_box->setText(normalised);
    const exercise::Spelling spelling = m_session.menus().rectifiedSpelling() ? exercise::Spelling::EitherOf1990
                                                                              : exercise::Spelling::Exact;
    const exercise::Outcome outcome = m_series->validate(utf8(normalised), spelling);
    switch (outcome) {
        case exercise::Outcome::Right:
            if (m_session.sounds()) playClip(Clip::Answer);
            m_progress->setValue(m_series->score());
            m_points->setText(QString::number(m_series->score()));
            break;
        case exercise::Outcome::Wrong: break;
        case exercise::Outcome::WrongTwice: m_box->setText(qs(m_series->current().expected)); break;
    }
    showControls();
    std::string firstMiss = m_error ? utf8(m_error->text()) : std::string();
    if (m_wrongWords && m_series->phase() == exercise::Phase::SecondChance) {
        const auto words = exercise::wrongWords(utf8(normalised), m_series->current().expected, spelling);
        m_wrongWords->showWords(words);
        firstMiss = exercise::spokenWrongWords(words);
    }
    if (m_series->phase() == exercise::Phase::SeriesFinished) {
        endSeries(outcome);
        return;
    }
    // The verdict in words, as the screen shows it by colours and messages.
    sayInBox(
        qs(exercise::spokenVerdict(outcome, firstMiss, m_series->current().expected, m_series->score())));
}

// What Label1 says of the current item's starting phrase.
std::string ExerciseWindow::categoryLabel() const {
    const exercise::Item& item = m_series->current();
    return exercise::categoryTexts(m_level.category, item.category, item.targetLabel).label1;
}

// "Aide" goes away once used and hides the starting phrase again in erased-
// phrase mode; "Règles" leaves the window as it is, for the pupil to come
// back and correct the answer.
void ExerciseWindow::onHelp() {
    // The use of help is counted for "Aide" alone, and before showControls, which needs the new
    // state to hide the button.
    if (m_help) m_series->useHelp();
    showControls();
    const exercise::Item& item = m_series->current();
    // Several pages are requested in the order returned. The box is read as it stands now, so the
    // choice of page can depend on what the pupil has typed.
    for (const std::string& page :
         exercise::helpPages(m_level, item.phrase, item.expected, categoryLabel(), utf8(m_box->text())))
        m_session.requestLessonPage(qs(page));
}

void ExerciseWindow::onNext() {
    // Series::next throws unless the item is finished. After the tenth item the phase is
    // SeriesFinished, so a click does nothing.
    if (m_series->phase() != exercise::Phase::ItemFinished) return;
    m_series->next(dotsFirst());
    m_itemNumber->setText(QString::number(m_series->itemNumber()));
    showItem();
}

void ExerciseWindow::endSeries(exercise::Outcome lastOutcome) {
    record();
    // The answer box may be gone: "Fermer" takes the focus, and the last
    // verdict and the score are said.
    m_close->setFocus(Qt::OtherFocusReason);
    m_announcer->say(
        qs(exercise::spokenSeriesEnd(lastOutcome, m_series->current().expected, m_series->score())));
    if (exercise::feedbackFor(m_series->score()) == exercise::Feedback::Bravo)
        m_bravo->start();
    else
        m_end->start();
}

// Gives an empty name between "Autre élève" and the next choice of a pupil. If the session's count
// of choices was 4 at the press, the name stays empty while the count is 4 and becomes the
// session's pupil once it differs.
QString ExerciseWindow::recordedPupil() const {
    if (m_awaitedChoice && *m_awaitedChoice == m_session.state().pupilChoices()) return {};
    return m_session.currentPupil();
}

void ExerciseWindow::showPupil() { m_pupil->setText(recordedPupil()); }

// Why the pupil shown cannot have a series recorded, or nothing.
std::optional<QString> ExerciseWindow::unrecordablePupil() const {
    const QString pupil = recordedPupil();
    if (pupil.isEmpty()) return u"aucun élève n'est choisi."_s;
    if (const auto why = names::refusal(utf8(pupil), names::NameKind::Pupil))
        return u"le nom «\u202F%1\u202F» ne peut pas servir de nom de fichier. "_s.arg(
                   qs(names::forMessage(utf8(pupil)))) %
               qs(*why);
    return std::nullopt;
}

// Said before the first item, so that no series is played for nothing.
void ExerciseWindow::warnIfUnrecordable() {
    if (const auto why = unrecordablePupil())
        messages::error(this,
                        u"Les résultats de cette série ne pourront pas être enregistrés\u202F: "_s % *why %
                            u" Ferme cette fenêtre et choisis ton nom dans le menu Elèves, ou clique sur "
                            u"«\u202FAutre élève\u202F» à la fin de la série."_s);
}

void ExerciseWindow::record() {
    if (const auto why = unrecordablePupil()) {
        messages::error(
            this,
            u"Le résultat de cette série n'a pas été enregistré\u202F: "_s % *why %
                u" Choisis ton nom avec le bouton «\u202FAutre élève\u202F» ou dans le menu Elèves avant "
                u"de commencer une série."_s);
        return;
    }
    // The name was checked just above; a name that did not pass could not
    // name the files at all.
    const auto pupil = names::PupilName::of(utf8(recordedPupil()));
    if (!pupil) return;
    const std::string code = utf8(codeInForce());
    const exercise::Recording recording =
        exercise::recordSeries(*pupil, code, m_series->score(), m_threshold, m_series->entries(),
                               exercise::today(), m_session.state().folder());
    if (recording.outcome == exercise::Recording::Outcome::ResultsNotWritten) {
        messages::error(
            this, u"Le résultat de cette série n'a pas pu être enregistré dans le fichier %1\u202F: "_s.arg(
                      qs(catalogue::resultsFileName(*pupil))) %
                      qs(textfile::failureCause(recording.status)));
        return;
    }
    m_session.changeMenus([](session::MenuState& m) { m.seriesRecorded(); });
    if (recording.outcome == exercise::Recording::Outcome::CompleteNotWritten)
        messages::error(this,
                        u"Le résultat de la série est enregistré, mais le fichier des résultats complets "
                        u"%1 n'a pas pu être écrit ou supprimé\u202F: "_s.arg(
                            qs(catalogue::completeResultsFileName(*pupil, code))) %
                            qs(textfile::failureCause(recording.status)));
}

void ExerciseWindow::onOtherPupil() {
    if (m_series->phase() != exercise::Phase::SeriesFinished) return;
    m_series->otherPupil();
    m_itemNumber->clear();
    m_points->clear();
    m_progress->setValue(0);
    // The count must be taken before the dialog opens, so that a choice made there is seen as a
    // new one. It also precedes showPupil, which then blanks the former pupil's name.
    m_awaitedChoice = m_session.state().pupilChoices();
    showPupil();
    showControls();
    openPupilDialog(m_session, this);
}

void ExerciseWindow::onRestart() {
    // Stopped first, so that a sequence left from the last series does not run on over the new
    // one.
    stopFeedback();
    startSeries();
}

// A feedback window this window opened and has not closed yet goes with the
// sequence that drives it; otherwise nothing would ever close it. One that
// another exercise window opened since is left to that window.
void ExerciseWindow::stopFeedback() {
    // Both are stopped without asking which one ran, since the score that chose between them may
    // already belong to the past.
    m_bravo->stop();
    m_end->stop();
}

// The body of a destructor runs before the members and the base class are destroyed, so both
// sequences can still be reached here.
ExerciseWindow::~ExerciseWindow() { stopFeedback(); }

}  // namespace motavia::ui
