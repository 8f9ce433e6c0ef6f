/*
 * Reads and writes the three BOM counting settings in the registry: ReadBomSettings opens the page
 * key under HKEY_LOCAL_MACHINE and takes each value it finds, while WriteBomSettings writes all
 * three into a key the caller already holds open.
 */
#include "bom/bomsettings.h"

#include "bar/base/registrykey.h"

#include <algorithm>

bool ReadBomSettings(const QString& keyPath, BomSettings& settings)
{
    CRegistryKey key;
    if (!key.KeyExists(os::HKEY_LOCAL_MACHINE, keyPath) || !key.Open(os::HKEY_LOCAL_MACHINE, keyPath))
        return false;
    // A value missing from the key leaves its field as the caller passed it, so the struct's
    // defaults stand for anything not stored.
    uint32_t number = 0;
    if (key.GetDword(QStringLiteral("ARCLEN"), number))
        settings.arcLen = number != 0 ? 1 : 0;
    if (key.GetDword(QStringLiteral("CIRCLELEN"), number))
        settings.circleLen = number != 0 ? 1 : 0;
    // A stored 12, for example, reads as 8.
    if (key.GetDword(QStringLiteral("NUMACC"), number))
        settings.numAcc = int32_t(std::min<uint32_t>(number, kMaxNumAcc));
    return true;
}

bool WriteBomSettings(CRegistryKey& key, const BomSettings& settings)
{
    // The && chain stops at the first failed write, so the values after it are not written.
    return key.SetDword(QStringLiteral("ARCLEN"), settings.arcLen ? 1 : 0) == os::ERROR_SUCCESS
           && key.SetDword(QStringLiteral("CIRCLELEN"), settings.circleLen ? 1 : 0) == os::ERROR_SUCCESS
           && key.SetDword(QStringLiteral("NUMACC"), uint32_t(settings.numAcc)) == os::ERROR_SUCCESS;
}
