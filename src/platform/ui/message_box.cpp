#include "platform/ui/message_box.h"

#include <QInputDialog>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace motavia::ui::messages {

namespace {
Interceptor& interceptor() {
    static Interceptor current;
    return current;
}

TextInterceptor& textInterceptor() {
    static TextInterceptor current;
    return current;
}

bool show(QWidget* parent, const Message& message) {
    if (interceptor()) return interceptor()(message);
    QMessageBox box(parent);
    box.setWindowTitle(message.title);
    box.setText(message.text);
    switch (message.kind) {
        case Kind::Error:
            box.setIcon(QMessageBox::Critical);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Kind::Confirmation:
            box.setIcon(QMessageBox::NoIcon);
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case Kind::Information:
            box.setIcon(QMessageBox::Information);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Kind::Notice:
        case Kind::TextInput:
            box.setIcon(QMessageBox::NoIcon);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Kind::Question:
            box.setIcon(QMessageBox::NoIcon);
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
    }
    return box.exec() == QMessageBox::Ok;
}
}  // namespace

void error(QWidget* parent, const QString& text) { show(parent, {Kind::Error, u"Erreur"_s, text}); }

bool confirm(QWidget* parent, const QString& text) {
    return show(parent, {Kind::Confirmation, u"Confirmation"_s, text});
}

void information(QWidget* parent, const QString& title, const QString& text) {
    show(parent, {Kind::Information, title, text});
}

void notice(QWidget* parent, const QString& title, const QString& text) {
    show(parent, {Kind::Notice, title, text});
}

bool question(QWidget* parent, const QString& title, const QString& text) {
    return show(parent, {Kind::Question, title, text});
}

std::optional<QString> askText(QWidget* parent, const QString& title, const QString& prompt) {
    if (textInterceptor()) return textInterceptor()({Kind::TextInput, title, prompt});
    bool ok = false;
    const QString typed = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, QString(), &ok);
    if (!ok) return std::nullopt;
    return typed;
}

void setInterceptor(Interceptor replacement) { interceptor() = std::move(replacement); }

void setTextInterceptor(TextInterceptor replacement) { textInterceptor() = std::move(replacement); }

}  // namespace motavia::ui::messages
