/*
 * Shows, in a fixed-size dialog, the model, port and serial settings of the instrument selected in
 * the search-results window. The constructor builds a grid of six caption and value rows beside a
 * picture. It then sets the captions through LoadFormTranslation and fills the values through
 * LoadDetails, which reads the selected entry of FoundInstruments. When that entry uses the
 * infrared socket, the four serial-setting rows are hidden. ShowInstrumentDetails keeps the
 * hourglass only while the dialog is being built.
 */
#include "core/frmDetails.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <optional>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/SearchResultsWindow.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

constexpr int PictureSize = 48;

// The letter is trimmed and upper-cased first, so " e" and "E" give the same text; any letter
// other than N, E or O gives an empty string.
QString ParityText(const QString& letter) {
    const QString upper = letter.trimmed().toUpper();
    if (upper == u"N") return UIText(34);
    if (upper == u"E") return UIText(35);
    if (upper == u"O") return UIText(36);
    return QString();
}

}  // namespace

frmDetails::frmDetails(QWidget* parent) : QDialog(parent) {
    setObjectName("frmDetails");
    auto* grid = new QGridLayout(this);
    // Pointers to the member pointers let one loop create, name and place all six rows; the row
    // order here is the order on screen.
    const std::pair<QLabel**, QLabel**> rows[] = {
        {&lbl_Instrument_Type, &lbl_Instrument_Type_Value}, {&lbl_Port, &lbl_Port_Value},
        {&lbl_Bits_Per_Second, &lbl_Bits_Per_Second_Value}, {&lbl_Parity, &lbl_Parity_Value},
        {&lbl_Data_Bits, &lbl_Data_Bits_Value},             {&lbl_Stop_Bits, &lbl_Stop_Bits_Value}};
    const char* names[] = {"lbl_Instrument_Type", "lbl_Port", "lbl_Bits_Per_Second",
                           "lbl_Parity",          "lbl_Data_Bits", "lbl_Stop_Bits"};
    for (int row = 0; row < int(std::size(rows)); ++row) {
        *rows[row].first = new QLabel(this);
        (*rows[row].first)->setObjectName(names[row]);
        *rows[row].second = new QLabel(this);
        (*rows[row].second)->setObjectName(QString(names[row]) + "_Value");
        // Column 0 is left for the picture, so captions go in column 1 and values in column 2.
        grid->addWidget(*rows[row].first, row, 1);
        grid->addWidget(*rows[row].second, row, 2);
    }
    QFont bold = lbl_Instrument_Type_Value->font();
    bold.setBold(true);
    lbl_Instrument_Type_Value->setFont(bold);
    SetForeColour(lbl_Instrument_Type_Value, QPalette::WindowText, Bgr::Green);
    grid->setColumnStretch(2, 1);

    img_Instrument = new QLabel(this);
    img_Instrument->setObjectName("img_Instrument");
    img_Instrument->setFixedSize(PictureSize, PictureSize);
    img_Instrument->setScaledContents(true);
    // The picture spans all six data rows in column 0 and sits at their top.
    grid->addWidget(img_Instrument, 0, 0, int(std::size(rows)), 1, Qt::AlignTop);

    CB = new QPushButton(this);
    CB->setObjectName("CB");
    CB->setDefault(true);
    connect(CB, &QPushButton::clicked, this, &QDialog::accept);
    // The OK button goes in the value column, on the row after the last data row.
    grid->addWidget(CB, int(std::size(rows)), 2, Qt::AlignRight);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    LoadFormTranslation();
    LoadDetails();
    if (HelpFileExists) setProperty("HelpContextID", 1059);
    // All texts are filled before adjustSize, so the dialog is sized to them and then centred at
    // that size.
    adjustSize();
    CenterForm(this);
}

void frmDetails::LoadFormTranslation() {
    lbl_Instrument_Type->setText(UIText(4));
    lbl_Port->setText(UIText(5));
    lbl_Bits_Per_Second->setText(UIText(6));
    lbl_Parity->setText(UIText(7));
    lbl_Data_Bits->setText(UIText(8));
    lbl_Stop_Bits->setText(UIText(9));
    CB->setText(OkCaption);
}

void frmDetails::ShowSerialRows(bool visible) {
    for (QLabel* label : {lbl_Bits_Per_Second, lbl_Bits_Per_Second_Value, lbl_Parity, lbl_Parity_Value, lbl_Data_Bits,
                          lbl_Data_Bits_Value, lbl_Stop_Bits, lbl_Stop_Bits_Value})
        label->setVisible(visible);
}

void frmDetails::LoadDetails() {
    const int entry = SelectedFoundEntry();
    // Zero means no entry is selected: the value labels stay empty and no title is set.
    if (!entry) return;
    const FoundInstrument& found = FoundInstruments[entry];
    const int model = found.InstrumentType;
    // A model code outside 1..InstrumentTypeCount shows an empty name rather than indexing past
    // the names table.
    const QString name = model >= 1 && model <= InstrumentTypeCount ? InstrumentTypeNames[model] : QString();
    lbl_Instrument_Type_Value->setText(" " + name);
    setWindowTitle(" " + name + UIText(3));

    // Only an infrared model on the socket is shown as IrSock; any other entry is read as a COM
    // port with comma-separated settings.
    const bool socket = IsInfraredModel(model) && UseIrSock;
    ShowSerialRows(!socket);
    if (socket) {
        lbl_Port_Value->setText(QStringLiteral(" IrSock"));
    } else {
        lbl_Port_Value->setText(" COM" + QString::number(found.ComPort) + ":");
        // "38400,N,8,1": bits per second, parity, data bits, stop bits.
        const QStringList fields = found.PortSettings.split(',');
        // Missing fields read as empty, so the settings "4800,N,8" show no stop bits instead of
        // failing.
        const auto field = [&](int index) { return index < fields.size() ? fields[index] : QString(); };
        lbl_Bits_Per_Second_Value->setText(" " + field(0));
        lbl_Parity_Value->setText(ParityText(field(1)));
        lbl_Data_Bits_Value->setText(" " + field(2));
        lbl_Stop_Bits_Value->setText(" " + field(3));
    }

    SetFormIconForType(this, model);
    // The old picture is cleared and the label shown again before the new picture is chosen, so a
    // model with no icon file hides the label instead of keeping a stale picture.
    img_Instrument->clear();
    img_Instrument->setVisible(true);
    const QString picture = ModelIconFileName(model);
    if (picture.isEmpty())
        img_Instrument->hide();
    else
        LoadInstrumentPicture(img_Instrument, picture);
}

void ShowInstrumentDetails() {
    // std::optional lets the hourglass end right after the dialog is built, before the modal run
    // starts.
    std::optional<WaitCursor> hourglass(std::in_place);
    frmDetails details;
    hourglass.reset();
    ShowModal(details);
}

}  // namespace fenlor
