/*
 * Shows tips of the day read line by line from a text file in the system folder, keeping its
 * settings as values under the root registry key. The constructor reads SHOWTIP and TIPFILEPOS,
 * opens the tips file and resets the position to zero when the file's time stamp differs from
 * TIPTIMESTAMP or the position is not at a line start. It then reads the first tip. Next Tip reads
 * on from the file's current position, and the destructor stores that position as TIPFILEPOS. OK
 * stores the check box as SHOWTIP, and TipPanel draws GetTipText on every repaint.
 */
#include "bar/dialogs/dailytipdlg.h"

#include "bar/app/globals.h"
#include "bar/base/bitmapresource.h"
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/texts/messagetable.h"

#include "cad/application.h"
#include "os/codepage.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"
#include "ui/syscolors.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString kShowTip = QStringLiteral("SHOWTIP");
const QString kTipFilePos = QStringLiteral("TIPFILEPOS");
const QString kTipTimeStamp = QStringLiteral("TIPTIMESTAMP");

bool OpenRootKey(CRegistryKey& key)
{
    return key.Open(os::HKEY_LOCAL_MACHINE, QLatin1String(kRootRegistryKey));
}

// Indented lines, blank lines and lines starting with ";" are skipped; the caller hands in only
// non-empty lines.
bool IsTipLine(const QByteArray& line)
{
    const char first = line.at(0);
    return first != ' ' && first != '\t' && first != '\r' && first != '\n' && first != ';';
}

}  // namespace

// The frame of the tip: a shadow band with the bulb on the left, the heading and the tip text
// on the window colour beside it.
class CDailyTipDlg::TipPanel : public QWidget {
public:
    explicit TipPanel(CDailyTipDlg* dialog) : QWidget(dialog), m_dialog(dialog)
    {
        setMinimumSize(400, 190);
        QImage bulb = LoadBitmapResource(kBulbBitmapResource);
        if (!bulb.isNull()) {
            // White is the bulb's background: it takes the band's colour.
            bulb = bulb.convertToFormat(QImage::Format_RGB32);
            // The mask drops the top byte of each RGB32 pixel, so only the colour channels decide
            // whether a pixel counts as white.
            const QRgb shadow = ui::GetSysColor(ui::COLOR_BTNSHADOW).rgb();
            for (int y = 0; y < bulb.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(bulb.scanLine(y));
                for (int x = 0; x < bulb.width(); ++x)
                    if ((row[x] & 0xFFFFFF) == 0xFFFFFF)
                        row[x] = shadow;
            }
        }
        m_bulb = bulb;
    }

    // Without a bitmap the place keeps a 32 by 32 size, so the heading and text positions do not
    // depend on whether the resource loaded.
    QRect BulbPlace() const { return QRect(QPoint(12, 14), m_bulb.isNull() ? QSize(32, 32) : m_bulb.size()); }
    // With a 32 by 32 bulb at (12, 14), the bulb's right is 43 and its bottom 45. The text
    // therefore starts at x = 43 + 1 + 22 = 66 and y = 45 + 1 + 6 + 8 = 60, with 12 pixels left
    // free on the right and 10 below.
    QRect TextArea() const
    {
        const int left = BulbPlace().right() + 1 + 22;
        const int top = BulbPlace().bottom() + 1 + 6 + 8;
        return QRect(left, top, width() - left - 12, height() - top - 10);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor window = ui::GetSysColor(ui::COLOR_WINDOW);
        const QColor shadow = ui::GetSysColor(ui::COLOR_BTNSHADOW);
        const QRect text = TextArea();
        const QRect bulb = BulbPlace();
        p.fillRect(rect(), window);
        // The band ends 10 pixels before the text: with the default bulb it is 66 - 10 = 56 pixels
        // wide.
        p.fillRect(QRect(0, 0, text.left() - 10, height()), shadow);
        if (!m_bulb.isNull())
            p.drawImage(bulb.topLeft(), m_bulb);
        p.setPen(shadow);
        // The separator runs 6 pixels below the bulb, at y = 45 + 1 + 6 = 52 with the default
        // bulb, 8 pixels above the text area.
        const int lineY = bulb.bottom() + 1 + 6;
        p.drawLine(0, lineY, width() - 1, lineY);
        p.setPen(ui::GetSysColor(ui::COLOR_WINDOWTEXT));

        QFont heading(QStringLiteral("Times"));
        heading.setPixelSize(22);
        heading.setBold(true);
        p.setFont(heading);
        // The heading is message 4 of the message table, set in a box level with the bulb and
        // running from the text's left edge to the panel's right edge.
        p.drawText(QRect(text.left(), bulb.top(), width() - text.left(), bulb.height()),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, g_messageTable.Get(4));

        p.fillRect(text, window);
        QFont body(QStringLiteral("Arial"));
        body.setPixelSize(16);
        p.setFont(body);
        // Trimming here removes the line end that readLine keeps in each tip.
        p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_dialog->GetTipText().trimmed());
    }

private:
    CDailyTipDlg* m_dialog;
    QImage m_bulb;
};

CDailyTipDlg::CDailyTipDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Vantrel Today Tip"));
    m_panel = new TipPanel(this);
    m_showCheck = new QCheckBox(tr("Show Tip On Startup"), this);
    m_showCheck->setObjectName(QStringLiteral("showTipOnStartup"));
    m_nextButton = new QPushButton(tr("Next Tip"), this);
    m_nextButton->setObjectName(QStringLiteral("nextTip"));
    auto* ok = new QPushButton(tr("Ok"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_showCheck);
    buttons->addStretch();
    buttons->addWidget(m_nextButton);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panel, 1);
    layout->addLayout(buttons);
    connect(m_nextButton, &QPushButton::clicked, this, &CDailyTipDlg::OnNextTip);
    connect(ok, &QPushButton::clicked, this, &CDailyTipDlg::accept);

    // start takes the stored position. If the key or value is missing it stays 0 and
    // m_showAtStartup keeps its default 1; any non-zero SHOWTIP is kept as 1.
    int32_t start = 0;
    {
        CRegistryKey key;
        if (OpenRootKey(key)) {
            int32_t show = 1;
            if (key.GetDword(kShowTip, show))
                m_showAtStartup = show == 0 ? 0 : 1;
            if (!key.GetDword(kTipFilePos, start))
                start = 0;
        }
    }
    m_showCheck->setChecked(m_showAtStartup != 0);

    // The file name is message 21 under TVTLSYS in the module folder. With no module folder, or a
    // file that will not open, Next Tip is disabled and the constructor stops, which DoModal later
    // answers with a beep.
    const QString folder = GetModuleFolder();
    if (!folder.isEmpty()) {
        m_tipFile.setFileName(folder + QStringLiteral("TVTLSYS/") + g_messageTable.Get(21));
        m_tipFile.open(QIODevice::ReadOnly);
    }
    m_nextButton->setEnabled(m_tipFile.isOpen());
    if (!m_tipFile.isOpen())
        return;

    // A tips file with another time stamp is a new file: its tips start from the first.
    const QString stamp = FileTimeStamp(m_tipFile.fileName());
    {
        CRegistryKey key;
        const bool opened = OpenRootKey(key);
        QString stored;
        // A key that cannot be opened also counts as a changed file, so the tips start from the
        // first; the new stamp is written only where the key opened.
        if (!opened || !key.GetString(kTipTimeStamp, stored) || stored != stamp) {
            if (opened)
                key.SetString(kTipTimeStamp, stamp);
            start = 0;
        }
    }
    // The position belongs to this file only where it is the start of a line: the tips file of the
    // other language has the same time stamp, and its positions fall inside this one's lines.
    if (start > 0 && !(m_tipFile.seek(start - 1) && m_tipFile.read(1) == "\n"))
        start = 0;
    // A negative position, or one the file cannot seek to, falls back to the start. If even that
    // fails, message 3 is shown and no tip is read, so the tip stays empty.
    if (start < 0 || !m_tipFile.seek(start)) {
        if (!m_tipFile.seek(0)) {
            ui::MessageBox(parent, g_messageTable.Get(3));
            return;
        }
    }
    GetNextTip();
}

CDailyTipDlg::~CDailyTipDlg()
{
    if (!m_tipFile.isOpen())
        return;
    CRegistryKey key;
    if (OpenRootKey(key))
        key.SetDword(kTipFilePos, uint32_t(m_tipFile.pos()));
    m_tipFile.close();
}

QString CDailyTipDlg::FileTimeStamp(const QString& path)
{
    struct statx st;
    // The creation time is asked for, but a file system may not return it, so stx_mask decides
    // whether the change time is used instead; a failing statx or ctime_r gives an empty stamp.
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BTIME | STATX_MTIME, &st) != 0)
        return {};
    const time_t seconds = (st.stx_mask & STATX_BTIME) ? time_t(st.stx_btime.tv_sec) : time_t(st.stx_mtime.tv_sec);
    // ctime_r needs at least 26 bytes, and trimmed() then drops the line end it writes.
    char text[64] = {};
    if (!::ctime_r(&seconds, text))
        return {};
    return QString::fromLatin1(text).trimmed();
}

void CDailyTipDlg::GetNextTip()
{
    if (!m_tipFile.isOpen())
        return;
    bool wrapped = false;
    for (;;) {
        const QByteArray line = m_tipFile.readLine();
        // readLine keeps each line's newline, so an empty result means the end of the file or a
        // read error.
        if (line.isEmpty()) {
            // The end of the file: once more from its beginning, but never round and round a
            // file without tips.
            if (wrapped) {
                m_tip.clear();
                return;
            }
            if (!m_tipFile.seek(0)) {
                ui::MessageBox(parentWidget(), g_messageTable.Get(3));
                m_tip.clear();
                return;
            }
            wrapped = true;
            continue;
        }
        if (!IsTipLine(line))
            continue;
        m_tip = os::decodeOutsideText(line);
        // A longer tip is cut to 999 UTF-16 units, one fewer when the last kept unit is a high
        // surrogate, so a surrogate pair is never split: a pair at units 999 and 1000 leaves 998.
        if (m_tip.size() > kMaxTipLength) {
            qsizetype cut = kMaxTipLength;
            if (m_tip.at(cut - 1).isHighSurrogate())
                --cut;
            m_tip.truncate(cut);
        }
        return;
    }
}

int CDailyTipDlg::DoModal()
{
    // Without a tips file the dialog is never shown: the beep is the only sign and the answer is
    // still IDOK.
    if (!m_tipFile.isOpen()) {
        QApplication::beep();
        return ui::IDOK;
    }
    // A host with nobody to answer gets IDCANCEL before execDialog, so no modal loop waits.
    if (!cad::isInteractive())
        return ui::IDCANCEL;
    return ui::execDialog(*this) == QDialog::Accepted ? ui::IDOK : ui::IDCANCEL;
}

void CDailyTipDlg::OnNextTip()
{
    GetNextTip();
    // The box is set back to m_showAtStartup, which only the constructor and accept() change.
    m_showCheck->setChecked(m_showAtStartup != 0);
    m_panel->update();
}

void CDailyTipDlg::accept()
{
    m_showAtStartup = m_showCheck->isChecked() ? 1 : 0;
    CRegistryKey key;
    // SHOWTIP is written only when the root key already exists, so OK never creates the key.
    if (key.KeyExists(os::HKEY_LOCAL_MACHINE, QLatin1String(kRootRegistryKey)) && OpenRootKey(key))
        key.SetDword(kShowTip, uint32_t(m_showAtStartup));
    QDialog::accept();
}

bool ShowTipAtStartup(QWidget* frame)
{
    {
        CRegistryKey key;
        int32_t show = 1;
        if (OpenRootKey(key) && key.GetDword(kShowTip, show) && show == 0)
            return false;
    }
    CDailyTipDlg dialog(frame);
    dialog.DoModal();
    return true;
}

void ShowTipCommand()
{
    CDailyTipDlg dialog(nullptr);
    dialog.DoModal();
}
