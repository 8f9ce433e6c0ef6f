/*
 * Turns a label into a hyperlink. ApplyLook sets the underline and a text colour chosen from the
 * hover, visited and link states, and each state change calls it. Attach runs once, on the first
 * show or click: it fills an empty target from the text, or empty text from the target, sizes the
 * label to its text and sets the tooltip. A left-button release inside the label opens the target
 * through the installed opener, or through the desktop when none is installed. A result above 32
 * marks the link visited; any other result beeps and shows the error text.
 */
#include "bar/controls/linkstatic.h"

#include "ui/messagebox.h"
#include "ui/syscolors.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QUrl>

namespace {

int OpenWithDesktop(const QString& target)
{
    // Relative input is resolved against the current directory and taken as a file. A missing
    // local file is therefore reported as code 2 before the desktop is asked to open it.
    const QUrl url = QUrl::fromUserInput(target, QDir::currentPath(), QUrl::AssumeLocalFile);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return 2;  // the file was not found
    return QDesktopServices::openUrl(url) ? 33 : 31;  // 31: no program for the kind of file
}

CLinkStatic::Opener& opener()
{
    // A function-local static shared by every link; it stays empty until SetOpener installs one.
    static CLinkStatic::Opener o;
    return o;
}

}  // namespace

CLinkStatic::Opener CLinkStatic::SetOpener(Opener o)
{
    // The current opener is moved out so it can be returned. Installing an empty one makes
    // FollowLink fall back to OpenWithDesktop.
    Opener old = std::move(opener());
    opener() = std::move(o);
    return old;
}

QString CLinkStatic::ErrorText(int result)
{
    switch (result) {
    case 0: return QStringLiteral("The operating system is out\nof memory or resources.");
    case 2: return QStringLiteral("The specified file was not found.");
    case 3: return QStringLiteral("The specified path was not found.");
    case 5: return QStringLiteral("The operating system denied\naccess to the specified file.");
    case 8: return QStringLiteral("There was not enough memory to complete the operation.");
    case 11: return QStringLiteral("The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).");
    case 26: return QStringLiteral("A sharing violation occurred. ");
    case 27: return QStringLiteral("The filename association is\nincomplete or invalid.");
    case 28: return QStringLiteral("The DDE transaction could not\nbe completed because the request timed out.");
    case 29: return QStringLiteral("The DDE transaction failed.");
    case 30:
        return QStringLiteral("The DDE transaction could not\nbe completed because other DDE transactions\n"
                              "were being processed.");
    case 31: return QStringLiteral("There is no application associated\nwith the given filename extension.");
    case 32: return QStringLiteral("The specified dynamic-link library was not found.");
    default: return QStringLiteral("Unknown Error (%1) occurred.").arg(result);
    }
}

CLinkStatic::CLinkStatic(QWidget* parent) : CLinkStatic(QString(), parent) {}

CLinkStatic::CLinkStatic(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // The hover colour is read once, at construction, from the system highlight colour.
    m_hoverColour = ui::GetSysColor(ui::COLOR_HIGHLIGHT);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(false);
    ApplyLook();
}

CLinkStatic::~CLinkStatic() = default;

void CLinkStatic::Attach()
{
    // The guard stops later shows and clicks from overwriting the target or the text.
    if (m_attached)
        return;
    m_attached = true;
    if (m_target.isEmpty())
        m_target = text();
    if (text().isEmpty())
        setText(m_target);
    ApplyLook();
    FitToText();
    setToolTip(m_target);
}

void CLinkStatic::SetURL(const QString& target)
{
    m_target = target;
    // Before attachment only the target is stored; Attach applies the size and the tooltip later.
    if (m_attached) {
        FitToText();
        setToolTip(m_target);
    }
}

void CLinkStatic::SetUnderline(bool underline)
{
    m_underline = underline;
    ApplyLook();
    if (m_attached)
        FitToText();
}

void CLinkStatic::SetVisited(bool visited)
{
    m_visited = visited;
    ApplyLook();
}

QColor CLinkStatic::CurrentColor() const
{
    return m_hover ? m_hoverColour : m_visited ? m_visitedColour : m_linkColour;
}

void CLinkStatic::ApplyLook()
{
    QFont f = font();
    f.setUnderline(m_underline);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, CurrentColor());
    setPalette(p);
    update();
}

void CLinkStatic::FitToText()
{
    if (!m_fitToText)
        return;
    const QFontMetrics fm(font());
    const QRect old = geometry();
    // The aligned edge stays where it was. For example, a 100-wide right-aligned label with
    // 60-wide text keeps its right edge, so x moves right by 40.
    const int w = fm.horizontalAdvance(text());
    const int h = fm.height();
    int x = old.left();
    if (alignment() & Qt::AlignRight)
        x = old.left() + old.width() - w;
    else if (alignment() & Qt::AlignHCenter)
        x = old.left() + (old.width() - w) / 2;
    // Only vertically centred alignment moves the label up or down; otherwise the top stays where
    // it was.
    const int y = (alignment() & Qt::AlignVCenter) ? old.top() + (old.height() - h) / 2 : old.top();
    setFixedSize(w, h);
    move(x, y);
}

void CLinkStatic::showEvent(QShowEvent* event)
{
    Attach();
    QLabel::showEvent(event);
}

void CLinkStatic::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    ApplyLook();
    QLabel::enterEvent(event);
}

void CLinkStatic::leaveEvent(QEvent* event)
{
    m_hover = false;
    ApplyLook();
    QLabel::leaveEvent(event);
}

void CLinkStatic::mouseReleaseEvent(QMouseEvent* event)
{
    // The link opens only when the button is released inside the label, so moving off before the
    // release cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        FollowLink();
    QLabel::mouseReleaseEvent(event);
}

void CLinkStatic::FollowLink()
{
    Attach();
    const int result = opener() ? opener()(m_target) : OpenWithDesktop(m_target);
    // The visited state follows this result alone, so a failed open clears an earlier visited
    // mark.
    m_visited = result > 32;
    ApplyLook();
    if (!m_visited) {
        QApplication::beep();
        ui::MessageBox(this, QStringLiteral("Unable to open hyperlink:\n\n") + ErrorText(result), QString(),
                       ui::MB_OK | ui::MB_ICONWARNING);
    }
}
