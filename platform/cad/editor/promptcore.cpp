/*
 * Keeps the editor's single process-wide prompt state and the calls that read and change it.
 * readAnswer prints a prompt and loops: a waiting click while tracking is on comes first, then a
 * typed entry, otherwise it runs a nested event loop until input, a click or application quit
 * wakes it. pickPoint and trackCursor store a click or cursor position and emit the signals that
 * wake that loop and repaint the views. TrackingScope and QuietPrompts save part of the state when
 * made and restore it when destroyed, so nested scopes must end in reverse order.
 */
#include "cad/editor/promptcore.h"

#include "cad/application.h"
#include "cad/commands.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <cmath>

namespace cad {

EditorSignals& editorSignals()
{
    static EditorSignals* s = new EditorSignals;  // lives as long as the process
    return *s;
}

void updateDisplay()
{
    emit editorSignals().lookChanged();
    emit editorSignals().displayChanged();
}

namespace detail {
namespace {

struct State {
    PromptSetup next;
    QString lastInput;
    Tracking tracking;
    std::function<void(const Point3d&)> onCursor;
    std::optional<Point3d> pendingPick;
    bool quiet = false;
    int waiting = 0;  // prompts waiting for input, nested ones counted
};

State& state()
{
    static State s;
    return s;
}

}  // namespace

// The setup is handed over and reset, so initGet's flags and keywords reach only the one prompt
// that takes them next.
PromptSetup takePromptSetup() { return std::exchange(state().next, PromptSetup{}); }
void setLastInput(const QString& text) { state().lastInput = text; }

std::optional<double> parseNumber(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Saving the outer flag and restoring it on destruction is what lets scopes nest.
QuietPrompts::QuietPrompts(bool quiet) : m_outer(state().quiet) { state().quiet = quiet; }
QuietPrompts::~QuietPrompts() { state().quiet = m_outer; }

namespace {
// Runs a transparent command in the middle of a prompt: the prompt's setup and tracking wait.
void runTransparent(const QString& name, const QString& prompt)
{
    State& s = state();
    // The nested command's prompts would take or replace the outer prompt's setup, tracking and
    // cursor callback, so they are held here and put back afterwards; with tracking None
    // meanwhile, pickPoint ignores clicks unless the nested command asks for points.
    const PromptSetup setup = std::exchange(s.next, PromptSetup{});
    const Tracking tracking = s.tracking;
    const auto onCursor = s.onCursor;
    s.tracking = Tracking{};
    const QString outer = commandProcessor().activeCommand();
    commandProcessor().runCommand(name);
    s.tracking = tracking;
    s.onCursor = onCursor;
    s.next = setup;
    if (s.quiet)
        return;
    // Without an outer command only the prompt is printed again.
    if (!outer.isEmpty())
        print(QStringLiteral("\nResuming %1 command.").arg(outer));
    print(prompt);
}
}  // namespace

int readAnswer(InputStream::Mode mode, const QString& prompt, Answer* answer)
{
    State& s = state();
    if (!s.quiet)
        print(prompt);
    InputStream& in = inputStream();
    const CommandProcessor::InputClaim claim;
    s.pendingPick.reset();  // a click belongs to the prompt that was showing
    for (;;) {
        // A click counts only while a tracking scope asks for points, and running snaps act on it.
        if (s.pendingPick && s.tracking.kind != Tracking::Kind::None) {
            answer->kind = Answer::Kind::Pick;
            answer->pick = *std::exchange(s.pendingPick, std::nullopt);
            answer->text.clear();
            answer->snaps = true;
            in.tookElsewhere(InputStream::Entry{false, false, {}, InputStream::Source::Keys, true});
            return RTNORM;
        }
        if (std::optional<InputStream::Entry> e = in.take(mode, false)) {
            if (e->cancelled) {
                if (!e->silent)
                    print(QStringLiteral("*Cancel*"));
                commandProcessor().noteCancel();
                return RTCAN;
            }
            if (!s.quiet)
                printTyped(e->text);
            // In AnswerWithBlanks mode a transparent command's name is taken as a plain answer;
            // otherwise the command runs and the loop asks again.
            if (mode != InputStream::Mode::AnswerWithBlanks && commandProcessor().isTransparentCommand(e->text)) {
                runTransparent(e->text, prompt);
                continue;
            }
            answer->kind = Answer::Kind::Text;
            answer->text = e->text;
            // Typed keys get no running snaps; entries from other sources do.
            answer->snaps = e->source != InputStream::Source::Keys;
            return e->text.isEmpty() ? RTNONE : RTNORM;
        }
        // With no one able to answer, waiting would never end, so the prompt is cancelled.
        if (!isInteractive() || quitRequested()) {
            print(QStringLiteral("*Cancel*"));
            commandProcessor().noteCancel();
            return RTCAN;
        }
        QEventLoop wait;
        QObject::connect(&in, &InputStream::inputArrived, &wait, &QEventLoop::quit);
        QObject::connect(&editorSignals(), &EditorSignals::pointPicked, &wait, &QEventLoop::quit);
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &wait, &QEventLoop::quit);
        // The count of nested waits is what isPromptWaiting reports.
        ++s.waiting;
        wait.exec();
        --s.waiting;
    }
}

TrackingScope::TrackingScope(Tracking::Kind kind, std::optional<Point3d> base,
                             std::function<void(const Point3d& world)> onCursor)
    : m_outer(state().tracking), m_outerCursor(state().onCursor)
{
    State& s = state();
    s.tracking.kind = kind;
    s.tracking.base = base;
    s.tracking.dragIds.clear();
    s.tracking.dragXform = Matrix3d();
    s.onCursor = std::move(onCursor);
    emit editorSignals().displayChanged();
}

TrackingScope::~TrackingScope()
{
    State& s = state();
    // The cursor position survives the scope's end, so the outer scope does not go back to its
    // older cursor.
    const std::optional<Point3d> cursor = s.tracking.cursor;
    s.tracking = m_outer;
    s.tracking.cursor = cursor;
    s.onCursor = m_outerCursor;
    emit editorSignals().displayChanged();
}

void TrackingScope::setDrag(std::vector<ObjectId> ids, const Matrix3d& xform)
{
    state().tracking.dragIds = std::move(ids);
    state().tracking.dragXform = xform;
    emit editorSignals().displayChanged();
}

}  // namespace detail

void initGet(int flags, const QString& keywords)
{
    detail::state().next = {flags, keywords};
}

int getInput(QString* text)
{
    // Answers the keyword or other text the last prompt stored through setLastInput.
    if (text)
        *text = detail::state().lastInput;
    return RTNORM;
}

// ---- What the views feed and paint ---------------------------------------------------------

Tracking tracking() { return detail::state().tracking; }

bool isPointRequested() { return detail::state().tracking.kind != Tracking::Kind::None; }

bool isPromptWaiting() { return detail::state().waiting > 0; }

void pickPoint(const Point3d& world)
{
    detail::State& s = detail::state();
    if (s.tracking.kind == Tracking::Kind::None)
        return;  // no prompt takes a click now
    s.pendingPick = world;
    emit editorSignals().pointPicked();
}

void trackCursor(const Point3d& world)
{
    detail::State& s = detail::state();
    s.tracking.cursor = world;
    if (s.onCursor) {
        try {
            s.onCursor(world);
        } catch (...) {
            // A drag callback's failure must not reach the view.
        }
    }
    emit editorSignals().displayChanged();
}

}  // namespace cad
