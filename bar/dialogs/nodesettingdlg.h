#pragma once
// The base of the setting dialogs of a page and of a function folder: the node's name and its
// Default and Lock flags. Only a Developer may change Lock; a locked node keeps its name.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>

class QCheckBox;
class QLineEdit;

class CNodeSettingDlg : public QDialog {
    Q_OBJECT
public:
    ~CNodeSettingDlg() override;

    // Inputs, set before the dialog opens; results after OK.
    void SetName(const QString& name);
    QString GetName() const { return m_name; }
    void SetDefault(int32_t on);
    int32_t GetDefault() const { return m_default; }
    // Carried through unchanged: the dialog shows no box for it.
    void SetHide(int32_t on) { m_hide = on ? 1 : 0; }
    int32_t GetHide() const { return m_hide; }
    void SetLock(int32_t on);
    int32_t GetLock() const { return m_lock; }
    // The node's siblings, shown or hidden, whose names it may not take (case ignored).
    void SetOtherNames(const QStringList& names) { m_otherNames = names; }

    QLineEdit* NameEdit() const { return m_nameEdit; }
    QCheckBox* DefaultCheck() const { return m_defaultCheck; }
    QCheckBox* LockCheck() const { return m_lockCheck; }

    // The name edit is enabled exactly when Lock is clear.
    void OnLockClicked();

public slots:
    void accept() override;

protected:
    // The dialog's caption, the label of the name, the message for an empty name, and whether
    // the node is a page (whose name may not be one of the group's event-list folders).
    CNodeSettingDlg(const QString& caption, const QString& nameLabel, int emptyNameMessage, bool isPage,
                    QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    int m_emptyNameMessage = 0;
    bool m_isPage = false;
    QLineEdit* m_nameEdit = nullptr;
    QCheckBox* m_defaultCheck = nullptr;
    QCheckBox* m_hideCheck = nullptr;
    QCheckBox* m_lockCheck = nullptr;
    QString m_name;
    int32_t m_default = 0;
    int32_t m_hide = 0;
    int32_t m_lock = 0;
    QStringList m_otherNames;
};
