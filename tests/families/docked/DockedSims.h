#pragma once
// One simulated docked instrument of any docked model on a COM port, with
// the configuration images a read takes, for the tests that run every
// docked family's operations alike.
#include <memory>

#include "core/Global.h"
#include "core/Settings.h"
#include "families/vexa5/Vexa5ConfigImages.h"
#include "families/vexaultra_kiroultra/VexaUltraConfigImages.h"
#include "link/frmDownload.h"
#include "sim/lib/KiroUltraInstrument.h"
#include "sim/lib/Vexa5Instrument.h"
#include "sim/lib/VexaUltraInstrument.h"
#include "support/Responders.h"

namespace fenlor::test {

// The docked families' tests at a fifth of the link's times, with the block
// sizes of current firmware, whose images the instruments below hold.
inline void PrepareDockedLink(const QString& appDir) {
    AppDir = appDir;
    LoadEnglishTables();
    LinkTimeScale = 0.05;
    V5_BlockSizes = {264, 254};
    VUFirmwareBelow300 = false;
    VU_BlockSizes = {70, 254};
}

constexpr int DockedVexa5 = 5, DockedVexaUltra = 4, DockedKiroUltra = 6, DockedVexaPlus = 11;

struct Dock {
    std::unique_ptr<sim::Vexa5Instrument> v5;
    std::unique_ptr<sim::VexaUltraInstrument> vu;
    std::unique_ptr<sim::KiroUltraInstrument> ku;
    sim::DockedInstrument* base = nullptr;

    Dock(int model, int port) {
        if (model == DockedVexa5) {
            v5 = std::make_unique<sim::Vexa5Instrument>();
            v5->unitBlock() = V5UnitImage(V5O2);
            v5->sensorBlocks() = {V5SensorImage("O2")};
            v5->otpBytes() = QByteArray("\x01\x02", 2);
            v5->nameLists() = QByteArray(sim::Vexa5Instrument::ListsSize, ' ');
            base = &v5->base();
        } else if (model == DockedVexaUltra || model == DockedVexaPlus) {
            vu = std::make_unique<sim::VexaUltraInstrument>();
            vu->unitBlock() = VUUnitImage(VUO2);
            vu->sensorBlocks() = {VUSensorImage("O2")};
            vu->nameLists() = QByteArray(sim::VexaUltraInstrument::ListsSize, ' ');
            base = &vu->base();
        } else {
            ku = std::make_unique<sim::KiroUltraInstrument>();
            base = &ku->base();
        }
        base->registerAsComPort(port);
    }
};

}  // namespace fenlor::test
