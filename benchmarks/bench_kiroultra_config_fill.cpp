// The Kiro Ultra configuration dialog filled from a header reply and closed
// with Upload, and the upload image encoded from the copy it edited, against
// decoding the same reply alone. The ratio of the two shows what the dialog
// costs over the codec; both stay far below what a user notices after the
// reply (100 ms).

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

void BM_DecodeHeaderAlone(benchmark::State& state) {
    const QByteArray reply = Reply();
    quint16 serial = 0;
    const double seconds = LeastCost(state, [&] {
        return SecondsOf([&] {
            const KUHeaderData header = KU_AssignHeaderData(reply);
            serial = header.SerialNumber;
            benchmark::DoNotOptimize(std::as_const(serial));
        });
    });
    if (WorkDone(state, serial == 1234, QStringLiteral("the reply decoded to serial number %1, not 1234").arg(serial)))
        WithinTarget(state, "least_ms", seconds * 1e3, 100);
}

void BM_FillDialogAndEncodeUpload(benchmark::State& state) {
    const QByteArray reply = Reply();
    const QDateTime now = QDateTime::currentDateTime();
    SetMsgBoxResponder([](const MsgBoxCall&) { return int(Mb::OK); });
    QString serialShown;
    bool uploaded = false, encoded = false;
    const double seconds = LeastCost(state, [&] {
        return SecondsOf([&] {
            KUHeaderData edited = KU_AssignHeaderData(reply);
            {
                frmKIROConfig form(KU_ConfigBinding(edited));
                serialShown = form.txt_Unit_Serial_Num->text();
                form.CB[0]->click();
                uploaded = form.Result() == frmKIROConfig::UploadResult;
            }
            const std::optional<QByteArray> image = KU_UploadImage(edited, edited, now);
            encoded = image && !image->isEmpty();
            benchmark::DoNotOptimize(image);
            QCoreApplication::processEvents();
        });
    });
    SetMsgBoxResponder({});
    if (WorkDone(state, serialShown == QStringLiteral("1234") && uploaded && encoded,
                 QStringLiteral("the dialog showed serial number \"%1\"%2%3")
                     .arg(serialShown, uploaded ? "" : ", did not upload", encoded ? "" : ", and nothing was encoded")))
        WithinTarget(state, "least_ms", seconds * 1e3, 100);
}

}  // namespace

BENCHMARK(BM_DecodeHeaderAlone)->Iterations(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillDialogAndEncodeUpload)->Iterations(200)->Unit(benchmark::kMicrosecond);
