#pragma once
// The three counting settings that the BOM page and the General BOM page keep under their page
// key: ARCLEN and CIRCLELEN (arcs and circles count their length, 0 or 1) and NUMACC (decimals).
#include <QString>
#include <cstdint>

class CRegistryKey;

// The most decimals a length shows; a stored NUMACC above it reads as this.
inline constexpr uint32_t kMaxNumAcc = 8;

struct BomSettings {
    int32_t arcLen = 1;
    int32_t circleLen = 1;
    int32_t numAcc = 6;
};

// Reads each value that is present; any number but 0 turns a length switch on; NUMACC is cut
// to kMaxNumAcc. False when the
// key does not exist (nothing is read).
bool ReadBomSettings(const QString& key, BomSettings& settings);
// Writes the three values into the page's key, held open by the page's door (NodeKeyChange, which
// never makes the key); false when one could not be written.
bool WriteBomSettings(CRegistryKey& key, const BomSettings& settings);
