#pragma once
// The settings page of a new BOM page in the New Page dialog: whether arc and circle lengths
// are counted, and the number of decimals of the counts.
#include <QWidget>
#include <cstdint>

class QCheckBox;
class QComboBox;

class CBomPageSetup : public QWidget {
    Q_OBJECT
public:
    explicit CBomPageSetup(QWidget* parent = nullptr);
    ~CBomPageSetup() override;

    void TakeValues();
    void PutValues();

    void SetArcLength(int32_t on) { m_arcLength = on ? 1 : 0; }
    int32_t GetArcLength() const { return m_arcLength; }
    void SetCircleLength(int32_t on) { m_circleLength = on ? 1 : 0; }
    int32_t GetCircleLength() const { return m_circleLength; }
    // The number of decimals, 0 to 8: the row of the precision combo.
    int32_t GetPrecision() const { return m_precision; }

    QComboBox* PrecisionCombo() const { return m_precisionCombo; }
    QCheckBox* ArcCheck() const { return m_arcCheck; }
    QCheckBox* CircleCheck() const { return m_circleCheck; }

private:
    QComboBox* m_precisionCombo = nullptr;
    QCheckBox* m_arcCheck = nullptr;
    QCheckBox* m_circleCheck = nullptr;
    int32_t m_precision = 6;
    int32_t m_arcLength = 1;
    int32_t m_circleLength = 1;
};
