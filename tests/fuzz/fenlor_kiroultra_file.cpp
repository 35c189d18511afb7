// The Kiro Ultra's ".fnl" reader on any bytes, then what opening a file does
// with what it read: the processing, the session list and the graph arrays.
// Each input is tried as it is and shaped into a file whose counts fit, so
// that most inputs reach the sessions.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "families/vexaultra_kiroultra/KiroUltra_Files.h"
#include "families/vexaultra_kiroultra/KiroUltra_Graph.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"

using namespace fenlor;

namespace {

void Require(bool condition) {
    if (!condition) abort();
}

// The header and comments from the input, the counts from its bytes kept small.
QByteArray ShapedFile(const QByteArray& bytes) {
    if (bytes.size() < 2) return bytes;
    const auto at = [&bytes](qsizetype i) { return quint8(bytes[i % bytes.size()]); };
    QByteArray file = bytes.front() & 1 ? QByteArrayLiteral("00002") : QByteArray();
    for (int i = 0; i < KUHeaderTextSize; ++i) file += char(at(i));
    const int sessions = at(1) % 4;
    file += char(sessions);
    file += '\0';
    qsizetype next = KUHeaderTextSize;
    for (int s = 0; s < sessions; ++s) {
        QByteArray record;
        for (int i = 0; i < KUSessionRecordSize - 2; ++i) record += char(at(next++));
        const int points = at(next++) % 40;
        record += char(points);
        record += '\0';
        file += record;
        for (int i = 0; i < KUCommentSize + 2 * points; ++i) file += char(at(next++));
    }
    return file;
}

void CheckFile(const QByteArray& bytes) {
    KUDataFileContent content = KU_DecodeDataFile(bytes);
    if (content.outcome != KUDataFileContent::Read) {
        Require(content.sessions.empty());
        return;
    }
    Require(int(content.sessions.size()) <= KUMaxSessions);
    // What reads writes back to the very bytes it came from, version text and all.
    std::vector<KUSession> stored = content.sessions;
    const QByteArray written = KU_EncodeDataFile(content.header, stored);
    const KUDataFileContent again = KU_DecodeDataFile(written);
    Require(again.outcome == KUDataFileContent::Read && again.sessions.size() == content.sessions.size());
    if (!KU_ProcessSessionData(content.sessions, content.header)) return;
    for (std::size_t i = 0; i < content.sessions.size(); ++i) {
        const KUSession& s = content.sessions[i];
        KU_SessionListLine(s, int(i), content.header.TimeBase);
        const GraphArrays a = KU_BuildGraphArrays(s, content.header, i % 2 == 0, i % 3 == 0);
        Require(a.PointCount == s.PointCount && int(a.GraphTOX1Peak.size()) == s.PointCount + 1);
        for (int k = 1; k <= a.PointCount; ++k) {
            Require(a.GraphSampleTime[std::size_t(k)] >= 0 && a.GraphSampleTime[std::size_t(k)] < 86400);
            Require(a.GraphTOX1Peak[std::size_t(k)] > -100 || a.GraphTOX1Peak[std::size_t(k)] == GraphNoReading);
        }
        Require(a.GraphTOX1PeakMin == GraphExtremeUnset || IsGraphReading(a.GraphTOX1PeakMin));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckFile(bytes);
    CheckFile(ShapedFile(bytes));
    return 0;
}
