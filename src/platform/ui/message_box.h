// Message boxes of the program: refusals titled "Erreur" with the error icon
// and an OK button; confirmations titled "Confirmation" with OK and Cancel;
// plain notices and questions with a title of their own; a box that asks for
// a line of text.
//
// Tests install an interceptor that records each message and answers it, so
// no modal box blocks a headless run.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace motavia::ui::messages {

enum class Kind { Error, Confirmation, Information, Notice, Question, TextInput };

struct Message {
    Kind kind;
    QString title;
    QString text;
};

// Shows "Erreur" with the error icon and OK.
void error(QWidget* parent, const QString& text);

// Shows "Confirmation" with OK and Cancel; true for OK.
bool confirm(QWidget* parent, const QString& text);

// Shows a message with a given title, an information icon and OK.
void information(QWidget* parent, const QString& title, const QString& text);

// Shows a message with a given title, no icon and OK alone.
void notice(QWidget* parent, const QString& title, const QString& text);

// Asks a question with a given title, no icon, OK and Cancel; true for OK.
bool question(QWidget* parent, const QString& title, const QString& text);

// Asks for one line of text under `prompt`; nullopt when the box is cancelled.
std::optional<QString> askText(QWidget* parent, const QString& title, const QString& prompt);

// Replaces the real boxes (tests): the interceptor gets every message and
// returns the answer (true = OK). Pass nullptr to restore the real boxes.
using Interceptor = std::function<bool(const Message&)>;
void setInterceptor(Interceptor interceptor);

// The same for the text boxes: the interceptor gets the box (kind TextInput,
// the prompt as text) and returns the typed text, or nullopt for Cancel.
using TextInterceptor = std::function<std::optional<QString>(const Message&)>;
void setTextInterceptor(TextInterceptor interceptor);

}  // namespace motavia::ui::messages
