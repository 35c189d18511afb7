// The Kiro Ultra decoders on any bytes the optical link might hand over: the
// complement, the header image both ways with its sum, and the
// ring scan with the session computations. No crash, and what comes out
// holds together.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"

using namespace fenlor;

namespace {

void Require(bool condition) {
    if (!condition) abort();
}

void CheckHeader(const QByteArray& bytes) {
    KUHeaderData header = KU_AssignHeaderData(bytes);
    Require(header.UnitID.size() == 32 && header.OffName.size() == 8);
    Require(header.DataLogInterval >= 1 && header.DataLogInterval <= 65536);
    // The image the record gives decodes back to the same fields and its sum checks.
    header.DataLogInterval -= 1;
    const QByteArray image = KU_EncodeHeaderData(header);
    Require(image.size() == KUHeaderImageSize);
    Require(KU_VerifyHeaderChecksum(image, header.Checksum, KUHeaderSumEnd));
    const KUHeaderData again = KU_AssignHeaderData(image);
    Require(again.SerialNumber == header.SerialNumber && again.TwaAlarm == header.TwaAlarm &&
            again.Checksum == header.Checksum);
    KU_FormatHeaderTime(header.InstTime, 1);
    KU_FormatHeaderTime(header.ZeroCalTime, 2);
}

// The bytes as the kept ring, repeated so that short inputs still fill it.
void CheckRing(const QByteArray& bytes, const KUHeaderData& header) {
    if (bytes.isEmpty()) return;
    QByteArray kept = bytes;
    while (kept.size() < 2 * KURingWords) kept += bytes;
    std::vector<KUSession> sessions = KU_ExtractSessionData(kept.left(2 * KURingWords));
    qsizetype total = 0;
    for (const KUSession& s : sessions) {
        Require(s.PointCount >= 1 && s.PointCount <= KURingWords - KURecordWords);
        total += s.PointCount;
    }
    Require(total <= KURingWords);
    if (!KU_ProcessSessionData(sessions, header)) return;
    const std::vector<KUSession> once = sessions;
    Require(KU_ProcessSessionData(sessions, header) && sessions.size() == once.size());
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const KUSession& s = sessions[i];
        Require(s.PointCount <= KUMaxPoints && s.Samples == once[i].Samples);
        Require(s.StelValues.size() == s.Samples.size() && s.TwaValues.size() == s.Samples.size());
        Require(s.StopTime >= KUEarliestStop);
        if (i > 0) Require(sessions[i - 1].StopTime >= s.StopTime);
        KU_SessionListLine(s, int(i), 1 + int(i % 2));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckHeader(bytes);
    CheckRing(bytes, KU_AssignHeaderData(bytes));
    return 0;
}
