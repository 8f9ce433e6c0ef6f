#pragma once
// Which folders a command item passes to a developer's Lisp function: its own folder and the
// application group's folder, both on until the user clears them.
#include <QDialog>

class QCheckBox;

class CDevWizardDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDevWizardDlg(QWidget* parent = nullptr);

    bool GetPassCommandPath() const { return m_passCommandPath; }
    bool GetPassGroupPath() const { return m_passGroupPath; }

public slots:
    void accept() override;

private:
    bool m_passCommandPath = true;
    bool m_passGroupPath = true;
    QCheckBox* m_commandPath = nullptr;
    QCheckBox* m_groupPath = nullptr;
};
