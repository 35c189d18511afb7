#pragma once
#include <QString>
#include <QStringList>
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

// What the graphs ask of the family whose session is in memory. A family
// registers one entry per model code from its own folder; the graphs look it
// up by CurrentInstrumentType. A model without an entry, or an empty slot,
// gets the graphs' plain behaviour: the options dialog shows no gas frame and
// only its general tabs mean anything.
struct GraphFamily {
    std::function<GraphOptionsLayout()> OptionsLayout;
};

// Adds or replaces the family entry of a model code.
void RegisterGraphFamily(int model, GraphFamily family);
// The entry of a model code, or nullptr.
const GraphFamily* FindGraphFamily(int model);

}  // namespace fenlor
