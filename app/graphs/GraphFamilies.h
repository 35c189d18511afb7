#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>

namespace fenlor {

// The gas graphs of a session, in the order of their frames, tiles and menu rows.
namespace GraphSlot {
enum : int { O2 = 0, LEL = 1, HC = 2, TOX1 = 3, TOX2 = 4, TOX3 = 5, Count = 6 };
}  // namespace GraphSlot

// How the graph options dialog fits the model of the session in memory.
struct GraphOptionsLayout {
    std::array<bool, GraphSlot::Count> shown{};  // the gases whose frames are shown
    std::array<QString, GraphSlot::Count> names;  // each gas's name in its frame captions
    QStringList hidden;    // object names of controls the model has no use for
    QStringList disabled;  // object names of boxes shown but not to be changed
    // The disabled boxes show unchecked whatever their switch holds (the
    // model lacks those series); the switches themselves keep their values.
    bool disabledShowUnchecked = false;
};

// A level of the session header in the instrument's units; below -998 when
// the family has none.
constexpr qint32 GraphNoLevel = -999;

// One limit line a gas graph may show, and the series option it goes with.
struct GraphLimitLevel {
    enum class ShownWith { Peak, STEL };
    qint32 level = GraphNoLevel;
    QString label;  // "Ceiling Alarm": the graph adds " (value)"
    ShownWith with = ShownWith::Peak;
};

// What a gas graph needs of the session's levels. Levels are divided by
// `divisor` to reach the units of the gas's series, so that series, axis and
// lines agree.
struct GraphGasLevels {
    double divisor = 10;
    // A toxic sensor that its serial marks for hundredths: its axis pads by
    // 0.1 where every other pads by a half.
    bool hundredths = false;
    std::array<GraphLimitLevel, 2> limits;
    qint32 twaLevel = GraphNoLevel;  // the constant line drawn with the TWA series
    // The Y axis scaled to the alarm settings runs from the low level (O2's
    // low alarm, a gas's Warning level) up to the high one; a gas without a
    // low level starts from its lowest reading.
    qint32 alarmLow = GraphNoLevel;
    qint32 alarmHigh = GraphNoLevel;
};

// The levels of the docked models' channels: O2 with its high and low alarm
// lines; a combustible channel with its alarm line; a TOX channel with its
// ceiling, STEL (drawn with the STEL series) and TWA lines, in the scaling of
// its series (a divisor of 100 is a sensor read in hundredths).
GraphGasLevels O2GraphLevels(qint32 high, qint32 low);
GraphGasLevels CombustibleGraphLevels(double divisor, qint32 alarm);
GraphGasLevels ToxGraphLevels(double divisor, qint32 ceiling, qint32 stel, qint32 twa);

// The session shown, as the graph window draws it.
struct GraphSession {
    // The window caption's texts, as the summary shows them.
    QString SessionCaption, SessionStartedText, SessionCompletedText;
    // Start and stop in the graph titles, and "Serial #: " with the serial.
    QString TitleStartText, TitleEndText, SerialText;
    QString GraphComment;  // the session's 80-character comment
    QString IntervalText;  // the logging interval as the summary shows it
    std::array<bool, GraphSlot::Count> Has{};  // the gases the session logged
    // Each gas's name in the graph titles, menus and messages, as the session
    // names it (the combustible one follows LELIsCH4).
    std::array<QString, GraphSlot::Count> Names;
    bool HasSeventhSensor = false;             // a channel without a graph of its own
    bool LELIsCH4 = false;                     // the combustible channel reads methane, % by volume
    std::array<GraphGasLevels, GraphSlot::Count> Levels;
};

// What the graphs ask of the family whose session is in memory. A family
// registers one entry per model code from its own folder; the graphs look it
// up by CurrentInstrumentType. A model without an entry, or an empty slot,
// gets the graphs' plain behaviour: the options dialog shows no gas frame and
// only its general tabs mean anything; the graph window shows every graph as
// not available; a comment typed in the comment dialog is not kept; no
// progress is shown.
struct GraphFamily {
    std::function<GraphOptionsLayout()> OptionsLayout;
    // The session shown (the one the graph arrays were built from).
    std::function<GraphSession()> Session;
    // Keeps a comment that differs from the stored one, already made
    // printable and 80 long, with the session shown, shows it in the summary
    // and marks the comments as modified.
    std::function<void(const QString& comment)> StoreComment;
    // The summary's action panel: 10 shows the text, 20 empties it.
    std::function<void(int action, const QString& text)> ShowStatus;
};

struct GraphArrays;

// The text that says a session has no sensor to graph.
inline const QString NothingToGraphText = QStringLiteral(" No Sensor Readings in this Session: Nothing to Graph!");

// Whether the series a loader built hold a gas the graph window can draw. A
// session that logged no sensor would open the window with no graph at all:
// instead the user is told there is nothing to graph, in a message box and
// in the summary's action panel (through the family entry of
// CurrentInstrumentType), and false is given, so that no window opens.
bool ConfirmGasToGraph(const GraphArrays& arrays);

// Adds or replaces the family entry of a model code.
void RegisterGraphFamily(int model, GraphFamily family);
// The entry of a model code, or nullptr.
const GraphFamily* FindGraphFamily(int model);
// Forgets every entry (start-up registration fills them again).
void ClearGraphFamilies();

}  // namespace fenlor
