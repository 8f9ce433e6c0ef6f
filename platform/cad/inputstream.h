#pragma once
// The command line's one input stream. Typed keys and texts posted at once go into the input
// line; texts posted to run when the host is idle wait in a queue; script lines and a test's
// answers wait as lines. Commands and prompts take entries from it, so every source acts as
// typed keys: an escape cancels, a blank or a line end ends an entry (a blank inside a Lisp
// expression or a quoted string does not), and a text without a final line end stays in the
// input line until more keys complete it.
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

namespace cad {

inline constexpr char16_t kEscape = 27;           // cancels the running command or prompt
inline constexpr char16_t kRecordSeparator = 30;  // cancels as an escape does, without the echo
inline constexpr char16_t kFileSeparator = 28;    // the same (posted before a command to clear the line)

class InputStream : public QObject {
    Q_OBJECT
public:
    enum class Mode {
        Command,           // a command name or a Lisp expression; blanks and empty lines before it are skipped
        Answer,            // an answer to a prompt: a blank or a line end ends it
        AnswerWithBlanks,  // a text answer that may hold blanks: only a line end ends it
    };
    // Where an entry came from: keys (typed or posted), a script's or a test's lines, or a
    // program answering a command it runs. Running object snaps act on all but typed keys.
    enum class Source { Keys, Script, Program };
    struct Entry {
        bool cancelled = false;  // an escape came before the entry was complete
        bool silent = false;     // the cancel came from a record separator
        QString text;            // without the character that ended it
        Source source = Source::Keys;
        bool byPerson = false;   // typed at the command line by a person, not posted
    };

    // Typed keys and texts posted at once.
    void type(const QString& keys);
    // Keys a person typed at the command line.
    void typeByPerson(const QString& keys);
    // Backspace in the input line: removes the last character not yet taken.
    void backspace();
    // Texts that run when the host is idle, after what the input line holds.
    void postQueued(const QString& text);
    bool hasQueued() const { return !m_queued.isEmpty(); }
    // Script lines: one command or answer a line; a line holding only "^C" cancels. Starting a
    // script replaces the lines of one in progress. False when the file cannot be read.
    bool startScript(const QString& path);
    // A test's answers, after the lines waiting.
    void addLines(const QStringList& lines);
    bool hasLines() const { return !m_lines.empty(); }
    // Drops the input line, the queued texts and the lines, and wakes a waiting prompt.
    void clear();

    // The next complete entry. When `idle`, queued texts join the input line first; then lines
    // are taken one at a time. Nothing when no complete entry can be had without waiting.
    // A prompt (not `idle`) asks the answer supplier first.
    std::optional<Entry> take(Mode mode, bool idle);

    // Answers that a program gives to the prompts of a command it runs (the Lisp `command`
    // function). Nothing from `supply` lets the prompt read the input as usual; `took` then
    // tells the supplier what the prompt took from the input.
    class AnswerSupplier {
    public:
        virtual ~AnswerSupplier() = default;
        virtual std::optional<Entry> supply(Mode mode) = 0;
        virtual void took(const Entry& entry) = 0;
    };
    void setAnswerSupplier(AnswerSupplier* supplier) { m_supplier = supplier; }
    // A prompt took an answer that did not come from the stream (a click in a view): the supplier
    // hears of it as of an entry taken, so that a PAUSE it answers is over as for typed keys.
    void tookElsewhere(const Entry& entry);

    // What was typed or posted and not taken yet: the text of the input line.
    QString pendingText() const { return m_buffer; }

signals:
    // Keys were typed or posted at once: the command processor runs them when idle.
    void keysArrived();
    // Anything arrived (keys, queued texts, lines) or the input was cleared: a waiting prompt looks again.
    void inputArrived();
    void pendingTextChanged(const QString& text);

private:
    std::optional<Entry> scan(Mode mode);
    // Sets the input line; appendToBuffer adds to its end, and what a scan found incomplete
    // stays scanned.
    void setBuffer(const QString& text);
    void appendToBuffer(const QString& text);

    QString m_buffer;
    // Where the last scan stopped when it found no complete entry, and what it had seen; valid
    // while only text was appended since.
    struct ScanState {
        bool valid = false;
        Mode mode = Mode::Command;
        qsizetype at = 0;
        qsizetype start = 0;
        bool lisp = false;
        int depth = 0;
        bool inQuote = false;
    } m_scan;
    bool m_scriptInBuffer = false;  // the input line holds a script line, not typed keys
    bool m_personInBuffer = false;  // the input line holds what a person typed, nothing posted
    QStringList m_queued;
    std::deque<QString> m_lines;
    AnswerSupplier* m_supplier = nullptr;
};

InputStream& inputStream();

}  // namespace cad
