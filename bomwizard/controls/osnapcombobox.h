#pragma once
// The object-snap list of the wizard's option pages: NONe and the ten running object snaps,
// each with its picture; an item's value is the host's OSMODE value of that snap.
#include <QComboBox>
#include <cstdint>

class COsnapComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit COsnapComboBox(QWidget* parent = nullptr);

    // The eleven items, named for the language (the system's by default).
    void Fill();
    void Fill(uint16_t languageId);
    // Selects the item of an OSMODE value; a value not in the list changes nothing.
    void Select(int osmode);
    // The OSMODE value of the selected item (0 when nothing is selected).
    int Get() const;
};
