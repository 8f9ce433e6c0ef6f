#pragma once
// What the three manage dialogs share: the title strip that warns of the restart, a prompt, and
// the list whose rows are the owner node's children (each row keeping its node), reordered by
// dragging, with the default child ticked. OK hands the rows to the subclass to write.
#include <QDialog>
#include <QStringList>

class CColorTextButton;
class CDragOrderListCtrl;
class QLabel;
class QPushButton;

class CManageOrderDlg : public QDialog {
    Q_OBJECT
public:
    ~CManageOrderDlg() override;

    CColorTextButton* TitleStrip() const { return m_titleStrip; }
    CDragOrderListCtrl* List() const { return m_list; }
    QLabel* Prompt() const { return m_prompt; }
    QPushButton* OkButton() const { return m_okButton; }
    QPushButton* CancelButton() const { return m_cancelButton; }

    // The names of the rows' nodes, top to bottom, and the name of the ticked row's node (empty
    // when no row is ticked). Names come from the nodes, never from the list's texts.
    QStringList OrderedNames() const;
    QString TickedName() const;
    bool HasTickedRow() const;

    // Writes the order and the default through the owner node, then closes with OK.
    void accept() override;

protected:
    explicit CManageOrderDlg(QWidget* parent);

    // Ticks the first row whose node is named `name`, case ignored.
    void TickDefault(const QString& name);
    // The name of a row's node.
    virtual QString NodeName(void* node) const = 0;
    // Writes the rows' order and the ticked default through the owner node.
    virtual void Apply() = 0;

    CColorTextButton* m_titleStrip = nullptr;
    QLabel* m_prompt = nullptr;
    CDragOrderListCtrl* m_list = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
