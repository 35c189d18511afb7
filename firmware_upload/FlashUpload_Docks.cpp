// The upload window's dock controls: "Use Tarn System" finds the 1-Wire
// dock system, the user numbers the docks by their buttons and picks the
// KiroVision EX dock, whose processing lamp then lights. The controls are
// never shown; the upload itself still goes over infrared.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "Docks.h"
#include "FlashUpload.h"
#include "platform/Boxes.h"

namespace romsmith {

namespace {

// The role a dock's configuration gives a KiroVision EX dock.
constexpr int KiroVisionDockRole = 4;

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text, const QPoint& at) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->move(at);
    box->adjustSize();
    box->hide();
    return box;
}

}  // namespace

void TForm1::BuildDockControls() {
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setGeometry(16, 200, 209, 21);
    ComboBox1->setEnabled(false);
    ComboBox1->hide();
    CheckBox1 = MakeCheckBox(this, "CheckBox1", "Use Tarn System", QPoint(16, 176));
    UseWeb = MakeCheckBox(this, "UseWeb", "Use Web", QPoint(128, 176));

    // Made before the port it uses, so that it (and its thread) goes first.
    TarnSysConfig1 = new TTarnSysConfig(this);
    TarnSysConfig1->setObjectName("TarnSysConfig1");
    OneWire1 = new TOneWire(this);
    OneWire1->setObjectName("OneWire1");
    TarnSysConfig1->OneWire = OneWire1;
    TarnSysConfig1->OnDockSorted = [this](QObject*, int position) { TarnSysConfig1DockSorted(position); };
    TarnSysConfig1->OnAllDocksSorted = [this](QObject*) { TarnSysConfig1AllDocksSorted(); };

    connect(CheckBox1, &QCheckBox::clicked, this, &TForm1::CheckBox1Click);
    connect(ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Change);
}

void TForm1::closeEvent(QCloseEvent* event) {
    TarnSysConfig1->StopThread();
    QWidget::closeEvent(event);
}

void TForm1::ShowFrontMessage(const QString& text) {
    activateWindow();
    raise();
    MsgBox(text);
}

void TForm1::CheckBox1Click() {
    if (!CheckBox1->isChecked()) {
        TarnSysConfig1->StopThread();
        ComboBox1->setEnabled(false);
        Button1->setEnabled(true);
        ShowNormalCursor();
        return;
    }
    ShowBusyCursor();
    StatusLabel->setText("Initializing Tarn Controller");
    Button1->setEnabled(false);
    CheckBox1->setEnabled(false);
    OneWire1->Quiet = true;
    TarnSysConfig1->DetectSystem();
    if (!OneWire1->Found()) {
        activateWindow();
        raise();
        EndDockSetup("Tarn Controller not installed, or not properly connected!", StatusLabel->text());
    } else if (!TarnSysConfig1->Controller->IrdaCapable) {
        EndDockSetup("This Controller is not IrDA Capable!", "Waiting");
    } else if (TarnSysConfig1->DockCount == 0) {
        EndDockSetup("No docks detected on the controller!", "Waiting");
    } else {
        // The busy cursor stays until every dock has been numbered.
        TarnSysConfig1->StartThread();
        StatusLabel->setText("Initializing Tarn Docks");
    }
}

// Says what stopped the dock set-up and gives the controls back.
void TForm1::EndDockSetup(const QString& error, const QString& status) {
    MsgBox(error, QMessageBox::Ok, QMessageBox::Critical);
    CheckBox1->setChecked(false);
    StatusLabel->setText(status);
    Button1->setEnabled(true);
    CheckBox1->setEnabled(true);
    ShowNormalCursor();
}

void TForm1::TarnSysConfig1DockSorted(int position) {
    StatusLabel->setText("Initializing Tarn Dock " + QString::number(position));
}

void TForm1::TarnSysConfig1AllDocksSorted() {
    StatusLabel->setText("Waiting");
    CheckBox1->setEnabled(true);
    ComboBox1->clear();
    for (int n = 1; n <= TarnSysConfig1->DockCount; ++n) {
        const TDocks* dock = TarnSysConfig1->SortedDocks[n];
        ComboBox1->addItem(QString("Dock %1 [%2] %3").arg(n).arg(dock->DockID, dock->DockType));
    }
    Button1->setEnabled(true);
    ComboBox1->setEnabled(true);
    ShowFrontMessage("Please select the Tarn Dock you want to use in the Flash Upload!");
    ShowNormalCursor();
}

void TForm1::ComboBox1Change() {
    const int index = ComboBox1->currentIndex();
    const TDocks* dock = index >= 0 && index < TarnSysConfig1->DockCount ? TarnSysConfig1->SortedDocks[index + 1] : nullptr;
    if (dock && dock->Role == KiroVisionDockRole) {
        SelectDock(index + 1);
        Button1->setEnabled(true);
        return;
    }
    ShowFrontMessage("This is not a KiroVisionEX Dock!");
    ComboBox1->setCurrentIndex(-1);
}

void TForm1::SelectDock(int position) {
    if (SelectedDock > 0 && TarnSysConfig1->SortedDocks[SelectedDock])
        TarnSysConfig1->SortedDocks[SelectedDock]->SetProcessingLED(false);
    SelectedDock = position;
    TarnSysConfig1->SortedDocks[position]->SetProcessingLED(true);
}

}  // namespace romsmith
