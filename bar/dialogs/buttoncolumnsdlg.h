#pragma once
// Asks for the number of buttons per row of a Software Tablet folder, 1 to 20.
#include <QDialog>
#include <cstdint>

class QLineEdit;

class CButtonColumnsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CButtonColumnsDlg(QWidget* parent = nullptr);
    ~CButtonColumnsDlg() override;

    void SetColumns(int32_t columns);
    int32_t GetColumns() const { return m_columns; }
    QLineEdit* ColumnsEdit() const { return m_edit; }

public slots:
    // A number outside 1 to 20, or no number, is refused and the dialog stays open.
    void accept() override;

private:
    QLineEdit* m_edit = nullptr;
    int32_t m_columns = 0;
};
