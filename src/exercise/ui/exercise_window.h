// The exercise window of a level: ten items one after another, two tries
// each, the score out of 100, then the results are recorded and a feedback
// window is shown. One class for the 45 levels, configured by the level's row
// of the rules table: a first wrong answer is met by a message and "Aide", or
// on the sentence levels by the wrong-word panel and "Règles".
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "exercise/controls.h"
#include "exercise/level_rules.h"
#include "exercise/series.h"
#include "exercise/word_list.h"

namespace motavia::ui {

class Session;
class ShapeFrame;
class WrongWordPanel;
class FeedbackSequence;
class Announcer;

// Shows the exercise window of a visible level code, or brings it to the
// front when it is open. Returns nullptr when the level cannot open (its
// word list is incomplete or unreadable: an "Erreur" box says so).
class ExerciseWindow;
ExerciseWindow* openExerciseWindow(Session& session, const QString& visibleCode);

// True when `caption` fits a button of `size` in `font`, wrapped onto as many
// lines as it needs (the dots button's caption is long in erased-phrase mode).
bool wrappedCaptionFits(const QString& caption, const QFont& font, QSize size);

class ExerciseWindow : public QWidget {
    Q_OBJECT
public:
    // Reads the level's word list and makes its window; when the file is
    // incomplete or unreadable, says so in an "Erreur" box and returns
    // nullptr. `random` replaces the clock-seeded source (tests).
    static ExerciseWindow* open(Session& session, const QString& visibleCode,
                                std::unique_ptr<exercise::RandomSource> random = nullptr);
    ~ExerciseWindow() override;

    // Where windows opened without a source of their own get one (tests
    // install a fixed source here; unset, the clock seeds it).
    static std::function<std::unique_ptr<exercise::RandomSource>()>& randomFactory();

    const exercise::Series& series() const { return *m_series; }
    QString visibleCode() const { return m_code; }

private:
    ExerciseWindow(Session& session, const exercise::LevelSettings& level, exercise::WordList list,
                   std::unique_ptr<exercise::RandomSource> random);

    void buildControls();
    void load();
    bool erasedMode() const;      // the session's mode, for levels that have one
    bool dotsFirst() const;       // the dots button must be pressed before typing
    QString codeInForce() const;  // the erased code in erased-phrase mode
    // A new series from its first item.
    void startSeries();
    void showItem();
    // Every control as the moment of the series wants it (exercise/controls.h).
    void showControls();
    void describeItem();
    void sayInBox(const QString& text);
    exercise::ControlSettings controlSettings() const;
    // The two buttons that read aloud (exercise/read_aloud.h), after the
    // menus' entry and the moment of the series.
    void showReadAloud();
    void onHearInstruction();
    void onHearPhrase();

    void onDots();
    void onValidate();
    void onHelp();
    void onNext();
    void onOtherPupil();
    void onRestart();
    void endSeries(exercise::Outcome lastOutcome);
    // The pupil whose series this window records: the session's, except
    // while "Autre élève" waits for a choice (then nobody).
    QString recordedPupil() const;
    std::string categoryLabel() const;
    void showPupil();
    std::optional<QString> unrecordablePupil() const;
    void warnIfUnrecordable();
    void record();
    void stopFeedback();

    Session& m_session;
    const exercise::LevelSettings& m_level;
    QString m_code;
    QString m_instruction;
    std::unique_ptr<exercise::RandomSource> m_random;
    std::unique_ptr<exercise::Series> m_series;
    int m_threshold = 0;

    QLabel* m_title = nullptr;
    QLabel* m_levelLabel = nullptr;
    QLabel* m_explanations = nullptr;
    QLabel* m_phrase = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLineEdit* m_box = nullptr;
    // One-answer levels: the message after a first and after a second miss.
    QLabel* m_error = nullptr;
    QLabel* m_showAnswer = nullptr;
    // Sentence levels: the wrong-word panel.
    WrongWordPanel* m_wrongWords = nullptr;
    ShapeFrame* m_shape1 = nullptr;
    ShapeFrame* m_shape2 = nullptr;
    QPushButton* m_hearInstruction = nullptr;  // "cmdEcouterConsigne", F3
    QPushButton* m_hearPhrase = nullptr;       // "cmdEcouterDépart", F2
    QPushButton* m_help = nullptr;             // one-answer levels only
    QPushButton* m_dots = nullptr;
    QPushButton* m_validate = nullptr;
    QPushButton* m_next = nullptr;
    QLabel* m_triesCaption = nullptr;
    QLabel* m_itemNumber = nullptr;
    QLabel* m_scoreCaption = nullptr;
    QLabel* m_points = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_pupil = nullptr;
    // The session's count of pupil choices when "Autre élève" was pressed;
    // nullopt when no choice is awaited.
    std::optional<unsigned> m_awaitedChoice;
    QLabel* m_class = nullptr;
    QPushButton* m_restart = nullptr;
    QPushButton* m_otherPupil = nullptr;
    QPushButton* m_close = nullptr;
    Announcer* m_announcer = nullptr;     // what a screen reader is told
    FeedbackSequence* m_bravo = nullptr;  // "Timer1"
    FeedbackSequence* m_end = nullptr;    // "Timer4"
};

}  // namespace motavia::ui
