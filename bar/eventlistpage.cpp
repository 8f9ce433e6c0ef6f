/*
 * Builds a page for one event list: a list of program files with Add and Remove buttons and, when
 * a command label is given, a list of commands with its own pair. Each button's click is connected
 * straight to the slot of its list, so the lists do their own adding and removing and the page
 * keeps no state of its own besides the two list pointers.
 */
#include "eventlistpage.h"

#include "addcmdlistbox.h"
#include "selfilelistbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* Button(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // The object name lets findChild look a button up by name.
    button->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so Enter in a dialog holding the page does not press the button.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

CEventListPage::CEventListPage(const QString& programLabel, const QString& commandLabel, QWidget* parent)
    : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    m_programs = new CSelFileListBox(this);
    m_programs->setObjectName(QStringLiteral("programs"));
    auto* addProgram = Button(tr("Add"), "addProgram", this);
    auto* removeProgram = Button(tr("Remove"), "removeProgram", this);
    auto* programButtons = new QVBoxLayout;
    programButtons->addWidget(addProgram);
    programButtons->addWidget(removeProgram);
    // The stretch keeps the two buttons at the top beside a taller list.
    programButtons->addStretch();
    // Grid layout: label across both columns of row 0, list in row 1 column 0, buttons in row 1
    // column 1.
    grid->addWidget(new QLabel(programLabel, this), 0, 0, 1, 2);
    grid->addWidget(m_programs, 1, 0);
    grid->addLayout(programButtons, 1, 1);
    connect(addProgram, &QPushButton::clicked, m_programs, &CSelFileListBox::AddFiles);
    connect(removeProgram, &QPushButton::clicked, m_programs, &CSelFileListBox::RemoveSelected);

    // An empty command label makes no command list, so m_commands is not set here.
    if (commandLabel.isEmpty())
        return;
    m_commands = new CAddCmdListBox(this);
    m_commands->setObjectName(QStringLiteral("commands"));
    auto* addCommand = Button(tr("Add"), "addCommand", this);
    auto* removeCommand = Button(tr("Remove"), "removeCommand", this);
    auto* commandButtons = new QVBoxLayout;
    commandButtons->addWidget(addCommand);
    commandButtons->addWidget(removeCommand);
    commandButtons->addStretch();
    // The command part repeats the program part's layout two rows lower.
    grid->addWidget(new QLabel(commandLabel, this), 2, 0, 1, 2);
    grid->addWidget(m_commands, 3, 0);
    grid->addLayout(commandButtons, 3, 1);
    connect(addCommand, &QPushButton::clicked, m_commands, &CAddCmdListBox::AddCommand);
    connect(removeCommand, &QPushButton::clicked, m_commands, &CAddCmdListBox::RemoveSelected);
}
