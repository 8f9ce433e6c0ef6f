#pragma once
// The colour list: By Block, By Layer, the seven named colours of the host's index, "Other..."
// (which opens the Select Color dialog) and the colours chosen there. Each item's data is its
// colour number; the host dialog reads m_color.
#include <QComboBox>

class CAciColorCombo : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kOtherItem = 9;

    explicit CAciColorCombo(QWidget* parent = nullptr);
    ~CAciColorCombo() override;

    // The colour number of the selection; 0 at construction.
    int m_color = 0;

    // Adds the ten fixed items (texts from the message table) to an empty list.
    void Fill();

    // A 16 x 16 swatch of colour number 1-255.
    static QIcon Swatch(int colour);

protected:
    // The user's choice of item `index` (a variant of the list may handle it otherwise).
    virtual void OnSelChange(int index);
};
