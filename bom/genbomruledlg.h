#pragma once
// "Add/Modify General BOM": one category rule of a General BOM page, its conditions (entity
// kind, layer, colour, linetype) or the by-block flag, and the group it counts in (ID, name,
// memo). The caller fills the fields, runs the dialog and reads them after OK. What is typed as
// the ID, name and memo stays within the bytes of the BOM record's fields (127, 127 and 255 as a
// new record writes them); what is typed beyond is refused, and a note says so.
#include "bom/genbomrule.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CGenBomRuleDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 547 };
    static constexpr int IDC_BY_BLOCK = 527;
    static constexpr int IDC_ENTITY = 517;
    static constexpr int IDC_LAYER = 432;
    static constexpr int IDC_COLOR_BUTTON = 522;
    static constexpr int IDC_COLOR = 519;
    static constexpr int IDC_LINETYPE = 431;
    static constexpr int IDC_ID = 462;
    static constexpr int IDC_NAME = 463;
    static constexpr int IDC_MEMO = 465;
    static constexpr int IDC_WIZARD = 464;

    explicit CGenBomRuleDlg(QWidget* parent = nullptr);

    GenBomRule m_rule;

    // The drop-down's item for a text: the item equal to it (case ignored), else the first that
    // begins with it; a text no item begins with becomes an item of its own. Nothing for the
    // empty text.
    static void SelectItemFor(QComboBox* box, const QString& text);

    QCheckBox* ByBlockCheck() const { return m_byBlock; }
    QComboBox* EntityBox() const { return m_entity; }
    QComboBox* LayerBox() const { return m_layer; }
    QComboBox* LinetypeBox() const { return m_linetype; }
    QPushButton* ColorButton() const { return m_colorButton; }
    QLineEdit* ColorEdit() const { return m_color; }
    QLineEdit* IdEdit() const { return m_id; }
    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* MemoEdit() const { return m_memo; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnByBlockName();
    void OnColor();
    void EnableControls();

    QCheckBox* m_byBlock = nullptr;
    QComboBox* m_entity = nullptr;
    QComboBox* m_layer = nullptr;
    QPushButton* m_colorButton = nullptr;
    QLineEdit* m_color = nullptr;
    QComboBox* m_linetype = nullptr;
    QLineEdit* m_id = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_memo = nullptr;
    QPushButton* m_wizard = nullptr;
    QLabel* m_note = nullptr;  // why a typed text was refused
    bool m_filled = false;
};
