#pragma once
// A page of the application group dialog for one event list: the programs of its folder and,
// except for the reference files, the commands of its registry key, each with Add and Remove
// buttons. The lists write their changes at once.
#include <QWidget>

class CAddCmdListBox;
class CSelFileListBox;

class CEventListPage : public QWidget {
    Q_OBJECT
public:
    // Program list, and a command list when `commandLabel` is not empty.
    CEventListPage(const QString& programLabel, const QString& commandLabel, QWidget* parent);

    CSelFileListBox* ProgramList() const { return m_programs; }
    // Null for the reference files page.
    CAddCmdListBox* CommandList() const { return m_commands; }

private:
    CSelFileListBox* m_programs = nullptr;
    CAddCmdListBox* m_commands = nullptr;
};
