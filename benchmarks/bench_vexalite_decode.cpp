// Decoding a full Vexa Lite / Halvex 3 datalogger: 1000 session headers and
// 10 000 records, as a download receives them (one header reply per session,
// record blocks of at most 2040 hex digits), then storing the whole set.
// Each go's store is counted.

#include <benchmark/benchmark.h>

#include "HexPass.h"
#include "Targets.h"

#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"

#include <QString>
#include <vector>

using namespace fenlor;

namespace {

constexpr int Sessions = HVX3VLMaxSessions;
constexpr int RecordsPerSession = HVX3VLMaxRecords / Sessions;
constexpr double HalvexFlash = 1.6;

// A header reply with every gas place logged; the Halvex 3 one carries the HC
// group (firmware text "2.00", flash 1.6).
QString HeaderReply(bool hvx3, int session) {
    const int length = hvx3 ? HVX3SessionReplyWithHCMinLength : VLSessionReplyMinLength;
    QString reply = "41434B" + QString(length - 6, QChar('0'));
    reply.replace(22, 4, Hex(RecordsPerSession, 4));        // PointCount
    reply.replace(26, 4, Hex(unsigned(session), 4));         // UnitID
    reply.replace(98, 8, hvx3 ? "0000003F" : "0000000F");    // SensorOptions: places logged
    reply.replace(hvx3 ? 506 : 370, 8, "322E3030");          // FirmwareText "2.00"
    if (hvx3) reply.replace(514, 8, "00200000");             // AlarmFlags: HC in the session
    return reply;
}

// Records back to back with changing readings, in blocks as a download asks them.
std::vector<QString> RecordBlocks(int recordHexLength, int perBlock) {
    std::vector<QString> blocks;
    for (int first = 0; first < RecordsPerSession; first += perBlock) {
        const int count = std::min(perBlock, RecordsPerSession - first);
        QString block = "41434B" + Hex(unsigned(count), 2);
        for (int r = 0; r < count; ++r) {
            QString record;
            while (record.size() < recordHexLength) record += Hex(unsigned(0x0100 + first + r + record.size()), 4);
            block += record.left(recordHexLength);
        }
        blocks.push_back(block);
    }
    return blocks;
}

// Whether the whole datalogger was stored.
bool StoredWhole(benchmark::State& state) {
    return WorkDone(state, TotalRecordCount == HVX3VLMaxRecords,
                    QStringLiteral("%1 records were stored, not %2").arg(TotalRecordCount).arg(HVX3VLMaxRecords));
}

void BM_DecodeFullDatalogger(benchmark::State& state) {
    const int model = int(state.range(0));
    const bool hvx3 = model == Halvex3Model;
    std::vector<QString> headers;
    for (int s = 1; s <= Sessions; ++s) headers.push_back(HeaderReply(hvx3, s));

    HVX3VLSessionHeader probe;
    if (hvx3 ? !HVX3_DecodeSessionHeader(HalvexFlash, probe, headers[0]) : !VL_DecodeSessionHeader(probe, headers[0])) {
        state.SkipWithError("header fixture refused");
        return;
    }
    const HVX3VLRecordLayout layout = HVX3_VL_GetRecordLayout(model, probe, false);
    const int perBlock = hvx3 ? 2040 / (layout.Length / 2) : 2040 / layout.Length;
    const std::vector<QString> blocks = RecordBlocks(layout.Length, perBlock);

    // A go that stored nothing leaves no record counted.
    LeastOfGoes(state, Go{[] { TotalRecordCount = 0; },
                          [&] {
                              HVX3VLDatalogger data;
                              data.Sessions.reserve(Sessions);
                              data.Records.reserve(HVX3VLMaxRecords);
                              for (int s = 1; s <= Sessions; ++s) {
                                  HVX3VLSessionHeader header;
                                  const bool ok = hvx3 ? HVX3_DecodeSessionHeader(HalvexFlash, header, headers[s - 1])
                                                       : VL_DecodeSessionHeader(header, headers[s - 1]);
                                  if (!ok) return;
                                  const HVX3VLRecordLayout sessionLayout = HVX3_VL_GetRecordLayout(model, header, false);
                                  for (const QString& block : blocks) {
                                      auto records = HVX3_VL_DecodeRecordBlock(model, block, s, sessionLayout);
                                      if (!records) return;
                                      header.RecordCount = qint16(header.RecordCount + records->size());
                                      data.Records.insert(data.Records.end(), records->begin(), records->end());
                                  }
                                  data.Sessions.push_back(std::move(header));
                              }
                              HVX3_VL_StoreDatalogger(data);
                          },
                          [&] { StoredWhole(state); }});
    state.SetItemsProcessed(state.iterations() * HVX3VLMaxRecords);
    // Seconds per record (shown in the unit the report picks).
    state.counters["time_per_record"] =
        benchmark::Counter(double(HVX3VLMaxRecords), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

BENCHMARK(BM_DecodeFullDatalogger)->Arg(VexaLiteModel)->Arg(Halvex3Model)->Unit(benchmark::kMillisecond);

}  // namespace
