#pragma once
// Configure of the family from the search-results window against the
// simulated instrument: the dialog is worked by the test, and what the
// instrument holds afterwards is compared with what it held before.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "config_editor/ConfigTestFamily.h"
#include "config_editor/frmVexaConfig.h"
#include "support/InfraredWindowTest.h"

namespace fenlor::test {

// Bytes of a block the upload is to change: offset -> value.
using Corrections = std::map<int, int>;

inline QByteArray Corrected(QByteArray block, const Corrections& corrections) {
    for (const auto& [offset, value] : corrections) block[offset] = char(value);
    return block;
}

template <class Instrument>
class ConfigureWindowTest : public InfraredWindowTest<Instrument> {
protected:
    using Base = InfraredWindowTest<Instrument>;

    // Configure through the window; `drive` works the dialog (not called
    // when no dialog is shown).
    void Configure(std::function<void(frmVexaConfig&)> drive) {
        ModalResponderScope responder([this, &drive](QDialog& dialog) {
            this->modalWindows << dialog.objectName();
            if (auto* form = dynamic_cast<frmVexaConfig*>(&dialog)) drive(*form);
            dialog.hide();
            return 0;
        });
        StatusLines statuses(*this->window);
        this->window->CBConfigure->click();
        status = statuses.lines;
        this->ExpectOperationEnded();
    }
    static void Upload(frmVexaConfig& form) { form.CB[1]->click(); }
    static void Cancel(frmVexaConfig& form) { form.CB[2]->click(); }

    // Calls `action` when the instrument hears the `occurrence`th command
    // starting with `prefix`.
    void When(const QByteArray& prefix, std::function<void()> action, int occurrence = 1) {
        auto seen = std::make_shared<int>(0);
        QObject::connect(&this->instrument->line(), &sim::InfraredInstrument::commandReceived, this->window,
                         [prefix, action, occurrence, seen](const QByteArray& body) {
                             if (body.startsWith(prefix) && ++*seen == occurrence) action();
                         });
    }
    QList<int> ReadBlocks() const {
        QList<int> blocks;
        for (const QString& hex : this->HeardHex("RAE")) blocks << hex.mid(6, 2).toInt(nullptr, 16);
        return blocks;
    }
    QList<int> WrittenBlocks() {
        QList<int> blocks;
        for (const auto& write : this->instrument->eeprom().writes()) blocks << write.block;
        return blocks;
    }
    const MsgBoxCall* UploadError(const QString& model) const {
        return this->BoxTitled(model + " Configuration Upload Error");
    }
    bool Shown(const QString& text) const { return status.contains(text); }

    QStringList status;
};

}  // namespace fenlor::test
