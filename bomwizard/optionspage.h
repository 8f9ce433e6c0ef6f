#pragma once
// Base of the wizard's command option pages: a child of the wizard dialog without caption,
// holding the command's own options and an object-snap list (at NONe when the page opens).
// Numeric options are an edit with its spin; their value is the spin's position.
#include <QList>
#include <QWidget>

class CNumEdit;
class CNumSpinCtrl;
class COsnapComboBox;
class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QLabel;

class COptionsPage : public QWidget {
    Q_OBJECT
public:
    explicit COptionsPage(QWidget* parent = nullptr);

    // A numeric field with the label or check box that names it.
    struct NumberField {
        QWidget* label = nullptr;
        CNumEdit* edit = nullptr;
    };
    // The page's numeric fields, in the order of its rows.
    const QList<NumberField>& NumberFields() const { return m_numberFields; }

    COsnapComboBox* SnapList() const { return m_snap; }
    // The OSMODE value of the snap list.
    int Snap() const;
    void SetSnap(int osmode);

protected:
    // A numeric input: range, starting position and step as the pages give them.
    struct NumberInput {
        CNumEdit* edit = nullptr;
        CNumSpinCtrl* spin = nullptr;
        void SetEnabled(bool enabled) const;
    };
    NumberInput MakeNumberInput(int editId, int spinId, float minimum, float maximum, float position, float step);
    // Lays out a numeric input in a row of the grid: its label (or check box), the edit, the spin.
    void AddNumberRow(QWidget* label, const NumberInput& input, int row, int column);
    // The snap list with its label "Snap Setting:" under the control id.
    QWidget* MakeSnapRow(int id);
    // Checks the button of `id` in the group without an exclusive group's clearing of the others
    // (a value that is no button's id checks nothing), as the pages set a mode by program.
    static void CheckButton(QButtonGroup* group, int id);
    // Clears one button of an exclusive group.
    static void ClearButton(QButtonGroup* group, int id);

    QGridLayout* m_grid;

private:
    COsnapComboBox* m_snap = nullptr;
    QList<NumberField> m_numberFields;
};

// The object name a control gets from its id in the page templates ("id235").
QString ControlName(int id);
