#pragma once
// The address box of a browser page: an editable combo whose typed text completes itself from
// the entries of its list (case ignored) until Backspace or Delete is pressed; Enter opens
// exactly the text shown. The page adds no entries itself.
#include <QComboBox>

class CBrowserPage;

class CAddressComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CAddressComboBox(CBrowserPage* page, QWidget* parent = nullptr);

    bool IsAutoComplete() const { return m_autoComplete; }

protected:
    // Keys reach the box, which holds the focus for its line edit, before the edit sees them.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The text was changed by typing.
    void OnEditUpdate(const QString& typed);

    CBrowserPage* m_page = nullptr;
    bool m_autoComplete = true;
};
