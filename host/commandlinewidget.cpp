/*
 * Sends keys to the host's input stream and shows what the host prints. The input line never edits
 * its own text: keys typed in it, or caught from the host's other windows by an application-wide
 * event filter, go to the stream through typeByPerson or backspace, and the line mirrors the
 * stream's pending text. Printed text reaches append, which writes it into the read-only history
 * at once, except a row rewritten with "\r" and no newline, which is held and written when a
 * zero-interval timer fires.
 */
#include "commandlinewidget.h"

#include "cad/commands.h"
#include "cad/editor.h"
#include "cad/inputstream.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

CommandInput::CommandInput(QWidget* parent) : QLineEdit(parent)
{
    cad::commandProcessor();  // runs the keys typed here when the host is idle
    // Newlines are shown as spaces so that pending text of several lines fits the one line, and
    // the cursor goes to its end.
    connect(&cad::inputStream(), &cad::InputStream::pendingTextChanged, this, [this](const QString& text) {
        QString shown = text;
        shown.replace(u'\n', u' ');
        setText(shown);
        end(false);
    });
    // Filtering the whole application lets keys typed in other widgets of the host reach the
    // stream; eventFilter chooses which.
    qApp->installEventFilter(this);
}

bool CommandInput::eventFilter(QObject* watched, QEvent* event)
{
    // Keys for this line itself reach keyPressEvent directly; while a modal dialog is up, every
    // key goes on as usual.
    if (event->type() != QEvent::KeyPress || watched == this || QApplication::activeModalWidget())
        return false;
    const auto* target = qobject_cast<QWidget*>(watched);
    if (!target)
        return false;
    // A key sent to the main window itself is taken; a key sent to any other widget is taken only
    // while a prompt waits and only if that widget's window has the main window among its parents.
    if (target != window()) {
        if (!cad::isPromptWaiting())
            return false;
        // Only the host's own windows: its main window and the bars floating over it.
        const QWidget* top = target->window();
        while (top && top != window())
            top = top->parentWidget();
        if (!top)
            return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool typed = !key->text().isEmpty() && key->text()[0].isPrint();
    // Return, Enter, Escape and Backspace are always taken; another key only when it gives a
    // printable character with no Control, Alt or Meta held, so shortcuts still reach their
    // widgets.
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Backspace: break;
    default:
        if (!typed || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
    }
    // A taken key is handled as if typed here and consumed, so the widget that had the focus never
    // sees it.
    keyPressEvent(const_cast<QKeyEvent*>(key));
    return true;
}

void CommandInput::keyPressEvent(QKeyEvent* event)
{
    cad::InputStream& in = cad::inputStream();
    // A paste goes to the stream whole, as typed text, not into the line's own text.
    if (event->matches(QKeySequence::Paste)) {
        in.typeByPerson(QApplication::clipboard()->text());
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: in.typeByPerson(QStringLiteral("\n")); return;
    case Qt::Key_Escape: in.typeByPerson(QString(QChar(cad::kEscape))); return;
    case Qt::Key_Backspace: in.backspace(); return;
    default: break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text[0].isPrint()) {
        in.typeByPerson(text);
        return;
    }
    QLineEdit::keyPressEvent(event);  // cursor keys and the like
}

CommandLineWidget::CommandLineWidget(QWidget* parent)
    : QWidget(parent), m_history(new QPlainTextEdit(this)), m_input(new CommandInput(this))
{
    m_history->setReadOnly(true);
    m_history->setFocusPolicy(Qt::NoFocus);
    // Once the history holds cad::kCommandLineRows blocks, the oldest rows drop off its top.
    m_history->setMaximumBlockCount(cad::kCommandLineRows);
    m_history->setFixedHeight(m_history->fontMetrics().lineSpacing() * 4 + 10);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_history);
    layout->addWidget(m_input);
    // Zero interval: the timer fires once the event loop runs again, after every row printed
    // during the current stretch of work.
    m_rowTimer.setSingleShot(true);
    m_rowTimer.setInterval(0);
    connect(&m_rowTimer, &QTimer::timeout, this, &CommandLineWidget::flushRow);
    // Text printed before this widget existed is shown first; the connection delivers what is
    // printed after.
    append(cad::commandLineText());
    connect(&cad::commandLineOutput(), &cad::CommandLineOutput::printed, this, &CommandLineWidget::append);
}

void CommandLineWidget::append(const QString& text)
{
    // A text that rewrites the last row (progress, printed many times a second) waits for the
    // event loop, where only the latest one is shown; any other text shows at once, after it.
    const qsizetype lastReturn = text.lastIndexOf(u'\r');
    // For "\r10%\r20%", m_pendingRow becomes "\r20%"; a "\r30%" printed before the timer fires
    // replaces it, so only "\r30%" is written.
    if (lastReturn >= 0 && !text.contains(u'\n')) {
        m_pendingRow = text.mid(lastReturn);  // what comes before only changed that row
        if (!m_rowTimer.isActive())
            m_rowTimer.start();
        return;
    }
    // Writing a held row first keeps the order in which texts were printed.
    flushRow();
    write(text);
}

void CommandLineWidget::flushRow()
{
    // After a direct call, a timeout still due would find nothing pending.
    m_rowTimer.stop();
    if (m_pendingRow.isEmpty())
        return;
    const QString row = m_pendingRow;
    m_pendingRow.clear();
    write(row);
}

void CommandLineWidget::write(const QString& text)
{
    QTextCursor cursor = m_history->textCursor();
    cursor.movePosition(QTextCursor::End);
    // For "a\rb" the parts are "a" and "b": "a" is appended, then the last block from its start to
    // the end is selected and replaced by "b". A leading "\r" gives an empty first part, so the
    // last row is replaced.
    const QList<QStringView> parts = QStringView(text).split(u'\r');
    cursor.insertText(parts.front().toString());
    for (qsizetype i = 1; i < parts.size(); ++i) {
        cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(parts[i].toString());
    }
    m_history->verticalScrollBar()->setValue(m_history->verticalScrollBar()->maximum());
}
