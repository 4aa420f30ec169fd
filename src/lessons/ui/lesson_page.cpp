#include "lessons/ui/lesson_page.h"

#include <QLabel>
#include <QPushButton>

#include "lessons/ui/rules_window.h"
#include "platform/ui/look.h"
#include "platform/ui/rtf_view.h"
#include "platform/ui/screen_fit.h"
#include "platform/ui/shape.h"
#include "session/ui/session.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

namespace {

const QColor kPageBackground(0xC0, 0xFF, 0xFF);
const QString kAilPage = u"frmAccNombNom8"_s;

QColor toQt(const lessons::Rgb& colour) { return {colour.r, colour.g, colour.b}; }
QRect toQt(const lessons::Rect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

void showLessonPage(Session& session, const QString& name) {
    if (name == RulesWindow::kName) {
        session.windows().showOrRaise(name, [&session] { return new RulesWindow(session); });
        return;
    }
    const lessons::Page* page = lessons::findPage(name.toStdString());
    if (page == nullptr) return;
    session.windows().showOrRaise(name, [&session, page] {
        if (page->closesAilPage) {
            if (QWidget* ail = session.windows().find(kAilPage)) ail->close();
        }
        return new LessonPage(session, *page);
    });
}

// ---------------------------------------------------------------------------

LessonPage::LessonPage(Session& session, const lessons::Page& page)
    : QWidget(nullptr, Qt::Window), m_session(session), m_state(page, session.menus().extendedLists()) {
    prepareWindow(this, qs(page.name), qs(page.caption), kPageBackground);

    // Frames and lines first, so that everything else stands over them.
    for (const lessons::Shape& shape : page.shapes) {
        QWidget* widget = nullptr;
        const QRect r = toQt(shape.geometry);
        if (shape.line) {
            widget = new LineShape(qs(shape.name), r.topLeft(), r.topLeft() + QPoint(r.width(), r.height()),
                                   toQt(shape.color), shape.thickness, this);
        } else {
            widget = new ShapeFrame(qs(shape.name), toQt(shape.color), shape.thickness, this);
            widget->setGeometry(r);
        }
        m_shapes.push_back({shape.name, widget});
    }
    for (const lessons::Label& label : page.labels) {
        QLabel* widget = makeLabel(this, qs(label.name), qs(label.text), toQt(label.geometry));
        widget->setFont(programFont(label.pointSize, label.bold, label.italic));
        widget->setAlignment(label.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        // A text longer than its place goes on to a second line rather than out of sight.
        widget->setWordWrap(true);
        if (label.background)
            paintLabel(widget, toQt(*label.background), toQt(label.color));
        else
            setTextColour(widget, toQt(label.color));
        m_labels.push_back({label.name, widget});
    }
    // Boxes in the order of the table; an overlay box comes after the boxes it covers.
    for (const lessons::Box& box : page.boxes) {
        // A box is laid out when it is first shown, at its whole width: the lists a
        // page shows when it opens fit their boxes, so most boxes are laid out once.
        // Every box is for reading only, whether its row marks it locked or not: a
        // stray key never changes a lesson (an Enter would split a title). The view
        // stays selectable, and takes the keyboard's focus when its text scrolls.
        RtfView* view = makePane(this, qs(box.name), toQt(box.geometry), QString());
        view->setToolTip(qs(box.toolTip));
        view->setAccessibleName(box.toolTip.empty() ? u"Texte de la leçon"_s : qs(box.toolTip));
        m_boxes.push_back({box.name, view, std::string()});
    }
    for (const lessons::Button& button : page.buttons) {
        QPushButton* widget =
            makeButton(this, qs(button.name), qs(button.text), qs(button.toolTip), toQt(button.geometry));
        widget->setFont(programFont(button.pointSize, button.bold));
        connect(widget, &QPushButton::clicked, this, [this, name = button.name] { click(name); });
        m_buttons.push_back({button.name, widget});
    }

    showState();
    setFixedSize(lessons::kPageWidth, lessons::kPageHeight);
    centreOnScreen(this);
}

void LessonPage::click(const std::string& button) {
    const lessons::PageState::Outcome outcome = m_state.click(button, m_session.menus().extendedLists());
    showState();
    if (!outcome.openPage.empty()) showLessonPage(m_session, qs(outcome.openPage));
    if (outcome.close) close();
}

void LessonPage::showState() {
    for (const LabelView& v : m_labels) {
        const QString text = qs(m_state.text(v.name));
        if (v.label->text() != text) v.label->setText(text);
        if (const auto colour = m_state.color(v.name)) setTextColour(v.label, toQt(*colour));
        if (const auto place = m_state.geometry(v.name)) v.label->setGeometry(scaled(this, toQt(*place)));
        v.label->setVisible(m_state.visible(v.name));
    }
    for (BoxView& v : m_boxes) {
        const std::string file = m_state.boxFile(v.name);
        if (file != v.file) {
            // A missing file leaves the box empty; the page says nothing about it.
            if (file.empty())
                v.view->clearContent();
            else
                v.view->loadFile(qs(file));
            v.file = file;
        }
        v.view->setVisible(m_state.visible(v.name));
    }
    for (const ButtonView& v : m_buttons) {
        const QString text = qs(m_state.text(v.name));
        if (v.button->text() != text) v.button->setText(text);
        if (const auto place = m_state.geometry(v.name)) v.button->setGeometry(scaled(this, toQt(*place)));
        v.button->setVisible(m_state.visible(v.name));
    }
    for (const ShapeView& v : m_shapes) v.widget->setVisible(m_state.visible(v.name));
}

}  // namespace motavia::ui
