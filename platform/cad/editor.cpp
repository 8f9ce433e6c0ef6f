/*
 * Gives the host's command line its printing, prompts, command posting, menu groups and system
 * variables, each kept in function-local statics. Printed text is added to a transcript, copied to
 * standard output when echo is on, and signalled through commandLineOutput. initGet sets flags and
 * keywords that only the next getString, getKword or getNumber call uses, and that call resets
 * them. Every prompt reads through readEntry, which waits in a nested event loop while a person
 * can type. When getNumber matches a keyword it answers RTKWORD and keeps the keyword for
 * getInput.
 */
#include "editor.h"

#include "application.h"
#include "commands.h"
#include "inputstream.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <utility>

namespace cad {

// ---- Printing -----------------------------------------------------------------------------

namespace {
// transcript gathers every printed text until clearCommandLineText; echo also copies each text to
// stdout.
struct Output {
    QString transcript;
    bool echo = false;
};
Output& output()
{
    static Output o;
    return o;
}
}  // namespace

CommandLineOutput& commandLineOutput()
{
    static CommandLineOutput* o = new CommandLineOutput;  // lives as long as the process
    return *o;
}

void print(const QString& text)
{
    // An empty text changes nothing and emits no signal.
    if (text.isEmpty())
        return;
    output().transcript += text;
    if (output().echo) {
        const QByteArray bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }
    // Emitted after the transcript grows, so a listener that reads commandLineText already sees
    // this text.
    emit commandLineOutput().printed(text);
}

// Formats twice: first to measure, using a copy because a va_list can be consumed once, then into
// a buffer one byte longer for the terminating null, which is then cut off. For "%d pts" with 12,
// size is 6 and the buffer 7.
void printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A size of 0 (empty result) or a negative one (format error) prints nothing.
    if (size > 0) {
        std::string text(size_t(size) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(size_t(size));
        print(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    va_end(args);
}

QString commandLineText() { return output().transcript; }
void clearCommandLineText() { output().transcript.clear(); }
void setEchoToStandardOutput(bool echo) { output().echo = echo; }

// ---- Prompts ------------------------------------------------------------------------------

namespace {
// Set by initGet and taken (then reset) by the next prompt only.
struct PromptSetup {
    int flags = 0;
    QString keywords;
};
PromptSetup& nextPrompt()
{
    static PromptSetup s;
    return s;
}

// Takes the next entry for a prompt, waiting for keys when a person can type. Prints the
// prompt and echoes the answer as the command line shows it.
int readEntry(InputStream::Mode mode, const QString& prompt, QString* text)
{
    // Answers RTCAN on a cancel, RTNONE for an empty entry and RTNORM otherwise, with the entry in
    // *text.
    print(prompt);
    InputStream& in = inputStream();
    const CommandProcessor::InputClaim claim;
    for (;;) {
        if (std::optional<InputStream::Entry> e = in.take(mode, false)) {
            if (e->cancelled) {
                // A silent cancel ends the prompt without printing "*Cancel*".
                if (!e->silent)
                    print(QStringLiteral("*Cancel*"));
                return RTCAN;
            }
            print(e->text);
            *text = e->text;
            return e->text.isEmpty() ? RTNONE : RTNORM;
        }
        // With nobody to type, or the host quitting, no more input can come, so the prompt cancels
        // instead of waiting forever.
        if (!isInteractive() || quitRequested()) {
            print(QStringLiteral("*Cancel*"));
            return RTCAN;
        }
        QEventLoop wait;
        QObject::connect(&in, &InputStream::inputArrived, &wait, &QEventLoop::quit);
        // Quitting also ends the wait, so the next pass sees quitRequested and cancels.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &wait, &QEventLoop::quit);
        wait.exec();
    }
}

// Strips one pair of enclosing double quotes: "\"abc\"" gives abc, while a lone quote character
// stays as it is.
QString unquoted(const QString& text)
{
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2);
    return text;
}
}  // namespace

void initGet(int flags, const QString& keywords)
{
    nextPrompt().flags = flags;
    nextPrompt().keywords = keywords;
}

int getString(bool allowBlanks, const QString& prompt, QString* result)
{
    // Taken and reset before reading, so the flags apply to this prompt only, whatever it returns.
    const PromptSetup setup = std::exchange(nextPrompt(), PromptSetup{});
    for (;;) {
        QString text;
        const int rc = readEntry(allowBlanks ? InputStream::Mode::AnswerWithBlanks : InputStream::Mode::Answer,
                                 prompt, &text);
        // With RSG_NONULL an empty answer asks again.
        if (rc == RTNONE && (setup.flags & RSG_NONULL))
            continue;
        if (result)
            *result = rc == RTNORM ? unquoted(text) : QString();
        return rc;
    }
}

// The required part of a keyword is its leading capitals, or the whole keyword when it starts with
// none. The answer must be at least that long, no longer than the keyword, and a case-blind start
// of it. With "Width Close", "w" and "wid" give "Width" and "x" gives nothing. The first match in
// list order wins.
QString matchKeyword(const QString& keywords, const QString& answer)
{
    if (answer.isEmpty())
        return {};
    const QStringList list = keywords.split(u' ', Qt::SkipEmptyParts);
    for (const QString& kw : list) {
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
    const PromptSetup setup = std::exchange(nextPrompt(), PromptSetup{});
    for (;;) {
        QString text;
        const int rc = readEntry(InputStream::Mode::Answer, prompt, &text);
        if (rc == RTNONE && (setup.flags & RSG_NONULL))
            continue;
        if (rc != RTNORM) {
            if (result)
                result->clear();
            return rc;
        }
        const QString keyword = matchKeyword(setup.keywords, text);
        if (!keyword.isEmpty()) {
            if (result)
                *result = keyword;
            return RTNORM;
        }
        // An answer that matches no keyword prints this and asks again.
        print(QStringLiteral("\nInvalid option keyword."));
    }
}

namespace {
// Written by getNumber when it answers RTKWORD, and read by getInput.
QString g_lastKeyword;

int getNumber(bool integer, const QString& prompt, double* result)
{
    const PromptSetup setup = std::exchange(nextPrompt(), PromptSetup{});
    for (;;) {
        QString text;
        const int rc = readEntry(InputStream::Mode::Answer, prompt, &text);
        if (rc == RTNONE && (setup.flags & RSG_NONULL))
            continue;
        if (rc != RTNORM)
            return rc;
        bool ok = false;
        // An integer is parsed as a whole number, so "3.5" fails here and is then tried as a
        // keyword.
        const double v = integer ? double(text.toLongLong(&ok)) : text.toDouble(&ok);
        if (ok && std::isfinite(v)) {
            // Out of that range the prompt asks again: 40000 is refused.
            if (integer && (v < -32768 || v > 32767)) {
                print(QStringLiteral("\nRequires an integer between -32768 and 32767."));
                continue;
            }
            // With both flags set, both 0 and -5 get the combined message.
            const bool zero = (setup.flags & RSG_NOZERO) && v == 0;
            const bool negative = (setup.flags & RSG_NONEG) && v < 0;
            if (zero || negative) {
                print((setup.flags & RSG_NOZERO) && (setup.flags & RSG_NONEG)
                          ? QStringLiteral("\nValue must be positive and nonzero.")
                          : zero ? QStringLiteral("\nValue must be nonzero.") : QStringLiteral("\nValue must be positive."));
                continue;
            }
            *result = v;
            return RTNORM;
        }
        const QString keyword = matchKeyword(setup.keywords, text);
        if (!keyword.isEmpty()) {
            g_lastKeyword = keyword;
            return RTKWORD;
        }
        // " or option keyword" is added only when keywords were given.
        const QString orKeyword = setup.keywords.trimmed().isEmpty() ? QString() : QStringLiteral(" or option keyword");
        print((integer ? QStringLiteral("\nRequires an integer value") : QStringLiteral("\nRequires numeric value"))
              + orKeyword + u'.');
    }
}
}  // namespace

int getInt(const QString& prompt, int* result)
{
    double v = 0;
    const int rc = getNumber(true, prompt, &v);
    if (result)
        *result = rc == RTNORM ? int(v) : 0;
    return rc;
}

int getReal(const QString& prompt, double* result)
{
    double v = 0;
    const int rc = getNumber(false, prompt, &v);
    if (result)
        *result = rc == RTNORM ? v : 0.0;
    return rc;
}

// Gives whatever keyword getNumber matched last, even one from an earlier prompt, and always
// answers RTNORM.
int getInput(QString* keyword)
{
    if (keyword)
        *keyword = g_lastKeyword;
    return RTNORM;
}

void queueInput(const QStringList& lines) { inputStream().addLines(lines); }

// ---- Posting ------------------------------------------------------------------------------

void postCommand(const QString& text)
{
    // Makes sure the processor exists before the text is typed.
    commandProcessor();  // it runs what arrives when the host is idle
    inputStream().type(text);
}

void postCommandQueued(const QString& text)
{
    CommandProcessor& processor = commandProcessor();
    inputStream().postQueued(text);
    // The processor runs on a later pass of the event loop, not inside this call.
    QTimer::singleShot(0, &processor, [&processor] { processor.run(); });
}

// ---- Menu groups --------------------------------------------------------------------------

namespace {
std::map<QString, QString>& menuGroups()  // upper-case group name -> group name as written
{
    static std::map<QString, QString> groups;
    return groups;
}
}  // namespace

// Takes the name after the first "***MENUGROUP=" line, matched case-blind and trimmed. Without one
// it uses the file's complete base name: "site.menu.mnu" gives "site.menu". Keys are upper-case,
// so reloading a group in another case replaces its entry.
Es menuLoad(const QString& path, QString* groupName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Es::eFileNotFound;
    QString group;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        static const QString tag = QStringLiteral("***MENUGROUP=");
        if (line.startsWith(tag, Qt::CaseInsensitive)) {
            group = line.mid(tag.size()).trimmed();
            break;
        }
    }
    if (group.isEmpty())
        group = QFileInfo(path).completeBaseName();
    if (group.isEmpty())
        return Es::eInvalidInput;
    menuGroups()[group.toUpper()] = group;
    if (groupName)
        *groupName = group;
    return Es::eOk;
}

bool isMenuGroupLoaded(const QString& groupName) { return menuGroups().count(groupName.toUpper()) != 0; }

QStringList loadedMenuGroups()
{
    QStringList list;
    for (const auto& [key, name] : menuGroups())
        list << name;
    return list;
}

void unloadAllMenuGroups() { menuGroups().clear(); }

// ---- System variables ---------------------------------------------------------------------

namespace {
struct SysVar {
    SysVarValue value;
    // Checked by setVar for int values only. LASTPOINT's 0..0 is never used.
    int min = 0;  // range of an integer variable
    int max = 0;
};

std::map<QString, SysVar> defaultSysVars()
{
    return {
        {QStringLiteral("ATTREQ"), {1, 0, 1}},
        {QStringLiteral("CMDECHO"), {1, 0, 1}},
        {QStringLiteral("ORTHOMODE"), {0, 0, 1}},
        {QStringLiteral("LASTPOINT"), {SysVarPoint{0, 0, 0}}},
    };
}

std::map<QString, SysVar>& sysVars()
{
    static std::map<QString, SysVar> vars = defaultSysVars();
    return vars;
}
}  // namespace

int getVar(const QString& name, SysVarValue* value)
{
    // Names are case-blind, and an unknown name answers RTERROR.
    auto it = sysVars().find(name.toUpper());
    if (it == sysVars().end())
        return RTERROR;
    if (value)
        *value = it->second.value;
    return RTNORM;
}

int setVar(const QString& name, const SysVarValue& value)
{
    auto it = sysVars().find(name.toUpper());
    if (it == sysVars().end())
        return RTERROR;
    SysVar& var = it->second;
    // A value of another kind is refused: a point for CMDECHO gives RTREJ, and so does CMDECHO 2.
    if (var.value.index() != value.index())
        return RTREJ;
    if (const int* i = std::get_if<int>(&value); i && (*i < var.min || *i > var.max))
        return RTREJ;
    var.value = value;
    return RTNORM;
}

// Unknown and non-integer variables, such as LASTPOINT, give the fallback.
int getVarInt(const QString& name, int fallback)
{
    SysVarValue value;
    if (getVar(name, &value) != RTNORM)
        return fallback;
    const int* i = std::get_if<int>(&value);
    return i ? *i : fallback;
}

// Puts back the four defaults, dropping every value set since.
void resetSysVars() { sysVars() = defaultSysVars(); }

}  // namespace cad
