// Helpers shared by the widget tests: a fresh working folder made current for
// the test, a recorder for message boxes, and lookups by objectName.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/text_file.h"
#include "exercise/series.h"
#include "platform/ui/message_box.h"
#include "session/ui/session.h"
#include "start/ui/program_start.h"
#include "start/ui/start_window.h"

namespace motavia::testing {

// Makes a new empty folder the current directory, as the program expects,
// and restores the previous one afterwards. Message boxes are recorded and
// answered with `answer` instead of being shown.
class WorkingFolder {
public:
    WorkingFolder() : m_previous(QDir::currentPath()) {
        EXPECT_TRUE(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
        ui::messages::setInterceptor([this](const ui::messages::Message& m) {
            messages.push_back(m);
            return answer;
        });
        ui::messages::setTextInterceptor([this](const ui::messages::Message& m) -> std::optional<QString> {
            messages.push_back(m);
            if (typed.empty()) return std::nullopt;  // nothing left to type: Cancel
            const std::optional<QString> next = typed.front();
            typed.pop_front();
            return next;
        });
    }
    ~WorkingFolder() {
        ui::messages::setInterceptor(nullptr);
        ui::messages::setTextInterceptor(nullptr);
        QDir::setCurrent(m_previous);
        // Windows left open by a test must not leak into the next one.
        for (QWidget* w : QApplication::topLevelWidgets()) w->deleteLater();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Copies the shipped content (title panes and so on) into the folder.
    void copyContent() const {
        const QDir content(QStringLiteral(MOTAVIA_CONTENT));
        for (const QString& name : content.entryList(QDir::Files))
            QFile::copy(content.filePath(name), file(name));
    }

    std::vector<ui::messages::Message> messages;
    bool answer = true;
    // What the text boxes get, in order: a text, or nullopt for Cancel.
    std::deque<std::optional<QString>> typed;

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

template <typename T = QWidget>
T* child(const QObject* parent, const QString& name) {
    T* found = parent->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// The top-level window of that objectName that is open, or nullptr.
inline QWidget* openWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
}

// Runs one tick of a window's Timer1 without waiting for it.
inline void tick(const QObject* window) {
    auto* timer = window->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    QMetaObject::invokeMethod(timer, "timeout");
}

inline std::string str(const QString& s) { return s.toStdString(); }

// Always the first item of the pool: a series shows items 1, 2, 3... in order.
class FirstOfPool : public exercise::RandomSource {
public:
    double next() override { return 0.0; }
};

// The lines in Windows-1252, each ended by CR LF, as the program writes them.
inline QByteArray crlf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& l : lines) bytes += *textfile::utf8ToCp1252(l) + "\r\n";
    return QByteArray::fromStdString(bytes);
}

// The session with its subsystems connected, as the program's start connects
// them (once for each session, however many start windows a test makes).
inline ui::Session& wired(ui::Session& session) {
    if (!session.property("testWired").toBool()) {
        ui::connectSubsystems(session);
        session.setProperty("testWired", true);
    }
    return session;
}

// The program started on a working folder holding the shipped content, the
// class "CM1" of two pupils and "Zoé" as the default pupil: the start window
// open, every menu a pupil sees usable. `moreFiles` writes what a test needs
// besides before the program starts.
struct ProgramWithAPupil : ::testing::Test {
    WorkingFolder folder;
    std::unique_ptr<ui::Session> session;
    std::unique_ptr<ui::StartWindow> start;

    virtual void moreFiles() {}
    void SetUp() override {
        folder.copyContent();
        folder.write(QStringLiteral("DEFAUT.txt"), "CM1\r\nZo\xE9\r\n");
        folder.write(QStringLiteral("CLASSES.txt"), "CM1\r\n");
        folder.write(QStringLiteral("ELEVESCM1.txt"), "Zo\xE9\r\nNo\xE9\r\n");
        folder.write(QStringLiteral("NIVEAU.txt"), "3\r\n");
        moreFiles();
        session = std::make_unique<ui::Session>();
        start = std::make_unique<ui::StartWindow>(wired(*session));
        start->show();
    }
    void TearDown() override {
        start.reset();
        session.reset();
    }
};

}  // namespace motavia::testing
