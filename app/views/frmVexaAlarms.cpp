#include "views/frmVexaAlarms.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace fenlor {

frmVexaAlarms::frmVexaAlarms(QWidget* parent) : QDialog(parent) {
    setObjectName("frmVexaAlarms");
    auto* layout = new QVBoxLayout(this);
    CB = new QPushButton("&OK", this);
    CB->setObjectName("CB");
    layout->addWidget(CB);
    connect(CB, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace fenlor
