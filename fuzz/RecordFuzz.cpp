// Every record decoder on arbitrary bytes. The first byte picks the record type, the rest is
// the blob as the save file stores it. A blob that decodes must encode back to one that
// decodes to the same object (what a load that repairs a field and saves it relies on).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "persistence/RecordTypes.h"

namespace {
// Decodes, re-encodes and decodes again; aborts when the second decode disagrees.
template <class R>
void RoundTrip(const std::vector<uint8_t>& bytes) {
    R type;
    typename R::Data first{};
    std::string why, fixes;
    if (!type.ReadErased(bytes, &first, why, fixes)) return;
    RecordWriter writer;
    type.Write(first, writer);
    typename R::Data second{};
    std::string fixesAgain;
    if (!type.ReadErased(writer.bytes(), &second, why, fixesAgain)) std::abort();
    if (!fixesAgain.empty()) std::abort();  // what was repaired once stays repaired
    RecordWriter again;
    type.Write(second, again);
    if (again.bytes() != writer.bytes()) std::abort();
}

using Decoder = void (*)(const std::vector<uint8_t>&);
const Decoder kDecoders[] = {
    RoundTrip<RecordType_VehicleInfo>,
    RoundTrip<RecordType_PowerUpInfo>,
    RoundTrip<RecordType_MissionCollectBoltsTotal>,
    RoundTrip<RecordType_MissionCollectCoinMagnetPowerUp>,
    RoundTrip<RecordType_MissionCollectPowerUp>,
    RoundTrip<RecordType_MissionContinue>,
    RoundTrip<RecordType_MissionShootBossTotal>,
    RoundTrip<RecordType_MissionShootMiniBossTotal>,
    RoundTrip<RecordType_MissionShootTotal>,
    RoundTrip<RecordType_MissionShootUsingEnemyBomb>,
    RoundTrip<RecordType_MissionWaveCleared>,
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    kDecoders[data[0] % (sizeof kDecoders / sizeof kDecoders[0])](bytes);
    return 0;
}
