// Loaded into a Qt program through LD_PRELOAD by the start-up benchmark: when
// the application object is made, it watches every event; after the first
// paint pass of a window it writes that window's objectName on a line to
// standard output and ends the process at once. The program itself is left
// as it is shipped, and the baseline program gets the very same probe.
#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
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
        // The window and its children are painted in one pass, and the pass
        // ends with the flush to the screen: the report waits until control
        // is back in the event loop.
        const QPointer<QWidget> window = widget->window();
        QMetaObject::invokeMethod(
            this,
            [window] {
                const QByteArray name = window ? window->objectName().toUtf8() : QByteArray();
                std::fprintf(stdout, "painted %s\n", name.constData());
                std::fflush(stdout);
                std::_Exit(0);
            },
            Qt::QueuedConnection);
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
