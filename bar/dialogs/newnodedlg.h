#pragma once
// What the New Folder and New Page dialogs share: the kind chosen in a combo box with its preview
// picture and description, the name, the Default and Lock flags, and the frame on which the
// kind's settings page lies. Texts stay with each dialog (their translations are the dialog's).
// OK closes the dialog only when the dialog's FillResults holds.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;

class CNewNodeDlg : public QDialog {
    Q_OBJECT
public:
    // The kind of a row: its TYPE, the message entries of its text and description, and the
    // bitmap resource of its preview.
    struct Kind {
        int32_t type;
        int textEntry;
        int descriptionEntry;
        int bitmap;
    };

    // The names of the other folders or pages, which the new one may not take (case ignored).
    void SetOtherNames(const QStringList& names) { m_otherNames = names; }

    int32_t GetType() const { return m_type; }
    QString GetName() const { return m_name; }
    int32_t GetDefault() const { return m_default; }
    int32_t GetLock() const { return m_lock; }

    QComboBox* TypeCombo() const { return m_typeCombo; }
    QLineEdit* NameEdit() const { return m_nameEdit; }
    QCheckBox* DefaultCheck() const { return m_defaultCheck; }
    QCheckBox* LockCheck() const { return m_lockCheck; }
    QLabel* Description() const { return m_description; }
    QLabel* PreviewPicture() const { return m_previewPicture; }
    int CurrentRow() const { return m_currentRow; }

    void OnSelChangeType();

public slots:
    void accept() override;

protected:
    // Makes the shared controls, the combo box filled with the kinds' texts.
    CNewNodeDlg(QWidget* parent, std::span<const Kind> kinds);

    // Lays the dialog out: the preview beside the fields, the settings frame below, the buttons
    // last; then connects the combo box.
    void LayOut(QWidget* preview, const QString& typeLabel, const QString& nameLabel, const QString& ok,
                const QString& cancel);
    // Shows a row's preview, description and settings page.
    void ShowRow(int row);
    // Takes the kind, the flags and the name; false (the dialog stays open) when the name is
    // refused, with the message entry for an empty name.
    bool TakeNameAndFlags(int emptyNameMessage, bool isPageName);
    // Takes the rest of the results; false keeps the dialog open.
    virtual bool FillResults() = 0;

    QLabel* m_previewPicture = nullptr;
    QComboBox* m_typeCombo = nullptr;
    QCheckBox* m_defaultCheck = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QLabel* m_description = nullptr;
    QCheckBox* m_lockCheck = nullptr;
    QStackedWidget* m_frame = nullptr;

    int32_t m_type = 0;
    int32_t m_default = 1;
    QString m_name;
    int32_t m_lock = 0;
    QStringList m_otherNames;
    int m_currentRow = 0;

private:
    std::span<const Kind> m_kinds;
};
