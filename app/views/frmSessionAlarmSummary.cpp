#include "views/frmSessionAlarmSummary.h"

#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace fenlor {

frmSessionAlarmSummary::frmSessionAlarmSummary(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSessionAlarmSummary");
    auto* layout = new QVBoxLayout(this);
    rtb_Session_Alarms = new QTextEdit(this);
    rtb_Session_Alarms->setObjectName("rtb_Session_Alarms");
    rtb_Session_Alarms->setReadOnly(true);
    layout->addWidget(rtb_Session_Alarms);
    CB = new QPushButton("&OK", this);
    CB->setObjectName("CB");
    layout->addWidget(CB);
    connect(CB, &QPushButton::clicked, this, &QDialog::accept);
}

void frmSessionAlarmSummary::DisplayData(const QString& text, quint32) { rtb_Session_Alarms->append(text); }

}  // namespace fenlor
