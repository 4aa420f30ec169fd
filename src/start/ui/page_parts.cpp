#include "start/ui/page_parts.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

TitleBlock::TitleBlock(QWidget* parent, int x, int y, bool blinkingFrames)
    : m_blinkingFrames(blinkingFrames) {
    // Frames nested around the title: dark red outside, yellow, then black.
    const QRect outer(x, y, 300, 84);
    if (blinkingFrames) {
        m_shape5 = new ShapeFrame(u"Shape5"_s, colours::kDarkRed, 4, parent);
        m_shape5->setGeometry(outer);
        m_shape4 = new ShapeFrame(u"Shape4"_s, colours::kYellow, 4, parent);
        m_shape4->setGeometry(outer.adjusted(6, 6, -6, -6));
    }
    m_shape1 = new ShapeFrame(u"Shape1"_s, Qt::black, 2, parent);
    m_shape1->setGeometry(outer.adjusted(12, 12, -12, -12));

    m_title = new QLabel(u" MOTAVIA "_s, parent);
    m_title->setObjectName(u"lblTitre"_s);
    m_title->setFont(programFont(36));
    m_title->setAlignment(Qt::AlignCenter);
    paintLabel(m_title, Qt::white, colours::kTitleRed);
    m_title->setGeometry(outer.adjusted(14, 14, -14, -14));
}

void TitleBlock::step() {
    m_odd = !m_odd;
    paintLabel(m_title, Qt::white, m_odd ? colours::kTitleBlue : colours::kTitleRed);
    if (m_blinkingFrames) {
        m_shape4->setBorderColor(m_odd ? colours::kYellow : colours::kCyan);
        m_shape5->setBorderColor(m_odd ? colours::kTitleRed : colours::kTitleBlue);
    }
}

namespace {
// A bold, centred label of the right-hand column.
QLabel* makeInfoLabel(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(programFont(14, true));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(geometry);
    return label;
}
}  // namespace

PupilLabels makePupilLabels(QWidget* parent, int x, int y, int width) {
    QLabel* pupil = makeInfoLabel(parent, u"lblNomElève"_s, QRect(x, y, width, 32));
    paintLabel(pupil, colours::kPupilBlue, colours::kTitleBlue);
    // Kept letter for letter, "appraître" included.
    pupil->setToolTip(u"Pour faire appraître ton nom ici, utilise le menu Elèves."_s);

    QLabel* cls = makeInfoLabel(parent, u"lblClasse"_s, QRect(x, y + 40, width, 32));
    paintLabel(cls, colours::kClassOrange, Qt::black);
    cls->setToolTip(u"Pour faire apparaître ici le nom de ta classe, utilise le menu Elèves."_s);
    return {pupil, cls};
}

QLabel* makeModeLabel(QWidget* parent, const QRect& geometry) {
    QLabel* label = makeInfoLabel(parent, u"Label1"_s, geometry);
    showMode(label, false);
    return label;
}

void showMode(QLabel* modeLabel, bool erased) {
    modeLabel->setText(erased ? u"GN Départ effacé"_s : u"GN Départ visible"_s);
    paintLabel(modeLabel, erased ? colours::kModeRed : colours::kCyan, Qt::black);
}

QPushButton* makeLevelButton(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFont(programFont(18));
    button->setToolTip(u"Clique ici pour passer au niveau indiqué."_s);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

}  // namespace motavia::ui
