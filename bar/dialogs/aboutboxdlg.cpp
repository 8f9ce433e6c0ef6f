/*
 * Builds the About dialog as a grid. The bitmap loaded from the system folder spans the first two
 * rows on the left, with the version line and a read-only description beside it. A row of four
 * link fields sits under them and a single OK button runs across the bottom. The link targets are
 * worked out once, in the constructor, from the default web host and the module folder, and
 * ShowAboutCommand runs the dialog modally without a parent.
 */
#include "bar/dialogs/aboutboxdlg.h"

#include "bar/app/tvtavelinapp.h"
#include "bar/base/loadbmpfile.h"
#include "bar/base/pathutils.h"
#include "bar/controls/linkstatic.h"
#include "ui/execdialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

CAboutBoxDlg::CAboutBoxDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("About Vantrel"));
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    QPixmap bitmap;
    // If the bitmap cannot be loaded, the label stays empty but still takes its grid cell, so the
    // layout does not shift.
    if (LoadBmpFile(QStringLiteral("TVTLSYS/VANTL24.bmp"), bitmap))
        icon->setPixmap(bitmap);

    auto* title = new QLabel(tr("Vantrel 2004 VER: %1").arg(QLatin1String(kVersionText)), this);
    title->setObjectName(QStringLiteral("version"));
    auto* text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("text"));
    text->setReadOnly(true);
    text->setPlainText(tr("Tavelin: a dock bar for the drawing program that brings blocks, commands, "
                          "texts, documents and web pages to the drawing with one click or by drag and "
                          "drop, and counts the materials of the open drawings into bills of materials.\n\n"
                          "Copyright Tolven."));
    text->setMinimumSize(320, 110);

    const QString host = GetDefaultWebHost();
    const struct {
        QString text;
        QString target;
    } links[4] = {
        {tr("Web site"), QStringLiteral("http://") + host},
        {tr("Downloads"), QStringLiteral("http://") + host + QStringLiteral("/download")},
        {tr("Home page"), QUrl::fromLocalFile(GetModuleFolder() + QStringLiteral("TVTLSYS/HomePage/root.htm")).toString()},
        {tr("Support"), QStringLiteral("mailto:service@") + (host.startsWith(QLatin1String("www."), Qt::CaseInsensitive) ? host.mid(4) : host)},
    };
    auto* linkRow = new QHBoxLayout;
    // The loop fills m_links in the array's order, so Link(0) to Link(3) are Web site, Downloads,
    // Home page and Support.
    for (int i = 0; i < 4; ++i) {
        m_links[i] = new CLinkStatic(links[i].text, this);
        m_links[i]->setObjectName(QStringLiteral("link%1").arg(i));
        m_links[i]->SetURL(links[i].target);
        linkRow->addWidget(m_links[i]);
    }
    linkRow->addStretch();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAboutBoxDlg::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(title, 0, 1);
    grid->addWidget(text, 1, 1);
    grid->addLayout(linkRow, 2, 1);
    grid->addWidget(buttons, 3, 0, 1, 2);
}

void ShowAboutCommand()
{
    CAboutBoxDlg dialog(nullptr);
    ui::execDialog(dialog);
}
