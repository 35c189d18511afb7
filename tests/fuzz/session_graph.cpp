// A data file (bit 0 of the first byte: Halvex 3 when set, else Vexa Lite)
// read whole; when it reads, every session's graph series, the session the
// graph window shows, and the Y axis of each series.
#include <cmath>

#include "FamilyChecks.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Files.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Graphs.h"
#include "graphs/GraphScaling.h"
#include "platform/RuntimeError.h"

using namespace fenlor;

namespace {

bool IsSeriesValue(double value) { return value == GraphNoReading || std::isfinite(value); }

// Every series is empty or holds exactly the session's points, each a
// finite reading or no reading, and its axis has a top above its bottom.
void RequireSeriesDrawable(const GraphArrays& a, int sensor, const std::vector<double>& series) {
    if (series.empty()) return;
    fuzz::Require(series.size() == std::size_t(a.PointCount) + 1, "a series holds the session's points");
    AxisScaleRequest request;
    request.sensor = sensor;
    for (std::size_t k = 1; k < series.size(); ++k) {
        fuzz::Require(IsSeriesValue(series[k]), "a series value is a finite reading or no reading");
        if (IsGraphReading(series[k])) request.series.add(series[k]);
    }
    const AxisScale scale = ScaleGraphAxis(request);
    fuzz::Require(std::isfinite(scale.max) && std::isfinite(scale.min) && scale.max > scale.min,
                  "an axis runs up from its bottom to its top");
}

void RequireGraphOfSession(int model, const HVX3VLSessionHeader& header, int session) {
    GraphArrays a;
    try {
        a = HVX3_VL_BuildGraphArrays(model, header, HVX3VLDataloggerRecords, session);
    } catch (const RuntimeError&) {
        return;  // reported to the user; the graphs are not opened
    }
    fuzz::Require(a.PointCount >= 0 && a.PointCount <= std::max(header.PointCount, 0),
                  "a graph has no more points than its session");
    fuzz::Require(a.GraphSampleTime.size() == std::size_t(a.PointCount) + 1, "every point has a time");
    for (std::size_t k = 1; k < a.GraphSampleTime.size(); ++k)
        fuzz::Require(a.GraphSampleTime[k] >= 0 && a.GraphSampleTime[k] <= 86399, "a point's time is a time of day");
    const std::pair<int, const std::vector<double>*> series[] = {
        {AxisSensor::O2, &a.GraphO2Peak},     {AxisSensor::O2, &a.GraphO2Avg},       {AxisSensor::LEL, &a.GraphLELPeak},
        {AxisSensor::LEL, &a.GraphLELAvg},    {AxisSensor::HC, &a.GraphHCPeak},      {AxisSensor::HC, &a.GraphHCTWA},
        {AxisSensor::TOX1, &a.GraphTOX1Peak}, {AxisSensor::TOX1, &a.GraphTOX1STEL}, {AxisSensor::TOX2, &a.GraphTOX2Peak},
        {AxisSensor::TOX2, &a.GraphTOX2TWA},  {AxisSensor::TOX3, &a.GraphTOX3Peak}, {AxisSensor::TOX3, &a.GraphTOX3Avg},
    };
    for (const auto& [sensor, values] : series) RequireSeriesDrawable(a, sensor, *values);
    HVX3VLCurrentSession = header;
    HVX3_VL_GraphSession(model);
    HVX3_VL_GraphOptionsLayout(model);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const int model = input.Byte() & 1 ? Halvex3Model : VexaLiteModel;
    fuzz::ResetFamilyState();
    const HVX3VLDataFileContent content = HVX3_VL_DecodeDataFile(model, input.Rest());
    if (content.outcome != HVX3VLDataFileContent::Read || !HVX3_VL_StoreDatalogger(content.data)) return 0;
    for (int session = 1; session <= SessionCount; ++session)
        RequireGraphOfSession(model, HVX3VLSessions[std::size_t(session)], session);
    return 0;
}
