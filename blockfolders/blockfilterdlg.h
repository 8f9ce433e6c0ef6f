#pragma once
// "Setting Filter Block Condition": the file-name pattern of the drawings a block folder lists.
// The Document Tree's filter dialog is the same with its own texts.
#include <QDialog>
#include <QString>

class QLineEdit;

class CBlockFilterDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 281 };
    static constexpr int IDC_CONDITION = 377;
    static constexpr int IDC_ALL = 378;

    explicit CBlockFilterDlg(QWidget* parent = nullptr);

    // The pattern: shown when the dialog opens, read back on OK.
    QString m_pattern;

    QLineEdit* ConditionEdit() const { return m_edit; }

public slots:
    void accept() override;
    // Button "All": the pattern becomes "*.dwg" (the Document Tree's: "*.*").
    void OnAll();

protected:
    // A filter dialog with its own texts and the pattern that "All" puts in.
    CBlockFilterDlg(const QString& caption, const QString& label, const QString& example, const QString& allPattern,
                    QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_edit = nullptr;
    QString m_allPattern;
};
