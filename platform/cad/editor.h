#pragma once
// The editor services: printing on the command line, prompts, selection sets, dragging,
// temporary vectors, the user coordinate system, the drawing views and their pixels, posting
// command texts, menu groups and system variables.
#include "cad/database.h"
#include "cad/geometry.h"
#include "cad/render.h"
#include "cad/result.h"

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class QToolBar;
class QWidget;

namespace cad {

// ---- Printing on the command line -------------------------------------------------------
// Texts follow the host's habit: a message begins with "\n" rather than ending with one. A "\r"
// starts the last row again: what follows it replaces that row (progress on one row).
void print(const QString& text);
void printf(const char* format, ...) __attribute__((format(printf, 1, 2)));  // UTF-8
// Echoes what was typed (a command name, an answer) after its prompt: the Enter that ended it
// ends the row, so whatever is printed next starts a row of its own, "\n" or not.
void printTyped(const QString& text);

// The rows the command line keeps: its window shows the last ones, and so many are kept here.
inline constexpr int kCommandLineRows = 5000;
// What was printed since the start (or the last clear), as the command-line history holds it:
// its last kCommandLineRows rows.
QString commandLineText();
void clearCommandLineText();
// The headless host also writes the command line on standard output.
void setEchoToStandardOutput(bool echo);

// Tells the command-line window what is printed.
class CommandLineOutput : public QObject {
    Q_OBJECT
signals:
    void printed(const QString& text);
};
CommandLineOutput& commandLineOutput();

// ---- Prompts ------------------------------------------------------------------------------
// Prompts take their answer from the input stream (typed keys, posted texts, script lines, a
// test's queue) and, for points, from a click in the drawing view. They answer RTNORM, RTCAN on
// an escape (or a "^C" line), RTNONE on an empty answer; with no one to answer (headless, no more
// lines) they answer RTCAN. An answer a prompt cannot use prints why and the prompt asks again.
//
// Points are in the current UCS. A point is typed "x,y" (z is ELEVATION) or "x,y,z", or "@dx,dy"
// ("@dx,dy,dz", "@" alone) relative to LASTPOINT; a point prompt that gets a point sets LASTPOINT.
// Angles are radians, counterclockwise from the UCS X axis; they are typed in degrees.
// Defaults are the caller's: it names one in its prompt and takes RTNONE as "use it"; a result
// is written only when the prompt answers RTNORM.

// Flags of initGet for the next prompt.
inline constexpr int RSG_NONULL = 1;   // an empty answer is refused: the prompt asks again
inline constexpr int RSG_NOZERO = 2;   // zero is refused (numbers, distances, angles)
inline constexpr int RSG_NONEG = 4;    // a negative number is refused
inline constexpr int RSG_NOLIM = 8;    // points outside the drawing limits are taken (there are no limits here)
inline constexpr int RSG_OTHER = 128;  // any other text is taken: RTKWORD with the text in getInput

// Sets the flags and keywords ("Load Unload": capitals are the short form) of the next prompt only.
void initGet(int flags, const QString& keywords = {});

// After RTKWORD (or RTSTR from a drag): the keyword as declared, or the text taken as it was
// typed. RTNORM.
int getInput(QString* text);

// A text; with `allowBlanks` only a line end ends it. Enclosing double quotes are removed.
int getString(bool allowBlanks, const QString& prompt, QString* result);

// One of the keywords of initGet, answered by the keyword or its short form, case ignored;
// gives the keyword as declared. An answer that is no keyword prints "Invalid option keyword."
// and asks again.
int getKword(const QString& prompt, QString* result);

// The keyword that `answer` names among `keywords`, or empty.
QString matchKeyword(const QString& keywords, const QString& answer);

// A whole number from -32768 to 32767, or a real number. An answer that is no such number asks
// again; with keywords from initGet, a keyword answers RTKWORD and getInput gives it.
int getInt(const QString& prompt, int* result);
int getReal(const QString& prompt, double* result);

// A point; with a base point the view draws a rubber band from it to the cursor.
int getPoint(const Point3d* base, const QString& prompt, Point3d* result);
// The opposite corner of a rectangle from `base`; the view draws the rectangle.
int getCorner(const Point3d& base, const QString& prompt, Point3d* result);
// A distance: a number, or a point whose distance from the base point (asked for as
// "Specify second point: " when there is none) is the answer.
int getDist(const Point3d* base, const QString& prompt, double* result);
// An angle: a number of degrees, or a point whose direction from the base point (asked for as a
// second point when there is none) is the answer, 0 .. 2 pi.
int getAngle(const Point3d* base, const QString& prompt, double* result);

// Parses a typed point as the point prompts do (UCS, relative to LASTPOINT with "@").
std::optional<Point3d> parsePoint(const QString& text);

// True when the person pressed Escape since the last look: the keys typed before it are dropped.
bool userBreak();

// Test and script input: lines answered in order ("^C" cancels).
void queueInput(const QStringList& lines);

// ---- The user coordinate system -----------------------------------------------------------
// The current document's UCS (the world when there is no document).
CoordSystem currentUcs();
// UCS to world, as a matrix.
Matrix3d currentUcsMatrix();
void setCurrentUcs(const CoordSystem& ucs);
Point3d ucsToWorld(const Point3d& p);
Point3d worldToUcs(const Point3d& p);

// ---- Selection sets -----------------------------------------------------------------------
// A selection set: object ids in the order they were selected, kept by the host under a name
// until it is freed. Name 0 is no set.
struct SelectionSetName {
    int32_t id = 0;
    bool isNull() const { return id == 0; }
    auto operator<=>(const SelectionSetName&) const = default;
};

// A filter of entities by group code: 0 the entity type ("LINE", "INSERT", ...), 8 the layer,
// 2 the block name of a reference. Each value is a pattern: alternatives separated by commas,
// '*' and '?' as wildcards, case ignored. An entity passes when it matches every item.
struct SelectionFilter {
    std::vector<std::pair<int, QString>> items;
    bool matches(const Entity& entity) const;
};

// Selects entities of the current document's model space into a new set:
//   ""  the person selects: picks, a window (left to right) or crossing (right to left) from a
//       click beside any entity, or the keywords Window, Crossing, Last, ALL; an empty answer ends.
//   "W" inside the window p1 p2, "C" inside or crossing it (corners in the UCS);
//   "L" the last entity made; "X" every entity.
// A leading '_' is ignored. RTNORM with the new set; RTERROR when nothing was selected, RTCAN when
// the person cancelled, RTREJ for an unknown mode or missing corners.
int ssGet(const QString& mode, const Point3d* p1, const Point3d* p2, const SelectionFilter* filter,
          SelectionSetName* result);
// Adds an entity to a set (a new set when `set` is null): RTNORM with the set's name in `result`.
int ssAdd(ObjectId id, SelectionSetName set, SelectionSetName* result);
int ssDel(ObjectId id, SelectionSetName set);
int ssFree(SelectionSetName set);
int ssLength(SelectionSetName set, int32_t* length);
// The id at `index`; RTERROR past the end or for an unknown set.
int ssName(SelectionSetName set, int32_t index, ObjectId* id);
// RTNORM when the entity is in the set, else RTERROR.
int ssMemb(ObjectId id, SelectionSetName set);
// The ids of a set (empty for an unknown one).
std::vector<ObjectId> selectionSetIds(SelectionSetName set);
// Frees every set (the host between tests, or closing).
void freeAllSelectionSets();

// ---- Dragging -----------------------------------------------------------------------------
// Called for every cursor point (UCS) while a drag runs: it sets the transformation (world) that
// shows the set's entities where they would go, and answers RTNORM (anything else keeps the last
// transformation shown).
using DragCallback = std::function<int(const Point3d& cursor, Matrix3d& xform)>;

// Drags the entities of a set: the view shows them transformed by the callback's matrix as the
// cursor moves, until a point is picked or typed (a script's or test's next point answer ends the
// drag, the callback then runs once for it). The entities themselves are not changed: the caller
// moves them. RTNORM with the point (UCS); RTCAN on an escape; RTNONE on an empty answer; RTKWORD
// for a keyword of initGet and RTSTR for any other text under RSG_OTHER (both in getInput).
// RTERROR for an empty or unknown set. With a base point (UCS) the view also draws a rubber band
// from it to the cursor.
int dragGen(SelectionSetName set, const QString& prompt, DragCallback callback, Point3d* result,
            const Point3d* base = nullptr);

// ---- Temporary vectors --------------------------------------------------------------------
// A vector drawn over the view (UCS points). Colour -1 draws in the complement colour: drawing
// the same vector again takes it away. Highlighted vectors are drawn dashed.
int grDraw(const Point3d& from, const Point3d& to, int color, int highlight);
// Takes every temporary vector away (the host redrawing the view).
void clearTemporaryVectors();

struct TemporaryVector {
    Point3d from, to;  // world
    int color = 7;
    bool highlight = false;
};
std::vector<TemporaryVector> temporaryVectors();

// ---- The drawing views --------------------------------------------------------------------
// The host's drawing view shows the current document's model space seen from above, through the
// database's view window (letter-boxed to the view's shape); a drawing without one shows its
// extents. A drawing that opens with entities and no view window gets that of its extents then,
// so that a pixel means the same point before and after it grows (an entity parked far away for
// a drag); only zooming and panning change the window afterwards. The view window is saved with
// the drawing and its preview shows it.

// The view of a database in a view of `size` pixels: its view window, else its extents with a margin.
ViewTransform viewOf(const Database& db, const QSize& size);
// Gives a drawing without a view window the one it shows now (in the current view's size), when
// it has extents: from then on it no longer follows them.
void holdView(Database& db);
// Zooms the current view (of the size of the current document's view): to the extents with a
// margin, by a factor about the centre (a factor below 1 shows more), or to a window (world).
void zoomExtents(Database& db);
void zoomScale(Database& db, double factor);
void zoomWindow(Database& db, const Point3d& cornerWorld1, const Point3d& cornerWorld2);

// The host's views register themselves; each shows the current document.
void registerDrawingView(QWidget* view);
void unregisterDrawingView(QWidget* view);
// The view of the current document (the first visible one registered), or null.
QWidget* acadDwgView();
// The view whose area holds the screen point, or null.
QWidget* drawingViewAt(const QPoint& globalPos);
// A pixel of a view (its own coordinates) as a world point on the view's plane (world XY); false
// for a view that is not registered or no current document.
bool coordFromPixelToWorld(QWidget* view, const QPoint& pixel, Point3d* world);
// The same pixel as a world point on the XY plane of the current UCS, seen along VIEWDIR.
bool coordFromPixelToUcsPlane(QWidget* view, const QPoint& pixel, Point3d* world);
bool coordFromWorldToPixel(QWidget* view, const Point3d& world, QPoint* pixel);

// ---- What a view shows and sends while prompts run ---------------------------------------
// The host's view feeds the prompts: a click answers the running point prompt, cursor moves run
// the drag and move the rubber band. It paints what these tell.
struct Tracking {
    enum class Kind { None, Point, Corner, Drag, Select };
    Kind kind = Kind::None;
    std::optional<Point3d> base;    // world: a rubber band (Point, Drag) or rectangle (Corner) starts here
    std::optional<Point3d> cursor;  // world: the last cursor point
    // A running drag: the set's entities and the transformation shown.
    std::vector<ObjectId> dragIds;
    Matrix3d dragXform;
};
Tracking tracking();
// True while a prompt takes a click as its answer.
bool isPointRequested();
// True while a prompt waits for a person's keys (or click): what is typed anywhere in the host's
// windows belongs to it.
bool isPromptWaiting();
// A click in a view: the point (world, on the UCS plane) answers the running prompt.
void pickPoint(const Point3d& world);
// The cursor moved in a view.
void trackCursor(const Point3d& world);

// Tells the views to paint again (prompts, drags, temporary vectors, zooms).
class EditorSignals : public QObject {
    Q_OBJECT
signals:
    void displayChanged();
    void pointPicked();
    // Entities look different though the drawing is the same (highlighted or not): a view that
    // keeps a picture of the drawing paints it anew.
    void lookChanged();
};
EditorSignals& editorSignals();
// Paints the views again now that entities changed their look (highlighted or not).
void updateDisplay();

// ---- Texts --------------------------------------------------------------------------------
// The box of a single-line text (or attribute) by the host's font measure (Text::textBox): its
// lower left and upper right corners along the text's own axes, relative to its position,
// drawing units. RTNORM; RTERROR for an entity that is no single-line text.
int textBox(const Entity& text, Point3d* lowerLeft, Point3d* upperRight);

// ---- Posting command texts ----------------------------------------------------------------
// At once: the text goes into the input line as typed keys; when the host is idle it runs now,
// while a command runs it becomes type-ahead.
void postCommand(const QString& text);
// Queued: the text runs when the host is idle (after the running command, through the event loop).
void postCommandQueued(const QString& text);

// ---- Menu groups --------------------------------------------------------------------------
// Loads a menu file: records its group (the "***MENUGROUP=" line, else the file's base name) and
// shows the tool bars of its ***TOOLBARS section in the main window (a "_Toolbar" line gives a
// tool bar its name, its side or _Floating with its place, and _Show or _Hide; each "_Button"
// line a button with its tip, its small and large bitmaps, and its macro, typed when the button
// is clicked: ^C cancels, ";" is Enter). A group loaded again gets its tool bars anew.
// A file whose tool bars no screen can show (a label longer than a screen's width of characters,
// more tool bars than a screen holds) is refused with a line saying why: eInvalidInput.
Es menuLoad(const QString& path, QString* groupName = nullptr);
// Takes the group's tool bars away and forgets the group; false when it is not loaded.
bool menuUnload(const QString& groupName);
bool isMenuGroupLoaded(const QString& groupName);  // case ignored
QStringList loadedMenuGroups();
// The tool bars a loaded group shows (none without a main window).
QList<QToolBar*> menuToolbars(const QString& groupName);
void unloadAllMenuGroups();

// ---- System variables ---------------------------------------------------------------------
// ATTREQ, CMDECHO, ORTHOMODE, OSMODE (integers), ELEVATION, THICKNESS, TEXTSIZE (reals),
// LASTPOINT, and read-only: VIEWDIR, UCSORG, UCSXDIR, UCSYDIR (points), DWGNAME, DWGPREFIX,
// DBMOD. TEXTSIZE belongs to the current drawing.
using SysVarPoint = std::array<double, 3>;
using SysVarValue = std::variant<int, double, QString, SysVarPoint>;

// RTNORM, or RTERROR for a variable the host does not have.
int getVar(const QString& name, SysVarValue* value);
// RTNORM; RTERROR for an unknown variable, RTREJ for a value of the wrong type or range, or a
// read-only variable. An integer is taken for a real.
int setVar(const QString& name, const SysVarValue& value);
// The integer value of an integer variable, `fallback` otherwise.
int getVarInt(const QString& name, int fallback = 0);
double getVarReal(const QString& name, double fallback = 0);
Point3d getVarPoint(const QString& name);
// Back to the values of a freshly started host.
void resetSysVars();

}  // namespace cad
