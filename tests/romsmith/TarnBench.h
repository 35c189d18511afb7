/*
 * Wires a dock system to a fake 1-Wire network and turns each of its callbacks into a text line in
 * events, which tests read and clear with takeEvents. Helpers find the created dock for a network
 * dock by its memory address and press sort buttons on the fake bus. Sorting by hand relies on the
 * system's pump passes, so a press lasts two passes before release. The all-sorted callback also
 * records which thread it ran on and whether the controller held its outputs.
 */
#pragma once
#include <QCoreApplication>
#include <algorithm>
#include <memory>

#include "Docks.h"
#include "RomsmithTest.h"
#include "sim/kirovision/FakeMicroLan.h"

namespace romsmith::test {

// The dock system on a fake 1-Wire network, with every event it raises
// written down as a line ("sorted 2 @1", "error 1 65533", ...).
class TarnBench {
public:
    // lan is declared before network, so the fake network is built on an existing bus. The default
    // makes three docks with roles 2, 3 and 4.
    explicit TarnBench(const QList<int>& dockRoles = {2, 3, 4}, bool irdaCapable = true)
        : lan(std::make_shared<sim::FakeMicroLan>()), network(sim::AddTarnNetwork(*lan, dockRoles, irdaCapable)) {
        oneWire.SetBus(lan);
        oneWire.Quiet = true;
        system.OneWire = &oneWire;
        system.OnDockSorted = [this](QObject* dock, int position) {
            // Docks holds the live docks from index 1 to DockCount, so a dock outside that range
            // was removed before its sorted event arrived.
            const auto first = system.Docks.begin() + 1;
            if (std::find(first, first + system.DockCount, dock) == first + system.DockCount)
                events << "sorted a dock that is gone";
            else
                events << QString("sorted %1 @%2").arg(static_cast<TDocks*>(dock)->DockID).arg(position);
        };
        system.OnAllDocksSorted = [this](QObject*) {
            // These flags are only set when the all-sorted callback runs; until then they stay
            // false.
            allSortedOnWindowThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            heldDuringAllSorted = system.Controller->OutputsHeld;
            events << "all sorted";
        };
        system.OnError = [this](QObject*, int position, quint16 error) {
            events << QString("error %1 %2").arg(position).arg(error);
        };
        system.OnDetectedChange = [this](QObject*, int position, bool value) {
            events << QString("detected %1 %2").arg(position).arg(value);
        };
        system.OnChargingCharge = [this](QObject*, int position, bool value) {
            events << QString("charging %1 %2").arg(position).arg(value);
        };
        system.OnPressureChange = [this](QObject*, bool high, bool low) {
            events << QString("pressure %1 %2").arg(high).arg(low);
        };
        system.OnTarnPowerDown = [this](QObject*) { events << "power down"; };
    }

    // The dock created for the network's dock `index` (from 0).
    TDocks* dock(int index) const {
        // The match uses the text form of the network dock's ROM; nullptr means the system made no
        // dock with that address.
        const QString memory = RomText(network.docks[index].memory);
        for (int i = 1; i <= system.DockCount; ++i)
            if (system.Docks[i]->MemoryAddress() == memory) return system.Docks[i];
        return nullptr;
    }
    void press(int index, bool pressed) { lan->SetLevels(network.docks[index].sort, pressed, false); }
    // Presses a dock's button for two passes (the second one counts) and lets go.
    void sortByHand(int index) {
        // Only the second pass while pressed counts as a sort, so one pump would not sort the
        // dock.
        press(index, true);
        system.PumpAll();
        system.PumpAll();
        press(index, false);
    }
    void sortAll() {
        for (int i = 0; i < network.docks.size(); ++i) sortByHand(i);
        // Lets queued events, such as the all-sorted callback, be delivered before the test checks
        // events.
        QCoreApplication::processEvents();
    }
    QStringList takeEvents() {
        // Taking and clearing in one step lets each check see only the events since the last one.
        QStringList taken = events;
        events.clear();
        return taken;
    }

    BoxRecorder boxes;
    std::shared_ptr<sim::FakeMicroLan> lan;
    sim::TarnNetwork network;
    TOneWire oneWire;
    TTarnSysConfig system;
    QStringList events;
    bool allSortedOnWindowThread = false;
    bool heldDuringAllSorted = false;
};

}  // namespace romsmith::test
