#pragma once
#include <QListWidget>
#include <QString>
#include <QTimer>
#include <functional>

#include "core/Global.h"
#include "link/frmDownload.h"

namespace fenlor::test {

// A Vexa 5 on COM `port` listed and selected, as after a scan.
inline void ListVexa5(frmDownload& window, int port) {
    FoundInstrumentCount = 1;
    FoundInstruments[1] = {5, port, "38400,N,8,1"};
    window.lst_Instruments->clear();
    window.lst_Instruments->addItem(QStringLiteral("Vexa 5 on COM%1:").arg(port));
    window.lst_Instruments->setCurrentRow(0);
}

// Presses Cancel (sets CancelRequested) as soon as `reached` holds.
inline void CancelWhen(QObject* owner, std::function<bool()> reached) {
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, [timer, reached = std::move(reached)] {
        if (!reached()) return;
        CancelRequested = true;
        timer->stop();
        timer->deleteLater();
    });
    timer->start(1);
}

}  // namespace fenlor::test
