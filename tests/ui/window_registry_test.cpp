/*
 * Exercises WindowRegistry with real Qt widgets: windows opened by name through a factory, owners
 * disabled while dialogs hold them, and closing in bulk. Each test builds its own registry, so no
 * bookkeeping carries over. Some deletions are only posted, so tests look at the registry before
 * and after settle() runs them.
 */
#include "platform/ui/window_registry.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {
namespace {

QWidget* makeWindow(const QString& name) {
    auto* w = new QWidget;
    w->setObjectName(name);
    // close() then posts a deletion instead of only hiding the window, so the object outlives
    // close() until settle().
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

// No event loop runs here, so posted deletions would stay pending; the null receiver covers all
// objects.
void settle() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(WindowRegistry, ShowingAnOpenWindowBringsTheSameOneToTheFront) {
    WindowRegistry windows;
    int made = 0;
    auto make = [&] {
        ++made;
        return makeWindow(u"frmSuite"_s);
    };
    QWidget* first = windows.showOrRaise(u"frmSuite"_s, make);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(windows.showOrRaise(u"frmSuite"_s, make), first);
    EXPECT_EQ(made, 1);

    // A closed window is on its way out: asking again makes a new one.
    first->close();
    // The closed widget still exists here, its deletion merely pending, yet find() must already
    // skip it.
    EXPECT_EQ(windows.find(u"frmSuite"_s), nullptr);
    QWidget* second = windows.showOrRaise(u"frmSuite"_s, make);
    EXPECT_EQ(made, 2);
    // The first window dies only now, after the second took its name; its late destruction must
    // not remove the newer entry.
    settle();
    EXPECT_EQ(windows.find(u"frmSuite"_s), second);
    delete second;
    EXPECT_EQ(windows.find(u"frmSuite"_s), nullptr);
    EXPECT_EQ(windows.known(u"frmSuite"_s), nullptr);
}

TEST(WindowRegistry, AWindowThatCannotOpenIsNotKept) {
    WindowRegistry windows;
    EXPECT_EQ(windows.showOrRaise(u"frmNiveau3"_s, []() -> QWidget* { return nullptr; }), nullptr);
    EXPECT_EQ(windows.known(u"frmNiveau3"_s), nullptr);
}

// Whichever way a dialog goes, what it disabled is enabled again; an owner
// held by two dialogs comes back only when both are gone.
TEST(WindowRegistry, OwnersComeBackOnEveryWayOut) {
    const struct {
        const char* way;
        void (*leave)(QDialog*);
    } ways[] = {
        {"dismiss", [](QDialog* d) { WindowRegistry::dismiss(d); }},
        {"close", [](QDialog* d) { d->close(); }},
        {"hide", [](QDialog* d) { d->hide(); }},
        {"delete", [](QDialog* d) { delete d; }},
        {"delete before shown", [](QDialog* d) { delete d; }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        WindowRegistry windows;
        QWidget start;
        QWidget caller;
        start.show();
        caller.show();
        QPointer<QDialog> dialog = new QDialog;
        // Owners are disabled from this call, not from show(), which is what the "delete before
        // shown" case relies on. The null entry must be tolerated.
        windows.holdWhileOpen(dialog, {&start, &caller, nullptr});
        if (std::string(way.way) != "delete before shown") dialog->show();
        EXPECT_FALSE(start.isEnabled());
        EXPECT_FALSE(caller.isEnabled());
        way.leave(dialog);
        EXPECT_TRUE(start.isEnabled());
        EXPECT_TRUE(caller.isEnabled());
        settle();
        // The QPointer is null if the way out already deleted the dialog, making this a no-op;
        // otherwise it frees the hidden dialog.
        delete dialog.data();
    }
}

TEST(WindowRegistry, AnOwnerHeldTwiceComesBackWhenBothAreGone) {
    WindowRegistry windows;
    QWidget start;
    start.show();
    auto* first = new QDialog;
    auto* second = new QDialog;
    windows.holdWhileOpen(first, {&start});
    windows.holdWhileOpen(second, {&start});
    first->show();
    second->show();
    WindowRegistry::dismiss(first);
    // Two holds minus one leaves one, so the owner stays disabled until the second dismiss.
    EXPECT_FALSE(start.isEnabled());
    WindowRegistry::dismiss(second);
    EXPECT_TRUE(start.isEnabled());
    settle();
}

TEST(WindowRegistry, AnOwnerDeletedWhileHeldIsForgotten) {
    WindowRegistry windows;
    auto* caller = new QWidget;
    QWidget start;
    auto* dialog = new QDialog;
    windows.holdWhileOpen(dialog, {&start, caller});
    dialog->show();
    // Dismissing must now pass over the dead owner and still enable the other.
    delete caller;
    WindowRegistry::dismiss(dialog);
    EXPECT_TRUE(start.isEnabled());
    settle();
}

TEST(WindowRegistry, CloseAllTakesEveryWindowButTheOneKept) {
    WindowRegistry windows;
    QWidget start;
    windows.add(u"frmDébut"_s, &start);
    QPointer<QWidget> page = windows.showOrRaise(u"frmSuite"_s, [] { return makeWindow(u"frmSuite"_s); });
    QPointer<QWidget> level =
        windows.showOrRaise(u"frmNiveau3"_s, [] { return makeWindow(u"frmNiveau3"_s); });
    // The pointers are checked without settle(), so the windows must be destroyed before
    // closeAll() returns. The kept one lives on the stack and must not be deleted.
    windows.closeAll(&start);
    EXPECT_TRUE(page.isNull());
    EXPECT_TRUE(level.isNull());
    EXPECT_EQ(windows.known(u"frmDébut"_s), nullptr);  // forgotten, not deleted
}

}  // namespace
}  // namespace motavia::ui
