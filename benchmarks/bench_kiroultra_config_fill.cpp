// The Kiro Ultra configuration dialog filled from a header reply and closed
// with Upload, and the upload image encoded from the copy it edited, against
// decoding the same reply alone. The ratio of the two ("vs_decoding", by the
// least processor time of each) shows what the dialog costs over the codec;
// both stay far below what a user notices after the reply: 100 ms on the
// clock ("least_ms"). Each go's dialog and decoding are read.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "Targets.h"

#include "config_editor/frmKIROConfig.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_Configure.h"
#include "families/vexaultra_kiroultra/KiroUltra_Segment.h"
#include "platform/Dialogs.h"

using namespace fenlor;

namespace {

// A CO instrument's 96-byte header reply.
QByteArray Reply() {
    KUHeaderData h;
    h.UnitID = QByteArray("BENCH UNIT").leftJustified(32, ' ');
    h.OffName = KU_EncodeOffName("KIRO");
    h.TwaAlarm = 350;
    h.DataLogInterval = 59;
    h.StelAlarm = 1000;
    h.CeilingAlarm = 350;
    h.SerialNumber = 1234;
    h.AutoCalLevel = 500;
    return KU_EncodeHeaderData(h) + QByteArray(14, char(0xFF));
}

// The header decoded from the reply alone, its serial number read.
struct DecodedAlone {
    const QByteArray reply = Reply();
    quint16 serial = 0;

    void takeAway() { serial = 0; }
    void make() { serial = KU_AssignHeaderData(reply).SerialNumber; }
    bool read(benchmark::State& state) const {
        return WorkDone(state, serial == 1234,
                        QStringLiteral("the reply decoded to serial number %1, not 1234").arg(serial));
    }
};

void BM_DecodeHeaderAlone(benchmark::State& state) {
    DecodedAlone alone;
    const LeastCosts least = LeastOfGoes(state, GoOf(state, alone));
    WithinTarget(state, "least_ms", least.clock.value() * 1e3, 100);
}

void BM_FillDialogAndEncodeUpload(benchmark::State& state) {
    const QByteArray reply = Reply();
    const QDateTime now = QDateTime::currentDateTime();
    SetMsgBoxResponder([](const MsgBoxCall&) { return int(Mb::OK); });
    QString serialShown;
    bool uploaded = false, encoded = false;
    DecodedAlone alone;
    const AgainstBaseline least = LeastAgainstBaseline(
        state,
        Go{[&] {
               serialShown.clear();
               uploaded = encoded = false;
           },
           [&] {
               KUHeaderData edited = KU_AssignHeaderData(reply);
               {
                   frmKIROConfig form(KU_ConfigBinding(edited));
                   serialShown = form.txt_Unit_Serial_Num->text();
                   form.CB[0]->click();
                   uploaded = form.Result() == frmKIROConfig::UploadResult;
               }
               const std::optional<QByteArray> image = KU_UploadImage(edited, edited, now);
               encoded = image && !image->isEmpty();
               QCoreApplication::processEvents();
           },
           [&] {
               WorkDone(state, serialShown == QStringLiteral("1234") && uploaded && encoded,
                        QStringLiteral("the dialog showed serial number \"%1\"%2%3")
                            .arg(serialShown, uploaded ? "" : ", did not upload",
                                 encoded ? "" : ", and nothing was encoded"));
           }},
        GoOf(state, alone));
    SetMsgBoxResponder({});
    ShowProcessorRatio(state, "vs_decoding", least);
    WithinTarget(state, "least_ms", least.work.clock.value() * 1e3, 100);
}

}  // namespace

BENCHMARK(BM_DecodeHeaderAlone)->Iterations(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillDialogAndEncodeUpload)->Iterations(200)->Unit(benchmark::kMicrosecond);
