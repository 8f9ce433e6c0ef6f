#pragma once
// The New Command dialog of the event lists: a host command, or the name of a Lisp function that
// may receive the group's folder and the list's folder; it shows the full command the list keeps.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CNewCommandDlg : public QDialog {
    Q_OBJECT
public:
    // Kinds of the command.
    enum Kind { kCommand = 0, kFunction = 1 };

    explicit CNewCommandDlg(QWidget* parent = nullptr);

    // The result: the full command as shown. Empty unless the controls changed, since only a
    // change builds it.
    QString GetFullCommand() const { return m_fullCommand; }
    QString GetCommand() const { return m_command; }
    int GetKind() const { return m_kind; }

public slots:
    void accept() override;
    // Reads the controls; a command is taken as it is, a function becomes "(name %APPPATH% %NOWPATH%)"
    // with the parts its boxes ask for; shows the result.
    void UpdateFullCommand();

private:
    void ReadControls();

    QString m_command;
    QString m_fullCommand;
    int m_kind = kCommand;
    bool m_passCurrentPath = true;
    bool m_passAppPath = true;

    QLineEdit* m_commandEdit = nullptr;
    QLabel* m_fullCommandText = nullptr;
    QRadioButton* m_commandKind = nullptr;
    QRadioButton* m_functionKind = nullptr;
    QCheckBox* m_currentPath = nullptr;
    QCheckBox* m_appPath = nullptr;
};
