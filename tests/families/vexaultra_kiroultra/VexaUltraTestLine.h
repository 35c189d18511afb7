#pragma once
#include <QListWidget>
#include <QString>

#include "core/Global.h"
#include "link/frmDownload.h"

namespace fenlor::test {

// A Vexa Ultra on COM `port` listed and selected, as after a scan.
inline void ListVexaUltra(frmDownload& window, int port, const QString& settings = "38400,N,8,1") {
    FoundInstrumentCount = 1;
    FoundInstruments[1] = {4, port, settings};
    window.lst_Instruments->clear();
    window.lst_Instruments->addItem(QStringLiteral("Vexa Ultra on COM%1:").arg(port));
    window.lst_Instruments->setCurrentRow(0);
}

}  // namespace fenlor::test
