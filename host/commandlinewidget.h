#pragma once
// The command line: the history of what was printed above, the input line below. Keys typed in
// the input line go to the host's input stream one by one, as the host reads typed keys; the
// input line shows what was typed or posted and not yet taken. A "\r" rewrites the history's last
// row; a run of such rows is shown once the event loop runs, not row by row.
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

class QPlainTextEdit;

class CommandInput : public QLineEdit {
    Q_OBJECT
public:
    explicit CommandInput(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The keys typed while the host's main window itself has the focus (none of its windows does,
    // or the one that does lets the key pass) go to this line; while a prompt waits, so do the
    // keys typed in any window of the host (a control bar's list that kept the focus after a
    // drop), as a drafter expects. A modal dialog keeps its own.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class CommandLineWidget : public QWidget {
    Q_OBJECT
public:
    explicit CommandLineWidget(QWidget* parent = nullptr);
    CommandInput* input() const { return m_input; }

    QPlainTextEdit* history() const { return m_history; }
    // Shows the rewritten row that waits for the event loop now.
    void flushRow();

private:
    void append(const QString& text);
    void write(const QString& text);
    QPlainTextEdit* m_history;
    CommandInput* m_input;
    QString m_pendingRow;  // rows that rewrite the last one, not shown yet
    QTimer m_rowTimer;
};
