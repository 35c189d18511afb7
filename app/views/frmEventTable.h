#pragma once
#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class QAction;
class QMenu;
class QMenuBar;
class QPushButton;

namespace fenlor {

class MSFlexGrid;

// The event log of a Dorrun or a Kiro instrument, one row per event: start,
// end, duration, and the peak and average readings. The window knows no
// family: at load it asks the family of the data in memory
// (CurrentInstrumentType, through SummaryFamily::FillEventList) to set up
// the grid and write the rows with the helpers below. Shown modally from the
// summary's Events button and by a download or file that held events only.
class frmEventTable : public QDialog {
    Q_OBJECT
public:
    explicit frmEventTable(QWidget* parent = nullptr);

    // The model code of the events (the data's, never the selected row's),
    // its name, and whether a KiroVision's values read methane.
    int EventInstrumentType = 0;
    QString EventInstrumentName;
    bool EventValuesCH4 = false;

    // For the families' set-ups and loaders: window and grid widths, the
    // column count, and Rows = events + 1 with the heading row bold, every
    // heading left-top and columns 1 and up right-centred.
    void SetupEventGrid(int windowTwips, int gridTwips, int columns, int events);
    void SetHeading(int col, const QString& text, int widthTwips);
    // Writes one cell (colour &HBBGGRR).
    void SetCell(int row, int col, const QString& text, bool bold, std::uint32_t colour = 0);
    // Column 0 of a row: the event number in bold, right-centred.
    void SetEventNumber(int row);
    // Redraw off while a loader writes; on again with the first event at the top.
    void BeginFill();
    void EndFill(int count);

    MSFlexGrid* grdEvents = nullptr;
    std::array<QPushButton*, 3> CB{};  // OK, Print, Export
    QMenuBar* menuBar = nullptr;
    QMenu* mnuFile = nullptr;
    std::array<QAction*, 6> mnuFileItem{};  // Open, -, Save, Save As, -, Exit

    void CB_Click(int index);
    void mnuFileItem_Click(int index);
    // Print: the family of the events' model prints them.
    void PrintEvents();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void LayOut();
};

}  // namespace fenlor
