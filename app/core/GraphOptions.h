#pragma once
#include <vector>

#include "core/Settings.h"

namespace fenlor {

// What the session graphs draw and how they look; the in-memory form of the
// settings file's [Graph] section. Integer fields are 16-bit and Long fields
// 32-bit in the stored form; both are held as int here.
struct GraphOptionsRecord {
    bool ShowO2Peak = true;  // for O2 the lowest reading
    bool ShowO2MaxData = false;
    bool ShowO2Average = false;
    bool ShowO2FahrenheitTemperature = false;
    bool ShowO2CelsiusTemperature = false;
    bool ShowO2Voltage = false;
    int O2GraphMax = 20;
    int O2GraphMin = 0;
    int O2GraphTickInterval = 10;

    bool ShowLELPeak = true;
    bool ShowLELMin = false;
    bool ShowLELAverage = false;
    bool ShowLELFahrenheitTemperature = false;
    bool ShowLELCelsiusTemperature = false;
    bool ShowLELVoltage = false;
    int LELGraphMax = 20;
    int LELGraphMin = 0;
    int LELGraphTickInterval = 10;

    bool ShowHCPeak = true;
    bool ShowHCMin = false;
    bool ShowHCAverage = false;
    bool ShowHCSTEL = false;  // no key and no control: nothing sets them
    bool ShowHCTWA = false;
    bool ShowHCFahrenheitTemperature = false;
    bool ShowHCCelsiusTemperature = false;
    bool ShowHCVoltage = false;
    bool ViewHCDataByVolume = false;  // % by volume instead of ppm
    int HCGraphMax = 20;
    int HCGraphMin = 0;
    int HCGraphTickInterval = 10;

    bool ShowTOX1Peak = true;
    bool ShowTOX1Min = false;
    bool ShowTOX1Average = false;
    bool ShowTOX1STEL = false;
    bool ShowTOX1TWA = false;
    bool ShowTOX1FahrenheitTemperature = false;
    bool ShowTOX1CelsiusTemperature = false;
    bool ShowTOX1Voltage = false;
    int TOX1GraphMax = 20;
    int TOX1GraphMin = 0;
    int TOX1GraphTickInterval = 10;

    bool ShowTOX2Peak = true;
    bool ShowTOX2Min = false;
    bool ShowTOX2Average = false;
    bool ShowTOX2STEL = false;
    bool ShowTOX2TWA = false;
    bool ShowTOX2FahrenheitTemperature = false;
    bool ShowTOX2CelsiusTemperature = false;
    bool ShowTOX2Voltage = false;
    int TOX2GraphMax = 20;
    int TOX2GraphMin = 0;
    int TOX2GraphTickInterval = 10;

    bool ShowTOX3Peak = true;
    bool ShowTOX3Min = false;
    bool ShowTOX3Average = false;
    bool ShowTOX3STEL = false;
    bool ShowTOX3TWA = false;
    bool ShowTOX3FahrenheitTemperature = false;
    bool ShowTOX3CelsiusTemperature = false;
    bool ShowTOX3Voltage = false;
    int TOX3GraphMax = 20;
    int TOX3GraphMin = 0;
    int TOX3GraphTickInterval = 10;

    bool HighPoint = true;  // Y axis scaled to the highest point
    bool ShowGrid = false;
    int LineThickness = 2;   // 1..5
    int TickStyle = 0;       // 0 through the axis, 1 inside, 2 outside
    int GridLineStyle = 0;   // 0 solid .. 4 dash-dot-dot
    int GridStyle = 3;       // 1 Y axis, 2 X axis, 3 both
    int GraphColor = 1;      // 0 monochrome with legends, 1 colour
    bool Changed = false;    // not stored: tells the graph windows to redraw
    bool UserDefined = false;  // Y axis from the Max, Min and TickInterval fields
    int GraphCommentsDisplay = 1;  // 0 not shown, 1 right of the graph, 2 as the title
    bool operator==(const GraphOptionsRecord&) const = default;
};

inline GraphOptionsRecord DefaultGraphOptions() { return GraphOptionsRecord{}; }

inline GraphOptionsRecord GraphOptions = DefaultGraphOptions();

// The keys of the settings file's [Graph] section, bound to the fields of
// `record`, in the order they are written. Reading accepts them in any order.
std::vector<IniKey> GraphOptionsKeys(GraphOptionsRecord& record);

}  // namespace fenlor
