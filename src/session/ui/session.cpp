/*
 * Puts the shared session state within reach of Qt windows: names are converted to QString at each
 * read, so no copy can go stale, and requests leave as signals, so the asking window needs no link
 * to whatever answers.
 */
#include "session/ui/session.h"

#include "platform/ui/look.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

const QString Session::kStartWindow = u"frmDébut"_s;

Session::Session(std::filesystem::path folder, QObject* parent)
    : QObject(parent), m_state(std::move(folder)) {}

QString Session::currentClass() const { return qs(m_state.currentClass()); }
QString Session::currentPupil() const { return qs(m_state.currentPupil()); }

void Session::requestLessonPage(const QString& page) { Q_EMIT lessonPageRequested(page); }

void Session::requestWordListEditor(const QString& visibleCode) {
    Q_EMIT wordListEditorRequested(visibleCode);
}

void Session::requestCompleteResultsPrint(const QString& code) { Q_EMIT completeResultsPrintRequested(code); }

}  // namespace motavia::ui
