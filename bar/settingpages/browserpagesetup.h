#pragma once
// The settings page of a new browser page in the New Page dialog: where its home address comes
// from, the default home page, files that are copied into the page's folder (one of them the
// home page), or an internet address.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class CBrowserPageSetup : public QWidget {
    Q_OBJECT
public:
    enum Source : int32_t { kDefault = 0, kFile = 1, kInternet = 2 };

    explicit CBrowserPageSetup(QWidget* parent = nullptr);
    ~CBrowserPageSetup() override;

    // Takes the controls' values.
    void TakeValues();
    // Moves the values into the controls.
    void PutValues();

    void SetInternetAddress(const QString& address) { m_internetAddress = address; }
    QString GetInternetAddress() const { return m_internetAddress; }
    int32_t GetSource() const { return m_source; }
    // The full paths in the file list, in its (sorted) order.
    QStringList GetFiles() const;
    // The file name selected as the home page; empty when none is.
    QString GetHomeFile() const;
    bool HasHomeFile() const;
    QString GetDefaultHomeAddress() const { return m_defaultHome; }

    QListWidget* FileList() const { return m_files; }
    QComboBox* HomeCombo() const { return m_homeCombo; }
    QLineEdit* AddressEdit() const { return m_addressEdit; }
    QRadioButton* SourceRadio(Source source) const;
    QPushButton* AddFilesButton() const { return m_addButton; }

    // The source choice enables the controls that belong to it.
    void OnSourceClicked();
    // The multi-selection file dialog; every file chosen joins the list and the home combo.
    void OnAddFiles();

private:
    void ApplySource();

    QListWidget* m_files = nullptr;
    QComboBox* m_homeCombo = nullptr;
    QLineEdit* m_addressEdit = nullptr;
    QButtonGroup* m_sourceGroup = nullptr;
    QLabel* m_defaultHomeText = nullptr;
    QPushButton* m_addButton = nullptr;
    QString m_internetAddress;
    int32_t m_source = kDefault;
    QString m_defaultHome;
};
