/*
 * Builds one event page as a grid. A labelled program list with its Add and Remove buttons fills
 * rows 0 and 1. When a command label is given, a command list fills rows 2 and 3. Each button is
 * wired straight to its list's slot, so the page itself holds no logic.
 */
#include "bar/groupdialog/eventlistpage.h"

#include "bar/groupdialog/addcmdlistbox.h"
#include "bar/groupdialog/selfilelistbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

QPushButton* ListButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Kept off so that a focused Add or Remove button does not become the dialog's default button
    // for Enter.
    button->setAutoDefault(false);
    return button;
}

// A labelled list at rows `row` and `row` + 1 of the grid, with its Add and Remove buttons
// beside it.
std::pair<QPushButton*, QPushButton*> PlaceList(QGridLayout* grid, int row, const QString& label, QWidget* list,
                                                const char* addName, const char* removeName)
{
    // The list must already have its parent, because the buttons and the label are created under
    // that widget.
    QWidget* parent = list->parentWidget();
    auto* add = ListButton(CEventListPage::tr("Add"), addName, parent);
    auto* remove = ListButton(CEventListPage::tr("Remove"), removeName, parent);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    grid->addWidget(new QLabel(label, parent), row, 0, 1, 2);
    grid->addWidget(list, row + 1, 0);
    grid->addLayout(buttons, row + 1, 1);
    return {add, remove};
}

}  // namespace

CEventListPage::CEventListPage(const QString& programLabel, const QString& commandLabel, QWidget* parent)
    : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    m_programs = new CSelFileListBox(this);
    m_programs->setObjectName(QStringLiteral("programs"));
    const auto [addProgram, removeProgram] = PlaceList(grid, 0, programLabel, m_programs, "addProgram", "removeProgram");
    connect(addProgram, &QPushButton::clicked, m_programs, &CSelFileListBox::AddFiles);
    connect(removeProgram, &QPushButton::clicked, m_programs, &CSelFileListBox::RemoveSelected);

    // The reference files page passes an empty command label and stops here, which leaves
    // m_commands null for CommandList().
    if (commandLabel.isEmpty())
        return;
    m_commands = new CAddCmdListBox(this);
    m_commands->setObjectName(QStringLiteral("commands"));
    const auto [addCommand, removeCommand] = PlaceList(grid, 2, commandLabel, m_commands, "addCommand", "removeCommand");
    connect(addCommand, &QPushButton::clicked, m_commands, &CAddCmdListBox::AddCommand);
    connect(removeCommand, &QPushButton::clicked, m_commands, &CAddCmdListBox::RemoveSelected);
}
