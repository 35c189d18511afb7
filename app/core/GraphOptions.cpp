/*
 * Builds the key list of the [Graph] settings section, with each key bound to one field of a
 * caller's GraphOptionsRecord so that the same list serves reading and writing. True/false fields
 * become boolean keys. Integer fields become number keys, each with a lowest and highest value and
 * the field's value in a default-built record. The two Y-scaling flags share one text key,
 * "GraphScale". Changed has no key. The scale key's routines capture the record by reference, so
 * the record must outlive the returned vector.
 */
#include "core/GraphOptions.h"

namespace fenlor {

namespace {

using R = GraphOptionsRecord;

// One key "GraphScale" stands for the two scaling flags; an unknown value
// leaves both as they were.
IniKey GraphScaleKey(GraphOptionsRecord& record) {
    // The first routine reads a stored value into the flags and the second gives the value to
    // write. The three accepted words must match exactly, since QString comparison with
    // QLatin1String is case-sensitive.
    return ValueKey(QStringLiteral("GraphScale"),
            [&record](const QString& value) {
                if (value == QLatin1String("HighPoint")) {
                    record.HighPoint = true;
                    record.UserDefined = false;
                } else if (value == QLatin1String("UserDefined")) {
                    record.HighPoint = false;
                    record.UserDefined = true;
                } else if (value == QLatin1String("AlarmSetting")) {
                    record.HighPoint = false;
                    record.UserDefined = false;
                }
            },
            [&record] {
                // HighPoint is tested first. A record with both flags set is written as
                // "HighPoint", and reading that back clears UserDefined.
                if (record.HighPoint) return QStringLiteral("HighPoint");
                return record.UserDefined ? QStringLiteral("UserDefined") : QStringLiteral("AlarmSetting");
            });
}

}  // namespace

// The same field can be reached both through the record and through the default record, because
// each key is named by a pointer to member.
std::vector<IniKey> GraphOptionsKeys(GraphOptionsRecord& record) {
    // Built on the first call only. It holds the fallback for every number key, the same whichever
    // record is passed; for example, LineThickness falls back to 2 and GridStyle to 3.
    static const GraphOptionsRecord defaults = DefaultGraphOptions();
    // record.*field picks the named field of the caller's record, so one lambda serves all the
    // boolean fields.
    auto flag = [&record](const char* key, bool R::*field) { return BooleanKey(key, record.*field); };
    auto number = [&record](const char* key, int R::*field, int lowest, int highest) {
        // defaults.*field picks the same field from the default record. For &R::TickStyle that
        // gives 0 within the range 0 to 2.
        return NumberKey(key, record.*field, lowest, highest, defaults.*field);
    };
    // Every axis limit shares the range LongMin to LongMax. These lambdas capture `number` by
    // reference, which holds because they are used only within this call.
    auto axis = [&number](const char* key, int R::*field) { return number(key, field, LongMin, LongMax); };
    // A tick interval must lie between 0 and 30; its default is 10.
    auto ticks = [&number](const char* key, int R::*field) { return number(key, field, 0, 30); };

    // This is the order in which the keys are written. GraphScale is written right after ShowGrid
    // and stands in for both HighPoint and UserDefined, which have no keys of their own.
    return {
        flag("ShowO2Peak", &R::ShowO2Peak),
        flag("ShowO2MaxData", &R::ShowO2MaxData),
        flag("ShowO2Average", &R::ShowO2Average),
        flag("ShowO2FahrenheitTemperature", &R::ShowO2FahrenheitTemperature),
        flag("ShowO2CelsiusTemperature", &R::ShowO2CelsiusTemperature),
        flag("ShowO2Voltage", &R::ShowO2Voltage),

        flag("ShowLELPeak", &R::ShowLELPeak),
        flag("ShowLELMin", &R::ShowLELMin),
        flag("ShowLELAverage", &R::ShowLELAverage),
        flag("ShowLELFahrenheitTemperature", &R::ShowLELFahrenheitTemperature),
        flag("ShowLELCelsiusTemperature", &R::ShowLELCelsiusTemperature),
        flag("ShowLELVoltage", &R::ShowLELVoltage),

        flag("ShowHCPeak", &R::ShowHCPeak),
        flag("ShowHCMin", &R::ShowHCMin),
        flag("ShowHCAverage", &R::ShowHCAverage),
        flag("ShowHCFahrenheitTemperature", &R::ShowHCFahrenheitTemperature),
        flag("ShowHCCelsiusTemperature", &R::ShowHCCelsiusTemperature),
        flag("ShowHCVoltage", &R::ShowHCVoltage),
        flag("ViewHCDataByVolume", &R::ViewHCDataByVolume),

        flag("ShowTOX1Peak", &R::ShowTOX1Peak),
        flag("ShowTOX1Min", &R::ShowTOX1Min),
        flag("ShowTOX1Average", &R::ShowTOX1Average),
        flag("ShowTOX1STEL", &R::ShowTOX1STEL),
        flag("ShowTOX1TWA", &R::ShowTOX1TWA),
        flag("ShowTOX1FahrenheitTemperature", &R::ShowTOX1FahrenheitTemperature),
        flag("ShowTOX1CelsiusTemperature", &R::ShowTOX1CelsiusTemperature),
        flag("ShowTOX1Voltage", &R::ShowTOX1Voltage),

        flag("ShowTOX2Peak", &R::ShowTOX2Peak),
        flag("ShowTOX2Min", &R::ShowTOX2Min),
        flag("ShowTOX2Average", &R::ShowTOX2Average),
        flag("ShowTOX2STEL", &R::ShowTOX2STEL),
        flag("ShowTOX2TWA", &R::ShowTOX2TWA),
        flag("ShowTOX2FahrenheitTemperature", &R::ShowTOX2FahrenheitTemperature),
        flag("ShowTOX2CelsiusTemperature", &R::ShowTOX2CelsiusTemperature),
        flag("ShowTOX2Voltage", &R::ShowTOX2Voltage),

        flag("ShowTOX3Peak", &R::ShowTOX3Peak),
        flag("ShowTOX3Min", &R::ShowTOX3Min),
        flag("ShowTOX3Average", &R::ShowTOX3Average),
        flag("ShowTOX3STEL", &R::ShowTOX3STEL),
        flag("ShowTOX3TWA", &R::ShowTOX3TWA),
        flag("ShowTOX3FahrenheitTemperature", &R::ShowTOX3FahrenheitTemperature),
        flag("ShowTOX3CelsiusTemperature", &R::ShowTOX3CelsiusTemperature),
        flag("ShowTOX3Voltage", &R::ShowTOX3Voltage),

        flag("ShowGrid", &R::ShowGrid),
        GraphScaleKey(record),

        axis("O2GraphMax", &R::O2GraphMax),
        axis("O2GraphMin", &R::O2GraphMin),
        ticks("O2GraphTickInterval", &R::O2GraphTickInterval),
        axis("LELGraphMax", &R::LELGraphMax),
        axis("LELGraphMin", &R::LELGraphMin),
        ticks("LELGraphTickInterval", &R::LELGraphTickInterval),
        axis("HCGraphMax", &R::HCGraphMax),
        axis("HCGraphMin", &R::HCGraphMin),
        ticks("HCGraphTickInterval", &R::HCGraphTickInterval),
        axis("TOX1GraphMax", &R::TOX1GraphMax),
        axis("TOX1GraphMin", &R::TOX1GraphMin),
        ticks("TOX1GraphTickInterval", &R::TOX1GraphTickInterval),
        axis("TOX2GraphMax", &R::TOX2GraphMax),
        axis("TOX2GraphMin", &R::TOX2GraphMin),
        ticks("TOX2GraphTickInterval", &R::TOX2GraphTickInterval),
        axis("TOX3GraphMax", &R::TOX3GraphMax),
        axis("TOX3GraphMin", &R::TOX3GraphMin),
        ticks("TOX3GraphTickInterval", &R::TOX3GraphTickInterval),

        number("LineThickness", &R::LineThickness, 1, 5),
        number("TickStyle", &R::TickStyle, 0, 2),
        number("GridLineStyle", &R::GridLineStyle, 0, 4),
        number("GridStyle", &R::GridStyle, 1, 3),
        number("GraphColor", &R::GraphColor, 0, 1),
        number("GraphCommentsDisplay", &R::GraphCommentsDisplay, 0, 2),
    };
}

}  // namespace fenlor
