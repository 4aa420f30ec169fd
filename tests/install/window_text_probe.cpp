// Loaded into the installed program through LD_PRELOAD by the installed-program
// test: after the first paint of the first window, it writes that window's
// objectName and, one line each, the text of its read-only panes
// ("RTB…": the level titles and the instruction), and whether it has an
// icon, then ends the process. It
// sees only what a user would see; the program is left as it is shipped.
#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_seen) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        m_seen = true;
        const QPointer<QWidget> window = widget->window();
        // What the program does right after its first paint (the window
        // icon) is given a moment.
        QTimer::singleShot(200, this, [window] {
            if (window) {
                std::printf("window %s\n", window->objectName().toUtf8().constData());
                std::printf("icon %s\n", window->windowIcon().isNull() ? "none" : "set");
                for (const QTextEdit* pane : window->findChildren<QTextEdit*>()) {
                    if (!pane->objectName().startsWith(QLatin1String("RTB"))) continue;
                    const QString text = pane->toPlainText().simplified();
                    std::printf("pane %s\t%s\n", pane->objectName().toUtf8().constData(),
                                text.toUtf8().constData());
                }
            }
            std::fflush(stdout);
            std::_Exit(0);
        });
        return false;
    }

private:
    bool m_seen = false;
};

void watchFirstPaint() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new FirstPaint(app));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstPaint)
