/*
 * Builds the Document Tree folder page from only the base's shared-folder check box, edit and
 * browse button; since it adds no numbers, the base's TakeValues only reads the shared folder.
 */
#include "bar/settingpages/doctreefolderpage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDocTreeFolderPage::CDocTreeFolderPage(QWidget* parent) : CFolderKindPage(parent)
{
    MakeSharedFolderControls(tr("Document Folder Using Share Folder (Packing Don't Support This Option )"),
                             QStringLiteral("sharedFolderEdit"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_sharedCheck);
    auto* row = new QHBoxLayout;
    row->addWidget(m_sharedEdit, 1);
    row->addWidget(m_browseButton);
    layout->addLayout(row);
    layout->addStretch();
}

CDocTreeFolderPage::~CDocTreeFolderPage() = default;
