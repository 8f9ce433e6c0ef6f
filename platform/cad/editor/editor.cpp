/*
 * Keeps one process-wide command-line transcript that every print goes through, and reads typed
 * answers for prompts. print appends to the transcript, honours carriage returns, trims old rows,
 * can echo to standard output, and signals commandLineOutput so views can follow. printTyped marks
 * that the next print must start a new row. getString and getKword each take the setup left by the
 * prompt code once, then loop on readAnswer until an answer is accepted. postCommand and
 * postCommandQueued feed the shared input stream.
 */
#include "cad/editor.h"

#include "cad/application.h"
#include "cad/commands.h"
#include "cad/editor/promptcore.h"
#include "cad/inputstream.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace cad {

// ---- Printing -----------------------------------------------------------------------------

namespace {
struct Output {
    QString transcript;
    qsizetype rows = 1;  // the transcript's line ends and one
    bool echo = false;
    bool rowEnded = false;  // the last row ends with a typed text and its Enter
};
Output& output()
{
    static Output o;
    return o;
}

// Forgets the oldest rows beyond `keep`, as the command-line window does.
void keepLastRows(Output& o, qsizetype keep)
{
    if (o.rows <= keep)
        return;
    qsizetype cut = 0;
    // Each pass moves cut past one more line end: with rows 5 and keep 3 the loop runs twice, cut
    // lands after the second '\n', and the first two rows go.
    for (qsizetype drop = o.rows - keep; drop > 0; --drop)
        cut = o.transcript.indexOf(u'\n', cut) + 1;
    o.transcript.remove(0, cut);
    o.rows = keep;
}
}  // namespace

CommandLineOutput& commandLineOutput()
{
    static CommandLineOutput* o = new CommandLineOutput;  // lives as long as the process
    return *o;
}

void print(const QString& given)
{
    if (given.isEmpty())
        return;
    // After printTyped the flag is taken and cleared here, so this text begins a new row unless it
    // already starts with a line end.
    const QString text = std::exchange(output().rowEnded, false) && !given.startsWith(u'\n') ? u'\n' + given : given;
    // A carriage return starts the last row again (a progress line that rewrites itself).
    QString& transcript = output().transcript;
    // Text before the first '\r' is appended as is; each later part first cuts the transcript back
    // to just after its last '\n', so "50%\r60%" leaves only "60%" on that row.
    const QList<QStringView> parts = QStringView(text).split(u'\r');
    transcript += parts.front();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        transcript.truncate(transcript.lastIndexOf(u'\n') + 1);
        transcript += parts[i];
    }
    // A script that runs itself prints without end: the rows beyond what the window keeps go,
    // a window's worth at a time.
    output().rows += text.count(u'\n');
    if (output().rows > 2 * kCommandLineRows)
        keepLastRows(output(), kCommandLineRows);
    if (output().echo) {
        const QByteArray bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }
    // The signal carries the text with its added '\n' and its carriage returns, not the rewritten
    // transcript.
    emit commandLineOutput().printed(text);
}

void printTyped(const QString& text)
{
    print(text);
    // Set after printing, so it applies to the next print and not to this text.
    output().rowEnded = true;
}

void printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first vsnprintf only measures, and does so on a copy because it consumes the argument
    // list; a negative or zero size prints nothing.
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size > 0) {
        // One extra byte for the terminator vsnprintf writes, dropped again by the resize below.
        std::string text(size_t(size) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(size_t(size));
        print(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    va_end(args);
}

QString commandLineText()
{
    // Between prints the transcript may hold up to twice the kept rows; it is cut to exactly
    // kCommandLineRows before it is handed out.
    keepLastRows(output(), kCommandLineRows);
    return output().transcript;
}
void clearCommandLineText()
{
    output().transcript.clear();
    output().rows = 1;
    output().rowEnded = false;
}
void setEchoToStandardOutput(bool echo) { output().echo = echo; }

// ---- Text prompts -------------------------------------------------------------------------

namespace {
QString unquoted(const QString& text)
{
    // Only one enclosing pair is removed, and a lone '"' stays because it needs two characters.
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2);
    return text;
}
}  // namespace

int getString(bool allowBlanks, const QString& prompt, QString* result)
{
    // The setup is taken once, before the loop, so asking again after an empty answer keeps the
    // same flags.
    const detail::PromptSetup setup = detail::takePromptSetup();
    for (;;) {
        detail::Answer answer;
        const int rc = detail::readAnswer(
            allowBlanks ? InputStream::Mode::AnswerWithBlanks : InputStream::Mode::Answer, prompt, &answer);
        if (rc == RTNONE && (setup.flags & RSG_NONULL))
            continue;
        if (result)
            *result = rc == RTNORM ? unquoted(answer.text) : QString();
        return rc;
    }
}

QString matchKeyword(const QString& keywords, const QString& answer)
{
    if (answer.isEmpty())
        return {};
    const QStringList list = keywords.split(u' ', Qt::SkipEmptyParts);
    for (const QString& kw : list) {
        // The leading capitals are the shortest abbreviation, and a keyword without any must be
        // typed whole: with "LType", "lt" and "ltype" match but "l" does not. The first matching
        // keyword in list order wins.
        qsizetype required = 0;
        while (required < kw.size() && kw[required].isUpper())
            ++required;
        if (required == 0)
            required = kw.size();
        if (answer.size() >= required && answer.size() <= kw.size() && kw.startsWith(answer, Qt::CaseInsensitive))
            return kw;
    }
    return {};
}

int getKword(const QString& prompt, QString* result)
{
    const detail::PromptSetup setup = detail::takePromptSetup();
    for (;;) {
        detail::Answer answer;
        const int rc = detail::readAnswer(InputStream::Mode::Answer, prompt, &answer);
        if (rc == RTNONE && (setup.flags & RSG_NONULL))
            continue;
        if (rc != RTNORM) {
            if (result)
                result->clear();
            return rc;
        }
        const QString keyword = matchKeyword(setup.keywords, answer.text);
        if (!keyword.isEmpty()) {
            // The full keyword, not the abbreviation typed, is recorded as last input and
            // returned.
            detail::setLastInput(keyword);
            if (result)
                *result = keyword;
            return RTNORM;
        }
        // With RSG_OTHER any text that is no keyword is accepted as typed.
        if (setup.flags & RSG_OTHER) {
            detail::setLastInput(answer.text);
            if (result)
                *result = answer.text;
            return RTNORM;
        }
        print(QStringLiteral("\nInvalid option keyword."));
    }
}


void queueInput(const QStringList& lines) { inputStream().addLines(lines); }

// ---- Posting ------------------------------------------------------------------------------

void postCommand(const QString& text)
{
    // Called so that the processor exists before the keys arrive.
    commandProcessor();  // it runs what arrives when the host is idle
    inputStream().type(text);
}

void postCommandQueued(const QString& text)
{
    CommandProcessor& processor = commandProcessor();
    inputStream().postQueued(text);
    // The queue is emptied only by idle takes; the zero-delay timer runs the processor once
    // control is back in the event loop.
    QTimer::singleShot(0, &processor, [&processor] { processor.run(); });
}

int textBox(const Entity& text, Point3d* lowerLeft, Point3d* upperRight)
{
    // Only Text entities have a box here; anything else returns RTERROR and leaves both points
    // untouched. Z is always 0.
    const auto* t = dynamic_cast<const Text*>(&text);
    if (!t)
        return RTERROR;
    Point2d a, b;
    t->textBox(a, b);
    if (lowerLeft)
        *lowerLeft = Point3d(a.x, a.y, 0);
    if (upperRight)
        *upperRight = Point3d(b.x, b.y, 0);
    return RTNORM;
}

}  // namespace cad
