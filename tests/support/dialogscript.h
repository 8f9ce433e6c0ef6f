#pragma once
// Answers the dialogs that the code under test runs through ui::execDialog: one step per dialog,
// in the order they open, each given the dialog of the class it expects. A dialog that finds no
// step, or one of another class, fails the test and is cancelled; steps left over when the script
// ends fail it too.
#include "ui/execdialog.h"
#include "ui/filedialogs.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace dialogtest {

class DialogScript {
public:
    DialogScript()
    {
        m_old = ui::setDialogHook([this](QDialog& dialog) { Answer(dialog); });
    }
    ~DialogScript()
    {
        ui::setDialogHook(m_old);
        EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " dialog(s) expected but never opened, first "
                                     << (m_steps.empty() ? "" : m_steps.front().className);
    }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // The next dialog to open is a D; the step fills it and ends it (or leaves it open: cancelled).
    template <class D> DialogScript& Then(std::function<void(D&)> step)
    {
        m_steps.push_back({D::staticMetaObject.className(), [step](QDialog& dialog) {
                               auto* typed = qobject_cast<D*>(&dialog);
                               if (!typed) {
                                   ADD_FAILURE() << "expected a " << D::staticMetaObject.className() << ", "
                                                 << dialog.metaObject()->className() << " opened";
                                   return;
                               }
                               step(*typed);
                           }});
        return *this;
    }
    // The next dialog is a D, cancelled as it is.
    template <class D> DialogScript& ThenCancel()
    {
        return Then<D>([](D& dialog) { dialog.reject(); });
    }

    int Opened() const { return m_opened; }
    bool Done() const { return m_steps.empty(); }

private:
    struct Step {
        std::string className;
        std::function<void(QDialog&)> run;
    };
    void Answer(QDialog& dialog)
    {
        ++m_opened;
        if (m_steps.empty()) {
            ADD_FAILURE() << "unexpected dialog " << dialog.metaObject()->className() << " \""
                          << dialog.windowTitle().toStdString() << '"';
            return;
        }
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        step.run(dialog);
    }

    std::deque<Step> m_steps;
    ui::DialogHook m_old;
    int m_opened = 0;
};

// Answers the file dialogs opened while it lives with these paths (none: Cancel).
class FileAnswers {
public:
    explicit FileAnswers(QStringList paths)
    {
        m_old = ui::setFileDialogAnswerer([paths](const ui::FileDialogRequest&) { return paths; });
    }
    ~FileAnswers() { ui::setFileDialogAnswerer(m_old); }
    FileAnswers(const FileAnswers&) = delete;
    FileAnswers& operator=(const FileAnswers&) = delete;

private:
    ui::FileDialogAnswerer m_old;
};

// The child of the dialog with that object name; fails the test when there is none.
template <class W> W* Child(QWidget& parent, const char* name)
{
    W* widget = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << "no " << W::staticMetaObject.className() << " named " << name;
    return widget;
}

// Key by key, as a keyboard or an input method types them: an ASCII character as its key, any
// other (a Chinese character, a full-width digit) as a key that carries the character.
inline void KeyClicks(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), {});
    }
}

// Types the text into the named edit as a user does (replacing what it held).
inline void Type(QWidget& parent, const char* name, const QString& text)
{
    if (auto* edit = parent.findChild<QLineEdit*>(QString::fromLatin1(name))) {
        edit->selectAll();
        edit->del();
        // Keys for what a keyboard types; control characters (pasted) go in as text.
        if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; }))
            edit->insert(text);
        else
            KeyClicks(edit, text);
        return;
    }
    if (auto* edit = parent.findChild<QPlainTextEdit*>(QString::fromLatin1(name))) {
        edit->clear();
        edit->insertPlainText(text);
        return;
    }
    ADD_FAILURE() << "no edit named " << name;
}

// Clicks the named button (or check box, or radio button).
inline void Click(QWidget& parent, const char* name)
{
    if (auto* button = Child<QAbstractButton>(parent, name))
        button->click();
}

}  // namespace dialogtest
